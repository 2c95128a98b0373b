/*
 * Declares the link between a tab control and the zones it shows: the page owns the zones given to
 * AddZone() and forwards AdjustControl() to them.
 */
#pragma once
// One page of a tab control: a caption and the zone it shows.
#include <string>

#include "vorlign/bdx/BDXList.h"
#include "vorlign/bdx/VkBDXContent.h"

namespace VkBDXData {

// A declaration is enough for the signatures here; including the header of the zone would start a
// circle through tab control and page.
class CVkBDXZone;

class CVkBDXTabPage {
 public:
  explicit CVkBDXTabPage(const std::string& name = std::string());
  CVkBDXTabPage(const CVkBDXTabPage& other);
  CVkBDXTabPage& operator=(const CVkBDXTabPage& other);
  CVkBDXTabPage(CVkBDXTabPage&& other) noexcept;
  CVkBDXTabPage& operator=(CVkBDXTabPage&& other) noexcept;
  virtual ~CVkBDXTabPage();

  const std::string& GetName() const { return m_strName; }
  void SetName(const std::string& name) { m_strName = name; }
  int GetZoneCount() const;
  bool GetZone(int index, CVkBDXZone*& zone) const;
  void AddZone(std::unique_ptr<CVkBDXZone> zone);
  void AdjustControl(const CVkBDXContentIndex& contents);
  void ClearZone();
  void Clear();

 private:
  void CopyFrom(const CVkBDXTabPage& other);

  std::string m_strName;
  BDXList<CVkBDXZone> m_Zones;
};

}  // namespace VkBDXData
