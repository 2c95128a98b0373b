#pragma once
// The table of panel models, keyed by the exact, case-sensitive name. Each
// panel display owns one, so drawing state never passes between displays.
#include <map>
#include <memory>
#include <string>

#include "corvane/panelconfig/PanelModel.h"

namespace VkControl {

class CPanelImage {
 public:
  CPanelImage();
  virtual ~CPanelImage();
  CPanelImage(const CPanelImage&) = delete;
  CPanelImage& operator=(const CPanelImage&) = delete;

  // The record stored under exactly that name (owned by the table), or null.
  PanelModel* Find(const std::string& name) const;
  // 0 for null or a name already present (the first record stays); else 1
  // after storing a copy of the record.
  int Add(const PanelModel* model);
  // Deletes every record and the map; the table is not used afterwards.
  void Clear();

  int Count() const { return m_nCount; }

 private:
  int m_nCount = 0;
  std::unique_ptr<std::map<std::string, std::unique_ptr<PanelModel>>> m_pMap;
};

}  // namespace VkControl
