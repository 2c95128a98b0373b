/*
 * Handles a matrix frame for the user interface and for discovery, reaching through the frame to
 * its frame-controller pair for names, addresses and state. A discovered frame enters at
 * AddDeviceIntoList, which searches the registry for an address conflict and for the same
 * hardware, then either merges the controllers into the known pair or appends the frame. Tree,
 * property and rename calls later work on the registered frame. A frame may lack its pair, so the
 * methods test for one before using it.
 */
#include "vorlign/uiinterfaces/VkTellanInterface.h"

#include <mutex>

#include "platform/ByteOrder.h"
#include "platform/Text.h"
#include "vorlign/core/DeviceVocabulary.h"
#include "vorlign/core/EventCodes.h"
#include "vorlign/core/UiServices.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/devices/VkDeviceType.h"
#include "vorlign/devices/VkFrameController.h"
#include "vorlign/devices/VkHAFramecontroller.h"
#include "vorlign/devices/VkMatrixFrame.h"
#include "vorlign/registry/VkDBHarnwell.h"
#include "vorlign/uiinterfaces/MainFrameOperations.h"
#include "vorlign/uiinterfaces/VkP2HADeviceUIInterface.h"

namespace {

// Null has two causes here: the device is no matrix frame, or the frame has no pair yet. Callers
// treat both alike.
std::shared_ptr<CVkHAFrameController> PairOf(const CVkDevicePtr& device) {
  auto frame = std::dynamic_pointer_cast<CVkMatrixFrame>(device);
  return frame ? frame->GetHAFrameController() : nullptr;
}

// The input and output counts of the pair's entity record (the active
// member's); 0 and 0 without one.
std::pair<uint16_t, uint16_t> Counts(const P2EntityRecord& record) {
  const platform::PayloadReader read(record);
  return {read.BE16(CVkP2Controller::kInputCount), read.BE16(CVkP2Controller::kOutputCount)};
}

std::pair<uint16_t, uint16_t> RecordCounts(const CVkP2HADevice& pair) {
  P2EntityRecord record{};
  // Zero counts act as a wildcard in FindExistingFrame, so a known pair without a record can still
  // be matched by address.
  if (!pair.GetEntityRecord(record)) return {0, 0};
  return Counts(record);
}

}  // namespace

// --- titles and alarm texts -------------------------------------------------------------------

std::string CVkTellanInterface::GetDeviceViewTitle(const CVkDevicePtr& device) {
  if (!device) return {};
  // The show name is the pair's, so the title follows a rename; DevPropChangeUIHandle calls
  // FreshDeviceTitle for that reason.
  return GetDeviceShowName(device) + " - FrameController";
}

CVkDevicePtr CVkTellanInterface::GetViewDevice(const CVkDevicePtr& device) { return PairOf(device); }

std::string CVkTellanInterface::GetAlarmLogName(const CVkDevicePtr& device) {
  return device ? device->GetAlias() : std::string();
}

std::string CVkTellanInterface::GetAlarmLogDevID(const CVkDevicePtr& device) {
  return device ? device->GetGUID() : std::string();
}

std::string CVkTellanInterface::GetAlarmLogIPAddr(const CVkDevicePtr& device) {
  return device ? device->GetIPAddress() : std::string();
}

std::string CVkTellanInterface::GetDiscoveryDevAlarmMsg(int* eventCode) {
  if (eventCode != nullptr) *eventCode = vkevent::FrameControllerDiscovered;
  return EventMessage(vkevent::FrameControllerDiscovered, {});
}

std::string CVkTellanInterface::GetLoadBDXFailedAlarmMsg(const CVkDevicePtr& device) {
  if (!device) return {};
  return EventMessage(vkevent::NoConfigurationFile, {device->GetBDXType()});
}

std::string CVkTellanInterface::GetDevConnectAlarmMsg(const CVkDevicePtr&) {
  return EventMessage(vkevent::Connected, {"Frame Controller"});
}

std::string CVkTellanInterface::GetDevDisconnectAlarmMsg(const CVkDevicePtr&) {
  return EventMessage(vkevent::Disconnected, {"Frame Controller"});
}

std::string CVkTellanInterface::GetDeviceShowName(const CVkDevicePtr& device) {
  return CVkP2HADeviceUIInterface::PairShowName(device);
}

std::string CVkTellanInterface::GetDeviceTypeInfo(const CVkDevicePtr&) {
  return std::string(DeviceTreeGroupNames[DEVICE_TREE_GROUP_BRISAL_MATRICES]);
}

// --- device tree ---------------------------------------------------------------------------------

void CVkTellanInterface::ResetTreeMenuItem(const CVkDevicePtr& device, IVkTreeMenu* menu) {
  if (!device || menu == nullptr) return;
  if (device->IsActive()) {
    // An active frame cannot be deleted. For an inactive one the entry keeps whatever state the
    // menu gave it.
    menu->EnableMenuItem(ID_BOARD_DELETE, false);
    menu->EnableMenuItem(ID_BOARD_REVERT_DOWNLOAD, true);
    menu->EnableMenuItem(ID_BOARD_REVERT_LAST_UPDATE, true);
  }
  // The restore and save entries are off for active and inactive frames alike.
  menu->EnableMenuItem(ID_BOARD_RESTORE, false);
  menu->EnableMenuItem(ID_BOARD_SAVE, false);
  menu->EnableMenuItem(ID_BOARD_SAVE_AUTO_RESTORE, false);
}

bool CVkTellanInterface::IsDeviceBelongToItem(uint32_t itemKey) {
  // The frame is refused under these item keys and accepted under the rest, its own parent key
  // 0x10200 included.
  return itemKey != 0x10000 && itemKey != 0x10030 && itemKey != 0x10070 && itemKey != 0x10301;
}

int CVkTellanInterface::CompareTreeDevItem(const CVkDevicePtr& existing, const CVkDevicePtr& newDevice, int treeLevel,
                                           int sortType, int sortOrder) {
  VK_TRY
    if (!existing || !newDevice) return UI_COMPARE_UNDECIDED;
    // The new device must have the existing item's type or be one of the four types named here. A
    // frame compared with a different type outside that list stays undecided, which leaves the
    // caller to place it.
    const int32_t type = newDevice->GetDeviceType();
    if (type != existing->GetDeviceType() && type != DeviceType::HASystemController && type != DeviceType::SSSC &&
        type != DeviceType::OrvikSAMatrix && type != DeviceType::OrvikMatrix)
      return UI_COMPARE_UNDECIDED;
    // The callback returns the device it is given, so the comparison uses the tree devices
    // themselves and not a member or parent of them.
    return CompareTreeByAddressOrName(existing, newDevice, treeLevel, sortType, sortOrder,
                                      [](const CVkDevicePtr& other) { return other; });
  VK_CATCH_RETURN("CVkTellanInterface::CompareTreeDevItem()", UI_COMPARE_UNDECIDED)
}

// --- properties -------------------------------------------------------------------------------------

bool CVkTellanInterface::GetDevPropertyItems(const CVkDevicePtr& device, VK_DEV_PROPERTY_GROUP_ARRAY& groups,
                                             VK_DEV_PROPERTY_ITEM*& ipItem) {
  // Builds one property group and stays usable without a pair: texts are then blank, numbers 0 and
  // the redundant matrix entry "False". Slot and card counts come from the frame, the other device
  // values from the pair or its two controllers.
  if (!device) return false;
  groups.clear();
  ipItem = nullptr;
  auto frame = std::dynamic_pointer_cast<CVkMatrixFrame>(device);
  auto pair = PairOf(device);
  auto group = std::make_unique<VK_DEV_PROPERTY_GROUP>();
  group->title = "Frame Controller Properties";
  group->device = device;
  auto add = [&](VK_DEV_PROPERTY_ITEM item) { return group->AddItem(FinishPropertyItemColors(item)); };
  auto number = [](int value) { return std::to_string(value); };
  // DevPropChangeUIHandle recognises the edit by the caption "Name", so the two texts must stay
  // alike.
  add(PropertyTextItem("Name", pair ? pair->GetAlias() : std::string(), !device->IsActive()));
  ipItem = add(PropertyTextItem("Base IP", pair ? pair->GetBaseIP() : std::string()));
  const int entityType = pair ? pair->GetP2EntityType() : 0;
  add(PropertyTextItem("Type", pair ? CVkDBHarnwell::GetEntityClassDescription(entityType) : std::string()));
  add(PropertyTextItem(
      "Sub Type",
      pair ? CVkDBHarnwell::GetEntitySubTypeDescription(entityType, pair->GetP2EntitySubtype()) : std::string()));
  // Either controller can be missing, for example with one controller fitted; its serial number is
  // then shown blank.
  auto primary = pair ? pair->GetPrimaryFrameController() : nullptr;
  auto redundant = pair ? pair->GetRedundantFrameController() : nullptr;
  add(PropertyTextItem("Primary Serial Number", primary ? primary->GetSerialNumber() : std::string()));
  add(PropertyTextItem("Redundant Serial Number", redundant ? redundant->GetSerialNumber() : std::string()));
  add(PropertyTextItem("Support Redundant Matrix", pair && pair->IsSupportRedundantMatrix() ? "True" : "False"));
  add(PropertyTextItem("Strobe", number(pair ? pair->GetStrobe() : 0)));
  add(PropertyTextItem("Input Offset", number(pair ? pair->GetInputOffset() : 0)));
  add(PropertyTextItem("Output Offset", number(pair ? pair->GetOutputOffset() : 0)));
  add(PropertyTextItem("Number of Input Slots", number(frame ? frame->GetInputCardCount() : 0)));
  add(PropertyTextItem("Number of Output Slots", number(frame ? frame->GetOutputCardCount() : 0)));
  add(PropertyTextItem("Max Number of Matrix Cards", number(frame ? frame->GetMatrixCardCount() : 0)));
  add(PropertyTextItem("Max Number of Power Supplies", number(frame ? frame->GetPowerCardCount() : 0)));
  group->expanded = pair && pair->IsPropertiesExpanded() ? 1 : 0;
  groups.push_back(std::move(group));
  return true;
}

// Applies an edited name to the pair. The checks run before anything is stored, so an empty,
// conflicting or overlong name returns false with the old alias in place. Other captions return
// true without any change.
bool CVkTellanInterface::DevPropChangeUIHandle(const CVkDevicePtr& device, const std::string& caption,
                                               DeviceTreeItem treeItem, const CVkDevicePtr& groupDevice,
                                               const std::string& newValue) {
  if (!device || CVkWorkSpace::GetInstance()->GetMainFrame() == 0) return false;
  if (!platform::EqualsNoCase(caption, "Name")) return true;
  if (newValue.empty()) return false;
  if (!CheckNameConflict(newValue, device, groupDevice)) return false;
  auto pair = PairOf(device);
  if (!pair || !pair->GetActiveFrameController()) return true;
  if (platform::CharacterCount(newValue) >= kMaxNameLength) {
    UiServices().MessageBox("The maximum length of name is 64.", kProgramTitle, MB_OK);
    return false;
  }
  // Both SetAlias calls come before the refreshes below, which build their texts from the alias.
  // The second call differs by the kSendAlias flag.
  pair->SetAlias(newValue);
  pair->SetAlias(newValue, kSendAlias);
  MainFrameOperations().FreshDeviceTitle();
  const int sort = CVkWorkSpace::GetInstance()->GetTreeSortType();
  // The tree item is rewritten for sort types 1 to 3; with type 0 its text is left alone here.
  if (sort >= 1 && sort <= 3) MainFrameOperations().SetDeviceTreeItemText(treeItem, GetDeviceShowName(device));
  return true;
}

// --- discovery and ping ------------------------------------------------------------------------------

void CVkTellanInterface::DoPingFail(const CVkDevicePtr& device) { CVkP2HADeviceUIInterface::PairPingFail(device); }

void CVkTellanInterface::SendDiscoveryPackge(const CVkDevicePtr& device) {
  CVkP2HADeviceUIInterface::PairDiscovery(device);
}

// Looks first for a clash with another registered frame's pair, then for the same address on a
// device of another type. The first hit is returned, and null means no clash.
CVkDevicePtr CVkTellanInterface::FindConflictingFrame(const std::shared_ptr<CVkMatrixFrame>& frame) {
  if (!frame) return nullptr;
  if (auto known = CVkP2HADeviceUIInterface::FindConflictingRegisteredPair(
          DeviceType::MatrixFrame, frame, frame->GetHAFrameController(),
          [](const CVkDevicePtr& device) -> std::shared_ptr<CVkP2HADevice> { return PairOf(device); }))
    return known;
  return CVkDBHarnwell::GetInstance()->IsIPConflictWithOtherTypeDevice(frame, DeviceType::MatrixFrame);
}

// Finds the registry entry for the same hardware. A candidate must share the base IP or the MAC
// address, and its known input and output counts must not contradict the found ones.
std::shared_ptr<CVkMatrixFrame> CVkTellanInterface::FindExistingFrame(const std::shared_ptr<CVkMatrixFrame>& frame) {
  auto pair = frame ? frame->GetHAFrameController() : nullptr;
  if (!pair) return nullptr;
  std::shared_ptr<CVkP2Controller> controller = pair->GetActiveController();
  // The active controller identifies the pair; the standby stands in when there is no active one.
  // With neither there is nothing to compare and the frame counts as new.
  if (!controller) controller = pair->GetStandbyController();
  if (!controller) return nullptr;
  const std::string baseIP = controller->GetBaseIP();
  const std::string mac = controller->GetMACAddress();
  // The record starts zeroed, so if it is not filled both counts read as 0 and do not match a
  // known pair that has real counts.
  P2EntityRecord record{};
  controller->GetEntityRecord(record);
  const auto [inputs, outputs] = Counts(record);
  for (const auto& device : CVkDBHarnwell::GetInstance()->GetDeviceList()) {
    // The frame being added is skipped so that it cannot match itself, and deleted entries are not
    // brought back by this search.
    if (!device || device == frame || device->IsDeleted() || device->GetDeviceType() != DeviceType::MatrixFrame)
      continue;
    auto known = PairOf(device);
    if (!known) continue;
    // An empty text identifies nothing.
    if (!(!baseIP.empty() && platform::EqualsNoCase(known->GetBaseIP(), baseIP)) &&
        !(!mac.empty() && platform::EqualsNoCase(known->GetMACAddress(), mac)))
      continue;
    // A known count of 0 fits any found count. With 256 inputs and 128 outputs found, a known 0
    // and 128 matches, while a known 128 and 128 does not and the search goes on.
    const auto [knownInputs, knownOutputs] = RecordCounts(*known);
    if ((knownInputs == 0 || knownInputs == inputs) && (knownOutputs == 0 || knownOutputs == outputs))
      return std::dynamic_pointer_cast<CVkMatrixFrame>(device);
  }
  return nullptr;
}

// Merges a discovered frame into the registry or appends it. The conflict does not stop either
// path; it is handed to FinishPairMerge with the outcome.
int CVkTellanInterface::AddDeviceIntoList(const CVkDevicePtr& device,
                                          std::shared_ptr<VkProtocol::CVkProtocol> /*protocol*/) {
  VK_TRY
    auto frame = std::dynamic_pointer_cast<CVkMatrixFrame>(device);
    const platform::HWND mainFrame = CVkWorkSpace::GetInstance()->GetMainFrame();
    if (!frame || mainFrame == 0) return 0;
    auto pair = frame->GetHAFrameController();
    if (!pair) return 0;
    CVkDevicePtr conflict;
    std::shared_ptr<CVkMatrixFrame> existing;
    {
      // Both searches run under one lock and so see the same registry state. Their results are
      // shared pointers, which keep the devices alive after the lock is released for the merge.
      std::lock_guard<CVkDBHarnwell> guard(*CVkDBHarnwell::GetInstance());
      conflict = FindConflictingFrame(frame);
      existing = FindExistingFrame(frame);
    }
    auto existingPair = existing ? existing->GetHAFrameController() : nullptr;
    int result = 1;
    if (existingPair) {
      // Gives MergeController the concrete controller class to build when the known pair needs a
      // new member.
      auto create = []() -> CVkP2HADeviceUIInterface::ControllerPtr { return std::make_shared<CVkFrameController>(); };
      CVkP2HADeviceUIInterface::MergeController(pair->GetPrimaryController(), existingPair->GetPrimaryController(),
                                                existingPair, create);
      CVkP2HADeviceUIInterface::MergeController(pair->GetRedundantController(), existingPair->GetRedundantController(),
                                                existingPair, create);
      // On a merge the registered frame and pair are marked as discovered and the found frame is
      // not appended, so the registry keeps one entry for the hardware.
      existingPair->SetDiscovered(true);
      existing->SetDiscovered(true);
      result = 2;
    } else {
      pair->SetDiscovered(true);
      frame->SetDiscovered(true);
      CVkDBHarnwell::GetInstance()->AppendDevice(frame);
    }
    // The device passed on is the one the registry now holds: the found frame for result 1, the
    // known frame for result 2. existingPair is null in the first case.
    CVkP2HADeviceUIInterface::FinishPairMerge(
        mainFrame, result, result == 1 ? CVkDevicePtr(frame) : CVkDevicePtr(existing), conflict, pair, existingPair);
    return result;
  VK_CATCH_RETURN("CVkTellanInterface::AddDeviceIntoList()", 0)
}
