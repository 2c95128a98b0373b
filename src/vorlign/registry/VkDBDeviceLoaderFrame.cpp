// Device database records of a card frame and its slots, nested in it.
#include <string>
#include <utility>

#include "platform/Text.h"
#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkFrame.h"
#include "vorlign/devices/VkSlot.h"
#include "vorlign/registry/VkDBDeviceLoader.h"

// Stores a card frame as one record with its slots nested inside. ReadFrameRecord loads the
// frame's fields, then reads and attaches one slot per nested "device", and checks the slots at
// the end. WriteFrameRecord runs the other way: SaveFrame appends the fields, then SaveSlot adds
// an element per child to the same parent. The frame's fields must be written first, because
// SaveSlot finishes the parent's layout.
int CVkDBDeviceLoader::LoadFrame(const std::shared_ptr<CVkFrame>& frame, const pugi::xml_node& node) {
  VK_TRY
    LoadCommonFields(frame, node);
    // Frame records use "IP" and "NetMask" where the box records have "IPAddress" and "Subnet", so
    // LoadAddresses would not find them.
    frame->SetIPAddress(GetNodeText(node, "IP"));
    // Before the alias: it names a frame that has none yet.
    frame->SetControllerSlot(platform::ReadInt(GetNodeText(node, "IncludedSlots")));
    frame->SetTotalSlots(platform::ReadInt(GetNodeText(node, "TotalSlots")));
    // Read as a full integer, without the 16-bit cut that ReadU16 applies to a box's port.
    frame->SetPort(platform::ReadInt(GetNodeText(node, "Port")));
    frame->SetMACAddress(GetNodeText(node, "MACAddress"));
    frame->SetGUID(GetNodeText(node, "GUID"));
    frame->SetSubNet(GetNodeText(node, "NetMask"));
    frame->SetGateway(GetNodeText(node, "Gateway"));
    frame->SetAlias(GetNodeText(node, "Alias"));
    frame->SetRack(GetNodeText(node, "Rack"));
    frame->SetElevation(GetNodeText(node, "Elevation"));
    // Of the saved status word only 0x40 and 0x80 return: a stored 65 (0x41) restores 0x40.
    LoadExpandedFlags(frame, node);
    return 1;
  VK_CATCH_RETURN("CVkDBDeviceLoader::LoadFrame()", 0)
}

int CVkDBDeviceLoader::LoadSlot(const std::shared_ptr<CVkSlot>& slot, const pugi::xml_node& node) {
  VK_TRY
    LoadCommonFields(slot, node);
    slot->SetModel(GetNodeText(node, "Model"));
    slot->SetVersion(GetNodeText(node, "Version"));
    slot->SetSlotNumber(platform::ReadInt(GetNodeText(node, "SlotNum")));
    slot->SetAlias(GetNodeText(node, "Alias"));
    slot->SetCardSerialNumber(GetNodeText(node, "SerialNum"));
    slot->SetGUID(GetNodeText(node, "GUID"));
    LoadExpandedFlags(slot, node);
    return 1;
  VK_CATCH_RETURN("CVkDBDeviceLoader::LoadSlot()", 0)
}

int CVkDBDeviceLoader::SaveFrame(const std::shared_ptr<CVkFrame>& frame, pugi::xml_node& element) {
  VK_TRY
    AppendText(element, "\t\t");
    SaveCommonFields(frame, element, "\t\t");
    // Needs no break before it, since SaveCommonFields has just left the indentation. The fields
    // below each bring their own.
    AppendField(element, "devicetype", "frame");
    const std::pair<const char*, std::string> fields[] = {
        {"IP", frame->GetIPAddress()},
        {"IncludedSlots", std::to_string(frame->GetIncludedSlots())},
        {"TotalSlots", std::to_string(frame->GetTotalSlots())},
        {"Port", std::to_string(frame->GetPort())},
        {"MACAddress", frame->GetMACAddress()},
        {"GUID", frame->GetGUID()},
        {"NetMask", frame->GetSubNet()},
        {"Gateway", frame->GetGateway()},
        {"Alias", frame->GetAlias()},
        {"Rack", frame->GetRack()},
        {"Elevation", frame->GetElevation()},
        {"status", std::to_string(static_cast<int32_t>(frame->GetStatusFlags()))}};
    for (const auto& [name, value] : fields) {
      AppendBreak(element, "\t\t");
      AppendField(element, name, value);
    }
    AppendBreak(element, "\t");
    return 1;
  VK_CATCH_RETURN("CVkDBDeviceLoader::SaveFrame()", 0)
}

int CVkDBDeviceLoader::SaveSlot(const CVkDeviceList& children, pugi::xml_node& frameElement) {
  VK_TRY
    // Every child, deleted ones included, is written as a slot.
    for (const CVkDevicePtr& child : children) {
      AppendBreak(frameElement, "\t\t");
      pugi::xml_node element = frameElement.append_child("device");
      AppendBreak(element, "\t\t\t");
      SaveCommonFields(child, element, "\t\t\t");
      AppendField(element, "devicetype", "slot");
      // A child of another class still gets a complete record: empty model, version and serial,
      // slot number 0, and its own alias, GUID and status.
      auto slot = std::dynamic_pointer_cast<CVkSlot>(child);
      const std::pair<const char*, std::string> fields[] = {
          {"Model", slot ? slot->GetModel() : std::string()},
          {"Version", slot ? slot->GetVersion() : std::string()},
          {"SlotNum", std::to_string(slot ? slot->GetSlotNumber() : 0)},
          {"Alias", child->GetAlias()},
          {"SerialNum", slot ? slot->GetCardSerialNumber() : std::string()},
          {"GUID", child->GetGUID()},
          {"status", std::to_string(static_cast<int32_t>(child->GetStatusFlags()))}};
      for (const auto& [name, value] : fields) {
        AppendBreak(element, "\t\t\t");
        AppendField(element, name, value);
      }
      AppendBreak(element, "\t\t");
    }
    // Runs for an empty list too, so the frame's end tag is indented by one tab either way.
    AppendBreak(frameElement, "\t");
    return 1;
  VK_CATCH_RETURN("CVkDBDeviceLoader::SaveSlot()", 0)
}

CVkDevicePtr CVkDBDeviceLoader::ReadFrameRecord(const pugi::xml_node& node) {
  auto frame = std::make_shared<CVkFrame>();
  // The result is not used: if reading stops partway, the frame keeps the fields set so far and
  // its slots are still read.
  LoadFrame(frame, node);
  // Every nested record is a slot, whatever its "devicetype".
  for (pugi::xml_node child = node.child("device"); child; child = child.next_sibling("device")) {
    auto slot = std::make_shared<CVkSlot>();
    LoadSlot(slot, child);
    // Attached only after LoadSlot has filled it, so the frame receives a slot with its number and
    // alias already set.
    frame->AddChildDevice(slot);
  }
  // Called once, after the last slot is attached, so that it works on the full set of children.
  frame->CheckSlotsReady();
  return frame;
}

bool CVkDBDeviceLoader::WriteFrameRecord(const std::shared_ptr<CVkFrame>& frame, pugi::xml_node& element) {
  // Stops before the slots when the frame's own fields fail; false keeps the record out of the
  // file.
  if (SaveFrame(frame, element) == 0) return false;
  CVkDeviceList children;
  frame->GetChildren(children);
  return SaveSlot(children, element) != 0;
}
