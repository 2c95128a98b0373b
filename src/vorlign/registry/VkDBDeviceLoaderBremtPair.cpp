// Device database records of the redundant Bremt pairs: the pair's own
// fields, then its members nested in the member form of the box records.
#include <string>
#include <utility>

#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkDorrin.h"
#include "vorlign/devices/VkEthernetDorrin.h"
#include "vorlign/devices/VkEthernetPalvey.h"
#include "vorlign/devices/VkHADorrin.h"
#include "vorlign/devices/VkHAPalvey.h"
#include "vorlign/devices/VkUSBPalvey.h"
#include "vorlign/registry/VkDBDeviceLoader.h"

namespace {

// Handles a pair record in two stages, the pair's own fields and then its members. On loading, the
// pair is filled first, then each nested "device" is matched by its "devicetype", read into a new
// box by the single-box reader and attached. On saving, the Write methods store the pair's fields,
// fetch its children and pass them to the list overloads of SaveDorrin or SavePalvey, which append
// to the same element. The kinds compared here must therefore match the texts those overloads
// write. Unlike a box, a pair stores no port, status or "IsActive" of its own.
void LoadPairFields(CVkDBDeviceLoader& loader, const std::shared_ptr<CVkHABremtDevice>& pair,
                    const pugi::xml_node& node) {
  // No members yet: the spread flags reach the pair alone.
  loader.LoadCommonFields(pair, node);
  pair->SetAlias(CVkDBDeviceLoader::GetNodeText(node, "Alias"));
  // "RX" sets code "00" and "TX" sets "01"; with other text or none, the pair keeps the code it
  // was constructed with.
  const std::string type = CVkDBDeviceLoader::GetNodeText(node, "Type");
  if (type == "RX")
    pair->SetTypeCode("00");
  else if (type == "TX")
    pair->SetTypeCode("01");
  pair->SetSWVersion(CVkDBDeviceLoader::GetNodeText(node, "SWVersion"));
  pair->SetBootVersion(CVkDBDeviceLoader::GetNodeText(node, "BootVersion"));
  pair->SetHWVersion(CVkDBDeviceLoader::GetNodeText(node, "HWVersion"));
  pair->SetSerialNumber(CVkDBDeviceLoader::GetNodeText(node, "SerialNumber"));
  pair->SetMACAddress(CVkDBDeviceLoader::GetNodeText(node, "MACAddress"));
  pair->SetGUID(CVkDBDeviceLoader::GetNodeText(node, "GUID"));
  pair->SetIPAddress(CVkDBDeviceLoader::GetNodeText(node, "IPAddress"));
  pair->SetSubNet(CVkDBDeviceLoader::GetNodeText(node, "Subnet"));
  pair->SetGateway(CVkDBDeviceLoader::GetNodeText(node, "Gateway"));
}

void SavePairFields(CVkDBDeviceLoader& loader, const std::shared_ptr<CVkHABremtDevice>& pair, const char* kind,
                    pugi::xml_node& element) {
  CVkDBDeviceLoader::AppendText(element, "\t\t");
  // Leaves the indentation in place after its last field, so "devicetype" can follow directly.
  loader.SaveCommonFields(pair, element, "\t\t");
  const std::pair<const char*, std::string> fields[] = {{"devicetype", kind},
                                                        {"Alias", pair->GetAlias()},
                                                        {"Type", pair->GetTypeName()},
                                                        {"SWVersion", pair->GetSWVersion()},
                                                        {"BootVersion", pair->GetBootVersion()},
                                                        {"HWVersion", pair->GetHWVersion()},
                                                        {"SerialNumber", pair->GetSerialNumberText()},
                                                        {"MACAddress", pair->GetMACAddress()},
                                                        {"GUID", pair->GetGUID()},
                                                        {"IPAddress", pair->GetIPAddress()},
                                                        {"Subnet", pair->GetSubNet()},
                                                        {"Gateway", pair->GetGateway()}};
  // Here the break follows each field, the reverse of SaveBox, so the element ends in an
  // indentation line after "Gateway". SaveMembers adds its own breaks and the closing line after
  // that.
  for (const auto& [name, value] : fields) {
    CVkDBDeviceLoader::AppendField(element, name, value);
    CVkDBDeviceLoader::AppendBreak(element, "\t\t");
  }
}

// Each member is read before it is attached, so its setters copy nothing
// into the pair; it is attached whatever its reader returned.
template <class Box, class Reader>
void ReadMember(const std::shared_ptr<CVkHABremtDevice>& pair, const pugi::xml_node& child, std::shared_ptr<Box> box,
                Reader read) {
  read(box, child);
  pair->AddChildDevice(box);
}

}  // namespace

int CVkDBDeviceLoader::LoadHADorrin(const std::shared_ptr<CVkHADorrin>& pair, const pugi::xml_node& node) {
  VK_TRY
    LoadPairFields(*this, pair, node);
    // Visits direct children named "device" only, so the pair's field elements and the layout text
    // between them are stepped over.
    for (pugi::xml_node child = node.child("device"); child; child = child.next_sibling("device")) {
      // The comparison is exact and case-sensitive: "Enetdorrin" is recognised, "EnetDorrin" is
      // not. A record of an unrecognised kind is skipped and the loop goes on.
      const std::string kind = GetNodeText(child, "devicetype");
      if (kind == "dorrin")
        ReadMember(pair, child, std::make_shared<CVkDorrin>(),
                   [this](const auto& box, const auto& n) { return LoadDorrin(box, n); });
      else if (kind == "Enetdorrin")
        ReadMember(pair, child, std::make_shared<CVkEthernetDorrin>(),
                   [this](const auto& box, const auto& n) { return LoadEnetDorrin(box, n); });
    }
    // Reports on the pair alone: a member whose reader returned 0 does not change this result. An
    // exception that reaches this method ends the loop with 0, and members attached before it stay
    // in the pair.
    return 1;
  VK_CATCH_RETURN("CVkDBDeviceLoader::LoadHADorrin()", 0)
}

int CVkDBDeviceLoader::LoadHAPalvey(const std::shared_ptr<CVkHAPalvey>& pair, const pugi::xml_node& node) {
  VK_TRY
    LoadPairFields(*this, pair, node);
    // Generic lambdas let ReadMember call the matching loader with the box's concrete type, so one
    // reader serves both models of a transport.
    auto usb = [this](const auto& box, const auto& n) { return LoadUSBPalvey(box, n); };
    auto enet = [this](const auto& box, const auto& n) { return LoadEnetPalvey(box, n); };
    for (pugi::xml_node child = node.child("device"); child; child = child.next_sibling("device")) {
      const std::string kind = GetNodeText(child, "devicetype");
      // The constructor flag separates the two models: false for "Palvey" and true for "PalveyDL",
      // and the same for the "Enet" kinds. It is set before any field is read, since LoadBox does
      // not restore the model.
      if (kind == "Palvey")
        ReadMember(pair, child, std::make_shared<CVkUSBPalvey>(false), usb);
      else if (kind == "PalveyDL")
        ReadMember(pair, child, std::make_shared<CVkUSBPalvey>(true), usb);
      else if (kind == "EnetPalvey")
        ReadMember(pair, child, std::make_shared<CVkEthernetPalvey>(false), enet);
      else if (kind == "EnetPalveyDL")
        ReadMember(pair, child, std::make_shared<CVkEthernetPalvey>(true), enet);
    }
    return 1;
  VK_CATCH_RETURN("CVkDBDeviceLoader::LoadHAPalvey()", 0)
}

int CVkDBDeviceLoader::SaveHADorrin(const std::shared_ptr<CVkHADorrin>& pair, pugi::xml_node& element) {
  VK_TRY
    SavePairFields(*this, pair, "HADorrin", element);
    return 1;
  VK_CATCH_RETURN("CVkDBDeviceLoader::SaveHADorrin()", 0)
}

int CVkDBDeviceLoader::SaveHAPalvey(const std::shared_ptr<CVkHAPalvey>& pair, pugi::xml_node& element) {
  VK_TRY
    SavePairFields(*this, pair, "HAPalvey", element);
    return 1;
  VK_CATCH_RETURN("CVkDBDeviceLoader::SaveHAPalvey()", 0)
}

bool CVkDBDeviceLoader::WriteHADorrinRecord(const std::shared_ptr<CVkHADorrin>& pair, pugi::xml_node& element) {
  // The pair's fields must come first, as SaveDorrin ends with the closing indentation of the
  // element. If they fail, no member is written.
  if (SaveHADorrin(pair, element) == 0) return false;
  CVkDeviceList children;
  pair->GetChildren(children);
  // The list argument selects the member overload. False makes the caller leave out the whole
  // record, including the pair fields already appended.
  return SaveDorrin(children, element) != 0;
}

bool CVkDBDeviceLoader::WriteHAPalveyRecord(const std::shared_ptr<CVkHAPalvey>& pair, pugi::xml_node& element) {
  // Same sequence as WriteHADorrinRecord; only the kind text and the accepted member types differ.
  if (SaveHAPalvey(pair, element) == 0) return false;
  CVkDeviceList children;
  pair->GetChildren(children);
  return SavePalvey(children, element) != 0;
}
