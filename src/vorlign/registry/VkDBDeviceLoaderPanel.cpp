// Device database records of the control panels and the panel networks.
// The two kinds spell some fields differently ("NetMask" and "Subnet",
// "GUID" and "SerialNumber"); files depend on both.
#include <string>
#include <utility>

#include "platform/Text.h"
#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkDrelm.h"
#include "vorlign/devices/VkPanel.h"
#include "vorlign/registry/VkDBDeviceLoader.h"

namespace {

using Field = std::pair<const char*, std::string>;

// The record's head: "\t\t", the common fields and "devicetype", then each
// field after "\n" "\t\t", and the closing text nodes.
void WriteFlatRecord(CVkDBDeviceLoader& loader, const CVkDevicePtr& device, pugi::xml_node& element,
                     const char* deviceType, std::initializer_list<Field> fields, const char* closingIndent) {
  // Only the indent is written, with no "\n" before it, unlike the fields in the loop below.
  // Adding one here would change the layout of the record's first line.
  CVkDBDeviceLoader::AppendText(element, "\t\t");
  loader.SaveCommonFields(device, element, "\t\t");
  CVkDBDeviceLoader::AppendField(element, "devicetype", deviceType);
  // The list's order is the order in the file. The loaders look fields up by name, so a new row
  // may go anywhere as long as the matching loader uses the same name.
  for (const auto& [name, value] : fields) {
    CVkDBDeviceLoader::AppendText(element, "\n");
    CVkDBDeviceLoader::AppendText(element, "\t\t");
    CVkDBDeviceLoader::AppendField(element, name, value);
  }
  CVkDBDeviceLoader::AppendText(element, "\n");
  // The indent before the end tag is the caller's choice because the two kinds differ: panels
  // close after one tab, the "Drelm" records after two.
  CVkDBDeviceLoader::AppendText(element, closingIndent);
}

}  // namespace

// Counterpart of SavePanel, name for name. "Port" and "status" pass through ReadInt; the other
// fields read here are handed to the panel as text.
int CVkDBDeviceLoader::LoadPanel(const std::shared_ptr<CVkPanel>& panel, const pugi::xml_node& node) {
  VK_TRY
    LoadCommonFields(panel, node);
    panel->SetAlias(GetNodeText(node, "Alias"));
    panel->SetMACAddress(GetNodeText(node, "MACAddress"));
    panel->SetGUID(GetNodeText(node, "GUID"));
    panel->SetIPAddress(GetNodeText(node, "IPAddress"));
    panel->SetSubNet(GetNodeText(node, "NetMask"));
    panel->SetGateway(GetNodeText(node, "Gateway"));
    panel->SetPanelType(GetNodeText(node, "PanelType"));
    panel->SetPort(platform::ReadInt(GetNodeText(node, "Port")));
    // Only the two expanded flags come back; online, discovered and the rest do not.
    const uint32_t status = static_cast<uint32_t>(platform::ReadInt(GetNodeText(node, "status")));
    // SavePanel writes the flags as a signed number, so the status is cast back to unsigned before
    // its bits are tested: flags of 0x80000001 are written as -2147483647, and the cast turns that
    // number into the same bits again.
    panel->SetPropertiesExpanded((status & DEVICE_STATUS_PROPERTIES_EXPANDED) != 0);
    panel->SetIPAddressExpanded((status & DEVICE_STATUS_IP_ADDRESS_EXPANDED) != 0);
    return 1;
  VK_CATCH_RETURN("CVkDBDeviceLoader::LoadPanel()", 0)
}

// The whole flag word goes into "status", although LoadPanel takes just two bits of it back. A
// further flag that should survive a reload needs its own line in LoadPanel, but no change here.
int CVkDBDeviceLoader::SavePanel(const std::shared_ptr<CVkPanel>& panel, pugi::xml_node& element) {
  VK_TRY
    WriteFlatRecord(*this, panel, element, "panel",
                    {{"Alias", panel->GetAlias()},
                     {"MACAddress", panel->GetMACAddress()},
                     {"GUID", panel->GetGUID()},
                     {"IPAddress", panel->GetIPAddress()},
                     {"NetMask", panel->GetSubNet()},
                     {"Gateway", panel->GetGateway()},
                     {"PanelType", panel->GetPanelType()},
                     {"Port", std::to_string(panel->GetPort())},
                     {"status", std::to_string(static_cast<int32_t>(panel->GetStatusFlags()))}},
                    "\t");
    return 1;
  VK_CATCH_RETURN("CVkDBDeviceLoader::SavePanel()", 0)
}

// Some names differ from the setters they feed: "SerialNumber" goes to the GUID and "PanelID" to
// the port text. The port text is not converted to a number, so "007" reaches the setter as "007",
// where a panel's "Port" would become 7.
int CVkDBDeviceLoader::LoadDrelm(const std::shared_ptr<CVkDrelm>& drelm, const pugi::xml_node& node) {
  VK_TRY
    LoadCommonFields(drelm, node);
    drelm->SetAlias(GetNodeText(node, "Alias"));
    drelm->SetMACAddress(GetNodeText(node, "MACAddress"));
    drelm->SetGUID(GetNodeText(node, "SerialNumber"));
    drelm->SetModelText(GetNodeText(node, "Model"));
    drelm->SetPortText(GetNodeText(node, "PanelID"));
    drelm->SetIPAddress(GetNodeText(node, "IPAddress"));
    drelm->SetSubNet(GetNodeText(node, "Subnet"));
    drelm->SetGateway(GetNodeText(node, "Gateway"));
    return 1;
  VK_CATCH_RETURN("CVkDBDeviceLoader::LoadDrelm()", 0)
}

// Writes no "status" field, and LoadDrelm reads none, so the expanded flags of a panel have no
// counterpart in this record.
int CVkDBDeviceLoader::SaveDrelm(const std::shared_ptr<CVkDrelm>& drelm, pugi::xml_node& element) {
  VK_TRY
    WriteFlatRecord(*this, drelm, element, "Drelm",
                    {{"Alias", drelm->GetAlias()},
                     {"MACAddress", drelm->GetMACAddress()},
                     {"SerialNumber", drelm->GetGUID()},
                     {"Model", drelm->GetModelText()},
                     {"PanelID", drelm->GetPortText()},
                     {"IPAddress", drelm->GetIPAddress()},
                     {"Subnet", drelm->GetSubNet()},
                     {"Gateway", drelm->GetGateway()}},
                    "\t\t");
    return 1;
  VK_CATCH_RETURN("CVkDBDeviceLoader::SaveDrelm()", 0)
}
