#pragma once
// The device types a template can have, read from the template type file
// ("Template.xml" in the template folder), and the rules by which the
// template information dialog shows a type's slots and turns a chosen text
// into a slot's mode and version.
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "vorlign/maintenance/VkDeviceTemplate.h"

namespace VkTemplate {

struct CTemplateType {
  int32_t totalSlots = 0;        // at least 0
  int32_t deviceSlotNumber = 0;  // 1 to totalSlots, 0 for none
  int32_t showType = 0;          // 1 every slot, 2 the device slot, 0 none
  std::vector<std::string> deviceSlotChoices;
  std::vector<std::string> normalSlotChoices;
};

// The types by name, in file order; a second type of one name is ignored.
class CTemplateTypeTable {
 public:
  using Entry = std::pair<std::string, CTemplateType>;
  // False (nothing added) when the name is already there.
  bool Add(const std::string& name, CTemplateType type);
  const CTemplateType* Find(const std::string& name) const;
  const std::vector<Entry>& Entries() const { return entries_; }
  bool empty() const { return entries_.empty(); }
  void clear() { entries_.clear(); }

 private:
  std::vector<Entry> entries_;
};

// Reads "<folder>Template.xml": 1 when read, 0 when the file does not load
// (with an Event line), has no "Template" root or no type under it.
int LoadTemplateTypes(const std::filesystem::path& folder, CTemplateTypeTable& table);

// One slot row of a type: its slot number, label and choices.
struct CTemplateSlotRow {
  int32_t slotNum = 0;
  std::string label;
  std::vector<std::string> choices;
};
std::vector<CTemplateSlotRow> TemplateSlotRows(const std::string& typeName, const CTemplateType& type);

// The text a slot stands as among the choices: mode "_" version, for the box
// types followed by " RX" or " TX" by board type.
std::string TemplateSlotText(const std::string& typeName, const CVkTemplateSlot& slot, const std::string& boardType);
// The position of the choice an existing template's slot starts on; -1 when
// no choice equals it or the template has no record of the slot.
int TemplateStartChoice(const std::string& typeName, const CTemplateSlotRow& row,
                        const CVkDeviceTemplate& deviceTemplate);

// A chosen text split into mode and version. For the box types the version
// ends at the first blank after the "_" and "RX"/"TX" after it sets the
// board type; any other rest leaves the board type as it was.
struct CTemplateChoiceParts {
  std::string mode;
  std::string version;
  std::string boardType;
};
CTemplateChoiceParts SplitTemplateChoice(const std::string& typeName, const std::string& text,
                                         const std::string& boardType);

// The slot number a shown row stands for (rows in order for ShowType 1, the
// device slot for ShowType 2); 0 for none.
int32_t TemplateRowSlot(const CTemplateType& type, int row);

}  // namespace VkTemplate
