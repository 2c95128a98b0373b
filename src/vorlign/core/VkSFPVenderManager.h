#pragma once
// The table of known SFP module vendors, read once from SFPVender.xml: for a
// vendor code its name, part number, rx flag, fiber text and the two
// thresholds and three colours that divide a channel's receive level.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "vkshared/ColorRef.h"
#include "vorlign/core/VkDataLoader.h"

struct SFPVenderRecord {
  uint16_t crc = 0;
  std::string name;
  std::string partnumber;
  bool rx = false;
  std::string Fiber;  // as written in the file
  int Range12Level = 0;
  int Range23Level = 0;
  COLORREF Range1Color = 0;
  COLORREF Range2Color = 0;
  COLORREF Range3Color = 0;
};

using SFPVenderRecords = std::vector<std::unique_ptr<SFPVenderRecord>>;

class CVkSFPVenderLoader : public CVkDataLoader {
 public:
  ~CVkSFPVenderLoader() override;

  // Appends one record per Vender element of the file, in file order. True
  // when the file was loaded (also without VenderList or Vender elements);
  // false when it could not be loaded or a fault occurred, in which case the
  // records read before the fault stay appended.
  bool LoadVender(const std::filesystem::path& path, SFPVenderRecords& records);

  // "Red", "Yellow" and "Green" in any case; anything else is white.
  static COLORREF ColorFromName(const std::string& name);
};

class CVkSFPVenderManager {
 public:
  // The one table, read from the workspace's SFPVender.xml on first use.
  static CVkSFPVenderManager* GetInstance();

  // Reads the table from the file; a missing or broken file leaves it empty
  // or holding the records read before the failure.
  explicit CVkSFPVenderManager(const std::filesystem::path& path);
  virtual ~CVkSFPVenderManager();
  CVkSFPVenderManager(const CVkSFPVenderManager&) = delete;
  CVkSFPVenderManager& operator=(const CVkSFPVenderManager&) = delete;

  // The first record in file order with this code; null when none. The
  // manager keeps ownership.
  const SFPVenderRecord* FindVender(uint16_t code) const;

  // The colour of a receive level for the vendor; white without a record.
  static COLORREF GetRangeColor(double level, const SFPVenderRecord* record);

  size_t GetCount() const { return records_.size(); }

 private:
  SFPVenderRecords records_;
};
