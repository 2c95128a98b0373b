#pragma once
// Wen frames and slots under their UI interfaces: the program's UI objects
// installed, a main frame and an alarm pane that record what they are sent
// and posted (the main frame answers the slot replacement as told), main-frame
// operations that record, and the workspace settings a test changes put back.
#include <set>
#include <string>
#include <vector>

#include "../devices/WenDeviceTestSupport.h"
#include "FakeUIInterface.h"
#include "ScriptedUiServices.h"
#include "vkshared/messages.h"
#include "vorlign/alarms/VkAlarmDataManager.h"
#include "vorlign/alarms/VkBDXAlarmData.h"
#include "vorlign/alarms/VkBoardBDXAlarm.h"
#include "vorlign/communication/VkDiscoveryServices.h"
#include "vorlign/registry/VkDBHarnwell.h"
#include "vorlign/uiinterfaces/VkFrameUIInterface.h"
#include "vorlign/uiinterfaces/VkSlotUIInterface.h"

namespace vktest {

// A window that keeps every message it gets, pumped by the test thread.
class RecordingWindow {
 public:
  struct Got {
    uint32_t msg = 0;
    CVkDevicePtr device;
    CVkDevicePtr oldDevice, newDevice;  // UM_DEVICE_REPLACE
    std::string name, value;            // WenParaNotice
    int32_t alarmType = -1;             // ALARM_NOTIFY_INFO
    std::string message;
    std::vector<std::string> texts;
  };

  RecordingWindow()
      : target_([this](platform::Message& m) -> platform::LRESULT {
          Got g;
          g.msg = m.msg;
          if (auto* ref = m.PayloadAs<DeviceRef>()) g.device = ref->device;
          if (auto* replace = m.PayloadAs<DeviceReplaceNotice>()) {
            g.oldDevice = replace->oldDevice;
            // The main frame keeps the new slot only when it answers 0.
            if (replaceAnswer == 0) g.newDevice = replace->newDevice;
            newSlots.push_back(replace->newDevice);
          }
          if (auto* para = m.PayloadAs<WenParaNotice>()) {
            g.device = para->device;
            g.name = para->name;
            g.value = para->value;
          }
          if (auto* alarm = m.PayloadAs<ALARM_NOTIFY_INFO>()) {
            g.device = alarm->device;
            g.alarmType = alarm->type;
            g.message = alarm->message;
            g.texts = {alarm->deviceId, alarm->location, alarm->name};
          }
          got.push_back(g);
          return m.msg == vkmsg::UM_DEVICE_REPLACE ? replaceAnswer : 0;
        }) {
    target_.TakeOwnership();
  }
  platform::HWND Hwnd() const { return target_.GetSafeHwnd(); }
  void PumpAll() { target_.PumpAll(); }
  size_t Count(uint32_t msg) const {
    size_t n = 0;
    for (const auto& g : got) n += g.msg == msg;
    return n;
  }
  std::vector<Got> Of(uint32_t msg) const {
    std::vector<Got> out;
    for (const auto& g : got)
      if (g.msg == msg) out.push_back(g);
    return out;
  }
  void Clear() {
    got.clear();
    newSlots.clear();
  }

  std::vector<Got> got;
  platform::LRESULT replaceAnswer = 0;
  // Weak: whether the new slot outlives the message is what tests look at.
  std::vector<std::weak_ptr<CVkDevice>> newSlots;

 private:
  platform::QueueTarget target_;
};

// Main-frame operations that record each call as "Operation:text".
class RecordingFrameOperations : public HeadlessMainFrameOperations {
 public:
  bool viewPane = true;
  std::vector<std::string> calls;
  std::vector<CVkDevicePtr> devices;
  void Clear() {
    calls.clear();
    devices.clear();
  }

  void FreshDeviceTitle() override { Note("FreshDeviceTitle", nullptr, ""); }
  void SetDeviceTreeItemText(DeviceTreeItem item, const std::string& text) override {
    Note("SetDeviceTreeItemText", nullptr, std::to_string(item) + "=" + text);
  }
  void SetDeviceFrameConnect(const CVkDevicePtr& d) override { Note("SetDeviceFrameConnect", d, ""); }
  void SetDeviceFrameDisconnect(const CVkDevicePtr& d) override { Note("SetDeviceFrameDisconnect", d, ""); }
  void DestroyDeviceFrame(const CVkDevicePtr& d) override { Note("DestroyDeviceFrame", d, ""); }
  void SetDeviceItemText(const CVkDevicePtr& d, const std::string& text) override {
    Note("SetDeviceItemText", d, text);
  }
  void SetPropertyDeviceName(const CVkDevicePtr& d, const std::string& name) override {
    Note("SetPropertyDeviceName", d, name);
  }
  bool HasDeviceViewPane() override { return viewPane; }
  void SetParentItemText(const CVkDevicePtr& d, const std::string& text) override {
    Note("SetParentItemText", d, text);
  }
  void SetDeviceOffline(const CVkDevicePtr& d) override { Note("SetDeviceOffline", d, ""); }

 private:
  void Note(const std::string& op, const CVkDevicePtr& d, const std::string& text) {
    calls.push_back(text.empty() ? op : op + ":" + text);
    devices.push_back(d);
  }
};

// Everything a frame or slot test needs, installed for one test and taken
// away after it.
struct WenUiEnv {
  CVkDeviceUIInterfaceManager manager;  // the program's objects
  ScopedManager managerScope{manager};
  FakeDeviceServices services;
  ScopedDeviceServices servicesScope{services};
  RecordingWindow mainFrame, alarmPane;
  RecordingFrameOperations operations;
  ScopedMainFrameOperations operationsScope{operations};
  ScriptedUiServices ui;
  ScopedUiServices uiScope{ui};
  RegistryScope registry;

  WenUiEnv() {
    auto* ws = CVkWorkSpace::GetInstance();
    sortType_ = ws->GetTreeSortType();
    sortOrder_ = ws->GetTreeSortOrder();
    level_ = ws->GetTreeLevel();
    maxDiff_ = ws->GetMaxDiffBoards();
    mode_ = ws->GetWorkMode();
    ws->SetMainFrame(mainFrame.Hwnd());
    CVkDBHarnwell::GetInstance()->SetMainWnd(mainFrame.Hwnd());
    services.alarmPane = alarmPane.Hwnd();
    VkAlarm::CVkAlarmDataManager::GetInstance()->ClearData();
    Slots().ClearAlarmParaMap();
  }
  ~WenUiEnv() {
    auto* ws = CVkWorkSpace::GetInstance();
    SortType(sortType_);
    ws->SetTreeSortOrder(sortOrder_);
    ws->SetTreeLevel(level_);
    ws->SetMaxDiffBoards(maxDiff_);
    ws->SetWorkMode(mode_);
    ws->SetAppClosing(0);
    ws->SetMainFrame(0);
    VkAlarm::CVkAlarmDataManager::GetInstance()->ClearData();
  }

  CVkFrameUIInterface& Frames() { return *dynamic_cast<CVkFrameUIInterface*>(manager.ForType(1).Get()); }
  CVkSlotUIInterface& Slots() { return *dynamic_cast<CVkSlotUIInterface*>(manager.ForType(2).Get()); }
  static void SortType(int type) {
    auto* ws = CVkWorkSpace::GetInstance();
    ws->SetSortTreeType(type);
    ws->SetTreeSortOrder(0);
  }

 private:
  int sortType_ = 1, sortOrder_ = 0, level_ = 0, maxDiff_ = 1, mode_ = 0;
};

// The commands a UI interface greyed.
class GreyedMenu : public IVkTreeMenu {
 public:
  void EnableMenuItem(uint32_t id, bool enable) override {
    if (!enable) greyed.insert(id);
  }
  std::set<uint32_t> greyed;
};

// A slot's description pane with its alias parameter and a few contents.
inline FakePane CardPane() {
  FakePane pane;
  pane.aliasName = "A001";
  pane.contents = {{"A001", 2}, {"B001", 1}, {"3001", 1}, {"LOCALBDXFile", 2}, {"5001", 1}, {"B001", 1}};
  return pane;
}

inline std::shared_ptr<CVkSlot> SlotOf(const std::shared_ptr<CVkFrame>& frame, int32_t number) {
  return frame->GetSlot(number);
}

// The captions of a property group's items, in order.
inline std::vector<std::string> PropertyCaptions(const VK_DEV_PROPERTY_GROUP& group) {
  std::vector<std::string> names;
  for (const auto& item : group.items) names.push_back(item->name);
  return names;
}

// The item of a property group with that caption, or null.
inline const VK_DEV_PROPERTY_ITEM* PropertyItem(const VK_DEV_PROPERTY_GROUP& group, const std::string& name) {
  for (const auto& item : group.items)
    if (item->name == name) return item.get();
  return nullptr;
}

}  // namespace vktest
