/*
 * Gives panel networks their texts, tree behaviour and property groups, and keeps their registry
 * entries in step with discovery and ping. An announced device is checked under the registry lock
 * for an address conflict and for an entry with its serial text. With the locks released it is
 * then connected and fetched, and it turns active once both succeed. Ping failure runs the other
 * way and clears the active and discovered flags, so the next announce takes the reconnect branch
 * of the merge. The main window learns of these changes through posted messages.
 */
#include "vorlign/uiinterfaces/VkDrelmUIInterface.h"

#include "platform/Net.h"
#include "platform/Text.h"
#include "vkshared/messages.h"
#include "vorlign/communication/VkDiscoveryManager.h"
#include "vorlign/communication/VkDiscoveryP2Ethernet.h"
#include "vorlign/communication/VkProtocol.h"
#include "vorlign/communication/VkProtocolP2.h"
#include "vorlign/core/EventCodes.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/devices/VkDeviceType.h"
#include "vorlign/devices/VkDrelm.h"
#include "vorlign/registry/VkDBHarnwell.h"
#include "vorlign/uiinterfaces/BremtUiTools.h"
#include "vorlign/uiinterfaces/MainFrameOperations.h"
#include "vorlign/uiinterfaces/VkSSSCUIInterface.h"

namespace {

// Announce record: subnet mask and gateway, four bytes in network order.
constexpr size_t kRecordMask = 106;
constexpr size_t kRecordGateway = 123;
constexpr int kFirmwareImageType = 54;

// Reads four bytes from the offset on, so an offset must lie at least four bytes before the end of
// the record.
std::string DottedAt(const P2EntityRecord& record, size_t offset) {
  return platform::net::AddressTextAt(record.data() + offset);
}

// A missing protocol gives E_FAIL, which is negative, so callers cover it with the same >= 0 test
// as a refused connection. Address, GUID and port are read from the device here; whoever changes
// them must do so before this call.
int ConnectProtocol(const std::shared_ptr<VkProtocol::CVkProtocol>& protocol, const CVkDrelm& drelm) {
  if (!protocol) return E_FAIL;
  VkProtocol::P2_CONNECT_PARAM param;
  param.address = drelm.GetIPAddress();
  param.guid = drelm.GetGUID();
  param.port = drelm.GetPort();
  return protocol->DevIoctrl(VkProtocol::P2_IOCTRL_CONNECT, &param);
}

void DisconnectProtocol(const std::shared_ptr<VkProtocol::CVkProtocol>& protocol) {
  if (protocol) protocol->DevIoctrl(VkProtocol::P2_IOCTRL_DISCONNECT, nullptr);
}

// A panel network the registry does not keep goes with its connection.
void LetGo(const std::shared_ptr<CVkDrelm>& drelm) {
  // The disconnect needs the protocol that the device still holds, so it comes before the delete.
  // A device whose protocol was handed on has none left, and nothing is disconnected.
  DisconnectProtocol(drelm->GetProtocol());
  drelm->DeleteProtocol();
}

// Flags the device as an IP conflict (lParam 1), and the other one (lParam 0)
// when it is active.
void FlagConflict(platform::HWND mainFrame, const CVkDevicePtr& device, const CVkDevicePtr& conflict) {
  // The flag is set before the message is posted, so a handler that reads the device finds it
  // already marked.
  device->SetIPConflict(true);
  PostDeviceMessage(mainFrame, vkmsg::UM_IP_CONFLICT_FOUND, device, 1);
  if (conflict->IsActive()) {
    conflict->SetIPConflict(true);
    PostDeviceMessage(mainFrame, vkmsg::UM_IP_CONFLICT_FOUND, conflict, 0);
  }
}

}  // namespace

std::string CVkDrelmUIInterface::GetMenuTreeTitle(const CVkDevicePtr& device) {
  return device ? "MenuTree - " + device->GetAlias() : std::string();
}

std::string CVkDrelmUIInterface::GetMenuTreeTypeName(const CVkDevicePtr& device) {
  return device ? device->GetBDXType() : std::string();
}

std::string CVkDrelmUIInterface::GetDeviceViewTitle(const CVkDevicePtr& device) {
  VK_TRY
    return GetDeviceShowName(device);
  VK_CATCH_RETURN("CVkDrelmUIInterface::GetDeviceViewTitle()", std::string())
}

void CVkDrelmUIInterface::OnDeviceReconnect(const CVkDevicePtr& device) {
  if (!device || CVkWorkSpace::GetInstance()->GetMainFrame() == 0) return;
  const platform::HWND childFrame = MainFrameOperations().GetDeviceChildFrame(device);
  if (childFrame != 0) MainFrameOperations().RefreshMenuTree(childFrame);
}

std::string CVkDrelmUIInterface::GetAlarmLogName(const CVkDevicePtr& device) {
  return device ? device->GetAlias() : std::string();
}

std::string CVkDrelmUIInterface::GetAlarmLogDevID(const CVkDevicePtr& device) {
  return device ? device->GetGUID() : std::string();
}

std::string CVkDrelmUIInterface::GetAlarmLogIPAddr(const CVkDevicePtr& device) {
  return device ? device->GetIPAddress() : std::string();
}

// The caller may pass null when it wants the text alone; otherwise it gets the number of the event
// from which the text is built.
std::string CVkDrelmUIInterface::GetDiscoveryDevAlarmMsg(int* eventCode) {
  if (eventCode != nullptr) *eventCode = vkevent::DrelmDiscovered;
  return EventMessage(vkevent::DrelmDiscovered, {});
}

std::string CVkDrelmUIInterface::GetLoadBDXFailedAlarmMsg(const CVkDevicePtr& device) {
  VK_TRY
    if (!device) return {};
    return EventMessage(vkevent::NoConfigurationFile, {device->GetBDXType()});
  VK_CATCH_RETURN("CVkDrelmUIInterface::GetLoadBDXFailedAlarmMsg()", std::string())
}

std::string CVkDrelmUIInterface::GetDevConnectAlarmMsg(const CVkDevicePtr&) {
  return EventMessage(vkevent::Connected, {"Drelm"});
}

std::string CVkDrelmUIInterface::GetDevDisconnectAlarmMsg(const CVkDevicePtr&) {
  return EventMessage(vkevent::Disconnected, {"Drelm"});
}

// Splits the key into halves. A high half other than 1 is accepted at once; with 1, the low half
// is checked against the refused groups. So 0x817 passes on its high half 0, 0x10817 passes
// because 0x0817 is not listed, and 0x10151 is refused.
bool CVkDrelmUIInterface::IsDeviceBelongToItem(uint32_t itemKey) {
  if ((itemKey >> 16) != 1) return true;
  const uint32_t low = itemKey & 0xFFFF;
  return low != 0x0070 && low != 0x0151 && low != 0x0301 && low != 0x0401;
}

// A missing device or two different device types leave the order undecided; the address or name
// comparison runs for two panel networks alike.
int CVkDrelmUIInterface::CompareTreeDevItem(const CVkDevicePtr& existing, const CVkDevicePtr& newDevice, int treeLevel,
                                            int sortType, int sortOrder) {
  VK_TRY
    if (!existing || !newDevice || existing->GetDeviceType() != newDevice->GetDeviceType()) return UI_COMPARE_UNDECIDED;
    return CompareTreeByAddressOrName(existing, newDevice, treeLevel, sortType, sortOrder, nullptr);
  VK_CATCH_RETURN("CVkDrelmUIInterface::CompareTreeDevItem()", UI_COMPARE_UNDECIDED)
}

std::string CVkDrelmUIInterface::GetDeviceShowName(const CVkDevicePtr& device) {
  return CBremtUiTools::ShowName(device);
}

bool CVkDrelmUIInterface::GetDevPropertyItems(const CVkDevicePtr& device, VK_DEV_PROPERTY_GROUP_ARRAY& groups,
                                              VK_DEV_PROPERTY_ITEM*& ipItem) {
  // A device of another class gets false before anything is cleared, so the caller's groups stay
  // as they were.
  auto drelm = std::dynamic_pointer_cast<CVkDrelm>(device);
  if (!drelm) return false;
  groups.clear();
  // Clearing the groups ends the items of an earlier fill, so the pointer is reset with them.
  ipItem = nullptr;
  auto add = [](VK_DEV_PROPERTY_GROUP& g, VK_DEV_PROPERTY_ITEM item) {
    return g.AddItem(FinishPropertyItemColors(item));
  };
  auto props = std::make_unique<VK_DEV_PROPERTY_GROUP>();
  props->title = "Drelm Properties";
  props->device = drelm;
  props->expanded = drelm->IsPropertiesExpanded() ? 1 : 0;
  // The name can be edited only while the unit is active, because DevPropChangeUIHandle sends the
  // new name to it.
  add(*props, PropertyTextItem("Name", drelm->GetAlias(), !drelm->IsActive()));
  add(*props, PropertyTextItem("SerialNum", drelm->GetGUID(), true));
  add(*props, PropertyTextItem("Model", drelm->GetModelText(), true));
  add(*props, PropertyTextItem("Panel ID", drelm->GetPortText(), true));
  groups.push_back(std::move(props));

  // The record starts as zeros, so bytes that the device does not fill read as zero rather than as
  // stray memory.
  P2EntityRecord record{};
  drelm->GetEntityRecord(record);
  auto ip = std::make_unique<VK_DEV_PROPERTY_GROUP>();
  ip->title = "IP Address";
  ip->device = drelm;
  ipItem = add(*ip, PropertyTextItem("Active IP Address", drelm->GetIPAddress(), true));
  add(*ip, PropertyTextItem("Subnet Mask", DottedAt(record, kRecordMask), true));
  add(*ip, PropertyTextItem("Gateway", DottedAt(record, kRecordGateway), true));
  // Only the unique_ptr moves into the array. The group object stays where it is, so this push
  // does not disturb ipItem.
  groups.push_back(std::move(ip));
  return true;
}

// Handles the edit of the name alone: another caption returns true with nothing done. False means
// the new name was refused because it is empty, too long or already taken, and then neither the
// device nor the tree has changed. The checks therefore all come before SetAlias.
bool CVkDrelmUIInterface::DevPropChangeUIHandle(const CVkDevicePtr& device, const std::string& caption,
                                                DeviceTreeItem treeItem, const CVkDevicePtr& groupDevice,
                                                const std::string& newValue) {
  VK_TRY
    auto drelm = std::dynamic_pointer_cast<CVkDrelm>(device);
    if (!drelm || CVkWorkSpace::GetInstance()->GetMainFrame() == 0) return false;
    if (!platform::EqualsNoCase(caption, "Name")) return true;
    if (newValue.empty()) return false;
    if (CVkSSSCUIInterface::IsNameTooLong(newValue, "The maximum length of name is 64.")) return false;
    if (!CheckNameConflict(newValue, drelm, groupDevice)) return false;
    drelm->SetAlias(newValue);
    drelm->SendSetAlias(newValue);
    MainFrameOperations().FreshDeviceTitle();
    const int sort = CVkWorkSpace::GetInstance()->GetTreeSortType();
    // Sort setting 0 shows the bare address, so a new name changes no item there; texts 1 to 3
    // contain the alias. The alias must be stored by now, because GetDeviceShowName builds the
    // text from the device.
    if (sort >= 1 && sort <= 3) MainFrameOperations().SetDeviceTreeItemText(treeItem, GetDeviceShowName(drelm));
    return true;
  VK_CATCH_RETURN("CVkDrelmUIInterface::DevPropChangeUIHandle()", true)
}

// The image type must be the panel firmware's and the device must not be in reduced view; then the
// image kind decides which entity subtypes fit. Kinds 51 to 53 fit all subtypes. Kind 54 fits
// subtype 29 but not 37, while kind 79 fits 37 alone. An unlisted kind fits none.
bool CVkDrelmUIInterface::IsMatchedFileType(const CVkDevicePtr& device, int imageType, int imageKind) {
  auto drelm = std::dynamic_pointer_cast<CVkDrelm>(device);
  if (!drelm || imageType != kFirmwareImageType || drelm->IsReducedView()) return false;
  const uint32_t subtype = drelm->GetEntitySubtype();
  switch (imageKind) {
    case 51:
    case 52:
    case 53:
      return true;
    case 54:
    case 55:
    case 56:
    case 57:
      return subtype >= 29 && subtype <= 36;
    case 72:
    case 73:
    case 79:
      return subtype == 37;
    case 84:
    case 85:
    case 86:
    case 87:
      return subtype == 38;
    default:
      return false;
  }
}

void CVkDrelmUIInterface::DoPingFail(const CVkDevicePtr& device) {
  VK_TRY
    const platform::HWND mainFrame = CVkWorkSpace::GetInstance()->GetMainFrame();
    if (!device || mainFrame == 0) return;
    const std::string ip = device->GetIPAddress();
    CLogFile::GetInstance()->WriteLog(LOG_TYPE_INFO, "Ping IP: %s failed.", ip.c_str());
    // A device that is already offline has its failed ping logged and nothing more, so the
    // disconnect is posted once per loss and not at every ping.
    if (!device->IsActive()) return;
    CLogFile::GetInstance()->WriteLog(LOG_TYPE_INFO, "Device %s is offline.", ip.c_str());
    DisconnectProtocol(device->GetProtocol());
    device->SetActive(false);
    // With the discovered flag cleared, FetchPanelNetworkData refuses the device until an announce
    // sets the flag again.
    device->SetDiscovered(false);
    PostDeviceMessage(mainFrame, vkmsg::UM_DEVICE_DISCONNECT, device, 0);
  VK_CATCH_VOID("CVkDrelmUIInterface::DoPingFail()")
}

void CVkDrelmUIInterface::SendDiscoveryPackge(const CVkDevicePtr& device) {
  VK_TRY
    if (!device) return;
    auto* discovery = VkDiscovery::CVkDiscoveryManager::GetInstance()->GetP2EthernetDiscovery();
    if (discovery != nullptr) discovery->SendDiscoveryToIP(device->GetIPAddress(), 1);
  VK_CATCH_VOID("CVkDrelmUIInterface::SendDiscoveryPackge()")
}

CVkDevicePtr CVkDrelmUIInterface::FindConflictingDevice(const std::shared_ptr<CVkDrelm>& drelm) {
  if (!drelm) return nullptr;
  const std::string ip = drelm->GetIPAddress();
  const std::string guid = drelm->GetGUID();
  // Two panel networks at one address are a conflict too.
  for (const auto& device : CVkDBHarnwell::GetInstance()->GetDeviceList()) {
    if (device == drelm || !IsIPConflictCandidate(device, DeviceType::Drelm)) continue;
    // An equal serial text at the same address is the unit's own registered entry. That is a case
    // for the merge and not a conflict.
    if (device->GetIPAddress() == ip && device->GetGUID() != guid) return device;
  }
  // Devices of other types are asked about only when no other panel network holds the address, so
  // a clash within the type is reported first.
  return CVkDBHarnwell::GetInstance()->IsIPConflictWithOtherTypeDevice(drelm, drelm->GetDeviceType());
}

// Returns the first match and takes no lock itself; AddDeviceIntoList calls it with the registry
// lock held, since it walks the device list.
std::shared_ptr<CVkDrelm> CVkDrelmUIInterface::GetDrelmByNodeInfo(const std::string& guid) {
  VK_TRY
    for (const auto& device : CVkDBHarnwell::GetInstance()->GetDeviceList()) {
      if (!device || device->GetDeviceType() != DeviceType::Drelm || device->IsDeleted()) continue;
      if (!platform::EqualsNoCase(device->GetGUID(), guid)) continue;
      if (auto drelm = std::dynamic_pointer_cast<CVkDrelm>(device)) return drelm;
    }
    return nullptr;
  VK_CATCH_RETURN("CVkDrelmUIInterface::GetDrelmByNodeInfo()", nullptr)
}

bool CVkDrelmUIInterface::FetchPanelNetworkData(const std::shared_ptr<CVkDrelm>& drelm) {
  // The tests run from left to right, so a null or undiscovered device gives false without a
  // fetch. Callers must set the discovered flag first.
  return drelm && drelm->IsDiscovered() && drelm->FetchPanelNetworkData();
}

int CVkDrelmUIInterface::AddDeviceIntoList(const CVkDevicePtr& device,
                                           std::shared_ptr<VkProtocol::CVkProtocol> protocol) {
  VK_TRY
    auto found = std::dynamic_pointer_cast<CVkDrelm>(device);
    const platform::HWND mainFrame = CVkWorkSpace::GetInstance()->GetMainFrame();
    if (!found || mainFrame == 0) return 0;
    CVkDevicePtr conflict;
    std::shared_ptr<CVkDrelm> existing;
    {
      std::lock_guard<std::mutex> serial(lock_);
      std::lock_guard<CVkDBHarnwell> guard(*CVkDBHarnwell::GetInstance());
      conflict = FindConflictingDevice(found);
      existing = GetDrelmByNodeInfo(found->GetGUID());
      // An announced object that is itself registered must not be merged into itself, as the merge
      // ends by letting the announced one go, connection included.
      if (existing == found) existing = nullptr;
    }
    // The caller may come without a protocol; then the announced device's own one is used, if it
    // has one.
    if (!protocol) protocol = found->GetProtocol();

    if (existing) {
      // An entry that is already active keeps its address, record and connection. The announced
      // twin then serves only to flag a conflict and is let go.
      if (!existing->IsActive()) {
        // Address and port go over first, because ConnectProtocol reads them from the registered
        // device further down.
        existing->SetIPAddress(found->GetIPAddress());
        existing->SetPort(found->GetPort());
        P2EntityRecord record{};
        found->GetEntityRecord(record);
        p2_announce_data announce = p2_announce_data::FromBytes(record.data(), record.size());
        existing->SetEntityRecord(announce);
        existing->SetReducedView(found->IsReducedView());
        if (protocol) {
          // The new protocol is wired to the registered device, the old one is removed, and only
          // then does the new one take its place; deleting after SetProtocol would hit the new
          // one.
          existing->WireProtocol(*protocol);
          existing->DeleteProtocol();
          existing->SetProtocol(protocol);
          // The announced device gives up the protocol here. Otherwise LetGo below would
          // disconnect the connection that the registered device has just taken over.
          found->SetProtocol(nullptr);
        }
        existing->SetAlias(found->GetAlias());
        existing->SetDiscovered(true);
        // If the connection or the fetch fails, the entry stays registered and discovered but
        // inactive, and no reconnect is posted. A later announce then enters this branch again.
        if (ConnectProtocol(protocol, *existing) >= 0 && FetchPanelNetworkData(existing)) {
          existing->SetActive(true);
          PostDeviceMessage(mainFrame, vkmsg::UM_DEVICE_RECONNECT, existing, 0);
        }
      }
      if (conflict) FlagConflict(mainFrame, existing, conflict);
      LetGo(found);
      return 2;
    }

    if (conflict) {
      // A new device in conflict is registered without being connected or activated, so the
      // conflict messages refer to a device that the registry holds.
      if (protocol && found->GetProtocol() != protocol) found->SetProtocol(protocol);
      CVkDBHarnwell::GetInstance()->AppendDevice(found);
      FlagConflict(mainFrame, found, conflict);
      return 1;
    }

    found->SetDiscovered(true);
    if (protocol && found->GetProtocol() != protocol) {
      found->WireProtocol(*protocol);
      found->SetProtocol(protocol);
    }
    if (ConnectProtocol(protocol, *found) >= 0 && FetchPanelNetworkData(found)) {
      // The device is made active and registered before the message is posted, so the main window
      // finds it complete.
      found->SetActive(true);
      CVkDBHarnwell::GetInstance()->AppendDevice(found);
      PostDeviceMessage(mainFrame, vkmsg::UM_NEW_DEVICE_FOUND, found, 2);
      return 1;
    }
    // Not added: it goes with its connection.
    DisconnectProtocol(protocol);
    LetGo(found);
    return 0;
  VK_CATCH_RETURN("CVkDrelmUIInterface::AddDeviceIntoList()", 0)
}
