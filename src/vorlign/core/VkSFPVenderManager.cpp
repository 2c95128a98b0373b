/*
 * Loads vendor records from an XML file and answers two questions: which record has a given 16-bit
 * code, and which colour a level gets under it. The manager fills its table once, in its
 * constructor, through a short-lived loader; a file that cannot be loaded leaves the table empty.
 * FindVender's result, null included, can go straight into GetRangeColor.
 */
#include "vorlign/core/VkSFPVenderManager.h"

#include <climits>
#include <cstdlib>
#include <string_view>

#include "platform/Text.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/SharedConstants.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/VkTool.h"
#include "vorlign/core/VkWorkSpace.h"

namespace sfpvendermanager {

constexpr COLORREF kWhite = RGB(255, 255, 255);

struct NamedColor {
  std::string_view name;
  COLORREF color;
};
constexpr NamedColor kRangeColors[] = {
    {"Red", RGB(255, 0, 0)},
    {"Yellow", RGB(255, 255, 0)},
    {"Green", RGB(0, 255, 0)},
};

// The leading decimal number of the text (leading blanks and a sign
// allowed); 0 when there is none. Values beyond int are clamped.
int LeadingInt(const std::string& text) {
  long long value = std::strtoll(text.c_str(), nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

std::string Attribute(const pugi::xml_node& node, std::string_view name) {
  // Copied into a string because a string_view need not end in a NUL, which the attribute reader
  // needs.
  return CVkDataLoader::GetAttribute(node, std::string(name).c_str());
}

}  // namespace sfpvendermanager

CVkSFPVenderLoader::~CVkSFPVenderLoader() = default;

COLORREF CVkSFPVenderLoader::ColorFromName(const std::string& name) {
  // An empty value counts as "None", which is no colour name either.
  for (const auto& c : sfpvendermanager::kRangeColors) {
    if (platform::EqualsNoCase(name, c.name)) return c.color;
  }
  // An unknown name is not reported; it looks the same as the white GetRangeColor returns without
  // a record.
  return sfpvendermanager::kWhite;
}

bool CVkSFPVenderLoader::LoadVender(const std::filesystem::path& path, SFPVenderRecords& records) {
  VK_TRY
    if (!Init()) return false;
    if (!Load(path)) {
      CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "CVkSFPVenderLoader::LoadVender: Failed to load xml file: [%s]",
                                        path.string().c_str());
      return false;
    }
    pugi::xml_node list = SelectSingleNode(std::string(SFPVenderXmlKeys::VenderList).c_str());
    // A well-formed file without the list counts as loaded, with no records added.
    if (!list) return true;
    // The child range keeps a pointer to the name: it must outlive the loop.
    const std::string venderName(SFPVenderXmlKeys::Vender);
    for (pugi::xml_node vender : list.children(venderName.c_str())) {
      auto record = std::make_unique<SFPVenderRecord>();
      std::string crc = sfpvendermanager::Attribute(vender, SFPVenderXmlKeys::Crc);
      // The whole text is read; 16 bits keep the value of the last four digits.
      record->crc = static_cast<uint16_t>(HexStringToInt(crc, static_cast<uint8_t>(platform::CharacterCount(crc))));
      record->name = sfpvendermanager::Attribute(vender, SFPVenderXmlKeys::Name);
      record->partnumber = sfpvendermanager::Attribute(vender, SFPVenderXmlKeys::PartNumber);
      // Compared exactly, so a missing attribute or any other spelling reads as false.
      record->rx = sfpvendermanager::Attribute(vender, SFPVenderXmlKeys::Rx) == SFPVenderXmlKeys::True;
      record->Fiber = sfpvendermanager::Attribute(vender, SFPVenderXmlKeys::Fiber);
      // A missing or non-numeric level reads as 0, which GetRangeColor treats as a real threshold.
      record->Range12Level =
          sfpvendermanager::LeadingInt(sfpvendermanager::Attribute(vender, SFPVenderXmlKeys::Range12Level));
      record->Range23Level =
          sfpvendermanager::LeadingInt(sfpvendermanager::Attribute(vender, SFPVenderXmlKeys::Range23Level));
      record->Range1Color = ColorFromName(sfpvendermanager::Attribute(vender, SFPVenderXmlKeys::Range1Color));
      record->Range2Color = ColorFromName(sfpvendermanager::Attribute(vender, SFPVenderXmlKeys::Range2Color));
      record->Range3Color = ColorFromName(sfpvendermanager::Attribute(vender, SFPVenderXmlKeys::Range3Color));
      records.push_back(std::move(record));
    }
    return true;
  VK_CATCH_RETURN("CVkSFPVenderLoader::LoadVender()", false)
}

CVkSFPVenderManager* CVkSFPVenderManager::GetInstance() {
  // Built on the first call, and thread-safe as a local static. The path is read only then, so a
  // later change of it has no effect.
  static CVkSFPVenderManager manager(CVkWorkSpace::GetInstance()->GetSFPVenderPath());
  return &manager;
}

CVkSFPVenderManager::CVkSFPVenderManager(const std::filesystem::path& path) {
  CVkSFPVenderLoader loader;
  loader.LoadVender(path, records_);
}

CVkSFPVenderManager::~CVkSFPVenderManager() = default;

// Searches in file order, so the first of several records with the same code wins. The pointer
// stays owned by the manager.
const SFPVenderRecord* CVkSFPVenderManager::FindVender(uint16_t code) const {
  for (const auto& record : records_) {
    if (record->crc == code) return record.get();
  }
  return nullptr;
}

COLORREF CVkSFPVenderManager::GetRangeColor(double level, const SFPVenderRecord* record) {
  if (record == nullptr) return sfpvendermanager::kWhite;
  const double low = record->Range12Level;
  const double high = record->Range23Level;
  // The order of the two thresholds gives the direction. With 10 and 20, a level of 10 is in range
  // 1, 20 in range 2 and 20.5 in range 3, so a threshold belongs to the lower-numbered range.
  if (record->Range12Level < record->Range23Level) {
    // Levels rising from range 1 to range 3.
    if (level <= low) return record->Range1Color;
    if (level <= high) return record->Range2Color;
    return record->Range3Color;
  }
  // Levels falling from range 1 to range 3.
  if (level >= low) return record->Range1Color;
  // With -10 and -20, a level of -10 is in range 1, -20 in range 2 and -25 in range 3. Equal
  // thresholds also come this way, and then range 2 is never reached: with both at 0, a level of 0
  // gives range 1 and -1 gives range 3.
  if (level >= high) return record->Range2Color;
  return record->Range3Color;
}
