/*
 * Answers the user interface's questions about a single card in a frame's slot and carries its
 * events to the windows. Viewing and parameter changes go through the owning CVkFrame; a new name
 * is sent there and comes back through OnReceivePara, which sets the alias and refreshes the tree.
 * Alarm values arrive from AlarmRefreshUIHandle or from the walk in SetSlotAlarmNotify, are tested
 * in JudgeSlotParaValue and posted to the alarm pane by UpdateSlotParaAlarm. The repeat filter
 * alarms_ is the state kept between calls. The frame-controller slot takes a branch of its own in
 * several methods, where the frame stands in for it.
 */
#include "vorlign/uiinterfaces/VkSlotUIInterface.h"

#include "platform/Text.h"
#include "vkshared/messages.h"
#include "vorlign/communication/VkDiscoveryServices.h"
#include "vorlign/core/EventCodes.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/devices/DeviceServices.h"
#include "vorlign/devices/VkFrame.h"
#include "vorlign/devices/VkSlot.h"
#include "vorlign/uiinterfaces/MainFrameOperations.h"
#include "vorlign/uiinterfaces/UiAlarmAccess.h"
#include "vorlign/uiinterfaces/VkDeviceUIInterfaceManager.h"
#include "vorlign/uiinterfaces/VkParaAlarmTools.h"

namespace {

// The level passed to IsInsertable at which a frame with ready slots still lets its
// frame-controller slot into the tree.
constexpr int kModeFrameSlotOnly = 1;

// Compares object identity, not slot numbers: another CVkSlot object with the same number does not
// match. A missing frame or slot gives false, so callers need not test for one first.
bool IsFrameSlot(const std::shared_ptr<CVkFrame>& frame, const CVkSlot* slot) {
  return frame && slot != nullptr && frame->GetFrameSlot().get() == slot;
}

// The slot's model and version as the tree groups slots.
std::string ModelAndVersion(const CVkSlot& slot) { return slot.GetModel() + "_" + slot.GetVersion(); }

// The parameter name under which the card keeps its alias, as used in DevPropChangeUIHandle to
// send a rename. Empty when the slot has no pane.
std::string PaneAliasName(CVkSlot& slot) {
  auto pane = slot.GetBDXPane();
  return pane ? DeviceServices().GetPaneWenName(*pane) : std::string();
}

// Compares instead of subtracting, so values far apart cannot overflow.
int Sign(int32_t a, int32_t b) { return a < b ? -1 : (a > b ? 1 : 0); }

}  // namespace

// --- titles and views ----------------------------------------------------------------------

std::string CVkSlotUIInterface::GetMenuTreeTitle(const CVkDevicePtr& device) {
  // The cast gives null both for a null device and for one that is not a CVkSlot, so a single test
  // covers the two cases. The other methods here that cast rely on the same.
  auto slot = std::dynamic_pointer_cast<CVkSlot>(device);
  return slot ? "MenuTree - " + slot->GetAlias() : std::string();
}

std::string CVkSlotUIInterface::GetMenuTreeTypeName(const CVkDevicePtr& device) {
  auto slot = std::dynamic_pointer_cast<CVkSlot>(device);
  return slot ? slot->GetBDXType() : std::string();
}

void CVkSlotUIInterface::ViewDisconnect(const CVkDevicePtr& device) {
  auto slot = std::dynamic_pointer_cast<CVkSlot>(device);
  // The view connection belongs to the frame, so closing the view of a card acts on the whole
  // frame. DisconnectDevice and ConnectDevice, in contrast, act on the device they are given.
  if (auto frame = slot ? slot->GetFrame() : nullptr) frame->ViewDisconnect();
}

void CVkSlotUIInterface::DisconnectDevice(const CVkDevicePtr& device) {
  if (device) device->Disconnect();
}

void CVkSlotUIInterface::ConnectDevice(const CVkDevicePtr& device) {
  if (device) device->Connect();
}

void CVkSlotUIInterface::ViewConnect(const CVkDevicePtr& device) {
  auto slot = std::dynamic_pointer_cast<CVkSlot>(device);
  auto frame = slot ? slot->GetFrame() : nullptr;
  // Needs an active frame, a condition that ViewDisconnect does not have: a view can still be
  // disconnected after the frame has gone offline.
  if (frame && frame->IsActive()) frame->ViewConnect();
}

CVkDevicePtr CVkSlotUIInterface::GetConnectionDevice(const CVkDevicePtr& device) {
  auto slot = std::dynamic_pointer_cast<CVkSlot>(device);
  return slot ? slot->GetFrame() : nullptr;
}

std::string CVkSlotUIInterface::GetDeviceViewTitle(const CVkDevicePtr& device) {
  auto slot = std::dynamic_pointer_cast<CVkSlot>(device);
  auto frame = slot ? slot->GetFrame() : nullptr;
  if (!frame) return {};
  // The frame's part of the title comes from the UI object that serves the frame, so it follows
  // that object's naming. A frame shown as "Rack" with the alias "Mixer" in slot 3 gives
  // "Rack-3-Mixer".
  return UIInterfaces().For(frame).Call(&CVkDeviceUIInterface::GetDeviceShowName) + "-" +
         std::to_string(slot->GetSlotNumber()) + "-" + slot->GetAlias();
}

CVkDevicePtr CVkSlotUIInterface::GetViewDevice(const CVkDevicePtr& device) {
  auto slot = std::dynamic_pointer_cast<CVkSlot>(device);
  // A device that is not a slot is handed back unchanged, as is an ordinary slot; the
  // frame-controller slot is replaced by its frame.
  if (!slot) return device;
  auto frame = slot->GetFrame();
  if (IsFrameSlot(frame, slot.get())) return frame;
  return device;
}

// --- device events -----------------------------------------------------------------------------

void CVkSlotUIInterface::OnBoardOffLine(const CVkDevicePtr& device) {
  auto slot = std::dynamic_pointer_cast<CVkSlot>(device);
  if (!slot || CVkWorkSpace::GetInstance()->GetMainFrame() == 0) return;
  // Must come before DeviceOnline: SetSlotAlarmNotify does nothing for a slot that is no longer
  // active, so after the change of state the card's reports would not be turned off.
  if (auto frame = slot->GetFrame()) SetSlotAlarmNotify(slot, frame, false);
  MainFrameOperations().SetDeviceOffline(slot);
  slot->DeviceOnline(kDeviceOffline);
  MainFrameOperations().SetDeviceFrameDisconnect(slot);
}

void CVkSlotUIInterface::OnDeviceNameChanged(const CVkDevicePtr& device) {
  auto slot = std::dynamic_pointer_cast<CVkSlot>(device);
  platform::HWND mainFrame = CVkWorkSpace::GetInstance()->GetMainFrame();
  if (!slot || mainFrame == 0) return;
  RefreshSlotTreeName(slot);
  std::string name;
  std::string alias;
  // Without a pane both texts stay empty, yet the refresh messages are still posted for the slot.
  if (auto pane = slot->GetBDXPane()) {
    name = DeviceServices().GetPaneWenName(*pane);
    alias = slot->GetAlias();
  }
  // Each receiver frees its own copy.
  CVkWenPDevice::PostWenPara(mainFrame, vkmsg::UM_REFRESH, slot, name, alias);
  // The alarm pane may not exist, so its window is tested here; the main frame's was tested on
  // entry.
  platform::HWND alarmPane = DeviceServices().GetAlarmPaneWindow();
  if (alarmPane != 0) CVkWenPDevice::PostWenPara(alarmPane, vkmsg::UM_REFRESH, slot, name, alias);
}

void CVkSlotUIInterface::OnDeviceSetPara(const CVkDevicePtr& device, const std::string& code, const std::string& value,
                                         bool flag) {
  auto slot = std::dynamic_pointer_cast<CVkSlot>(device);
  if (auto frame = slot ? slot->GetFrame() : nullptr) frame->SetPara(slot.get(), code, value, flag ? 1 : 0);
}

// --- alarm and event texts ---------------------------------------------------------------------

std::string CVkSlotUIInterface::GetAlarmLogName(const CVkDevicePtr& device) {
  return device ? device->GetAlias() : std::string();
}

std::string CVkSlotUIInterface::GetAlarmLogDevID(const CVkDevicePtr& device) {
  return device ? device->GetGUID() : std::string();
}

std::string CVkSlotUIInterface::GetAlarmLogIPAddr(const CVkDevicePtr& device) {
  auto slot = std::dynamic_pointer_cast<CVkSlot>(device);
  // Gives the slot's display name rather than an IP address. UpdateSlotParaAlarm puts the result
  // of this call into the alarm's location.
  return slot ? slot->GetDisplayName() : std::string();
}

std::string CVkSlotUIInterface::GetAutoRestoreFailedAlarmMsg(const CVkDevicePtr& device,
                                                             const std::string* savedCardType) {
  auto slot = std::dynamic_pointer_cast<CVkSlot>(device);
  if (!slot) return {};
  // A null savedCardType becomes an empty first argument, so the message keeps its three arguments
  // in place.
  return EventMessage(vkevent::AutoRestoreFailed,
                      {savedCardType ? *savedCardType : std::string(), slot->GetModel(), slot->GetVersion()});
}

std::string CVkSlotUIInterface::GetReplaceUnSameAlarmMsg(const CVkDevicePtr& newDevice,
                                                         const CVkDevicePtr& replacedDevice) {
  auto newSlot = std::dynamic_pointer_cast<CVkSlot>(newDevice);
  auto oldSlot = std::dynamic_pointer_cast<CVkSlot>(replacedDevice);
  if (!newSlot || !oldSlot) return {};
  // The argument order matters: type and slot number of the replaced card first, then those of the
  // new one.
  return EventMessage(vkevent::CardReplaced, {oldSlot->GetBDXType(), oldSlot->GetSlotNumber(), newSlot->GetBDXType(),
                                              newSlot->GetSlotNumber()});
}

std::string CVkSlotUIInterface::GetLoadAutoRestoreFailedAlarmMsg(const CVkDevicePtr& device) {
  auto slot = std::dynamic_pointer_cast<CVkSlot>(device);
  return slot ? EventMessage(vkevent::NoAutoRestoreFile, {slot->GetModel(), slot->GetVersion()}) : std::string();
}

std::string CVkSlotUIInterface::GetLoadBDXFailedAlarmMsg(const CVkDevicePtr& device) {
  auto slot = std::dynamic_pointer_cast<CVkSlot>(device);
  return slot ? EventMessage(vkevent::NoConfigurationFile, {ModelAndVersion(*slot)}) : std::string();
}

std::string CVkSlotUIInterface::GetDevConnectAlarmMsg(const CVkDevicePtr&) {
  return EventMessage(vkevent::Connected, {"Slot"});
}

std::string CVkSlotUIInterface::GetDevDisconnectAlarmMsg(const CVkDevicePtr&) {
  return EventMessage(vkevent::Disconnected, {"Slot"});
}

// --- device tree ---------------------------------------------------------------------------------

void CVkSlotUIInterface::ResetTreeMenuItem(const CVkDevicePtr& device, IVkTreeMenu* menu) {
  if (!device || menu == nullptr) return;
  if (!device->IsActive()) {
    menu->EnableMenuItem(ID_BOARD_DELETE, false);
    menu->EnableMenuItem(ID_BOARD_RESTORE, false);
    menu->EnableMenuItem(ID_BOARD_SAVE, false);
    menu->EnableMenuItem(ID_BOARD_SAVE_AUTO_RESTORE, false);
  }
  // Delete ends up disabled for an online slot too. This method just disables items and enables
  // none, so the menu has to arrive with its items enabled.
  menu->EnableMenuItem(ID_BOARD_DELETE, false);
  if (!device->IsAutoRestore()) menu->EnableMenuItem(ID_BOARD_SAVE_AUTO_RESTORE, false);
}

std::string CVkSlotUIInterface::GetFirstSelDevSaveRestoreFileName(const CVkDevicePtr& device) {
  auto slot = std::dynamic_pointer_cast<CVkSlot>(device);
  auto frame = slot ? slot->GetFrame() : nullptr;
  if (!frame) return {};
  std::string type = slot->GetBDXType();
  // Cuts the type at its first colon, a character Windows does not allow in file names. Without a
  // colon, find returns npos and the whole type is kept. Type "GB:2" in slot 4 makes the name end
  // in "-GB-4".
  type = type.substr(0, type.find(':'));
  return "Save_" + frame->GetIPAddress() + "-" + type + "-" + std::to_string(slot->GetSlotNumber());
}

std::string CVkSlotUIInterface::GetMultiSelDevSaveRestoreFileName(const CVkDevicePtr& device) {
  auto slot = std::dynamic_pointer_cast<CVkSlot>(device);
  auto frame = slot ? slot->GetFrame() : nullptr;
  if (!frame) return {};
  return "Save Device[" + frame->GetIPAddress() + "]'s boards";
}

bool CVkSlotUIInterface::IsDeviceBelongToItem(uint32_t itemKey) {
  // Membership is decided by exclusion: keys that are not group keys, and groups not listed below,
  // count as the slot's. A new group that must not hold cards has to be added to the list.
  if (!IsGroupItemKey(itemKey)) return true;
  switch (GroupOfItemKey(itemKey)) {
    case 0x70:
    case 0x151:
    case 0x301:
    case 0x401:
      return false;
    default:
      return true;
  }
}

std::string CVkSlotUIInterface::GetDeviceTypeInfo(const CVkDevicePtr& device) {
  auto slot = std::dynamic_pointer_cast<CVkSlot>(device);
  if (!slot) return {};
  std::string text = ModelAndVersion(*slot);
  // A lone underscore is what ModelAndVersion gives when model and version are both empty, which
  // is how an empty slot is recognised.
  return text == "_" ? "_Empty Slots_" : text;
}

bool CVkSlotUIInterface::IsInsertable(const CVkDevicePtr& device, int level) {
  auto slot = std::dynamic_pointer_cast<CVkSlot>(device);
  if (!slot) return false;
  auto frame = slot->GetFrame();
  if (!frame) return true;
  // This test comes before the readiness test, so the slot whose number equals GetIncludedSlots is
  // refused in both states of the frame. With a value of 20, slot 20 stays out.
  if (frame->GetIncludedSlots() == slot->GetSlotNumber()) return false;
  if (!frame->IsSlotsReady()) return true;
  // While the frame's slots are not ready, the remaining cards may be inserted one by one. Once
  // they are ready, just the frame-controller slot is accepted, and that at level 1 alone.
  return level == kModeFrameSlotOnly && IsFrameSlot(frame, slot.get());
}

int CVkSlotUIInterface::CompareTreeDevItem(const CVkDevicePtr& existing, const CVkDevicePtr& newDevice, int treeLevel,
                                           int sortType, int) {
  VK_TRY
    auto first = std::dynamic_pointer_cast<CVkSlot>(existing);
    auto second = std::dynamic_pointer_cast<CVkSlot>(newDevice);
    // Undecided, not equal: a 0 here would claim that two devices of different kinds hold the same
    // place.
    if (!first || !second || existing->GetDeviceType() != newDevice->GetDeviceType()) return UI_COMPARE_UNDECIDED;
    const int bySlot = Sign(first->GetSlotNumber(), second->GetSlotNumber());
    // Here cards of several frames can meet in one list, so the frame address decides first and
    // the slot number breaks the tie. Slots 3 and 12 of the same frame give Sign(3, 12), that is
    // -1. A card without a frame is compared with an empty address.
    if (treeLevel == 1 || sortType == CVkWorkSpace::kSortByNameAndAddress) {
      auto a = first->GetFrame();
      auto b = second->GetFrame();
      const std::string ipA = a ? a->GetIPAddress() : std::string();
      const std::string ipB = b ? b->GetIPAddress() : std::string();
      const int byFrame = CompareIPString(ipA.c_str(), ipB.c_str());
      return byFrame != 0 ? byFrame : bySlot;
    }
    // These sort types look at the slot number alone, so cards with the same number in two frames
    // compare as 0.
    if (sortType == 0 || sortType == 1 || sortType == CVkWorkSpace::kSortByAddressAndName) return bySlot;
    return UI_COMPARE_UNDECIDED;
  VK_CATCH_RETURN("CVkSlotUIInterface::CompareTreeDevItem()", UI_COMPARE_UNDECIDED)
}

uint32_t CVkSlotUIInterface::GetParentItemKey(const CVkDevicePtr&, int treeLevel, bool) {
  // 0x10030 is 0x10000 plus 48, the value GetDeviceItemKey returns for slots.
  return treeLevel == 1 ? 0x10030 : 0x10000;
}

std::string CVkSlotUIInterface::GetDeviceShowName(const CVkDevicePtr& device) {
  auto slot = std::dynamic_pointer_cast<CVkSlot>(device);
  if (!slot) return {};
  const int sort = CVkWorkSpace::GetInstance()->GetTreeSortType();
  const std::string alias = slot->GetAlias();
  const std::string ip = slot->GetIPAddress();
  // The frame-controller slot is shown without the slot prefix, as it stands for the frame. In
  // both branches a sort type not listed gives an empty text.
  if (IsFrameSlot(slot->GetFrame(), slot.get())) {
    switch (sort) {
      case 0:
      case 1:
        return alias;
      case CVkWorkSpace::kSortByNameAndAddress:
        return alias + " (" + ip + ")";
      case CVkWorkSpace::kSortByAddressAndName:
        return ip + " (" + alias + ")";
      default:
        return {};
    }
  }
  // Slot 3 with the alias "Mixer" becomes "Slot 3: Mixer". When an address is shown, the bracket
  // follows without a space, unlike in the frame-controller form above.
  const std::string prefix = "Slot " + std::to_string(slot->GetSlotNumber()) + ": ";
  switch (sort) {
    case 0:
    case 1:
      return prefix + alias;
    case CVkWorkSpace::kSortByNameAndAddress:
      return prefix + alias + "(" + ip + ")";
    case CVkWorkSpace::kSortByAddressAndName:
      return prefix + ip + "(" + alias + ")";
    default:
      return {};
  }
}

bool CVkSlotUIInterface::OnReceivePara(const CVkDevicePtr& device, const VK_PARA_PAIR* record) {
  auto slot = std::dynamic_pointer_cast<CVkSlot>(device);
  if (!slot || record == nullptr) return true;
  auto pane = slot->GetBDXPane();
  // Records for other parameters are left alone and answered with true; just the one that carries
  // the alias goes further.
  if (!pane || DeviceServices().GetPaneWenName(*pane) != record->name) return true;
  slot->SetAlias(record->value);
  // The result is inverted: false means the tree texts were refreshed, true that
  // RefreshSlotTreeName reported a missing part or an exception. The alias must be set first,
  // because the refresh reads it back from the slot.
  return RefreshSlotTreeName(slot) != 0;
}

int CVkSlotUIInterface::RefreshSlotTreeName(const CVkDevicePtr& device) {
  VK_TRY
    auto slot = std::dynamic_pointer_cast<CVkSlot>(device);
    if (!slot || CVkWorkSpace::GetInstance()->GetMainFrame() == 0) return 1;
    IMainFrameOperations& main = MainFrameOperations();
    main.FreshDeviceTitle();
    const std::string alias = slot->GetAlias();
    auto frame = slot->GetFrame();
    const bool ready = frame && frame->IsSlotsReady();
    const bool frameSlot = IsFrameSlot(frame, slot.get());
    // Reached after the window title has been refreshed. A frame-controller slot whose frame is
    // not ready has no further text changed, and this counts as done.
    if (!ready && frameSlot) return 0;
    if (!main.HasDeviceViewPane()) return 1;
    const bool twoLevels = CVkWorkSpace::GetInstance()->GetTreeLevel() == 1;
    // Chooses the tree item to rename, in line with IsInsertable. Before the frame is ready, or
    // without a frame, the card has its own item; afterwards the frame-controller slot renames the
    // frame's item. An ordinary card of a ready frame changes no tree item, just the name in the
    // properties below.
    if (!ready) {
      main.SetDeviceItemText(slot, GetDeviceShowName(slot));
      if (twoLevels) main.SetParentItemText(slot, ModelAndVersion(*slot));
    } else if (frameSlot) {
      main.SetDeviceItemText(frame, UIInterfaces().For(frame).Call(&CVkDeviceUIInterface::GetDeviceShowName));
      if (twoLevels) main.SetParentItemText(slot, ModelAndVersion(*slot));
    }
    main.SetPropertyDeviceName(slot, alias);
    return 0;
  VK_CATCH_RETURN("CVkSlotUIInterface::RefreshSlotTreeName()", E_FAIL)
}

// --- properties ----------------------------------------------------------------------------------

bool CVkSlotUIInterface::GetDevPropertyItems(const CVkDevicePtr& device, VK_DEV_PROPERTY_GROUP_ARRAY& groups,
                                             VK_DEV_PROPERTY_ITEM*& ipItem) {
  auto slot = std::dynamic_pointer_cast<CVkSlot>(device);
  if (!slot) return false;
  // Cleared before the frame is looked up, so a slot without a frame returns false with an empty
  // list. For a device that is not a slot the list is left as it was; ipItem is not set in either
  // case.
  groups.clear();
  auto frame = slot->GetFrame();
  if (!frame) return false;
  auto group = std::make_unique<VK_DEV_PROPERTY_GROUP>();
  group->title = "Slot Properties";
  group->device = slot;
  auto text = [&group](const std::string& name, const std::string& value) {
    VK_DEV_PROPERTY_ITEM item;
    item.name = name;
    item.value = value;
    item.readOnly = 1;
    return group->AddItem(FinishPropertyItemColors(item));
  };
  // The Frame row is the one handed back through ipItem, so the caller can reach the address row
  // later.
  ipItem = text("Frame", frame->GetIPAddress());
  text("SlotNum", std::to_string(slot->GetSlotNumber()));
  text("Model", slot->GetModel());
  text("Online", YesNoText(slot->IsActive()));
  text("Alarm Blocked", YesNoText(slot->IsBlocked()));
  text("Name", slot->GetAlias());
  VK_DEV_PROPERTY_ITEM_BOOLEN autoRestore;
  autoRestore.kind = VK_DEV_PROPERTY_KIND_BOOLEN;
  autoRestore.name = "Auto Restore";
  autoRestore.boolValue = slot->IsAutoRestore() ? 1 : 0;
  autoRestore.trueText = "On";
  autoRestore.falseText = "Off";
  group->AddItem(FinishPropertyItemColors(autoRestore));
  group->expanded = slot->IsPropertiesExpanded() ? 1 : 0;
  // The group pointer is empty after this move, so rows and the expanded state have to be set
  // before it. The group object itself stays at its address.
  groups.push_back(std::move(group));
  return true;
}

bool CVkSlotUIInterface::DevPropChangeUIHandle(const CVkDevicePtr& device, const std::string& caption, DeviceTreeItem,
                                               const CVkDevicePtr& groupDevice, const std::string& newValue) {
  auto slot = std::dynamic_pointer_cast<CVkSlot>(device);
  if (!slot || CVkWorkSpace::GetInstance()->GetMainFrame() == 0 || !slot->IsActive()) return false;
  // Captions other than "Name" are accepted without any action, but an offline slot has already
  // been refused above.
  if (!platform::EqualsNoCase(caption, "Name")) return true;
  auto frame = slot->GetFrame();
  if (!CheckNameConflict(newValue, frame, groupDevice)) return false;
  // The parameter name sent is the same one OnReceivePara compares with, so the card's own report
  // of the change is recognised there.
  if (slot->GetBDXPane() && frame) frame->SetPara(slot.get(), PaneAliasName(*slot), newValue, 1);
  return true;
}

// --- parameter alarms ----------------------------------------------------------------------------

void CVkSlotUIInterface::SetSlotAlarmNotify(const CVkDevicePtr& device, const std::shared_ptr<CVkFrame>& frame,
                                            bool enable) {
  VK_TRY
    auto slot = std::dynamic_pointer_cast<CVkSlot>(device);
    if (!slot || !frame || !slot->IsActive() || !slot->GetBDXPane()) return;
    CVkParaAlarmTools::SlotAlarmWalk walk;
    // The callback holds the local slot by reference, so it is valid just for the duration of this
    // call and must not be kept by the walk's user.
    walk.judge = [this, &slot](const VkAlarm::CVkAlarmData& definition, const std::string& value) {
      JudgeSlotParaValue(slot, definition, value);
    };
    CVkParaAlarmTools::SwitchSlotReports(*frame, *slot, enable, walk);
  VK_CATCH_VOID("CVkSlotUIInterface::SetSlotAlarmNotify()")
}

void CVkSlotUIInterface::JudgeSlotParaValue(const CVkDevicePtr& device, const VkAlarm::CVkAlarmData& definition,
                                            const std::string& value) {
  VK_TRY
    if (!device) return;
    auto pane = device->GetBDXPane();
    if (!pane) return;
    // A value that does not meet the condition has no effect here: no message is posted and the
    // repeat filter is not touched.
    if (CVkParaAlarmTools::IsConditionMet(*pane, definition, value)) UpdateSlotParaAlarm(device, definition);
  VK_CATCH_VOID("CVkSlotUIInterface::JudgeSlotParaValue()")
}

void CVkSlotUIInterface::UpdateSlotParaAlarm(const CVkDevicePtr& device, const VkAlarm::CVkAlarmData& definition) {
  auto slot = std::dynamic_pointer_cast<CVkSlot>(device);
  if (!slot) return;
  // Name, operator and threshold together identify the alarm, so two limits on one parameter are
  // told apart: "Temp", ">" and "70" give "Temp>70".
  const std::string key =
      UiAlarmAccess::WenName(definition) + UiAlarmAccess::Operator(definition) + UiAlarmAccess::Threshold(definition);
  // The function's result tells the filter whether the alarm went out: false when the main frame
  // or the alarm pane is missing, true once the message is posted.
  alarms_.Raise(slot->GetGUID(), key, [&] {
    platform::HWND alarmPane = DeviceServices().GetAlarmPaneWindow();
    if (CVkWorkSpace::GetInstance()->GetMainFrame() == 0 || alarmPane == 0) return false;
    auto frame = slot->GetFrame();
    CVkDevicePtr alarmDevice = IsFrameSlot(frame, slot.get()) ? CVkDevicePtr(frame) : CVkDevicePtr(slot);
    CVkDeviceUIInterfaceManager& ui = UIInterfaces();
    ALARM_NOTIFY_INFO info;
    info.device = alarmDevice;
    info.type = UiAlarmAccess::Type(definition);
    info.code = 0;
    info.message = UiAlarmAccess::Message(definition);
    // Asks the object that serves alarmDevice, not this one, so an alarm of the frame-controller
    // card carries the id, location and name of the frame.
    const DeviceUI served = ui.For(alarmDevice);
    info.deviceId = served.Call(&CVkDeviceUIInterface::GetAlarmLogDevID);
    info.location = served.Call(&CVkDeviceUIInterface::GetAlarmLogIPAddr);
    info.name = served.Call(&CVkDeviceUIInterface::GetAlarmLogName);
    // Posted instead of called, because this can run on a device-connect thread while the pane
    // belongs to the user-interface thread. The payload takes over info, which must not be read
    // afterwards.
    platform::PostMessage(alarmPane, vkmsg::UM_INSERT_ALARM, 0, 0, platform::MakePayload(std::move(info)));
    return true;
  });
}

int CVkSlotUIInterface::AlarmRefreshUIHandle(const CVkDevicePtr& device, const VK_PARA_PAIR* record) {
  VK_TRY
    auto slot = std::dynamic_pointer_cast<CVkSlot>(device);
    if (!slot || record == nullptr) return 1;
    // The card's own definitions for this parameter are judged before the frame is looked up, so
    // they work for a slot without a frame as well.
    for (const VkAlarm::CVkAlarmData* d : UiAlarmAccess::BoardDefinitions(slot->GetBaordBDXAlarm(), &record->name))
      if (UiAlarmAccess::Type(*d) != UiAlarmAccess::kNoAlarm) JudgeSlotParaValue(slot, *d, record->value);
    auto frame = slot->GetFrame();
    if (!frame) return 1;
    // The user's definitions may change on the user-interface thread: judged under their lock.
    const bool judged = UiAlarmAccess::UseUserDefinition(
        frame->GetGUID(), slot->GetGUID(), record->name,
        [&](const VkAlarm::CVkAlarmData& user) { JudgeSlotParaValue(slot, user, record->value); });
    // The result depends on the user's definition alone; an alarm raised from the card's own
    // definitions does not change it.
    return judged ? 0 : 1;
  VK_CATCH_RETURN("CVkSlotUIInterface::AlarmRefreshUIHandle()", 1)
}

void CVkSlotUIInterface::SameDevReplaceUIHandle(const CVkDevicePtr& device) {
  VK_TRY
    auto slot = std::dynamic_pointer_cast<CVkSlot>(device);
    // Turns the reports on again for the replacement card and judges its current values, so a
    // condition that already holds raises its alarm at once.
    if (auto frame = slot ? slot->GetFrame() : nullptr) SetSlotAlarmNotify(slot, frame, true);
  VK_CATCH_VOID("CVkSlotUIInterface::SameDevReplaceUIHandle()")
}

void CVkSlotUIInterface::UnSameDevReplaceUIHandle(const CVkDevicePtr& device) {
  VK_TRY
    auto slot = std::dynamic_pointer_cast<CVkSlot>(device);
    auto frame = slot ? slot->GetFrame() : nullptr;
    // A frame without alarm definitions leaves nothing to remove, so the steps below and the save
    // are skipped.
    if (!frame || !UiAlarmAccess::HasFrameAlarm(frame->GetGUID())) return;
    // Reports go off while the user's definitions still exist; then the definitions made for the
    // former card are deleted, and the save comes last so that the stored set matches.
    SetSlotAlarmNotify(slot, frame, false);
    UiAlarmAccess::DeleteUserDefinitions(frame->GetGUID(), slot->GetGUID());
    UiAlarmAccess::SaveDefinitions();
  VK_CATCH_VOID("CVkSlotUIInterface::UnSameDevReplaceUIHandle()")
}

// Empties the repeat filter, so an alarm raised just before can be raised again without waiting
// out the interval.
void CVkSlotUIInterface::ClearAlarmParaMap() { alarms_.Clear(); }
