#pragma once
// The device child frames' tests: fake frames registered for both templates,
// a UI interface that names views and shares connections as a test says, an
// alarm pane that records, and one log of every call in order.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DeviceTreeSupport.h"
#include "ShellTestSupport.h"
#include "vorlign/alarms/VkAlarmPaneOperations.h"
#include "vorlign/shell/ChildFrame.h"
#include "vorlign/shell/DocTemplateTable.h"
#include "vorlign/shell/MainFrame.h"

namespace frametest {

// Every recorded call, in order: "ui:<op>", "alarm:<op>", "frame:<op>".
struct CallLog {
  std::vector<std::string> calls;
  void Add(const std::string& call) { calls.push_back(call); }
  void Clear() { calls.clear(); }
  bool Has(const std::string& call) const { return std::find(calls.begin(), calls.end(), call) != calls.end(); }
  int Count(const std::string& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }
  // Whether the calls hold these in this order (others may come between).
  bool InOrder(const std::vector<std::string>& expected) const {
    size_t at = 0;
    for (const auto& c : calls)
      if (at < expected.size() && c == expected[at]) ++at;
    return at == expected.size();
  }
  std::string Text() const {
    std::string t;
    for (const auto& c : calls) t += c + " ";
    return t;
  }
};

inline CallLog& Log() {
  static CallLog log;
  return log;
}

// A child frame that records what the main frame asks of it; as a Wen frame
// it tells the main frame when it closes.
class FakeFrame : public CChildFrame {
 public:
  FakeFrame(CMainFrame* main, bool wen) : main_(main), wen_(wen) {}
  void LoadView(const CVkDevicePtr& device, int, int menu) override {
    SetDevice(device);
    Log().Add("frame:LoadView:" + std::to_string(menu));
  }
  void SelectMenuItem(int, int menu) override { Log().Add("frame:SelectMenuItem:" + std::to_string(menu)); }
  void RefreshWndForAuth(int) override { Log().Add("frame:RefreshWndForAuth"); }
  void SetDeviceConnect() override { Log().Add("frame:SetDeviceConnect:" + Alias()); }
  void SetDeviceDisconnect() override { Log().Add("frame:SetDeviceDisconnect:" + Alias()); }
  void OnRequestNotify() override { Log().Add("frame:OnRequestNotify"); }
  void ReconnectAndNotify() override { Log().Add("frame:ReconnectAndNotify:" + Alias()); }
  void RefreshView(const P2_STATUS_NOTIFY& n) override {
    Log().Add("frame:RefreshViewP2:" + std::to_string(n.code) + ":" + std::to_string(n.value2));
  }
  void RefreshView(const std::string& name, const std::string& value) override {
    Log().Add("frame:RefreshViewWen:" + name + "=" + value);
  }
  void RefreshView() override { Log().Add("frame:RefreshViewTree"); }
  ~FakeFrame() override { Log().Add("frame:destroyed:" + Alias()); }

 protected:
  void closeEvent(QCloseEvent* e) override {
    if (wen_ && main_) main_->DisconnectCloseView(GetDevice());
    CChildFrame::closeEvent(e);
  }

 private:
  std::string Alias() const { return GetDevice() ? GetDevice()->GetAlias() : std::string(); }
  CMainFrame* main_;
  bool wen_;
};

// Answers tree questions as the tree tests do; names the view by the
// device's alias; a device's connection is the one the test mapped, else
// its own.
class TabUI : public treetest::TreeUI {
 public:
  TabUI() {
    onCall = [](const std::string& op) { Log().Add("ui:" + op); };
  }
  CVkDevicePtr GetConnectionDevice(const CVkDevicePtr& device) override {
    auto it = connection.find(device.get());
    return it == connection.end() ? device : it->second;
  }
  std::string GetDeviceViewTitle(const CVkDevicePtr& device) override {
    return device ? device->GetAlias() : std::string();
  }
  void ViewConnect(const CVkDevicePtr& d) override { Log().Add("ui:ViewConnect:" + d->GetAlias()); }
  void ViewDisconnect(const CVkDevicePtr& d) override { Log().Add("ui:ViewDisconnect:" + d->GetAlias()); }
  void ConnectDevice(const CVkDevicePtr& d) override { Log().Add("ui:ConnectDevice:" + d->GetAlias()); }
  void DisconnectDevice(const CVkDevicePtr& d) override { Log().Add("ui:DisconnectDevice:" + d->GetAlias()); }
  bool ViewClose(const CVkDevicePtr& d) override {
    Log().Add("ui:ViewClose:" + (d ? d->GetAlias() : std::string()));
    return true;
  }
  bool ViewReconnect(const CVkDevicePtr& d) override {
    Log().Add("ui:ViewReconnect:" + d->GetAlias());
    return true;
  }
  std::map<const CVkDevice*, CVkDevicePtr> connection;

  // The property records the test gives; the edits it hears of.
  std::function<void(VK_DEV_PROPERTY_GROUP_ARRAY&, VK_DEV_PROPERTY_ITEM*&)> properties;
  bool GetDevPropertyItems(const CVkDevicePtr&, VK_DEV_PROPERTY_GROUP_ARRAY& groups,
                           VK_DEV_PROPERTY_ITEM*& ipItem) override {
    if (properties) properties(groups, ipItem);
    return true;
  }
  bool DevPropChangeUIHandle(const CVkDevicePtr&, const std::string& caption, DeviceTreeItem, const CVkDevicePtr&,
                             const std::string& value) override {
    edits.push_back(caption + "=" + value);
    return acceptEdits;
  }
  std::vector<std::string> edits;
  bool acceptEdits = true;
};

// The alarm pane's steps.
class RecordingAlarmPane : public IVkAlarmPaneOperations {
 public:
  void SetDeviceConnect(const CVkDevicePtr&) override { Log().Add("alarm:SetDeviceConnect"); }
  void SetDeviceDisconnect(const CVkDevicePtr&) override { Log().Add("alarm:SetDeviceDisconnect"); }
  void SetDeviceInsert(const CVkDevicePtr&) override { Log().Add("alarm:SetDeviceInsert"); }
  void SetDeviceOffline(const CVkDevicePtr&) override { Log().Add("alarm:SetDeviceOffline"); }
  void ReplaceSameDevice(const CVkDevicePtr&) override { Log().Add("alarm:ReplaceSameDevice"); }
  void ReplaceUnSameDevice(const CVkDevicePtr&, const CVkDevicePtr&) override {
    Log().Add("alarm:ReplaceUnSameDevice");
  }
  void DiscoveryDevice(const CVkDevicePtr&) override { Log().Add("alarm:DiscoveryDevice"); }
  void DeviceFromOtherSubnet(const CVkDevicePtr&) override { Log().Add("alarm:DeviceFromOtherSubnet"); }
  void IPConflict(const CVkDevicePtr&) override { Log().Add("alarm:IPConflict"); }
  void IPChanged(const CVkDevicePtr&, const std::string& old) override { Log().Add("alarm:IPChanged:" + old); }
  void InsertAlarm(std::unique_ptr<ALARM_NOTIFY_INFO> info) override {
    Log().Add("alarm:InsertAlarm:" + std::to_string(info->code));
    inserted.push_back(std::move(info));
  }
  void OrvikPortConfigError(const CVkDevicePtr&) override { Log().Add("alarm:OrvikPortConfigError"); }
  std::vector<std::unique_ptr<ALARM_NOTIFY_INFO>> inserted;
};

// A device of a type, with an alias and an address; active unless told.
inline std::shared_ptr<treetest::Device> MakeDevice(const std::string& alias, int32_t type, bool active = true) {
  auto d = std::make_shared<treetest::Device>(alias, "10.0.0." + std::to_string(alias.size() + 10), type, active);
  d->SetAlias(alias);
  return d;
}

// The main frame with fake frames for both templates, TabUI for the types
// 2 (slot), 3 (panel), 7 (system controller) and 34 (chassis), and a
// recording alarm pane.
struct TabRig {
  shelltest::FrameRig rig;
  std::map<int, TabUI*> ui;
  std::unique_ptr<CVkDeviceUIInterfaceManager> manager;
  RecordingAlarmPane alarms;

  TabRig() {
    std::vector<CVkDeviceUIInterfaceManager::UIInterfaceRow> rows;
    for (int type : {2, 3, 4, 7, 34}) {
      rows.push_back({static_cast<uint16_t>(type), [this, type] {
                        auto object = std::make_unique<TabUI>();
                        ui[type] = object.get();
                        return std::unique_ptr<CVkDeviceUIInterface>(std::move(object));
                      }});
    }
    manager = std::make_unique<CVkDeviceUIInterfaceManager>(rows);
    CVkDeviceUIInterfaceManager::Install(manager.get());
    CDocTemplateTable& templates = CDocTemplateTable::Instance();
    templates.AddStandardTemplates();
    templates.RegisterChildFrameFactory("WenPDevice", [this](const CVkDevicePtr&, QWidget*) -> QWidget* {
      return new FakeFrame(rig.frame.get(), true);
    });
    templates.RegisterChildFrameFactory("P2Device", [this](const CVkDevicePtr&, QWidget*) -> QWidget* {
      return new FakeFrame(rig.frame.get(), false);
    });
    CVkWorkSpace::GetInstance()->SetTiledViews(0);
  }
  ~TabRig() {
    rig.frame.reset();
    CDocTemplateTable::Instance().RegisterChildFrameFactory("WenPDevice", nullptr);
    CDocTemplateTable::Instance().RegisterChildFrameFactory("P2Device", nullptr);
    CVkDeviceUIInterfaceManager::Install(nullptr);
    CVkWorkSpace::GetInstance()->SetTiledViews(0);
    Log().Clear();
  }
  CMainFrame& Frame() { return *rig.frame; }
  int Create() {
    int result = rig.Create();
    if (result == 0) rig.frame->SetAlarmPane(&alarms);
    return result;
  }
  int TabCount() { return static_cast<int>(rig.frame->GetMdiArea()->subWindowList().size()); }
};

}  // namespace frametest
