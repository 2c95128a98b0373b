#pragma once
// A system controller on 127.0.0.1 (a scripted controller) whose
// configuration is loaded from a model of the test, opened in the main frame,
// with the pages of its menu tree shown by name: what the page tests of the
// editor hosts share.
#include <QAction>
#include <QCoreApplication>
#include <QSize>
#include <QtTest>
#include <memory>

#include "../../bdx/ui/ViewTestSupport.h"
#include "../../devices/ScTransferTestSupport.h"
#include "ScriptedUiServices.h"
#include "corvane/model/SCCommonCfg.h"
#include "vorlign/bdx/ui/P2ChildFrame.h"
#include "vorlign/bdx/ui/P2MenuTreeView.h"
#include "vorlign/bdx/ui/P2MenuView.h"
#include "vorlign/onlineupdate/ui/VkOnlineUpdateViewPane.h"
#include "vorlign/shell/DocTemplateTable.h"
#include "vorlign/shell/MainFrame.h"
#include "vorlign/shell/ShellUiExecutor.h"
#include "vorlign/shell/VkTreeCtrl.h"
#include "QtWait.h"

namespace pagetest {

// Serves the window's events until the pane's send has its outcome.
inline void AwaitSendOutcome(CVkOnlineUpdateViewPane* pane) {
  while (pane && pane->Queue().IsAwaitingDelivery()) QCoreApplication::processEvents();
}

// The box of a Send Update the controller left by closing the connection
// behind the change: a failure when the close is seen before the commit is
// written, an unknown outcome when after.
inline const QString kSendFailed = QStringLiteral("Failed to send the updated items.");
inline const QString kSendOutcomeLost = QStringLiteral(
    "The connection to the system controller went before it answered Send Update, so whether it took the updated "
    "items is not known. The updated items stay in the list: Send Update sends them again, to the partner "
    "controller if it has taken over. If this controller comes back instead, the changes are kept in a file "
    "and its configuration must be read again.");
inline bool IsSendLeftByTheClose(const QString& text) { return text == kSendFailed || text == kSendOutcomeLost; }

struct ConfigPageShell {
  vktest::ScriptedUiServices services;
  vktest::ScopedUiServices servicesScope{services};
  vktest::ScriptedP2Peer device{sctest::SystemControllerScript(sctest::SubInfo("SC-1", {{45, 0x0200}}))};
  std::unique_ptr<sctx::NetworkPair> n;
  shelltest::FrameRig rig;
  CP2ChildFrame* frame = nullptr;
  // The controller's P2 entity class: 4 a system controller, 9 and 13 the
  // pairs of the small-scale chassis.
  uint32_t entityClass = 4;
  // Once the controller is found, what devices hand over runs on this thread.
  CShellUiExecutor executor;

  // Opens the controller with a copy of the model, unmodified; with
  // `activate` the main frame becomes the active window (for focus).
  bool OpenWith(const CSCCommonCfg& content, QSize size = QSize(1100, 700), bool activate = false) {
    {
      vktest::MainFrameRecorder recorder;
      n = std::make_unique<sctx::NetworkPair>(device, entityClass, "SC-1", "10.0.0.21");
      n->pair->QueuePairCheck(nullptr);
      if (!recorder.WaitFor(vkmsg::UM_NEW_DEVICE_FOUND)) return false;
    }
    SetUiExecutor(&executor);
    // The model tells the main frame about its changes: made after it.
    CP2ChildFrame::RegisterTemplate();
    if (rig.Create() != 0) return false;
    n->pair->CreateConfiguration(content.GetConfigureVersion());
    auto model = n->pair->GetConfiguration();
    if (!model) return false;
    n->pair->CopyConfigurationFrom(&content);
    model->SetInitialized(1);
    model->SetModified(0);
    rig.frame->resize(size);
    rig.frame->show();
    if (activate) {
      rig.frame->activateWindow();
      if (!vktest::WaitForWindowActive(rig.frame.get())) return false;
    }
    if (!rig.frame->LoadDevice(n->pair, true, -1)) return false;
    frame = qobject_cast<CP2ChildFrame*>(rig.frame->GetDeviceChildFrame(n->pair));
    return frame != nullptr;
  }
  ~ConfigPageShell() {
    SetUiExecutor(nullptr);
    if (rig.frame && n) rig.frame->DestroyDeviceFrame(n->pair);
    rig.frame.reset();
    CDocTemplateTable::Instance().RegisterChildFrameFactory("P2Device", nullptr);
    n.reset();
  }
  // False when the menu tree has no such page or the page shows nothing.
  bool ShowPage(const QString& name) {
    return viewtest::ChoosePage(*frame, name) && !frame->GetMenuView()->GetNamedControls().empty();
  }
  // The page's host of that class, null when the page shows none.
  template <class Host>
  Host* Page() {
    return viewtest::PageHost<Host>(*frame);
  }
  void Command(int id) {
    for (QAction* action : frame->GetMenuTree()->GetToolBar()->actions())
      if (action->property("ctrlId").toInt() == id) action->trigger();
    QCoreApplication::processEvents();
  }
  CVkOnlineUpdateViewPane* Pane() { return rig.frame->findChild<CVkOnlineUpdateViewPane*>(); }
  bool PaneShown() { return !rig.frame->GetSpecificPane(CMainFrame::kPaneOnlineUpdate)->isHidden(); }
  // The controller goes and comes back (restarted, as the next discovery
  // announces it); the pair takes the controller's configuration into a new
  // model, returned. Every wait is for what the scripted controller does at
  // once.
  std::shared_ptr<CSCCommonCfg> ControllerComesBack() {
    const auto before = n->pair->GetConfiguration();
    if (!device.CloseClient()) return nullptr;
    while (n->member->IsConnectionValid() != 0) QCoreApplication::processEvents();
    n->member->SetActive(false);
    n->pair->SetActive(false);
    n->pair->QueuePairCheck(nullptr);
    for (;;) {
      QCoreApplication::processEvents();
      const auto now = n->pair->GetConfiguration();
      if (now && now != before) return now;
    }
  }
  QString Title() { return frame->parentWidget() ? frame->parentWidget()->windowTitle() : frame->windowTitle(); }
};

}  // namespace pagetest
