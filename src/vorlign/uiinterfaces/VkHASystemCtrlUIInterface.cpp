/*
 * Answers the user interface for a redundant system-controller pair and merges discovered pairs
 * into the registry. Methods that need pair data cast the device first, and the entity class then
 * selects names, menu entries, rows and accepted image files, with the small-scale classes on a
 * branch of their own. AddDeviceIntoList looks for a conflicting and for a known pair under the
 * registry lock, then either merges the new controllers into the known pair or appends the new
 * pair, and ends with FinishPairMerge. The helpers at the top are shared by the titles, alarm
 * texts and property groups.
 */
#include "vorlign/uiinterfaces/VkHASystemCtrlUIInterface.h"

#include <algorithm>
#include <mutex>

#include "corvane/model/SCCommonCfg.h"
#include "platform/Text.h"
#include "vkshared/SSSCStatusTexts.h"
#include "vkshared/messages.h"
#include "vorlign/core/EventCodes.h"
#include "vorlign/core/UiServices.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/devices/VkDeviceType.h"
#include "vorlign/devices/VkHASystemcontroller.h"
#include "vorlign/devices/VkSystemController.h"
#include "vorlign/registry/VkDBHarnwell.h"
#include "vorlign/uiinterfaces/MainFrameOperations.h"
#include "vorlign/uiinterfaces/VkDeviceUIInterfaceManager.h"

namespace {

constexpr int32_t kClassSystemController = 4;
constexpr int32_t kClassLunet = 9;

// A pair without a model counts as unmodified, so callers need no test of their own before asking.
bool IsModified(const CVkHASystemcontroller& pair) {
  auto model = pair.GetConfiguration();
  return model && model->IsModified() != 0;
}

}  // namespace

// --- helpers ------------------------------------------------------------------------------

std::string CVkHASystemCtrlUIInterface::GetModelName(const CVkDevicePtr& device) {
  auto pair = std::dynamic_pointer_cast<CVkHASystemcontroller>(device);
  if (!pair) return {};
  switch (pair->GetEntityClass()) {
    case kClassSystemController:
      return "System Controller";
    case kClassLunet:
      return "Lunet";
    case ssscstatus::kSaltor1500:
      return "Melko";
    // An unknown class gets an empty name here, while KindOf takes it for a system controller. A
    // new entity class needs a case in both switches and in the Name row of GetDevPropertyItems.
    default:
      return {};
  }
}

CVkHASystemCtrlUIInterface::ControllerKind CVkHASystemCtrlUIInterface::KindOf(const CVkHASystemcontroller& pair) {
  switch (pair.GetEntityClass()) {
    case ssscstatus::kSaltor1500:
      return ControllerKind::Saltor1500;
    case kClassLunet:
      return ControllerKind::Lunet;
    default:
      return ControllerKind::SystemController;
  }
}

bool CVkHASystemCtrlUIInterface::UsesSmallScalePane(const CVkHASystemcontroller& pair) {
  return pair.IsLunetOrSaltor1500();
}

int CVkHASystemCtrlUIInterface::Box(const std::string& text, unsigned type) {
  return UiServices().MessageBox(text, kProgramTitle, type);
}

// --- titles and alarm texts -----------------------------------------------------------------

std::string CVkHASystemCtrlUIInterface::GetMenuTreeTypeName(const CVkDevicePtr& device) {
  auto pair = std::dynamic_pointer_cast<CVkHASystemcontroller>(device);
  // Only a small-scale pair shows its own name; a device that is no pair falls through to the
  // fixed text like a full-size one.
  if (pair && pair->IsLunetOrSaltor1500()) return GetDeviceShowName(device);
  return "System Controller";
}

std::string CVkHASystemCtrlUIInterface::GetDeviceViewTitle(const CVkDevicePtr& device) {
  auto pair = std::dynamic_pointer_cast<CVkHASystemcontroller>(device);
  if (!pair) return {};
  if (pair->IsLunetOrSaltor1500()) {
    const std::string title = UIInterfaces().For(pair->GetParent()).Call(&CVkDeviceUIInterface::GetDeviceShowName) +
                              " - " + GetDeviceShowName(device);
    // The star goes in front of the parent's name too: a modified pair under a parent shown as "X"
    // starts with "*X - ". Without a model the plain title is shown, since IsModified is then
    // false.
    return IsModified(*pair) ? "*" + title : title;
  }
  // Tested before the modified state, so that a missing model is told apart from an unmodified
  // one. Only full-size pairs get this text.
  if (!pair->GetConfiguration()) return "NO CONFIG - SystemController";
  // The parentheses limit the choice to the star. Without them the rest of the title would belong
  // to the second branch, and a modified pair would show just "*".
  return (IsModified(*pair) ? "*" : "") + GetDeviceShowName(device) + " - SystemController";
}

std::string CVkHASystemCtrlUIInterface::GetDiscoveryDevAlarmMsg(int* eventCode) {
  if (eventCode != nullptr) *eventCode = vkevent::SystemControllerDiscovered;
  return EventMessage(vkevent::SystemControllerDiscovered, {});
}

std::string CVkHASystemCtrlUIInterface::GetDevConnectAlarmMsg(const CVkDevicePtr& device) {
  // For a device that is no pair, or of an unknown class, the name is empty and the message is
  // built with an empty argument.
  return EventMessage(vkevent::Connected, {GetModelName(device)});
}

std::string CVkHASystemCtrlUIInterface::GetDevDisconnectAlarmMsg(const CVkDevicePtr& device) {
  return EventMessage(vkevent::Disconnected, {GetModelName(device)});
}

// --- device tree -------------------------------------------------------------------------------

void CVkHASystemCtrlUIInterface::ResetTreeMenuItem(const CVkDevicePtr& device, IVkTreeMenu* menu) {
  auto pair = std::dynamic_pointer_cast<CVkHASystemcontroller>(device);
  if (!pair || menu == nullptr) return;
  // The branches set only some entries, and the others keep the state the caller gave them. An
  // inactive small-scale pair, for example, leaves the two revert entries as they were, and an
  // active one leaves auto restore.
  const bool active = pair->IsActive();
  if (pair->IsLunetOrSaltor1500()) {
    if (active) {
      menu->EnableMenuItem(ID_BOARD_REVERT_DOWNLOAD, true);
      menu->EnableMenuItem(ID_BOARD_REVERT_LAST_UPDATE, true);
    } else {
      menu->EnableMenuItem(ID_BOARD_SAVE_AUTO_RESTORE, false);
    }
    // Restore, save and delete are off for a small-scale pair whether it is active or not.
    menu->EnableMenuItem(ID_BOARD_RESTORE, false);
    menu->EnableMenuItem(ID_BOARD_SAVE, false);
    menu->EnableMenuItem(ID_BOARD_DELETE, false);
  } else if (active) {
    // A full-size pair loses Delete only while it is active. Once inactive it loses the restore
    // and save entries instead, and Delete stays as it was.
    menu->EnableMenuItem(ID_BOARD_DELETE, false);
    menu->EnableMenuItem(ID_BOARD_REVERT_DOWNLOAD, true);
    menu->EnableMenuItem(ID_BOARD_REVERT_LAST_UPDATE, true);
  } else {
    menu->EnableMenuItem(ID_BOARD_RESTORE, false);
    menu->EnableMenuItem(ID_BOARD_SAVE, false);
    menu->EnableMenuItem(ID_BOARD_SAVE_AUTO_RESTORE, false);
  }
  // Comes last so that it overrides both branches. It can only switch the entry off; a pair with
  // auto restore keeps what was decided above.
  if (!pair->IsAutoRestore()) menu->EnableMenuItem(ID_BOARD_SAVE_AUTO_RESTORE, false);
}

std::string CVkHASystemCtrlUIInterface::GetFirstSelDevSaveRestoreFileName(const CVkDevicePtr& device) {
  return SaveRestoreFileName(device);
}

std::string CVkHASystemCtrlUIInterface::SaveRestoreFileName(const CVkDevicePtr& device) {
  if (!device) return {};
  std::string ip = device->GetIPAddress();
  // Only dots are replaced. An empty address leaves two underscores in a row in the name.
  std::replace(ip.begin(), ip.end(), '.', '_');
  return "Save_" + ip + "_" + CVkDevice::GetTypeName(device->GetDeviceType());
}

bool CVkHASystemCtrlUIInterface::IsDeviceBelongToItem(uint32_t itemKey) {
  // This is a list of exclusions: a key that is not named here is accepted, so a new tree item
  // takes these pairs unless its key is added.
  return itemKey != 0x10000 && itemKey != 0x10030 && itemKey != 0x10070 && itemKey != 0x10401;
}

std::string CVkHASystemCtrlUIInterface::GetDeviceTypeInfo(const CVkDevicePtr& device) {
  auto pair = std::dynamic_pointer_cast<CVkHASystemcontroller>(device);
  // A small-scale pair is listed under its parent's show name, or under empty text without a
  // parent. Everything else, a failed cast included, gets the fixed heading.
  if (pair && pair->IsLunetOrSaltor1500()) {
    CVkDevicePtr parent = pair->GetParent();
    return parent ? UIInterfaces().For(parent).Call(&CVkDeviceUIInterface::GetDeviceShowName) : std::string();
  }
  return "System Controllers";
}

int CVkHASystemCtrlUIInterface::CompareTreeDevItem(const CVkDevicePtr& existing, const CVkDevicePtr& newDevice,
                                                   int treeLevel, int sortType, int sortOrder) {
  VK_TRY
    if (!existing || !newDevice) return UI_COMPARE_UNDECIDED;
    const int32_t type = newDevice->GetDeviceType();
    // The new device has to differ from every listed type to be left undecided; one match is
    // enough to go on. A MatrixFrame, for example, fails the third test and is sorted below.
    if (type != existing->GetDeviceType() && type != DeviceType::MatrixFrame && type != DeviceType::SSSC &&
        type != DeviceType::OrvikSAMatrix && type != DeviceType::OrvikMatrix && type != DeviceType::SSSCSubBoard)
      return UI_COMPARE_UNDECIDED;
    // Small-scale I/O boards go after the pairs.
    if (type == DeviceType::SSSCSubBoard) return sortOrder == 1 ? -1 : 1;
    // Sub-boards have returned by now, so they are never ordered by address or name. The function
    // passed last gives each device back unchanged.
    return CompareTreeByAddressOrName(existing, newDevice, treeLevel, sortType, sortOrder,
                                      [](const CVkDevicePtr& other) { return other; });
  VK_CATCH_RETURN("CVkHASystemCtrlUIInterface::CompareTreeDevItem()", UI_COMPARE_UNDECIDED)
}

// --- properties ----------------------------------------------------------------------------------

bool CVkHASystemCtrlUIInterface::GetDevPropertyItems(const CVkDevicePtr& device, VK_DEV_PROPERTY_GROUP_ARRAY& groups,
                                                     VK_DEV_PROPERTY_ITEM*& ipItem) {
  auto pair = std::dynamic_pointer_cast<CVkHASystemcontroller>(device);
  // Checked before groups and ipItem are changed, so a device of another class leaves the caller's
  // values alone.
  if (!pair) return false;
  groups.clear();
  ipItem = nullptr;
  // Read once, so that the Name row and the address rows agree even if the pair's state changes
  // while the groups are built.
  const bool active = pair->IsActive();

  auto group = std::make_unique<VK_DEV_PROPERTY_GROUP>();
  group->title = GetModelName(device) + " Properties";
  group->device = pair;
  auto add = [](VK_DEV_PROPERTY_GROUP& g, VK_DEV_PROPERTY_ITEM item) {
    return g.AddItem(FinishPropertyItemColors(item));
  };
  // Small-scale classes show a fixed name and ignore the alias. It differs from the name in the
  // group title: "Lunet Properties" holds the Name "Tarvo 3".
  switch (pair->GetEntityClass()) {
    case ssscstatus::kSaltor1500:
      add(*group, PropertyTextItem("Name", "Melko 3", true));
      break;
    case kClassLunet:
      add(*group, PropertyTextItem("Name", "Tarvo 3", true));
      break;
    default:
      add(*group, PropertyTextItem("Name", pair->GetAlias(), !active));
      break;
  }
  const int entityType = pair->GetP2EntityType();
  add(*group, PropertyTextItem("Type", CVkDBHarnwell::GetEntityClassDescription(entityType), true));
  add(*group,
      PropertyTextItem("Sub Type", CVkDBHarnwell::GetEntitySubTypeDescription(entityType, pair->GetP2EntitySubtype()),
                       true));
  // Either controller may be missing; its row is still added, with empty text, so the number of
  // rows does not change.
  auto primary = pair->GetPrimaryController();
  auto redundant = pair->GetRedundantController();
  add(*group, PropertyTextItem("Primary Serial Number", primary ? primary->GetSerialNumber() : std::string(), true));
  add(*group,
      PropertyTextItem("Redundant Serial Number", redundant ? redundant->GetSerialNumber() : std::string(), true));
  group->expanded = pair->IsPropertiesExpanded() ? 1 : 0;
  groups.push_back(std::move(group));

  auto ip = std::make_unique<VK_DEV_PROPERTY_GROUP>();
  ip->title = "IP Address";
  ip->device = pair;
  // Hands the Base IP row back to the caller. Moving the group into groups below does not move the
  // group object itself.
  ipItem = add(*ip, PairIPItem("Base IP", pair->GetBaseIP(), active));
  add(*ip, PropertyTextItem("Active IP Address", pair->GetIPAddress(), true));
  add(*ip, PairIPItem("Subnet Mask", pair->GetSubNet(), active));
  add(*ip, PairIPItem("Gateway", pair->GetGateway(), active));
  AddApplyButton(*ip);
  groups.push_back(std::move(ip));
  return true;
}

bool CVkHASystemCtrlUIInterface::DevPropChangeUIHandle(const CVkDevicePtr& device, const std::string& caption,
                                                       DeviceTreeItem treeItem, const CVkDevicePtr& groupDevice,
                                                       const std::string& newValue) {
  auto pair = std::dynamic_pointer_cast<CVkHASystemcontroller>(device);
  if (!pair || CVkWorkSpace::GetInstance()->GetMainFrame() == 0) return false;
  // True does not mean that a name was written: other captions, and a pair without an active
  // controller, also return true with nothing changed.
  if (!platform::EqualsNoCase(caption, "Name")) return true;
  if (newValue.empty()) return false;
  // Runs before the test for an active controller, so a conflicting name gives false even where
  // nothing would have been written.
  if (!CheckNameConflict(newValue, pair, groupDevice)) return false;
  if (!pair->GetActiveController()) return true;
  if (platform::CharacterCount(newValue) >= kMaxNameLength) {
    Box("The maximum length of name is 64.", MB_OK);
    return false;
  }
  pair->SetAlias(newValue);
  pair->SetAlias(newValue, kSendAlias);
  MainFrameOperations().FreshDeviceTitle();
  // The tree item's text is replaced only for sort types 1 to 3; with any other value this method
  // leaves it alone.
  const int sort = CVkWorkSpace::GetInstance()->GetTreeSortType();
  if (sort >= 1 && sort <= 3) MainFrameOperations().SetDeviceTreeItemText(treeItem, GetDeviceShowName(pair));
  return true;
}

// --- discovery ---------------------------------------------------------------------------------------

CVkDevicePtr CVkHASystemCtrlUIInterface::FindConflictingPair(const std::shared_ptr<CVkHASystemcontroller>& pair) {
  if (!pair) return nullptr;
  // Registered pairs of the same type are searched first, and a hit there ends the search. Devices
  // of other types are checked for an IP conflict only when that finds nothing.
  if (auto known = FindConflictingRegisteredPair(pair->GetDeviceType(), pair, pair, [](const CVkDevicePtr& device) {
        return std::dynamic_pointer_cast<CVkP2HADevice>(device);
      }))
    return known;
  return CVkDBHarnwell::GetInstance()->IsIPConflictWithOtherTypeDevice(pair, pair->GetDeviceType());
}

std::shared_ptr<CVkHASystemcontroller> CVkHASystemCtrlUIInterface::FindExistingPair(
    const std::shared_ptr<CVkHASystemcontroller>& pair) {
  if (!pair) return nullptr;
  // One controller speaks for the whole pair: the active one, else the standby. With neither there
  // is nothing to search by, and AddDeviceIntoList then treats the pair as new.
  std::shared_ptr<CVkP2Controller> controller = pair->GetActiveController();
  if (!controller) controller = pair->GetStandbyController();
  if (!controller) return nullptr;
  // Either text alone is enough for a match, ignoring case. A pair whose base IP was changed is
  // still found if the known pair reports the same MAC address.
  const std::string baseIP = controller->GetBaseIP();
  const std::string mac = controller->GetMACAddress();
  for (const auto& device : CVkDBHarnwell::GetInstance()->GetDeviceList()) {
    // Skipping the pair itself keeps it from being merged into itself. Deleted entries are skipped
    // as well, so a pair that was deleted and is discovered again is not matched to its old entry.
    if (!device || device == pair || device->IsDeleted() || device->GetDeviceType() != DeviceType::HASystemController)
      continue;
    auto known = std::dynamic_pointer_cast<CVkHASystemcontroller>(device);
    if (!known) continue;
    // An empty text identifies nothing.
    if ((!baseIP.empty() && platform::EqualsNoCase(known->GetBaseIP(), baseIP)) ||
        (!mac.empty() && platform::EqualsNoCase(known->GetMACAddress(), mac)))
      return known;
  }
  return nullptr;
}

int CVkHASystemCtrlUIInterface::AddDeviceIntoList(const CVkDevicePtr& device,
                                                  std::shared_ptr<VkProtocol::CVkProtocol> /*protocol*/) {
  VK_TRY
    auto pair = std::dynamic_pointer_cast<CVkHASystemcontroller>(device);
    const platform::HWND mainFrame = CVkWorkSpace::GetInstance()->GetMainFrame();
    if (!pair || mainFrame == 0) return 0;
    // Declared outside the block so that both results outlive the lock.
    CVkDevicePtr conflict;
    std::shared_ptr<CVkHASystemcontroller> existing;
    {
      // One lock spans both searches, so they see the same registry contents. It is released at
      // the end of the block, before the merge or append.
      std::lock_guard<CVkDBHarnwell> guard(*CVkDBHarnwell::GetInstance());
      conflict = FindConflictingPair(pair);
      existing = FindExistingPair(pair);
    }
    int result = 1;
    if (existing) {
      // MergeController works with the general ControllerPtr; this function tells it which
      // concrete class to create.
      auto create = []() -> ControllerPtr { return std::make_shared<CVkSystemController>(); };
      // Controllers are matched by role, primary to primary and redundant to redundant. The known
      // pair stays the registry's object and the discovered one is not appended.
      MergeController(pair->GetPrimaryController(), existing->GetPrimaryController(), existing, create);
      MergeController(pair->GetRedundantController(), existing->GetRedundantController(), existing, create);
      // Titles, menu entries and property rows are chosen by entity class, so the known pair has
      // to take over the class just discovered.
      existing->SetEntityClass(pair->GetEntityClass());
      existing->SetDiscovered(true);
      result = 2;
    } else {
      // Set before the append, so that the pair already counts as discovered when others can find
      // it in the registry.
      pair->SetDiscovered(true);
      CVkDBHarnwell::GetInstance()->AppendDevice(pair);
    }
    // The third argument is the pair that is now in the registry: the new one for result 1, the
    // known one for result 2. A conflict is passed along but neither stops the merge nor changes
    // the result.
    FinishPairMerge(mainFrame, result, result == 1 ? CVkDevicePtr(pair) : CVkDevicePtr(existing), conflict, pair,
                    existing);
    return result;
  VK_CATCH_RETURN("CVkHASystemCtrlUIInterface::AddDeviceIntoList()", 0)
}

bool CVkHASystemCtrlUIInterface::IsMatchedFileType(const CVkDevicePtr& device, int imageType, int imageKind) {
  auto pair = std::dynamic_pointer_cast<CVkHASystemcontroller>(device);
  // For this class type and kind must both fit: type 55 with kind 52 matches, type 55 with kind 53
  // does not. Other devices are judged by type alone, and imageKind is ignored.
  if (pair && pair->GetEntityClass() == ssscstatus::kSaltor1500)
    return (imageType == 55 || imageType == 59) &&
           (imageKind == 51 || imageKind == 52 || imageKind == 58 || imageKind == 59);
  return IsMatchedImageType(device, imageType);
}
