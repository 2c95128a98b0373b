#pragma once
// What the device-view tests share: panes read from small description texts,
// a system-controller pair whose pane, help file and configuration the test
// sets, a UI interface that answers as told and records, test hosts for the
// control factory (a configuration editor and a plain dialog), and a stub
// view that places labelled boxes for its control definitions.
#include <QCoreApplication>
#include <QtTest>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../../shell/DeviceTreeSupport.h"
#include "../../shell/ShellTestSupport.h"
#include "corvane/controls/SCCfgDlg.h"
#include "vkdialog/DialogEx.h"
#include "vkdialog/ModalRecorder.h"
#include "vorlign/bdx/VkBDXMenu.h"
#include "vorlign/bdx/VkBDXPane.h"
#include "vorlign/bdx/VkBDXPaneLoader.h"
#include "vorlign/bdx/VkBDXZone.h"
#include "vorlign/bdx/VkControlDefine.h"
#include "vorlign/bdx/ui/P2ChildFrame.h"
#include "vorlign/bdx/ui/P2MenuTreeView.h"
#include "vorlign/bdx/ui/P2MenuView.h"
#include "vorlign/controls/P2Control.h"
#include "vorlign/bdx/ui/VkMenuView.h"
#include "vorlign/controls/VkP2ControlFactory.h"
#include "vorlign/bdx/ui/VkStaticEx.h"
#include "vorlign/devices/VkHASystemcontroller.h"
#include "vorlign/shell/VkAuthority.h"

namespace viewtest {

// Every recorded step, in order.
inline std::vector<std::string>& Steps() {
  static std::vector<std::string> steps;
  return steps;
}
inline int CountSteps(const std::string& step) {
  int n = 0;
  for (const auto& s : Steps()) n += s == step ? 1 : 0;
  return n;
}

// A pane read from a description text.
inline std::shared_ptr<VkBDXData::CVkBDXPane> LoadPane(const std::string& xml) {
  vktest::TempDir dir;
  const auto path = dir / "Card.xml";
  vktest::WriteAll(path, xml);
  auto pane = std::make_shared<VkBDXData::CVkBDXPane>("Card");
  if (!VkBDXData::CVkBDXPaneLoader().LoadBDF(path, pane.get())) return nullptr;
  return pane;
}

// The menu of a pane by its path of captions ("Status/Matrix").
inline VkBDXData::CVkBDXMenu* MenuAt(VkBDXData::CVkBDXPane& pane, int index) {
  VkBDXData::CVkBDXMenu* menu = nullptr;
  pane.GetMenu(index, menu);
  return menu;
}

// A system-controller pair (type 6 unless told) with the test's pane and help file.
class TestPair : public CVkHASystemcontroller {
 public:
  explicit TestPair(int32_t type = 6) { SetDeviceType(type); }
  std::shared_ptr<VkBDXData::CVkBDXPane> GetBDXPane() override {
    return pane ? pane : CVkHASystemcontroller::GetBDXPane();
  }
  std::string GetHelpFilePath() override { return help; }
  std::shared_ptr<VkBDXData::CVkBDXPane> pane;
  std::string help;
};

// Answers for the device views: the tree's root text, the transfer results,
// whether a frame may close; records every call.
class ViewUI : public vktest::FakeUIInterface {
 public:
  std::string typeName = "System Controller";
  bool sendResult = true;
  bool saveResult = true;
  bool loadResult = true;
  bool uploadResult = true;
  bool mayClose = true;
  bool configCommandEnabled = false;
  bool onlineAllowed = true;

  std::string GetMenuTreeTypeName(const CVkDevicePtr&) override { return typeName; }
  std::string GetMenuTreeTitle(const CVkDevicePtr&) override { return "Menu of " + typeName; }
  bool SendConfigurationToController(const CVkDevicePtr&) override { return Step("ui:Send", sendResult); }
  bool SaveConfigurationToFile(const CVkDevicePtr&) override { return Step("ui:Save", saveResult); }
  bool LoadConfigurationFromFile(const CVkDevicePtr&) override { return Step("ui:Load", loadResult); }
  bool UploadConfiguration(const CVkDevicePtr&) override { return Step("ui:Upload", uploadResult); }
  bool CheckForChangedConfiguration(const CVkDevicePtr&) override {
    return Step("ui:CheckForChangedConfiguration", mayClose);
  }
  bool IsConfigCommandEnabled(const CVkDevicePtr&) override { return configCommandEnabled; }
  bool CheckOnlineUpdateAllowed(const CVkDevicePtr&) override {
    return Step("ui:CheckOnlineUpdateAllowed", onlineAllowed);
  }
  void OnConfigurationChanged(const CVkDevicePtr&) override { Steps().push_back("ui:OnConfigurationChanged"); }
  void ActivateOnlineUpdate(const CVkDevicePtr&) override { Steps().push_back("ui:ActivateOnlineUpdate"); }
  void DeactivateOnlineUpdate(const CVkDevicePtr&) override { Steps().push_back("ui:DeactivateOnlineUpdate"); }

 private:
  static bool Step(const std::string& name, bool answer) {
    Steps().push_back(name);
    return answer;
  }
};

// Installs a manager whose type-6 (and type-9) object is a ViewUI.
struct UIScope {
  ViewUI* ui = nullptr;
  std::unique_ptr<CVkDeviceUIInterfaceManager> manager;
  UIScope() {
    std::vector<CVkDeviceUIInterfaceManager::UIInterfaceRow> rows;
    rows.push_back({6, [this] {
                      auto object = std::make_unique<ViewUI>();
                      ui = object.get();
                      return std::unique_ptr<CVkDeviceUIInterface>(std::move(object));
                    }});
    manager = std::make_unique<CVkDeviceUIInterfaceManager>(rows);
    CVkDeviceUIInterfaceManager::Install(manager.get());
  }
  ~UIScope() { CVkDeviceUIInterfaceManager::Install(nullptr); }
};

// What a test host records: its steps, tagged with its caption.
template <class Dialog>
class TestHost : public Dialog, public VkControl::IP2Control {
 public:
  explicit TestHost(QWidget* parent, const char* tag) : Dialog(100, parent), tag_(tag) {
    Dialog::setWindowFlags(Qt::Widget);
    VkControl::PaintOnWhite(this);
    auto* label = new QLabel(QString("%1 host").arg(tag), this);
    label->move(10, 10);
  }
  ~TestHost() override { Note("deleted"); }
  void InitControl() override { Note("InitControl"); }
  void SetDevice(const CVkDevicePtr& device) override {
    device_ = device;
    Note("SetDevice");
  }
  void RefreshNotify(const P2_STATUS_NOTIFY* n) override {
    Note("RefreshNotify:" + std::to_string(n ? n->code : 0) + "," + std::to_string(n ? n->value1 : 0) + "," +
         std::to_string(n ? n->value2 : 0));
  }
  void EnableControl(bool enable) override { Note(std::string("EnableControl:") + (enable ? "1" : "0")); }
  void RefreshOnTimer() override { Note("RefreshOnTimer"); }
  void DoDestroy() override { Note("DoDestroy"); }
  void MoveControl(const VkBDXData::BDX_RECT& r) override {
    Dialog::setGeometry(r.left, r.top, r.right - r.left, r.bottom - r.top);
  }
  void EnableChildControl(bool enable) override { Note(std::string("EnableChildControl:") + (enable ? "1" : "0")); }
  bool IsDataChanged() override { return dataChanged; }
  bool dataChanged = false;
  void Note(const std::string& step) { Steps().push_back(std::string(tag_) + ":" + step); }
  CVkDevicePtr device_;

 private:
  const char* tag_;
};

// A configuration editor and a plain dialog as hosts.
class EditorHost : public TestHost<VkControl::CSCCfgDlg> {
 public:
  explicit EditorHost(QWidget* parent) : TestHost(parent, "editor") {}
  void CheckForChangedData() override { Note("CheckForChangedData"); }
};
class StatusHost : public TestHost<VkControl::CDialogEx> {
 public:
  explicit StatusHost(QWidget* parent) : TestHost(parent, "status") {}
};

// Registers the two hosts for the system-controller types of the tests:
// 24 (a source editor page) and 17 (a matrix status page).
inline constexpr uint32_t kEditorType = 24;
inline constexpr uint32_t kStatusType = 17;
struct HostScope {
  HostScope() {
    CVkP2ControlFactory::RegisterHostType(
        kEditorType, {[](QWidget* parent) -> VkControl::IP2Control* { return new EditorHost(parent); },
                      [](VkControl::IP2Control* host) -> QWidget* { return dynamic_cast<EditorHost*>(host); }});
    CVkP2ControlFactory::RegisterHostType(
        kStatusType, {[](QWidget* parent) -> VkControl::IP2Control* { return new StatusHost(parent); },
                      [](VkControl::IP2Control* host) -> QWidget* { return dynamic_cast<StatusHost*>(host); }});
  }
  ~HostScope() {
    CVkP2ControlFactory::RegisterHostType(kEditorType, {});
    CVkP2ControlFactory::RegisterHostType(kStatusType, {});
  }
};

// Level of the current user: 0 Factory, 1 Engineering, 999 nobody.
inline void SetUserLevel(int level) {
  CVkAuthority* authority = CVkAuthority::GetInstance();
  if (level == 0) {
    authority->AddUser("Factory", CVkAuthority::HashPassword("factory-test"));
    QCOMPARE(authority->Login("Factory", "factory-test"), 0);
  } else if (level == 1) {
    authority->LoginAsEngineering();
  } else {
    authority->Logout();
  }
}

// A menu view that places a labelled box for each control definition, as
// large as the definition, and records where.
class StubView : public CVkMenuView {
 public:
  struct Placed {
    int x = 0, y = 0;
    bool enabled = true;
    bool shown = true;
  };
  void SetMenu(VkBDXData::CVkBDXMenu* menu, const CVkDevicePtr&) override { menu_ = menu; }
  QPoint CreateControl(VkBDXData::CVkControlDefine* d, QWidget* parent, int x, int y, bool enabled) override {
    Place(d, parent, x, y, enabled, true);
    return {x + d->GetWidth(), y + d->GetHeight()};
  }
  QPoint RefreshControl(VkBDXData::CVkControlDefine* d, QWidget* parent, int x, int y, bool enabled, bool show,
                        const std::string&) override {
    Place(d, parent, x, y, enabled, show);
    return show ? QPoint(x + d->GetWidth(), y + d->GetHeight()) : QPoint(x, y);
  }
  void DestroyControl() override {
    CVkMenuView::DestroyControl();
    for (auto& [name, box] : boxes) delete box;
    boxes.clear();
    placed.clear();
  }
  ~StubView() override { StubView::DestroyControl(); }

  std::map<std::string, Placed> placed;  // by the definition's label
  std::map<std::string, QLabel*> boxes;

 private:
  void Place(VkBDXData::CVkControlDefine* d, QWidget* parent, int x, int y, bool enabled, bool show) {
    const std::string name = d->GetOwnLabel();
    placed[name] = {x, y, enabled, show};
    QLabel*& box = boxes[name];
    if (!box) {
      box = new QLabel(QString::fromStdString(name), parent);
      box->setAlignment(Qt::AlignCenter);
      box->setStyleSheet("background: #dde8f4; border: 1px solid #6080a0;");
    }
    box->setGeometry(x, y, d->GetWidth(), d->GetHeight());
    box->setEnabled(enabled);
    box->setVisible(show);
  }
};

// Whether a P2 device view's menu tree lists the page.
inline bool HasPage(CP2ChildFrame& view, const QString& name) {
  return !view.GetMenuTree()->GetTree()->findItems(name, Qt::MatchExactly | Qt::MatchRecursive).isEmpty();
}

// Chooses the page of that name in a P2 device view's menu tree; false when
// the tree has no such page.
inline bool ChoosePage(CP2ChildFrame& view, const QString& name) {
  auto items = view.GetMenuTree()->GetTree()->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
  if (items.isEmpty()) return false;
  view.GetMenuTree()->GetTree()->setCurrentItem(items.first());
  QCoreApplication::processEvents();
  return true;
}

// The shown page's host of that class, null when the page shows none.
template <class Host>
Host* PageHost(CP2ChildFrame& view) {
  for (auto& [id, control] : view.GetMenuView()->GetNamedControls())
    if (auto* host = dynamic_cast<Host*>(control)) return host;
  return nullptr;
}

}  // namespace viewtest
