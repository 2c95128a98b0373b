// Device database records of the single Bremt boxes: the top-level USB and
// Ethernet Dorrin, and the member form nested in a redundant pair.
#include <string>
#include <utility>
#include <vector>

#include "platform/Text.h"
#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkDeviceType.h"
#include "vorlign/devices/VkDorrin.h"
#include "vorlign/devices/VkEthernetDorrin.h"
#include "vorlign/devices/VkEthernetPalvey.h"
#include "vorlign/devices/VkUSBBremtDevice.h"
#include "vorlign/devices/VkUSBPalvey.h"
#include "vorlign/registry/VkDBDeviceLoader.h"

namespace {

using Fields = std::vector<std::pair<const char*, std::string>>;

// Moves single boxes between their objects and "device" elements, one named child element per
// field. The four load methods share LoadBox, where BoxExtra selects whether "StypeSetting" or the
// three address fields are read as well. Saving shares SaveBox: SaveTopBox puts the common fields
// ahead of it for a top-level record, while SaveMembers creates one nested element per pair member
// and leaves those fields out. Element names must agree between LoadBox and SaveBox, because a
// name that is not found reads as empty text. The load and save methods return 1, or 0 once an
// exception is caught.
enum class BoxExtra { None, SType, Network };

// The fields every box reads; the box is not attached yet, so its setters
// copy nothing into a pair.
void LoadBox(CVkDBDeviceLoader& loader, const std::shared_ptr<CVkBremtBox>& box, const pugi::xml_node& node,
             BoxExtra extra) {
  // The member form carries no "AutoRestore", "opened" or "blocked" element, so for a box nested
  // in a pair all three read as false here.
  loader.LoadCommonFields(box, node);
  box->SetAlias(CVkDBDeviceLoader::GetNodeText(node, "Alias"));
  // SaveBox stores the type's name while the setter takes a code: "RX" becomes "00" and "TX"
  // becomes "01". Other text, or a missing element, leaves the code the box was built with.
  const std::string type = CVkDBDeviceLoader::GetNodeText(node, "Type");
  if (type == "RX")
    box->SetTypeCode("00");
  else if (type == "TX")
    box->SetTypeCode("01");
  box->SetSWVersion(CVkDBDeviceLoader::GetNodeText(node, "SWVersion"));
  box->SetBootVersion(CVkDBDeviceLoader::GetNodeText(node, "BootVersion"));
  box->SetHWVersion(CVkDBDeviceLoader::GetNodeText(node, "HWVersion"));
  // Keeps the low 16 bits only: a stored 65537 would come back as 1.
  const auto port = CVkDBDeviceLoader::ReadU16(node, "Port");
  // USB boxes hold this number in a member of their own; SaveBox makes the same distinction when
  // it fetches it.
  if (auto usb = std::dynamic_pointer_cast<CVkUSBBremtDevice>(box))
    usb->SetPortNumber(port);
  else
    box->SetPort(port);
  box->SetSerialNumber(CVkDBDeviceLoader::GetNodeText(node, "SerialNumber"));
  box->SetMACAddress(CVkDBDeviceLoader::GetNodeText(node, "MACAddress"));
  box->SetGUID(CVkDBDeviceLoader::GetNodeText(node, "GUID"));
  if (extra == BoxExtra::SType) {
    if (auto palvey = std::dynamic_pointer_cast<CVkUSBPalvey>(box))
      palvey->SetSType(CVkDBDeviceLoader::GetNodeText(node, "StypeSetting"));
  } else if (extra == BoxExtra::Network) {
    box->SetIPAddress(CVkDBDeviceLoader::GetNodeText(node, "IPAddress"));
    box->SetSubNet(CVkDBDeviceLoader::GetNodeText(node, "Subnet"));
    box->SetGateway(CVkDBDeviceLoader::GetNodeText(node, "Gateway"));
  }
  box->SetMemberActive(platform::ReadInt(CVkDBDeviceLoader::GetNodeText(node, "IsActive")));
  // SaveBox writes the whole status word, but just two bits return: a stored 193 (0xC1) restores
  // 0xC0.
  CVkDBDeviceLoader::LoadExpandedFlags(box, node);
}

// The fields from "devicetype" to "IsActive", each after the indentation
// line but the first; the closing line follows "IsActive".
void SaveBox(const std::shared_ptr<CVkBremtBox>& box, const std::string& kind, pugi::xml_node& element,
             const char* indent, const char* closing, bool network) {
  auto usb = std::dynamic_pointer_cast<CVkUSBBremtDevice>(box);
  const int32_t port = usb ? usb->GetPortNumber() : box->GetPort();
  // A growing list, because the Stype and address fields join for some boxes only. Its order is
  // the order of the elements in the file.
  Fields fields = {{"devicetype", kind},
                   {"Alias", box->GetAlias()},
                   {"Type", box->GetTypeName()},
                   {"SWVersion", box->GetSWVersion()},
                   {"BootVersion", box->GetBootVersion()},
                   {"HWVersion", box->GetHWVersion()},
                   {"Port", std::to_string(port)},
                   {"SerialNumber", box->GetSerialNumberText()},
                   {"MACAddress", box->GetMACAddress()},
                   {"GUID", box->GetGUID()}};
  // Decided by the object's class, not by the caller's flag, so a USB Palvey carries this field
  // with or without addresses.
  if (auto palvey = std::dynamic_pointer_cast<CVkUSBPalvey>(box))
    fields.emplace_back("StypeSetting", palvey->GetSType());
  if (network) {
    fields.emplace_back("IPAddress", box->GetIPAddress());
    fields.emplace_back("Subnet", box->GetSubNet());
    fields.emplace_back("Gateway", box->GetGateway());
  }
  fields.emplace_back("status", std::to_string(static_cast<int32_t>(box->GetStatusFlags())));
  fields.emplace_back("IsActive", std::to_string(box->GetMemberActive()));
  for (size_t i = 0; i < fields.size(); ++i) {
    // The caller has already placed the indentation of the first field; a break here too would add
    // a blank line.
    if (i > 0) CVkDBDeviceLoader::AppendBreak(element, indent);
    CVkDBDeviceLoader::AppendField(element, fields[i].first, fields[i].second);
  }
  CVkDBDeviceLoader::AppendBreak(element, closing);
}

void SaveTopBox(CVkDBDeviceLoader& loader, const std::shared_ptr<CVkBremtBox>& box, const char* kind,
                pugi::xml_node& element, bool network) {
  CVkDBDeviceLoader::AppendText(element, "\t\t");
  // Ends with the indentation for "devicetype", which is why SaveBox starts without a break.
  loader.SaveCommonFields(box, element, "\t\t");
  SaveBox(box, kind, element, "\t\t", "\t", network);
}

// The member kind of a box of a pair; empty for a type the pair does not write.
std::string MemberKind(const CVkDevicePtr& child, int32_t usbType, int32_t enetType) {
  // A type must equal both the caller's argument and the branch's constant. With the two Dorrin
  // types passed in, a USBPalvey child fits no branch and gets the empty text.
  const int32_t type = child->GetDeviceType();
  if (type == usbType && type == DeviceType::Dorrin) return "dorrin";
  if (type == enetType && type == DeviceType::EthernetDorrin) return "Enetdorrin";
  if (type == usbType && type == DeviceType::USBPalvey) {
    auto palvey = std::dynamic_pointer_cast<CVkUSBPalvey>(child);
    // The model text doubles as the kind, so it has to be one that LoadHAPalvey compares;
    // otherwise the member is passed over at the next load.
    return palvey ? palvey->GetModel() : std::string();
  }
  if (type == enetType && type == DeviceType::EthernetPalvey) {
    auto palvey = std::dynamic_pointer_cast<CVkEthernetPalvey>(child);
    // The prefix tells the two transports apart on reading: a model "PalveyDL" is stored as
    // "EnetPalveyDL".
    return palvey ? std::string("Enet") + palvey->GetModel() : std::string();
  }
  return {};
}

void SaveMembers(const CVkDeviceList& children, pugi::xml_node& pairElement, int32_t usbType, int32_t enetType) {
  for (const CVkDevicePtr& child : children) {
    // Placed before the checks, so a skipped child still leaves a line of whitespace, which the
    // readers step over.
    CVkDBDeviceLoader::AppendBreak(pairElement, "\t\t");
    if (!child) continue;
    const std::string kind = MemberKind(child, usbType, enetType);
    auto box = std::dynamic_pointer_cast<CVkBremtBox>(child);
    if (kind.empty() || !box) continue;
    // Created only after the checks, so a skipped child leaves no empty "device" element behind.
    pugi::xml_node element = pairElement.append_child("device");
    CVkDBDeviceLoader::AppendBreak(element, "\t\t\t");
    SaveBox(box, kind, element, "\t\t\t", "\t\t", true);
  }
  CVkDBDeviceLoader::AppendBreak(pairElement, "\t");
}

}  // namespace

int CVkDBDeviceLoader::LoadDorrin(const std::shared_ptr<CVkDorrin>& box, const pugi::xml_node& node) {
  VK_TRY
    LoadBox(*this, box, node, BoxExtra::None);
    return 1;
  VK_CATCH_RETURN("CVkDBDeviceLoader::LoadDorrin()", 0)
}

int CVkDBDeviceLoader::LoadEnetDorrin(const std::shared_ptr<CVkEthernetDorrin>& box, const pugi::xml_node& node) {
  VK_TRY
    LoadBox(*this, box, node, BoxExtra::Network);
    return 1;
  VK_CATCH_RETURN("CVkDBDeviceLoader::LoadEnetDorrin()", 0)
}

int CVkDBDeviceLoader::LoadUSBPalvey(const std::shared_ptr<CVkUSBPalvey>& box, const pugi::xml_node& node) {
  VK_TRY
    LoadBox(*this, box, node, BoxExtra::SType);
    return 1;
  VK_CATCH_RETURN("CVkDBDeviceLoader::LoadUSBPalvey()", 0)
}

int CVkDBDeviceLoader::LoadEnetPalvey(const std::shared_ptr<CVkEthernetPalvey>& box, const pugi::xml_node& node) {
  VK_TRY
    LoadBox(*this, box, node, BoxExtra::Network);
    return 1;
  VK_CATCH_RETURN("CVkDBDeviceLoader::LoadEnetPalvey()", 0)
}

int CVkDBDeviceLoader::SaveDorrin(const std::shared_ptr<CVkDorrin>& box, pugi::xml_node& element) {
  VK_TRY
    SaveTopBox(*this, box, "dorrin", element, false);
    return 1;
  VK_CATCH_RETURN("CVkDBDeviceLoader::SaveDorrin()", 0)
}

int CVkDBDeviceLoader::SaveEnetDorrin(const std::shared_ptr<CVkEthernetDorrin>& box, pugi::xml_node& element) {
  VK_TRY
    SaveTopBox(*this, box, "Enetdorrin", element, true);
    return 1;
  VK_CATCH_RETURN("CVkDBDeviceLoader::SaveEnetDorrin()", 0)
}

// Serves the members of a pair, unlike the overload above that takes one box. A 0 from here makes
// WriteHADorrinRecord return false.
int CVkDBDeviceLoader::SaveDorrin(const CVkDeviceList& children, pugi::xml_node& pairElement) {
  VK_TRY
    SaveMembers(children, pairElement, DeviceType::Dorrin, DeviceType::EthernetDorrin);
    return 1;
  VK_CATCH_RETURN("CVkDBDeviceLoader::SaveDorrin()", 0)
}

int CVkDBDeviceLoader::SavePalvey(const CVkDeviceList& children, pugi::xml_node& pairElement) {
  VK_TRY
    SaveMembers(children, pairElement, DeviceType::USBPalvey, DeviceType::EthernetPalvey);
    return 1;
  VK_CATCH_RETURN("CVkDBDeviceLoader::SavePalvey()", 0)
}
