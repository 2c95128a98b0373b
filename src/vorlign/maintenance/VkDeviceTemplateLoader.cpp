/*
 * Converts between a template file and a CVkDeviceTemplate. Loading parses the file into the
 * document inherited from the base class and copies the attributes into the template through its
 * setters; saving goes the other way, building the document anew and then writing it. Both
 * directions must use the same element and attribute names. The document is shared working state
 * of the loader object, so one object should not load and save at the same time.
 */
#include "vorlign/maintenance/VkDeviceTemplateLoader.h"

#include <memory>
#include <string>
#include <utility>

#include "platform/Text.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/VkException.h"

namespace VkTemplate {

namespace devicetemplateloader {

// The document's own text nodes are the whole layout.
constexpr unsigned kSaveFormat = pugi::format_raw | pugi::format_no_declaration;

int32_t ReadNumber(const pugi::xml_node& node, const char* name) {
  return platform::ReadInt(CVkDataLoader::GetAttribute(node, name));
}

}  // namespace devicetemplateloader

// Fields are set one after another on the caller's object and slots are appended to those it
// already has. Pass a new template, as the manager does: loading twice into one object would
// double its slot records.
bool CVkDeviceTemplateLoader::LoadTemplate(const std::filesystem::path& path, CVkDeviceTemplate& deviceTemplate) {
  VK_TRY
    if (!Init()) return false;
    if (!Load(path)) {
      CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT,
                                        "CVkDeviceTemplateLoader::LoadTemplate: Failed to load xml file: [%s]",
                                        path.string().c_str());
      return false;
    }
    pugi::xml_node device = Document().child("Device");
    if (!device) return true;
    deviceTemplate.SetName(GetAttribute(device, "Name"));
    deviceTemplate.SetID(GetAttribute(device, "ID"));
    deviceTemplate.SetIP(GetAttribute(device, "IP"));
    const std::string type = GetAttribute(device, "Type");
    deviceTemplate.SetType(type);
    deviceTemplate.SetTotalSlots(devicetemplateloader::ReadNumber(device, "TotalSlots"));
    if (CVkDeviceTemplate::HasBoardType(type)) {
      // The file holds the text, the template the code: "TX" is stored as "01". An unknown or
      // missing text gives an empty code, and the board type then keeps its value.
      const std::string code = CVkDeviceTemplate::BoardTypeFromText(GetAttribute(device, "BoardType"));
      if (!code.empty()) deviceTemplate.SetBoardType(code);
    }
    for (pugi::xml_node slot = device.child("Slot"); slot; slot = slot.next_sibling("Slot")) {
      auto record = std::make_shared<CVkTemplateSlot>(devicetemplateloader::ReadNumber(slot, "SlotNum"),
                                                      GetAttribute(slot, "Mode"), GetAttribute(slot, "Version"));
      record->SetName(GetAttribute(slot, "Name"));
      deviceTemplate.AddSlot(std::move(record));
    }
    return true;
  VK_CATCH_RETURN("CVkDeviceTemplateLoader::LoadTemplate()", false)
}

// Line breaks and tabs are added as text nodes because the raw save format puts in none itself.
// The order of the appends is therefore the layout: a line break after the Device start tag, then
// a tab, the Slot and a line break for each record.
bool CVkDeviceTemplateLoader::BuildDocument(const CVkDeviceTemplate& deviceTemplate) {
  if (!Init()) return false;
  // Drops what an earlier load or save left, so the document has just one Device root.
  Document().reset();
  pugi::xml_node device = Document().append_child("Device");
  device.append_attribute("Name") = deviceTemplate.GetName().c_str();
  device.append_attribute("ID") = deviceTemplate.GetID().c_str();
  device.append_attribute("IP") = deviceTemplate.GetIP().c_str();
  // Read once, so the Type written and the test for BoardType below agree even if another thread
  // changes the type meanwhile.
  const std::string type = deviceTemplate.GetType();
  device.append_attribute("Type") = type.c_str();
  device.append_attribute("TotalSlots") = std::to_string(deviceTemplate.GetTotalSlots()).c_str();
  if (CVkDeviceTemplate::HasBoardType(type))
    device.append_attribute("BoardType") = CVkDeviceTemplate::BoardTypeToText(deviceTemplate.GetBoardType()).c_str();
  device.append_child(pugi::node_pcdata).set_value("\n");
  const int32_t count = deviceTemplate.GetSlotCount();
  for (int32_t i = 0; i < count; ++i) {
    std::shared_ptr<CVkTemplateSlot> record = deviceTemplate.GetSlot(i);
    // The list can shrink after the count was taken, and GetSlot then gives null.
    if (!record) continue;
    device.append_child(pugi::node_pcdata).set_value("\t");
    pugi::xml_node slot = device.append_child("Slot");
    slot.append_attribute("SlotNum") = std::to_string(record->GetSlotNum()).c_str();
    slot.append_attribute("Mode") = record->GetMode().c_str();
    slot.append_attribute("Version") = record->GetVersion().c_str();
    // Only a card the user named carries a name: other files stay as they were.
    if (const std::string name = record->GetName(); !name.empty()) slot.append_attribute("Name") = name.c_str();
    device.append_child(pugi::node_pcdata).set_value("\n");
  }
  return true;
}

bool CVkDeviceTemplateLoader::SaveTemplate(const std::filesystem::path& path, const CVkDeviceTemplate& deviceTemplate) {
  VK_TRY
    if (!BuildDocument(deviceTemplate)) return false;
    // Must be the raw format: pugixml's own indentation would come on top of the text nodes from
    // BuildDocument.
    return Save(path, devicetemplateloader::kSaveFormat);
  VK_CATCH_RETURN("CVkDeviceTemplateLoader::SaveTemplate()", false)
}

}  // namespace VkTemplate
