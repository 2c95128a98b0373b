// A system controller in online update (a scripted controller on 127.0.0.1)
// beside an offline configuration, in the running shell: a change queued in
// the controller's tab goes with the tab when it closes, in front or behind
// another, and comes back with the tab, where Send Update sends it; the
// pane keeps the width it was given each time it shows again; edits in
// the offline configuration never reach the controller's queue, nor what it
// is sent; and Yes to the close's question sends the whole configuration,
// after which nothing is queued, sent again or undone.
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabBar>

#include "../../../corvane/SourceEditorFixtures.h"
#include "ConfigPageShell.h"
#include "QtTestMain.h"
#include "vkdialog/ModalRecorder.h"
#include "vkdialog/MySourceCug.h"
#include "vorlign/controls/SCSourceEditorCtrl.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/maintenance/ui/DlgCfgUploadProgress.h"
#include "vorlign/devices/VkHASystemControllerVT.h"
#include "vorlign/onlineupdate/OnlineUpdateSrcItem.h"

namespace onlineupdatetabs {

constexpr uint32_t kSetSrc = 40, kCommitConfig = 22;
const char* const kCloseQuestion =
    "The Configuration for the System Controller 10.0.0.21 has been Changed. Send it to the Board?";

// The panel names of the sources the controller was sent, in sending order.
std::vector<std::string> SentPanelNames(const vktest::ScriptedP2Peer& device) {
  std::vector<std::string> names;
  for (const auto& f : device.Frames())
    if (f.type == kSetSrc && f.payload.size() >= 44)
      names.emplace_back(std::string(reinterpret_cast<const char*>(f.payload.data()) + 36, 8).c_str());
  return names;
}

size_t CountFrames(const vktest::ScriptedP2Peer& device, uint32_t type) {
  size_t n = 0;
  for (const auto& f : device.Frames()) n += f.type == type ? 1 : 0;
  return n;
}

struct Shell : pagetest::ConfigPageShell {
  // The program's boxes, answered with their default button unless queued.
  vkui::ModalRecorder modal;
  std::shared_ptr<CVkHASystemControllerVT> offline;

  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (const auto& b : modal.Boxes()) texts.push_back(b.text.toStdString());
    return texts;
  }

  bool Open(QSize size) { return OpenWith(*srctest::MakeModel(SC_CONFIGURE_V2), size, true); }
  CMainFrame& Main() { return *rig.frame; }
  CP2ChildFrame* FrameOf(const CVkDevicePtr& device) {
    return qobject_cast<CP2ChildFrame*>(Main().GetDeviceChildFrame(device));
  }
  VkControl::CSCSourceEditorCtrl* Sources(const CVkDevicePtr& device) {
    CP2ChildFrame* f = FrameOf(device);
    if (!f || !viewtest::ChoosePage(*f, "Sources")) return nullptr;
    return viewtest::PageHost<VkControl::CSCSourceEditorCtrl>(*f);
  }
  bool TypePanelName(const CVkDevicePtr& device, long row, const QString& text) {
    VkControl::CSCSourceEditorCtrl* editor = Sources(device);
    if (!editor) return false;
    srctest::TypeInto(editor->GetGrid(), srctest::kColPanel, row, text);
    return true;
  }
  // Tools, Offline Configuration of the controller's kind, with the same
  // sources, opened in a tab of its own in front.
  bool OpenOffline() {
    offline = std::make_shared<CVkHASystemControllerVT>();
    offline->SetEntityClass(4);
    offline->CreateConfiguration(SC_CONFIGURE_V2);
    offline->SetOfflineAlias();
    offline->AddOfflineMember();
    offline->CopyConfigurationFrom(srctest::MakeModel(SC_CONFIGURE_V2).get());
    offline->GetConfiguration()->SetInitialized(1);
    offline->GetConfiguration()->SetModified(0);
    return Main().LoadDevice(offline, true, -1) && FrameOf(offline) != nullptr;
  }
  void CloseOffline() {
    if (offline) Main().DestroyDeviceFrame(offline);
  }
  QTabBar* Bar() { return Main().GetTabBar(); }
  int TabIndex(const CVkDevicePtr& device) {
    return Main().GetMdiArea()->subWindowList(QMdiArea::CreationOrder).indexOf(Main().FindDeviceTab(device));
  }
  // A click on the device's tab, where the mouse reaches it.
  bool ClickTab(const CVkDevicePtr& device) {
    QTabBar* bar = Bar();
    const int index = TabIndex(device);
    if (!bar || index < 0) return false;
    const QPoint at = bar->tabRect(index).center();
    if (Main().childAt(bar->mapTo(&Main(), at)) != bar) return false;
    QTest::mouseClick(bar, Qt::LeftButton, {}, at);
    QCoreApplication::processEvents();
    return Main().IsActiveDeviceChildFrame(device);
  }
  // A click on the X of the device's tab, where the mouse reaches it.
  bool ClickTabClose(const CVkDevicePtr& device) {
    QTabBar* bar = Bar();
    const int index = TabIndex(device);
    QWidget* x = bar && index >= 0 ? bar->tabButton(index, QTabBar::RightSide) : nullptr;
    if (!x || !x->isVisible()) return false;
    const QPoint centre = x->rect().center();
    if (Main().childAt(x->mapTo(&Main(), centre)) != x) return false;
    QTest::mouseClick(x, Qt::LeftButton, {}, centre);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return Main().FindDeviceTab(device) == nullptr;
  }
  // "Send Update", clicked where the mouse reaches it, and its outcome.
  bool ClickSendUpdate() {
    CVkOnlineUpdateViewPane* pane = Pane();
    auto* send = pane ? qobject_cast<QPushButton*>(pane->findControl(60012)) : nullptr;
    if (!send || !send->isVisible()) return false;
    const QPoint centre = send->rect().center();
    if (Main().childAt(send->mapTo(&Main(), centre)) != send) return false;
    QTest::mouseClick(send, Qt::LeftButton, {}, centre);
    pagetest::AwaitSendOutcome(pane);
    return true;
  }
  // The panel names of the queued source changes, in tree order.
  std::vector<std::string> QueuedPanelNames() {
    std::vector<std::string> names;
    Pane()->Queue().ForEachRow([&](const COnlineUPDTreeListRow& r) {
      if (auto* src = dynamic_cast<const COnlineUpdateSrcItem*>(r.item.get()))
        names.push_back(src->newValues.panelName);
    });
    return names;
  }
  QString PanelNameOf(const std::shared_ptr<CSCCommonCfg>& model, uint16_t id) {
    p2_com_source_data stored{};
    if (!model || !model->Config_GetSrcData_ById(id, &stored)) return {};
    return srctest::FieldOf(stored.nickName, 8);
  }
};

}  // namespace onlineupdatetabs

class OnlineUpdateTabsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    shelltest::IsolateFolders();
    shelltest::WriteWorkspace("<Configure WorkMode=\"0\"/>");
  }

  void aClosedTabTakesItsChangeAlongAndBringsItBack_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("behind");
    QTest::newRow("1024x700, closed in front") << QSize(1024, 700) << false;
    QTest::newRow("1024x700, closed behind the offline tab") << QSize(1024, 700) << true;
    QTest::newRow("1600x1000, closed in front") << QSize(1600, 1000) << false;
    QTest::newRow("1600x1000, closed behind the offline tab") << QSize(1600, 1000) << true;
  }
  void aClosedTabTakesItsChangeAlongAndBringsItBack() {
    QFETCH(QSize, size);
    QFETCH(bool, behind);
    onlineupdatetabs::Shell s;
    QVERIFY(s.Open(size));
    s.Command(CVkMenuTreeView::ID_ONLINE_UPDATE);
    const auto model = s.n->pair->GetConfiguration();
    QCOMPARE(model->IsOnlineUpdating(), 1);
    QVERIFY(s.TypePanelName(s.n->pair, 0, "PNL1"));
    QCOMPARE(s.QueuedPanelNames(), std::vector<std::string>{"PNL1"});
    if (behind) {
      QVERIFY(s.OpenOffline());
      QVERIFY(!s.PaneShown());
    }

    // The X of its tab; No to sending the whole configuration.
    s.modal.AnswerBoxes({IDNO});
    QVERIFY(s.ClickTabClose(s.n->pair));
    QCOMPARE(s.BoxTexts(), std::vector<std::string>{onlineupdatetabs::kCloseQuestion});
    QVERIFY(!s.PaneShown());
    QVERIFY(s.Pane()->Queue().IsEmpty());
    QCOMPARE(s.n->pair->GetSavedUndoStack().size(), size_t(1));
    QCOMPARE(model->IsOnlineUpdating(), 1);
    QCOMPARE(model->IsModified(), 1);

    // Opened again, as a double click on the controller does: the pane
    // shows the change, in front of any other tab.
    QVERIFY(s.Main().LoadDevice(s.n->pair, true, -1));
    s.frame = s.FrameOf(s.n->pair);
    QVERIFY(s.frame);
    QVERIFY(s.Main().IsActiveDeviceChildFrame(s.n->pair));
    QVERIFY(s.PaneShown());
    QCOMPARE(s.QueuedPanelNames(), std::vector<std::string>{"PNL1"});
    QVERIFY(s.n->pair->GetSavedUndoStack().empty());
    QVERIFY(s.Title().startsWith('*'));
    QVERIFY(s.Pane()->Queue().CanUndo());
    shelltest::SaveShot(&s.Main(), behind ? "online_update_tab_reopened_behind" : "online_update_tab_reopened");

    QVERIFY(s.ClickSendUpdate());
    s.device.AwaitFrames(onlineupdatetabs::kCommitConfig, 1);
    pagetest::AwaitSendOutcome(s.Pane());
    QCOMPARE(onlineupdatetabs::SentPanelNames(s.device), std::vector<std::string>{"PNL1"});
    QCOMPARE(onlineupdatetabs::CountFrames(s.device, onlineupdatetabs::kCommitConfig), size_t(1));
    QVERIFY(s.Pane()->Queue().IsEmpty());
    QCOMPARE(model->IsModified(), 0);
    QCOMPARE(s.BoxTexts().size(), size_t(1));
    s.CloseOffline();
  }

  // The X of the tab, Yes to "... Send it to the Board?": the controller
  // takes the whole configuration, so the tab opened again shows an empty
  // list and no "*", Send Update sends nothing a second time, and switching
  // online update off undoes nothing.
  void yesToTheClosesQuestionLeavesNothingToSendOrUndo() {
    onlineupdatetabs::Shell s;
    QVERIFY(s.Open(QSize(1024, 700)));
    auto base = sctest::SystemControllerScript(sctest::SubInfo("SC-1", {{45, 0x0200}}));
    s.device.SetScript([base](const vktest::ScriptedP2Peer::Frame& f) {
      if (f.type == SCMsg::InitBulkConfig || f.type == SCMsg::TransmitBulkConfig)
        return std::vector<vktest::PeerBytes>{vktest::PeerFrame(SCMsg::Ack, sctest::Words({f.type}))};
      return base(f);
    });
    s.Command(CVkMenuTreeView::ID_ONLINE_UPDATE);
    const auto model = s.n->pair->GetConfiguration();
    QCOMPARE(model->IsOnlineUpdating(), 1);
    QVERIFY(s.TypePanelName(s.n->pair, 0, "W7"));
    QCOMPARE(s.QueuedPanelNames(), std::vector<std::string>{"W7"});

    s.modal.AnswerBoxes({IDYES});
    // The download's progress dialog, run to its end; it closes by itself.
    CVkWorkSpace::GetInstance()->SetMessageMode(1);
    s.modal.AnswerModal([](QDialog& dialog) {
      auto& progress = dynamic_cast<CDlgCfgUploadProgress&>(dialog);
      progress.show();
      vktest::EventuallyInLoop([&] { return progress.isHidden(); });
      return progress.result();
    });
    const bool closed = s.ClickTabClose(s.n->pair);
    CVkWorkSpace::GetInstance()->SetMessageMode(0);
    QVERIFY(closed);
    QCOMPARE(s.BoxTexts(), std::vector<std::string>{onlineupdatetabs::kCloseQuestion});
    QCOMPARE(s.modal.Modals().size(), size_t(1));
    QCOMPARE(s.modal.Modals()[0].answer, IDOK);
    QCOMPARE(onlineupdatetabs::CountFrames(s.device, SCMsg::InitBulkConfig), size_t(1));
    QCOMPARE(onlineupdatetabs::CountFrames(s.device, SCMsg::TransmitBulkConfig), size_t(1));
    QVERIFY(s.Pane()->Queue().IsEmpty());
    QVERIFY(s.n->pair->GetSavedUndoStack().empty());
    QVERIFY(s.n->pair->GetSavedRedoStack().empty());
    QCOMPARE(model->IsModified(), 0);
    QCOMPARE(model->IsOnlineUpdating(), 1);

    // Opened again, as a double click on the controller does.
    QVERIFY(s.Main().LoadDevice(s.n->pair, true, -1));
    s.frame = s.FrameOf(s.n->pair);
    QVERIFY(s.frame);
    QVERIFY(s.PaneShown());
    QVERIFY(s.QueuedPanelNames().empty());
    QVERIFY2(!s.Title().startsWith('*'), qPrintable(s.Title()));
    QVERIFY(s.ClickSendUpdate());
    QCOMPARE(onlineupdatetabs::CountFrames(s.device, onlineupdatetabs::kSetSrc), size_t(0));
    QCOMPARE(onlineupdatetabs::CountFrames(s.device, onlineupdatetabs::kCommitConfig), size_t(0));

    // Off: no question, no box, the change stays.
    s.Command(CVkMenuTreeView::ID_ONLINE_UPDATE);
    QCOMPARE(model->IsOnlineUpdating(), 0);
    QCOMPARE(s.BoxTexts().size(), size_t(1));
    QCOMPARE(s.PanelNameOf(model, 1), QString("W7"));
    QCOMPARE(model->IsModified(), 0);
    VkControl::CSCSourceEditorCtrl* sources = s.Sources(s.n->pair);
    QVERIFY(sources);
    QCOMPARE(sources->GetGrid()->QuickGetText(srctest::kColPanel, 0), QString("W7"));
  }

  // Shown again and again (each time its tab comes to the front), the pane
  // keeps the width the user gave it, and the alarm pane beside it keeps its.
  void thePaneKeepsItsWidthEachTimeItShows_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("1024x700") << QSize(1024, 700);
    QTest::newRow("1600x1000") << QSize(1600, 1000);
  }
  void thePaneKeepsItsWidthEachTimeItShows() {
    QFETCH(QSize, size);
    onlineupdatetabs::Shell s;
    QVERIFY(s.Open(size));
    s.Command(CVkMenuTreeView::ID_ONLINE_UPDATE);
    QVERIFY(s.PaneShown());
    CDockingPane* pane = s.Main().GetSpecificPane(CMainFrame::kPaneOnlineUpdate);
    CDockingPane* alarms = s.Main().GetSpecificPane(51);
    QCoreApplication::processEvents();
    // The user drags the separator: the pane narrower than it opened.
    s.Main().resizeDocks({pane}, {pane->width() - 40}, Qt::Horizontal);
    QCoreApplication::processEvents();
    s.Main().layout()->activate();
    const int width = pane->width();
    const int left = pane->geometry().left();
    const int alarmWidth = alarms->width();
    QVERIFY(s.OpenOffline());
    for (int shown = 0; shown < 3; ++shown) {
      QVERIFY(s.ClickTab(s.offline));
      QVERIFY(!s.PaneShown());
      QVERIFY(s.ClickTab(s.n->pair));
      QVERIFY(s.PaneShown());
      QCoreApplication::processEvents();
      s.Main().layout()->activate();
      QCOMPARE(pane->width(), width);
      QCOMPARE(pane->geometry().left(), left);
      QCOMPARE(alarms->width(), alarmWidth);
    }
    s.CloseOffline();
  }

  // Edits in an offline configuration, with the controller's tab behind it
  // and then closed: the controller's queue stays empty and Send Update
  // sends only the controller's own change.
  void editsInAnOfflineConfigurationNeverReachTheController() {
    onlineupdatetabs::Shell s;
    QVERIFY(s.Open(QSize(1024, 700)));
    s.Command(CVkMenuTreeView::ID_ONLINE_UPDATE);
    const auto model = s.n->pair->GetConfiguration();
    QVERIFY(s.OpenOffline());
    QVERIFY(s.TypePanelName(s.offline, 0, "CAMA"));
    QCOMPARE(s.PanelNameOf(s.offline->GetConfiguration(), 1), QString("CAMA"));
    QVERIFY(s.Pane()->Queue().IsEmpty());
    QVERIFY(s.n->pair->GetSavedUndoStack().empty());
    QVERIFY(!s.PaneShown());

    // Back in the controller's tab: nothing queued, nothing to send.
    QVERIFY(s.ClickTab(s.n->pair));
    QVERIFY(s.PaneShown());
    QVERIFY(s.Pane()->Queue().IsEmpty());
    QCOMPARE(s.PanelNameOf(model, 1), QString("CAM1"));
    QVERIFY(s.ClickSendUpdate());
    QCOMPARE(onlineupdatetabs::CountFrames(s.device, onlineupdatetabs::kSetSrc), size_t(0));
    QCOMPARE(onlineupdatetabs::CountFrames(s.device, onlineupdatetabs::kCommitConfig), size_t(0));

    // The controller's own edit is queued, then its tab closes (it stays in
    // online update) while the offline configuration is edited again.
    QVERIFY(s.TypePanelName(s.n->pair, 1, "PNL2"));
    QCOMPARE(s.QueuedPanelNames(), std::vector<std::string>{"PNL2"});
    s.modal.AnswerBoxes({IDNO});
    QVERIFY(s.ClickTabClose(s.n->pair));
    QCOMPARE(model->IsOnlineUpdating(), 1);
    QVERIFY(s.TypePanelName(s.offline, 2, "CAMB"));
    QCOMPARE(s.n->pair->GetSavedUndoStack().size(), size_t(1));
    QVERIFY(s.Pane()->Queue().IsEmpty());

    QVERIFY(s.Main().LoadDevice(s.n->pair, true, -1));
    QCOMPARE(s.QueuedPanelNames(), std::vector<std::string>{"PNL2"});
    QVERIFY(s.ClickSendUpdate());
    s.device.AwaitFrames(onlineupdatetabs::kCommitConfig, 1);
    pagetest::AwaitSendOutcome(s.Pane());
    QCOMPARE(onlineupdatetabs::SentPanelNames(s.device), std::vector<std::string>{"PNL2"});
    QCOMPARE(s.PanelNameOf(model, 1), QString("CAM1"));
    QCOMPARE(s.PanelNameOf(s.offline->GetConfiguration(), 3), QString("CAMB"));
    QCOMPARE(s.PanelNameOf(model, 3), QString("VTR1"));
    QCOMPARE(s.BoxTexts(), std::vector<std::string>{onlineupdatetabs::kCloseQuestion});
    s.CloseOffline();
  }
};

VK_QTEST_MAIN(OnlineUpdateTabsTest)
#include "test_online_update_tabs.moc"
