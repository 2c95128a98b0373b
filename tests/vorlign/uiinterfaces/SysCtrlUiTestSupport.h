#pragma once
// System-controller pairs under their UI interfaces: the program's UI objects,
// a main frame that records what it is posted, main-frame operations with an
// online-update pane that record, UI services that also answer the save
// dialog's filter entry and the controller choice, and the workspace
// settings a test changes put back.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "../devices/SystemControllerTestSupport.h"
#include "FakeUIInterface.h"
#include "LogText.h"
#include "ScriptedUiServices.h"
#include "WindowRecorder.h"
#include "corvane/model/SCCommonCfg.h"
#include "vkshared/messages.h"
#include "vorlign/devices/VkHASystemControllerVT.h"
#include "vorlign/onlineupdate/OnlineUpdateItem.h"
#include "vorlign/onlineupdate/OnlineUpdatePaneOperations.h"
#include "vorlign/registry/VkDBHarnwell.h"
#include "vorlign/uiinterfaces/VkHASystemCtrlUIInterface.h"
#include "vorlign/uiinterfaces/VkHASystemCtrlVTUIInterface.h"
#include "vorlign/uiinterfaces/VkSystemCtrlUIInterface.h"

namespace sctui {

using sctest::kActive;
using sctest::kPrimary;
using sctest::kRedundant;
using sctest::kStandby;

// An online-update pane that records what it is asked.
class RecordingPane : public IVkOnlineUpdatePaneOperations {
 public:
  void AddUpdateItem(const COnlineUpdateItem& item, int flag) override {
    added.push_back(item.GetOperation());
    flags.push_back(flag);
  }
  void SetController(const CVkDevicePtr& controller) override { bound = controller; }
  void ClearAllUpdates() override { ++clears; }
  bool ConfirmDiscardUpdates(const std::function<void()>& settled) override {
    ++confirms;
    if (discard && onDiscard) onDiscard();
    if (discard && settled) settled();
    return discard;
  }
  void StoreUpdateStacks(ItemStack& redo, ItemStack& undo) override {
    ++stores;
    for (auto& item : queuedUndo) undo.push_front(item);
    queuedUndo.clear();
    (void)redo;
  }
  void RestoreRedoStack(const ItemStack& redo) override { restoredRedo = redo.size(); }

  std::vector<int32_t> added;
  std::vector<int> flags;
  CVkDevicePtr bound;
  int clears = 0, confirms = 0, stores = 0;
  bool discard = true;
  size_t restoredRedo = 0;
  std::vector<std::shared_ptr<COnlineUpdateItem>> queuedUndo;  // oldest first
  std::function<void()> onDiscard;                             // what undoing the queue does to the model
};

// Main-frame operations that record, with the two online-update panes.
class PaneFrameOperations : public HeadlessMainFrameOperations {
 public:
  RecordingPane pane, smallPane;
  bool panesExist = true;
  bool activeTab = false;
  platform::HWND childFrame = 0;
  std::vector<std::string> calls;

  void FreshDeviceTitle() override { calls.push_back("FreshDeviceTitle"); }
  void SetDeviceTreeItemText(DeviceTreeItem item, const std::string& text) override {
    calls.push_back("SetDeviceTreeItemText:" + std::to_string(item) + "=" + text);
  }
  void SetPropertyDeviceName(const CVkDevicePtr&, const std::string& name) override {
    calls.push_back("SetPropertyDeviceName:" + name);
  }
  platform::HWND GetDeviceChildFrame(const CVkDevicePtr&) override { return childFrame; }
  void RefreshMenuTree(platform::HWND) override { calls.push_back("RefreshMenuTree"); }
  bool IsActiveDeviceChildFrame(const CVkDevicePtr&) override { return activeTab; }
  void ShowOnlineUpdatePane(bool show, bool small) override {
    calls.push_back(std::string(show ? "Show" : "Hide") + (small ? "Small" : "") + "Pane");
  }
  void AddOnlineUpdateItem(const COnlineUpdateItem& item, int flag, bool small) override {
    if (panesExist) (small ? smallPane : pane).AddUpdateItem(item, flag);
  }
  bool SetOnlineUpdateController(const CVkDevicePtr& controller, bool small) override {
    if (!panesExist) return false;
    (small ? smallPane : pane).SetController(controller);
    return !small;
  }
  bool HasOnlineUpdatePane(bool) override { return panesExist; }
  void ClearOnlineUpdates(bool small) override {
    if (panesExist) (small ? smallPane : pane).ClearAllUpdates();
  }
  bool ConfirmDiscardOnlineUpdates(bool small, const std::function<void()>& settled) override {
    if (panesExist) return (small ? smallPane : pane).ConfirmDiscardUpdates(settled);
    if (settled) settled();
    return true;
  }
  void StoreOnlineUpdateStacks(OnlineUpdateItemStack& redo, OnlineUpdateItemStack& undo, bool small) override {
    if (panesExist) (small ? smallPane : pane).StoreUpdateStacks(redo, undo);
  }
  void RestoreOnlineUpdateRedoStack(const OnlineUpdateItemStack& redo, bool small) override {
    if (panesExist) (small ? smallPane : pane).RestoreRedoStack(redo);
  }
};

// UI services that also answer the save dialog's filter entry and the
// controller choice.
class TransferUi : public vktest::ScriptedUiServices {
 public:
  int filterIndex = 1;
  std::shared_ptr<CVkDevice> chosen;  // null: the choice is cancelled
  std::vector<std::pair<int32_t, int>> choices;

  bool SaveFileDialogWithFilter(const std::string& title, const std::string& filter, const std::string& initialPath,
                                std::string& path, int& index) override {
    index = filterIndex;
    return SaveFileDialog(title, filter, initialPath, path);
  }
  bool SelectConfigController(int32_t entityClass, int version, std::shared_ptr<CVkDevice>& out) override {
    choices.emplace_back(entityClass, version);
    out = chosen;
    return chosen != nullptr;
  }
};

// Device services with a configuration text writer that answers as told.
class WriterServices : public vktest::FakeDeviceServices {
 public:
  bool writes = true;
  std::string notice;  // what a written file could not carry
  std::vector<std::string> written;
  bool WriteConfigurationText(const CSCCommonCfg&, const std::string& path, std::string& error) override {
    written.push_back(path);
    error = writes ? notice : "cannot write";
    return writes;
  }
};

struct ScUiEnv {
  CVkDeviceUIInterfaceManager manager;  // the program's objects
  vktest::ScopedManager managerScope{manager};
  vktest::MainFrameRecorder mainFrame;
  PaneFrameOperations frame;
  vktest::ScopedMainFrameOperations frameScope{frame};
  TransferUi ui;
  vktest::ScopedUiServices uiScope{ui};
  WriterServices services;
  vktest::ScopedDeviceServices servicesScope{services};
  vktest::RegistryScope registry;

  ScUiEnv() {
    // Tests count log lines: a repeat or another order must not see earlier ones.
    vktest::FreshLog();
    auto* ws = CVkWorkSpace::GetInstance();
    sortType_ = ws->GetTreeSortType();
    sortOrder_ = ws->GetTreeSortOrder();
    level_ = ws->GetTreeLevel();
    mode_ = ws->GetWorkMode();
    oldStyle_ = ws->GetInterfaceUseOldStyle();
    configPath_ = ws->GetCurRouterConfigPath();
    CVkDBHarnwell::GetInstance()->SetMainWnd(mainFrame.Hwnd());
  }
  ~ScUiEnv() {
    auto* ws = CVkWorkSpace::GetInstance();
    SortType(sortType_);
    ws->SetTreeSortOrder(sortOrder_);
    ws->SetTreeLevel(level_);
    ws->SetWorkMode(mode_);
    ws->SetInterfaceUseOldStyle(oldStyle_);
    ws->SetCurRouterConfigPath(configPath_);
  }

  CVkHASystemCtrlUIInterface& Pairs() { return *dynamic_cast<CVkHASystemCtrlUIInterface*>(manager.ForType(6).Get()); }
  CVkHASystemCtrlVTUIInterface& Offline() {
    return *dynamic_cast<CVkHASystemCtrlVTUIInterface*>(manager.ForType(40).Get());
  }
  CVkSystemCtrlUIInterface& Controllers() { return *dynamic_cast<CVkSystemCtrlUIInterface*>(manager.ForType(7).Get()); }
  static void SortType(int type) {
    auto* ws = CVkWorkSpace::GetInstance();
    ws->SetSortTreeType(type);
    ws->SetTreeSortOrder(0);
  }

 private:
  int sortType_ = 1, sortOrder_ = 0, level_ = 0, mode_ = 0, oldStyle_ = 0;
  std::filesystem::path configPath_;
};

// A pair of the entity class: an active primary member on a recording
// protocol and, when asked, a standby redundant one.
struct TestPair {
  std::shared_ptr<CVkHASystemcontroller> pair = std::make_shared<CVkHASystemcontroller>();
  sctest::RecordedMember primary, redundant;
  // The members' MAC addresses end in mac and mac + 1.
  TestPair(uint32_t entityClass, const std::string& ip, bool withRedundant = true, const std::string& serial = "SC-P",
           uint8_t mac = 0x10) {
    pair->SetEntityClass(static_cast<int32_t>(entityClass));
    primary = sctest::AddMember(pair, Record(entityClass, serial, kPrimary | kActive, mac), ip);
    if (withRedundant) {
      const size_t dot = ip.rfind('.') + 1;
      const std::string next = ip.substr(0, dot) + std::to_string(std::stoi(ip.substr(dot)) + 1);
      redundant = sctest::AddMember(
          pair, Record(entityClass, serial + "-R", kRedundant | kStandby, static_cast<uint8_t>(mac + 1)), next);
    }
    pair->SetActive(true);
  }
  static p2_announce_data Record(uint32_t entityClass, const std::string& serial, uint32_t status, uint8_t mac) {
    p2_announce_data r = sctest::ScRecord(entityClass, serial, status);
    r.bytes[45] = mac;
    return r;
  }
  // Gives the pair a model of the version (sized from the built-in files).
  std::shared_ptr<CSCCommonCfg> Model(int version = 2) {
    pair->CreateConfiguration(version);
    auto model = pair->GetConfiguration();
    if (model) {
      model->SetInitialized(1);
      model->SetModified(0);
    }
    return model;
  }
};

// A context menu that records enabled and greyed commands.
class Menu : public IVkTreeMenu {
 public:
  void EnableMenuItem(uint32_t id, bool enable) override { (enable ? enabled : greyed).insert(id); }
  std::set<uint32_t> enabled, greyed;
};

// A change item told apart by its operation code.
inline std::shared_ptr<COnlineUpdateItem> Item(int32_t operation) {
  auto item = std::make_shared<COnlineUpdateItem>();
  item->SetOperation(operation);
  return item;
}

// The texts of the property items of a group, "name=value" with "(ro)" for read-only.
inline std::vector<std::string> PropertyItemTexts(const VK_DEV_PROPERTY_GROUP& group) {
  std::vector<std::string> out;
  for (const auto& item : group.items)
    out.push_back(item->name + "=" + item->value + (item->readOnly ? " (ro)" : "") +
                  (item->kind == VK_DEV_PROPERTY_KIND_BUTTON ? " [button]" : ""));
  return out;
}

}  // namespace sctui
