/*
 * Shows a chassis in the user interface and takes discovered ones into the device list. Names
 * start from the stored alias and fall back to the model description, which needs the chassis's
 * controller pair. A discovered chassis enters through AddDeviceIntoList, which looks for a known
 * one and for a conflict under the database lock, then merges or appends, and last queues the pair
 * check or reports the conflict. DoPingFail takes an active chassis offline again. The device list
 * and the workspace's sort type are shared with other code.
 */
#include "vorlign/uiinterfaces/VkSSSCUIInterface.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/Text.h"
#include "vkshared/messages.h"
#include "vorlign/communication/VkDiscoveryManager.h"
#include "vorlign/communication/VkDiscoveryP2Ethernet.h"
#include "vorlign/core/EventCodes.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/UiServices.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/devices/VkDeviceType.h"
#include "vorlign/devices/VkHASystemcontroller.h"
#include "vorlign/devices/VkSSSC.h"
#include "vorlign/devices/VkSystemController.h"
#include "vorlign/registry/VkDBHarnwell.h"
#include "vorlign/uiinterfaces/MainFrameOperations.h"
#include "vorlign/uiinterfaces/VkDeviceUIInterfaceManager.h"
#include "vorlign/uiinterfaces/VkP2HADeviceUIInterface.h"

namespace {

// The alias as stored: the chassis's own GetAlias fills an empty one in.
std::string StoredAlias(const CVkDevicePtr& device) { return device->CVkDevice::GetAlias(); }

}  // namespace

// --- names ----------------------------------------------------------------------------

std::string CVkSSSCUIInterface::GetModelDescription(const CVkDevicePtr& device) {
  // Gives an empty text for a device of another class and for a chassis without a pair, so callers
  // needn't test for the pair themselves.
  auto chassis = std::dynamic_pointer_cast<CVkSSSC>(device);
  if (!chassis || !chassis->GetHASystemController()) return {};
  return CVkDBHarnwell::GetEntitySubTypeDescription(chassis->GetSCEntityType(), chassis->GetSCEntitySubtype());
}

std::string CVkSSSCUIInterface::GetChassisName(const CVkDevicePtr& device) {
  if (!device) return {};
  // Read as stored, since the filled-in text of GetAlias would hide that no alias is set.
  const std::string alias = StoredAlias(device);
  return alias.empty() ? GetModelDescription(device) : alias;
}

std::string CVkSSSCUIInterface::GetMenuTreeTitle(const CVkDevicePtr& device) {
  VK_TRY
    if (!device) return {};
    return "MenuTree - " + GetChassisName(device);
  VK_CATCH_RETURN("CVkSSSCUIInterface::GetMenuTreeTitle()", std::string())
}

std::string CVkSSSCUIInterface::GetMenuTreeTypeName(const CVkDevicePtr& device) { return GetModelDescription(device); }

std::string CVkSSSCUIInterface::GetDeviceViewTitle(const CVkDevicePtr& device) {
  VK_TRY
    return GetDeviceShowName(device);
  VK_CATCH_RETURN("CVkSSSCUIInterface::GetDeviceViewTitle()", std::string())
}

// Builds the text for the workspace's current sort type, so the same chassis reads differently
// once the sort changes. With the alias Hall it is Hall by name, Hall(address) by name and
// address, and address(Hall) by address and name. Without an alias both combined sorts give the
// model followed by the address in brackets. A sort type outside the four gives an empty text.
std::string CVkSSSCUIInterface::GetDeviceShowName(const CVkDevicePtr& device) {
  VK_TRY
    if (!device) return {};
    const std::string ip = device->GetIPAddress();
    const std::string alias = StoredAlias(device);
    switch (CVkWorkSpace::GetInstance()->GetTreeSortType()) {
      case CVkWorkSpace::kSortByAddress:
        return ip;
      case CVkWorkSpace::kSortByName:
        return GetChassisName(device);
      case CVkWorkSpace::kSortByNameAndAddress:
        return alias.empty() ? GetModelDescription(device) + " (" + ip + ")" : alias + "(" + ip + ")";
      case CVkWorkSpace::kSortByAddressAndName:
        return alias.empty() ? GetModelDescription(device) + " (" + ip + ")" : ip + "(" + alias + ")";
      default:
        return {};
    }
  VK_CATCH_RETURN("CVkSSSCUIInterface::GetDeviceShowName()", std::string())
}

// --- alarm texts ----------------------------------------------------------------------

std::string CVkSSSCUIInterface::GetAlarmLogName(const CVkDevicePtr& device) {
  VK_TRY
    return device ? device->GetAlias() : std::string();
  VK_CATCH_RETURN("CVkSSSCUIInterface::GetAlarmLogName()", std::string())
}

std::string CVkSSSCUIInterface::GetAlarmLogDevID(const CVkDevicePtr& device) {
  VK_TRY
    return device ? device->GetGUID() : std::string();
  VK_CATCH_RETURN("CVkSSSCUIInterface::GetAlarmLogDevID()", std::string())
}

std::string CVkSSSCUIInterface::GetAlarmLogIPAddr(const CVkDevicePtr& device) {
  VK_TRY
    return device ? device->GetIPAddress() : std::string();
  VK_CATCH_RETURN("CVkSSSCUIInterface::GetAlarmLogIPAddr()", std::string())
}

std::string CVkSSSCUIInterface::GetDiscoveryDevAlarmMsg(int* eventCode) {
  VK_TRY
    if (eventCode != nullptr) *eventCode = vkevent::LunetDiscovered;
    return EventMessage(vkevent::LunetDiscovered, {});
  VK_CATCH_RETURN("CVkSSSCUIInterface::GetDiscoveryDevAlarmMsg()", std::string())
}

std::string CVkSSSCUIInterface::GetLoadBDXFailedAlarmMsg(const CVkDevicePtr& device) {
  VK_TRY
    if (!device) return {};
    return EventMessage(vkevent::NoConfigurationFile, {device->GetBDXType()});
  VK_CATCH_RETURN("CVkSSSCUIInterface::GetLoadBDXFailedAlarmMsg()", std::string())
}

std::string CVkSSSCUIInterface::GetDevConnectAlarmMsg(const CVkDevicePtr&) {
  VK_TRY
    return EventMessage(vkevent::Connected, {"Lunet"});
  VK_CATCH_RETURN("CVkSSSCUIInterface::GetDevConnectAlarmMsg()", std::string())
}

std::string CVkSSSCUIInterface::GetDevDisconnectAlarmMsg(const CVkDevicePtr&) {
  VK_TRY
    return EventMessage(vkevent::Disconnected, {"Lunet"});
  VK_CATCH_RETURN("CVkSSSCUIInterface::GetDevDisconnectAlarmMsg()", std::string())
}

// --- device tree ------------------------------------------------------------------------

void CVkSSSCUIInterface::ResetTreeMenuItem(const CVkDevicePtr& device, IVkTreeMenu* menu) {
  VK_TRY
    if (!device || menu == nullptr) return;
    // An active chassis can't be deleted but can be reverted. For an inactive one these three
    // entries stay as the menu has them; the three below are switched off in either case.
    if (device->IsActive()) {
      menu->EnableMenuItem(ID_BOARD_DELETE, false);
      menu->EnableMenuItem(ID_BOARD_REVERT_DOWNLOAD, true);
      menu->EnableMenuItem(ID_BOARD_REVERT_LAST_UPDATE, true);
    }
    menu->EnableMenuItem(ID_BOARD_RESTORE, false);
    menu->EnableMenuItem(ID_BOARD_SAVE, false);
    menu->EnableMenuItem(ID_BOARD_SAVE_AUTO_RESTORE, false);
  VK_CATCH_VOID("CVkSSSCUIInterface::ResetTreeMenuItem()")
}

std::string CVkSSSCUIInterface::GetFirstSelDevSaveRestoreFileName(const CVkDevicePtr& device) {
  VK_TRY
    if (!device) return {};
    std::string ip = device->GetIPAddress();
    std::replace(ip.begin(), ip.end(), '.', '_');
    return "Save_" + ip + "_" + CVkDevice::GetTypeName(device->GetDeviceType());
  VK_CATCH_RETURN("CVkSSSCUIInterface::GetFirstSelDevSaveRestoreFileName()", std::string())
}

bool CVkSSSCUIInterface::IsDeviceBelongToItem(uint32_t itemKey) {
  // Keys whose upper half isn't 1 are accepted outright; for the others the lower half decides.
  // 0x10030 is refused, 0x10200 passes, and 0x20030 passes because of its upper half. The board
  // interface uses this rule too, so a key added here counts for boards as well.
  if ((itemKey >> 16) != 1) return true;
  switch (itemKey & 0xFFFF) {
    case 0x0000:
    case 0x0030:
    case 0x0070:
    case 0x0151:
    case 0x0302:
    case 0x0402:
    case 0x0551:
      return false;
    default:
      return true;
  }
}

// Compares the existing chassis with a new device of the same type or of one of the four named
// types; others stay undecided. On tree level 1 the address decides whatever the sort type.
int CVkSSSCUIInterface::CompareTreeDevItem(const CVkDevicePtr& existing, const CVkDevicePtr& newDevice, int treeLevel,
                                           int sortType, int sortOrder) {
  VK_TRY
    if (!existing || !newDevice) return UI_COMPARE_UNDECIDED;
    const int32_t type = newDevice->GetDeviceType();
    if (type != existing->GetDeviceType() && type != DeviceType::MatrixFrame &&
        type != DeviceType::HASystemController && type != DeviceType::OrvikSAMatrix && type != DeviceType::OrvikMatrix)
      return UI_COMPARE_UNDECIDED;
    auto byAddress = [&] {
      return CompareIPString(existing->GetIPAddress().c_str(), newDevice->GetIPAddress().c_str());
    };
    int result = UI_COMPARE_UNDECIDED;
    if (treeLevel == 1) {
      result = byAddress();
    } else {
      CVkDeviceUIInterfaceManager& manager = UIInterfaces();
      switch (sortType) {
        case CVkWorkSpace::kSortByAddress:
        case CVkWorkSpace::kSortByAddressAndName:
          result = byAddress();
          break;
        case CVkWorkSpace::kSortByName:
          // The existing device is named by this class, the new one through the manager, since it
          // may be of another type let through above. Letter case makes no difference.
          result = platform::CompareNoCase(GetDeviceShowName(existing),
                                           manager.For(newDevice).Call(&CVkDeviceUIInterface::GetDeviceShowName));
          break;
        case CVkWorkSpace::kSortByNameAndAddress:
          result = platform::CompareNoCase(GetDeviceShowName(existing) + "(" + existing->GetIPAddress() + ")",
                                           manager.For(newDevice).Call(&CVkDeviceUIInterface::GetDeviceShowName) + "(" +
                                               newDevice->GetIPAddress() + ")");
          break;
        default:
          break;
      }
    }
    return sortOrder == 1 ? -result : result;
  VK_CATCH_RETURN("CVkSSSCUIInterface::CompareTreeDevItem()", UI_COMPARE_UNDECIDED)
}

// --- properties -------------------------------------------------------------------------------

bool CVkSSSCUIInterface::GetDevPropertyItems(const CVkDevicePtr& device, VK_DEV_PROPERTY_GROUP_ARRAY& groups,
                                             VK_DEV_PROPERTY_ITEM*& ipItem) {
  VK_TRY
    auto chassis = std::dynamic_pointer_cast<CVkSSSC>(device);
    if (!chassis) return false;
    groups.clear();
    // clear() has destroyed the old groups, and a pointer left from an earlier call could refer to
    // one of their items.
    ipItem = nullptr;
    auto add = [](VK_DEV_PROPERTY_GROUP& g, VK_DEV_PROPERTY_ITEM item) {
      return g.AddItem(FinishPropertyItemColors(item));
    };
    auto pair = chassis->GetHASystemController();
    auto group = std::make_unique<VK_DEV_PROPERTY_GROUP>();
    group->title = "Lunet Properties";
    group->device = chassis;
    group->expanded = chassis->IsPropertiesExpanded() ? 1 : 0;
    // The one row whose last flag follows the active state. DevPropChangeUIHandle looks for this
    // caption, so the two texts must stay alike but for letter case.
    add(*group, PropertyTextItem("Name", StoredAlias(chassis), !chassis->IsActive()));
    // A chassis without a pair leaves the pair's items empty.
    ipItem = add(*group, PropertyTextItem("Base IP", pair ? pair->GetBaseIP() : std::string(), true));
    add(*group, PropertyTextItem("Type", "Matrix", true));
    add(*group, PropertyTextItem("Sub Type",
                                 pair ? CVkDBHarnwell::GetEntitySubTypeDescription(pair->GetP2EntityType(),
                                                                                   pair->GetP2EntitySubtype())
                                      : std::string(),
                                 true));
    // Either place in the pair can be vacant, so each controller is tested on its own and a vacant
    // one leaves its serial number empty.
    auto primary = pair ? pair->GetPrimaryController() : nullptr;
    auto redundant = pair ? pair->GetRedundantController() : nullptr;
    add(*group, PropertyTextItem("Primary Serial Number", primary ? primary->GetSerialNumber() : std::string(), true));
    add(*group,
        PropertyTextItem("Redundant Serial Number", redundant ? redundant->GetSerialNumber() : std::string(), true));
    add(*group, PropertyTextItem("Max Inputs", std::to_string(chassis->GetMaxInputs()), true));
    add(*group, PropertyTextItem("Max Outputs", std::to_string(chassis->GetMaxOutputs()), true));
    // Moving the unique_ptr hands over ownership without moving the group itself, so the address
    // in ipItem isn't disturbed.
    groups.push_back(std::move(group));
    return true;
  VK_CATCH_RETURN("CVkSSSCUIInterface::GetDevPropertyItems()", true)
}

bool CVkSSSCUIInterface::IsNameTooLong(const std::string& name, const std::string& refusal) {
  // Refuses from kMaxNameLength on, counted in characters: a name of exactly that length is
  // refused, one character fewer passes. True means the refusal has been shown, so the caller just
  // gives up the edit.
  if (platform::CharacterCount(name) < kMaxNameLength) return false;
  UiServices().MessageBox(refusal, kProgramTitle, MB_OK);
  return true;
}

// Returns false to refuse an edit. Name is the one caption acted on; others are accepted and
// change nothing. The checks for an empty, overlong or conflicting name come before SetAlias, so a
// refused name leaves chassis and pair as they were.
bool CVkSSSCUIInterface::DevPropChangeUIHandle(const CVkDevicePtr& device, const std::string& caption,
                                               DeviceTreeItem treeItem, const CVkDevicePtr& groupDevice,
                                               const std::string& newValue) {
  VK_TRY
    auto chassis = std::dynamic_pointer_cast<CVkSSSC>(device);
    if (!chassis || CVkWorkSpace::GetInstance()->GetMainFrame() == 0) return false;
    if (!platform::EqualsNoCase(caption, "Name")) return true;
    if (newValue.empty()) return false;
    if (IsNameTooLong(newValue, "THe maximum length of name is 64.")) return false;
    if (!CheckNameConflict(newValue, chassis, groupDevice)) return false;
    chassis->SetAlias(newValue);
    auto pair = chassis->GetHASystemController();
    // Without an active controller the edit ends here, accepted, with the new alias on the chassis
    // alone.
    if (!pair || !pair->GetActiveController()) return true;
    pair->SetAlias(newValue, kSendAlias);
    MainFrameOperations().FreshDeviceTitle();
    const int sort = CVkWorkSpace::GetInstance()->GetTreeSortType();
    // Comes after SetAlias, because GetDeviceShowName reads the stored alias.
    if (sort >= 1 && sort <= 3) MainFrameOperations().SetDeviceTreeItemText(treeItem, GetDeviceShowName(chassis));
    return true;
  VK_CATCH_RETURN("CVkSSSCUIInterface::DevPropChangeUIHandle()", true)
}

// --- ping ------------------------------------------------------------------------------------

void CVkSSSCUIInterface::DoPingFail(const CVkDevicePtr& device) {
  VK_TRY
    auto chassis = std::dynamic_pointer_cast<CVkSSSC>(device);
    const platform::HWND mainFrame = CVkWorkSpace::GetInstance()->GetMainFrame();
    if (!chassis || mainFrame == 0) return;
    const std::string ip = chassis->GetIPAddress();
    CLogFile::GetInstance()->WriteLog(LOG_TYPE_INFO, "Ping IP: %s failed.", ip.c_str());
    // Each failure is logged, but an inactive chassis goes no further. SetActive(false) below
    // makes later failures return here, so one outage doesn't post the disconnect message again
    // and again.
    if (!chassis->IsActive()) return;
    CLogFile::GetInstance()->WriteLog(LOG_TYPE_INFO, "Device %s is offline.", ip.c_str());
    if (auto pair = chassis->GetHASystemController()) pair->Disconnect();
    chassis->SetActive(false);
    chassis->SetDiscovered(false);
    // Posted last, so the pair is disconnected and both flags are cleared before the main frame
    // handles the message.
    PostDeviceMessage(mainFrame, vkmsg::UM_DEVICE_DISCONNECT, chassis, 0);
  VK_CATCH_VOID("CVkSSSCUIInterface::DoPingFail()")
}

void CVkSSSCUIInterface::SendDiscoveryPackge(const CVkDevicePtr& device) {
  VK_TRY
    if (!device) return;
    auto* discovery = VkDiscovery::CVkDiscoveryManager::GetInstance()->GetP2EthernetDiscovery();
    if (discovery == nullptr) return;
    std::vector<std::string> addresses;
    device->GetIPArray(addresses);
    // Each address the device lists gets a request, so a chassis reachable on just one of them can
    // still be found.
    for (const auto& ip : addresses) {
      discovery->SendDiscoveryToIP(ip, 1);
      CLogFile::GetInstance()->WriteLog(LOG_TYPE_INFO, "Send discovery packge to device - IP: %s", ip.c_str());
    }
  VK_CATCH_VOID("CVkSSSCUIInterface::SendDiscoveryPackge()")
}

// --- discovery ---------------------------------------------------------------------------------

std::shared_ptr<CVkSystemController> CVkSSSCUIInterface::CreateSystemController() {
  return std::make_shared<CVkSystemController>();
}

CVkDevicePtr CVkSSSCUIInterface::FindConflictingChassis(const std::shared_ptr<CVkSSSC>& chassis) {
  // Searches in two steps and returns the first hit: registered chassis whose pairs conflict with
  // this one's, then devices of other types. Without a pair there is nothing to compare, and the
  // answer is null. AddDeviceIntoList calls this with the database locked.
  if (!chassis) return nullptr;
  auto pair = chassis->GetHASystemController();
  if (!pair) return nullptr;
  if (auto knownPair = CVkP2HADeviceUIInterface::FindConflictingRegisteredPair(
          chassis->GetDeviceType(), chassis, pair, [](const CVkDevicePtr& device) -> std::shared_ptr<CVkP2HADevice> {
            // Leads the shared search from a registered chassis to its pair; a device of another
            // class gives null.
            auto known = std::dynamic_pointer_cast<CVkSSSC>(device);
            return known ? known->GetHASystemController() : nullptr;
          }))
    return knownPair;
  return CVkDBHarnwell::GetInstance()->IsIPConflictWithOtherTypeDevice(chassis, chassis->GetDeviceType());
}

// Finds the registered chassis that a discovered one stands for. The active controller, or failing
// that the standby, supplies base IP and MAC address, and one match of the two is enough: after a
// change of base IP the MAC address still finds it, and the other way round. The first match in
// list order wins. Hold the database lock when calling, as the loop walks the shared list.
std::shared_ptr<CVkSSSC> CVkSSSCUIInterface::GetSSSCByNodeInfo(const std::shared_ptr<CVkSSSC>& chassis) {
  VK_TRY
    auto pair = chassis ? chassis->GetHASystemController() : nullptr;
    if (!pair) return nullptr;
    std::shared_ptr<CVkP2Controller> controller = pair->GetActiveController();
    if (!controller) controller = pair->GetStandbyController();
    if (!controller) return nullptr;
    const std::string baseIP = controller->GetBaseIP();
    const std::string mac = controller->GetMACAddress();
    for (const auto& device : CVkDBHarnwell::GetInstance()->GetDeviceList()) {
      // The chassis itself is passed over, or one already listed would be found as its own double.
      // Deleted entries don't count as known.
      if (!device || device == chassis || device->IsDeleted() || device->GetDeviceType() != DeviceType::SSSC) continue;
      auto known = std::dynamic_pointer_cast<CVkSSSC>(device);
      auto knownPair = known ? known->GetHASystemController() : nullptr;
      if (!knownPair) continue;
      // An empty text identifies nothing.
      if ((!baseIP.empty() && platform::EqualsNoCase(knownPair->GetBaseIP(), baseIP)) ||
          (!mac.empty() && platform::EqualsNoCase(knownPair->GetMACAddress(), mac)))
        return known;
    }
    return nullptr;
  VK_CATCH_RETURN("CVkSSSCUIInterface::GetSSSCByNodeInfo()", nullptr)
}

// Returns 0 when the device isn't taken, 1 when it was appended as new and 2 when it was merged
// into a known chassis. A conflict doesn't change the result; it decides what follows the listing.
int CVkSSSCUIInterface::AddDeviceIntoList(const CVkDevicePtr& device,
                                          std::shared_ptr<VkProtocol::CVkProtocol> /*protocol*/) {
  VK_TRY
    auto chassis = std::dynamic_pointer_cast<CVkSSSC>(device);
    const platform::HWND mainFrame = CVkWorkSpace::GetInstance()->GetMainFrame();
    if (!chassis || mainFrame == 0) return 0;
    auto pair = chassis->GetHASystemController();
    if (!pair) return 0;  // discovery always builds the pair
    CVkDevicePtr conflict;
    std::shared_ptr<CVkSSSC> existing;
    {
      // One lock covers both searches, so they see the same list. It is released before the merge
      // and the notices, which then don't hold up others waiting for it.
      std::lock_guard<CVkDBHarnwell> guard(*CVkDBHarnwell::GetInstance());
      conflict = FindConflictingChassis(chassis);
      existing = GetSSSCByNodeInfo(chassis);
    }
    int result = 1;
    std::shared_ptr<CVkHASystemcontroller> existingPair = existing ? existing->GetHASystemController() : nullptr;
    if (existing && existingPair) {
      auto create = []() -> CVkP2HADeviceUIInterface::ControllerPtr { return CreateSystemController(); };
      // Primary is merged with primary and redundant with redundant. The known chassis and its
      // pair stay in the list; the discovered chassis isn't added.
      CVkP2HADeviceUIInterface::MergeController(pair->GetPrimaryController(), existingPair->GetPrimaryController(),
                                                existingPair, create);
      CVkP2HADeviceUIInterface::MergeController(pair->GetRedundantController(), existingPair->GetRedundantController(),
                                                existingPair, create);
      existingPair->SetEntityClass(pair->GetEntityClass());
      const std::string baseIP = pair->GetBaseIP();
      // An empty base IP tells nothing new, so the known address is kept.
      if (!baseIP.empty()) existing->SetIPAddress(baseIP);
      existingPair->SetDiscovered(true);
      existing->SetDiscovered(true);
      result = 2;
    } else {
      // Addresses and flags are set before AppendDevice, so whoever finds the chassis in the list
      // sees them filled in.
      chassis->SetIPAddress(pair->GetBaseIP());
      chassis->SetMACAddress(pair->GetMACAddress());
      pair->SetDiscovered(true);
      chassis->SetDiscovered(true);
      CVkDBHarnwell::GetInstance()->AppendDevice(chassis);
    }
    // The notice names the listed device: the new chassis for result 1, the known one for result
    // 2. With a conflict no pair check is queued.
    if (conflict) {
      NotifyIPConflict(mainFrame, result == 1 ? CVkDevicePtr(chassis) : CVkDevicePtr(existing), conflict);
      // Neither kept nor handed to the pair worker: its connections go with it.
      if (result == 2) pair->Disconnect();
    } else if (result == 1) {
      // A new chassis has no second pair to hand over, hence null; after a merge the discovered
      // pair is passed to the known one.
      pair->QueuePairCheck(nullptr);
    } else {
      existingPair->QueuePairCheck(pair);
    }
    return result;
  VK_CATCH_RETURN("CVkSSSCUIInterface::AddDeviceIntoList()", 0)
}
