/*
 * Turns the template type file into a table of types, and translates between a type's slot rows,
 * the texts offered as choices and a slot's mode, version and board type. LoadTemplateTypes brings
 * the numbers into range on the way in, and the row functions lean on that. TemplateSlotRows and
 * TemplateRowSlot must number rows alike, and TemplateSlotText must build the form that
 * SplitTemplateChoice takes apart, so a change to one of a pair needs the matching change in the
 * other.
 */
#include "vorlign/maintenance/TemplateTypes.h"

#include <algorithm>

#include "platform/Text.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/VkDataLoader.h"
#include "vorlign/core/VkException.h"
#include "vorlign/maintenance/VkDeviceTemplateManager.h"

namespace VkTemplate {

namespace {

// Reads the Slot children of the type's first element named by group. A missing group gives a null
// pugixml node, whose children are null too, so the list is then empty.
std::vector<std::string> TemplateTypesChoices(const pugi::xml_node& type, const char* group) {
  std::vector<std::string> choices;
  for (pugi::xml_node slot = type.child(group).child("Slot"); slot; slot = slot.next_sibling("Slot"))
    choices.push_back(CVkDataLoader::GetAttribute(slot, "Mode"));
  return choices;
}

}  // namespace

// Searching before the append keeps names unique, so the first hit in Find is the only one.
bool CTemplateTypeTable::Add(const std::string& name, CTemplateType type) {
  if (Find(name)) return false;
  entries_.emplace_back(name, std::move(type));
  return true;
}

// The result points into the vector: a later Add or clear can leave it dangling.
const CTemplateType* CTemplateTypeTable::Find(const std::string& name) const {
  for (const Entry& entry : entries_)
    if (entry.first == name) return &entry.second;
  return nullptr;
}

int LoadTemplateTypes(const std::filesystem::path& folder, CTemplateTypeTable& table) {
  VK_TRY
    const std::string path = CVkDeviceTemplateManager::TemplateFilePath(folder, "Template.xml");
    CVkDataLoader loader;
    if (!loader.Init() || !loader.Load(path)) {
      CLogFile::GetInstance()->WriteLog(
          LOG_TYPE_EVENT, "CDlgTemplateInformation::SetContent: Failed to load xml file: [%s]", path.c_str());
      return 0;
    }
    pugi::xml_node root = loader.Document().child("Template");
    if (!root || !root.first_child()) return 0;
    for (pugi::xml_node node = root.first_child(); node; node = node.next_sibling()) {
      // Comments and text can be child nodes too; only elements name a type.
      if (node.type() != pugi::node_element) continue;
      CTemplateType type;
      type.totalSlots = std::max(0, platform::ReadInt(CVkDataLoader::GetAttribute(node, "TotalSlots")));
      type.deviceSlotNumber = platform::ReadInt(CVkDataLoader::GetAttribute(node, "DeviceSlotNumber"));
      // With TotalSlots 4, a DeviceSlotNumber of 5 or -1 becomes 0, so no row stands for a slot
      // the type lacks.
      if (type.deviceSlotNumber < 1 || type.deviceSlotNumber > type.totalSlots) type.deviceSlotNumber = 0;
      type.showType = platform::ReadInt(CVkDataLoader::GetAttribute(node, "ShowType"));
      if (type.showType != 1 && type.showType != 2) type.showType = 0;
      type.normalSlotChoices = TemplateTypesChoices(node, "NormalSlot");
      type.deviceSlotChoices = TemplateTypesChoices(node, "DeviceSlot");
      table.Add(node.name(), std::move(type));
    }
    return table.empty() ? 0 : 1;
  VK_CATCH_RETURN("CDlgTemplateInformation::LoadDeviceInfo()", 0)
}

std::vector<CTemplateSlotRow> TemplateSlotRows(const std::string& typeName, const CTemplateType& type) {
  std::vector<int32_t> numbers;
  if (type.showType == 1) {
    for (int32_t n = 1; n <= type.totalSlots; ++n) numbers.push_back(n);
  } else if (type.showType == 2 && type.deviceSlotNumber != 0) {
    numbers.push_back(type.deviceSlotNumber);
  }
  const bool box = CVkDeviceTemplate::HasBoardType(typeName);
  std::vector<CTemplateSlotRow> rows;
  for (int32_t n : numbers) {
    CTemplateSlotRow row;
    row.slotNum = n;
    row.label = box ? std::string("Version") : "Slot " + std::to_string(n) + ":";
    // Slot numbers start at 1, so a deviceSlotNumber of 0 matches no row and the rows of such a
    // type get the normal choices.
    row.choices = n == type.deviceSlotNumber ? type.deviceSlotChoices : type.normalSlotChoices;
    rows.push_back(std::move(row));
  }
  return rows;
}

// For a box type, mode "M", version "2" and board type "01" give "M_2 TX"; a board type other than
// "00" or "01" adds no suffix.
std::string TemplateSlotText(const std::string& typeName, const CVkTemplateSlot& slot, const std::string& boardType) {
  std::string text = slot.GetMode() + "_" + slot.GetVersion();
  if (CVkDeviceTemplate::HasBoardType(typeName)) {
    if (boardType == "00")
      text += " RX";
    else if (boardType == "01")
      text += " TX";
  }
  return text;
}

// Finds the record by slot number, not by position, as nothing here keeps records in row order.
// The first record with that number decides: if its text equals no choice, later records are not
// tried.
int TemplateStartChoice(const std::string& typeName, const CTemplateSlotRow& row,
                        const CVkDeviceTemplate& deviceTemplate) {
  const int32_t count = deviceTemplate.GetSlotCount();
  for (int32_t i = 0; i < count; ++i) {
    std::shared_ptr<CVkTemplateSlot> slot = deviceTemplate.GetSlot(i);
    if (!slot || slot->GetSlotNum() != row.slotNum) continue;
    const std::string text = TemplateSlotText(typeName, *slot, deviceTemplate.GetBoardType());
    for (size_t c = 0; c < row.choices.size(); ++c)
      if (row.choices[c] == text) return static_cast<int>(c);
    return -1;
  }
  return -1;
}

// Cuts at the first underscore, so "A_B_2" gives mode "A" and version "B_2". Text without an
// underscore becomes the version whole, with an empty mode and the board type passed in.
CTemplateChoiceParts SplitTemplateChoice(const std::string& typeName, const std::string& text,
                                         const std::string& boardType) {
  CTemplateChoiceParts parts;
  parts.boardType = boardType;
  const size_t underscore = text.find('_');
  if (underscore == std::string::npos) {
    parts.version = text;
    return parts;
  }
  parts.mode = text.substr(0, underscore);
  std::string rest = text.substr(underscore + 1);
  if (CVkDeviceTemplate::HasBoardType(typeName)) {
    const size_t blank = rest.find(' ');
    if (blank != std::string::npos) {
      const std::string board = rest.substr(blank + 1);
      rest.resize(blank);
      if (board == "RX")
        parts.boardType = "00";
      else if (board == "TX")
        parts.boardType = "01";
    }
  }
  parts.version = rest;
  return parts;
}

// The way back from a row position to the number TemplateSlotRows gave it. With ShowType 1 and 4
// slots, row 3 gives slot 4, while rows -1 and 4 give 0.
int32_t TemplateRowSlot(const CTemplateType& type, int row) {
  if (type.showType == 1) return row >= 0 && row < type.totalSlots ? row + 1 : 0;
  if (type.showType == 2) return row == 0 ? type.deviceSlotNumber : 0;
  return 0;
}

}  // namespace VkTemplate
