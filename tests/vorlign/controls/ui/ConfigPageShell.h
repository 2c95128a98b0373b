#pragma once
// A system controller on 127.0.0.1 (a scripted controller) whose
// configuration is loaded from a test model, opened in the main frame on one
// page of its Configuration menu: what the page tests of the editor hosts share.
#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <functional>
#include <memory>

#include "../../bdx/ui/ViewTestSupport.h"
#include "../../devices/ScTransferTestSupport.h"
#include "ScriptedUiServices.h"
#include "vorlign/bdx/ui/P2ChildFrame.h"
#include "vorlign/bdx/ui/P2MenuTreeView.h"
#include "vorlign/bdx/ui/P2MenuView.h"
#include "vorlign/onlineupdate/ui/VkOnlineUpdateViewPane.h"
#include "vorlign/shell/DocTemplateTable.h"
#include "vorlign/shell/MainFrame.h"
#include "vorlign/shell/VkTreeCtrl.h"

namespace pagetest {

struct ConfigPageShell {
  using ModelMaker = std::function<std::unique_ptr<CSCCommonCfg>()>;

  vktest::ScriptedUiServices services;
  vktest::ScopedUiServices servicesScope{services};
  vktest::ScriptedP2Peer device{sctest::SystemControllerScript(sctest::SubInfo("SC-1", {{45, 0x0200}}))};
  std::unique_ptr<sctx::NetworkPair> n;
  shelltest::FrameRig rig;
  CP2ChildFrame* frame = nullptr;
  QString page;
  ModelMaker model;

  ConfigPageShell(QString pageName, ModelMaker maker) : page(std::move(pageName)), model(std::move(maker)) {}

  bool Open() {
    {
      vktest::MainFrameRecorder recorder;
      n = std::make_unique<sctx::NetworkPair>(device, 4, "SC-1", "10.0.0.21");
      n->pair->QueuePairCheck(nullptr);
      if (!recorder.WaitFor(vkmsg::UM_NEW_DEVICE_FOUND)) return false;
    }
    // The model tells the main frame about its changes: made after it.
    CP2ChildFrame::RegisterTemplate();
    if (rig.Create() != 0) return false;
    n->pair->CreateConfiguration(SC_CONFIGURE_V2);
    auto shown = n->pair->GetConfiguration();
    if (!shown) return false;
    n->pair->CopyConfigurationFrom(model().get());
    shown->SetInitialized(1);
    shown->SetModified(0);
    rig.frame->resize(1100, 700);
    rig.frame->show();
    if (!rig.frame->LoadDevice(n->pair, true, -1)) return false;
    frame = qobject_cast<CP2ChildFrame*>(rig.frame->GetDeviceChildFrame(n->pair));
    return frame && ShowPage();
  }
  ~ConfigPageShell() {
    if (rig.frame && n) rig.frame->DestroyDeviceFrame(n->pair);
    rig.frame.reset();
    CDocTemplateTable::Instance().RegisterChildFrameFactory("P2Device", nullptr);
    n.reset();
  }
  bool ShowPage() { return ShowPage(page); }
  bool ShowPage(const QString& name) {
    auto items = frame->GetMenuTree()->GetTree()->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
    if (items.isEmpty()) return false;
    frame->GetMenuTree()->GetTree()->setCurrentItem(items.first());
    QCoreApplication::processEvents();
    return !frame->GetMenuView()->GetNamedControls().empty();
  }
  template <class Host>
  Host* Editor() {
    for (auto& [id, control] : frame->GetMenuView()->GetNamedControls())
      if (auto* host = dynamic_cast<Host*>(control)) return host;
    return nullptr;
  }
  void Command(int id) {
    for (QAction* action : frame->GetMenuTree()->GetToolBar()->actions())
      if (action->property("ctrlId").toInt() == id) action->trigger();
    QCoreApplication::processEvents();
  }
  CVkOnlineUpdateViewPane* Pane() { return rig.frame->findChild<CVkOnlineUpdateViewPane*>(); }
  QString Title() { return frame->parentWidget() ? frame->parentWidget()->windowTitle() : frame->windowTitle(); }
};

}  // namespace pagetest
