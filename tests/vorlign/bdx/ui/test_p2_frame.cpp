// The P2 device frame and its menu view with test hosts: one host per
// definition, stretched to the view; enabling with the connection and the
// last status change; the 60-second tick; closing through the editors and
// the UI interface; F1; the docking layout kept between frames.
#include <QDockWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <algorithm>
#include "ViewTestSupport.h"
#include "WindowRecorder.h"
#include "vkshared/messages.h"
#include "vorlign/bdx/ui/P2ChildFrame.h"
#include "vorlign/bdx/ui/P2MenuTreeView.h"
#include "vorlign/bdx/ui/P2MenuView.h"
#include "vorlign/bdx/ui/VkMenuTreeView.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/shell/VkTreeCtrl.h"
#include "QtTestMain.h"

using viewtest::CountSteps;
using viewtest::Steps;

namespace {

// One page per case. Sources stands first and is therefore the page selected on load. Matrix is
// read-only, Unknown names a type that gets no host, and the controls of Both and Own size give no
// width or height, so the view has to find their size itself.
const char* kHostPages = R"(<Card>
<Menu Name="Sources"><UControl Type="SCSourceEditor" Width="300" Height="200"/></Menu>
<Menu Name="Matrix"><UControl Type="SCMatrixStatus" Width="300" Height="200" ReadOnly="True"/></Menu>
<Menu Name="Both"><UControl Type="SCSourceEditor"/><UControl Type="SCMatrixStatus"/></Menu>
<Menu Name="Unknown"><UControl Type="SCinSSSCPortConfiguration" Width="300" Height="200"/></Menu>
<Menu Name="Own size"><UControl Type="OrvikPeltoStatus"/></Menu>
</Card>)";

// A page whose dialog keeps a fixed size of its own, larger than the view,
// registered for the code the "Own size" menu names.
constexpr uint32_t kOwnSizeType = 62;
class OwnSizeHost : public viewtest::TestHost<VkControl::CDialogEx> {
 public:
  // 900x640 exceeds the rig's 760x420 frame in both directions, so the page has to scroll across
  // as well as down.
  explicit OwnSizeHost(QWidget* parent) : TestHost(parent, "own") { setFixedSize(900, 640); }
};
// Keeps the host type registered for one test. It must exist before the page is shown, since the
// host is made then; the destructor puts empty functions in its place, so later tests get no
// OwnSizeHost.
struct OwnSizeScope {
  OwnSizeScope() {
    CVkP2ControlFactory::RegisterHostType(
        kOwnSizeType, {[](QWidget* parent) -> VkControl::IP2Control* { return new OwnSizeHost(parent); },
                       [](VkControl::IP2Control* host) -> QWidget* { return dynamic_cast<OwnSizeHost*>(host); }});
  }
  ~OwnSizeScope() { CVkP2ControlFactory::RegisterHostType(kOwnSizeType, {}); }
};

// Scrolls the view to its far end; whether the widget's bottom-right
// corner then shows.
bool CornerReached(CVkControlView& view, QWidget* w) {
  // Pending resizes and layouts have to run first, or the scroll bars would still report the
  // maximum of the former size.
  QCoreApplication::processEvents();
  view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->maximum());
  view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
  // The last pixel lies at width - 1 and height - 1: for a 900x640 host that is (899, 639), mapped
  // into the viewport's coordinates.
  return view.viewport()->rect().contains(w->mapTo(view.viewport(), QPoint(w->width() - 1, w->height() - 1)));
}

// A shown frame with the test pages loaded. Members are built in the order declared, so the UI
// interface, the host types and the box recorder are in place before the frame exists.
struct P2FrameRig {
  viewtest::UIScope ui;
  viewtest::HostScope hosts;
  vkui::ModalRecorder boxes;
  std::shared_ptr<viewtest::TestPair> pair = std::make_shared<viewtest::TestPair>();
  std::unique_ptr<CP2ChildFrame> frame = std::make_unique<CP2ChildFrame>();
  explicit P2FrameRig(int alarm = -1) {
    // The step log is shared by all rigs. It is emptied before LoadView, so a test can also check
    // the steps that loading itself causes.
    Steps().clear();
    CVkWorkSpace::GetInstance()->SetTiledViews(0);
    // LoadView builds the menu tree from the pair's pane, so the pane has to be set first.
    pair->pane = viewtest::LoadPane(kHostPages);
    frame->resize(760, 420);
    frame->show();
    frame->LoadView(pair, 1, alarm);
  }
  ~P2FrameRig() {
    // The frame goes first, while the pair, the hosts and the UI interface its closing calls upon
    // still exist. The tiled flag belongs to the global workspace and would otherwise carry over
    // to the next test.
    frame.reset();
    CVkWorkSpace::GetInstance()->SetTiledViews(0);
  }
  CP2MenuView& View() { return *frame->GetMenuView(); }
  // Changes the page by way of the tree's current item, as a user's choice does, so the frame may
  // still refuse it. A failed QVERIFY here leaves only this helper; the calling test runs on.
  void Show(const std::string& menu) {
    auto items =
        frame->GetMenuTree()->GetTree()->findItems(QString::fromStdString(menu), Qt::MatchExactly | Qt::MatchRecursive);
    QVERIFY(!items.isEmpty());
    frame->GetMenuTree()->GetTree()->setCurrentItem(items.first());
  }
  // Finds a host on the current page by the start of its first label's text, so a host needs a
  // label. Gives null when the page has no such host. The pointer is good only until the page
  // changes, because that deletes the hosts.
  QWidget* Host(const char* tag) {
    for (auto& [id, control] : View().GetNamedControls())
      if (auto* w = dynamic_cast<QWidget*>(control); w && w->findChild<QLabel*>()->text().startsWith(tag)) return w;
    return nullptr;
  }
};

}  // namespace

// The tests read what happened, and in which order, from the shared step log, whose entries have
// the form "editor:EnableControl:1". A test clears the log right before the action it looks at, so
// that the steps of loading do not count.
class P2FrameTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { shelltest::IsolateFolders(); }

  void firstMenuGetsItsHostOnce() {
    P2FrameRig rig;
    QCOMPARE(rig.frame->GetMenuTree()->GetTree()->currentItem()->text(0), QString("Sources"));
    QCOMPARE(rig.frame->GetMenuPane()->windowTitle(), QString("Menu of System Controller"));
    // Only the first four steps are compared, since more follow. The device must be set before the
    // control is initialised, and enabling comes before the first refresh.
    QVERIFY((std::vector<std::string>(Steps().begin(), Steps().begin() + 4) ==
             std::vector<std::string>{"editor:SetDevice", "editor:InitControl", "editor:EnableControl:1",
                                      "editor:RefreshOnTimer"}));
    const int32_t count = CVkP2ControlFactory::GetCreationCount();
    // Laid out again over the same page: the host is shown again, not made twice.
    rig.View().CreateView();
    QCOMPARE(CountSteps("editor:InitControl"), 1);
    QCOMPARE(CVkP2ControlFactory::GetCreationCount(), count);
    // No status change has arrived yet, so the host gets zeros, and the second layout does not
    // send them again.
    QCOMPARE(CountSteps("editor:RefreshNotify:0,0,0"), 1);
    QCOMPARE(rig.View().GetControls().size(), size_t(1));
    shelltest::SaveShot(rig.frame.get(), "p2_frame_sources");
  }

  void unsentEditsAskBeforeAnotherMenu() {
    P2FrameRig rig;
    auto* editor = dynamic_cast<viewtest::EditorHost*>(rig.Host("editor"));
    QVERIFY(editor);
    editor->dataChanged = true;
    // No keeps the page: the tree's selection goes back to Sources. The single box shows that
    // going back does not ask a second time.
    rig.boxes.AnswerBoxes({IDNO});
    rig.Show("Matrix");
    QCOMPARE(rig.frame->GetMenuTree()->GetTree()->currentItem()->text(0), QString("Sources"));
    QCOMPARE(rig.boxes.Boxes().size(), size_t(1));
    QCOMPARE(rig.boxes.Boxes()[0].text, QString("Configuration changes not applied. Discard Changes?"));
    QCOMPARE(rig.boxes.Boxes()[0].type, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2);
    // The editor still reports changed data, so the question comes again, and this time Yes lets
    // the page change.
    rig.boxes.AnswerBoxes({IDYES});
    rig.Show("Matrix");
    QCOMPARE(rig.frame->GetMenuTree()->GetTree()->currentItem()->text(0), QString("Matrix"));
  }

  void hostStretchesToTheView() {
    P2FrameRig rig;
    QWidget* host = rig.Host("editor");
    QVERIFY(host);
    const QSize area = rig.View().viewport()->size();
    // The page leaves 3 pixels at the left and top only. In a view 500 wide the host starts at 3
    // and is 497 wide, which ends exactly at the view's edge.
    QCOMPARE(host->geometry(), QRect(3, 3, area.width() - 3, area.height() - 3));
    rig.frame->resize(500, 300);
    QCoreApplication::processEvents();
    // With a view 280 wide, 277 would remain, so the defined 300 wins and the page scrolls. The
    // height simply follows the view.
    const QSize smaller = rig.View().viewport()->size();
    // Never narrower than its definition.
    QCOMPARE(host->geometry(), QRect(3, 3, std::max(smaller.width() - 3, 300), smaller.height() - 3));
  }

  void readOnlyPageAndUnknownTypes() {
    P2FrameRig rig;
    Steps().clear();
    rig.Show("Matrix");
    // Leaving the page destroys the editor's host once. The deletion is counted without the test
    // running the event loop, so it has to happen during the page change.
    QCOMPARE(CountSteps("editor:DoDestroy"), 1);
    QCOMPARE(CountSteps("editor:deleted"), 1);
    QCOMPARE(CountSteps("status:EnableControl:0"), 1);
    // A type without a host makes nothing and takes no room.
    rig.Show("Unknown");
    QVERIFY(rig.View().GetControls().empty());
    // The width stays at 23 although the definition asks for 300, so the control that was not made
    // adds nothing.
    QCOMPARE(rig.View().GetContentWidth(), 23);
  }

  // A page's description that gives no size does not cut the dialog: the
  // page scrolls to all of it, also after the dialog grows; a page that
  // stretches to the view gets no scroll bars.
  void pageScrollsToAllOfADialogWithoutSize() {
    OwnSizeScope own;
    P2FrameRig rig;
    rig.Show("Own size");
    QWidget* host = rig.Host("own");
    QVERIFY(host);
    QCOMPARE(host->size(), QSize(900, 640));
    QVERIFY(rig.View().viewport()->width() < 900 && rig.View().viewport()->height() < 640);
    QVERIFY(CornerReached(rig.View(), host));
    // The dialog grows after its page was laid out, and the test asks for no new layout: the view
    // has to notice the new size itself.
    host->setFixedSize(1300, 1000);
    QVERIFY(CornerReached(rig.View(), host));
    // Now the view is larger than the dialog, so the corner shows without scrolling and the
    // horizontal range must shrink back to zero.
    rig.frame->resize(1800, 1400);
    QVERIFY(CornerReached(rig.View(), host));
    QCOMPARE(rig.View().horizontalScrollBar()->maximum(), 0);

    rig.frame->resize(760, 420);
    rig.Show("Both");
    QCoreApplication::processEvents();
    QVERIFY(rig.Host("editor") && rig.Host("status"));
    QCOMPARE(rig.View().horizontalScrollBar()->maximum(), 0);
    QCOMPARE(rig.View().verticalScrollBar()->maximum(), 0);
    // A smaller frame must shrink both hosts along with it instead of bringing up scroll bars.
    rig.frame->resize(600, 360);
    QCoreApplication::processEvents();
    QCOMPARE(rig.View().horizontalScrollBar()->maximum(), 0);
    QCOMPARE(rig.View().verticalScrollBar()->maximum(), 0);
  }

  void connectionEnablesHostsWithTheLastStatus() {
    P2FrameRig rig;
    // The status arrives while connected. The frame has to remember it, because the reconnect
    // below repeats it without a new RefreshView.
    rig.frame->RefreshView(P2_STATUS_NOTIFY{5, 6, 7});
    QCOMPARE(CountSteps("editor:RefreshNotify:5,6,7"), 1);
    Steps().clear();
    rig.frame->SetDeviceDisconnect();
    // The second call changes nothing, so the log holds one step. The same goes for connecting
    // twice.
    rig.frame->SetDeviceDisconnect();
    QCOMPARE(Steps(), std::vector<std::string>{"editor:EnableChildControl:0"});
    QVERIFY(!rig.frame->GetMenuTree()->IsConnected());
    Steps().clear();
    rig.frame->SetDeviceConnect();
    rig.frame->SetDeviceConnect();
    // On reconnect the children are enabled first, then the last status is applied, and the
    // control itself is enabled at the end.
    QCOMPARE(Steps(), (std::vector<std::string>{"editor:EnableChildControl:1", "editor:RefreshNotify:5,6,7",
                                                "editor:EnableControl:1"}));
  }

  void tickRefreshesOnlyInFrontAndConnected_data() {
    QTest::addColumn<bool>("active");
    QTest::addColumn<bool>("tiled");
    QTest::addColumn<bool>("connected");
    QTest::addColumn<int>("ticks");
    // The expected count is 1 when the device is connected and the frame is either in front or
    // tiled, else 0. A tiled frame stays in view behind the active one, so it keeps refreshing.
    QTest::newRow("active") << true << false << true << 1;
    QTest::newRow("background") << false << false << true << 0;
    QTest::newRow("background, tiled") << false << true << true << 1;
    QTest::newRow("active, disconnected") << true << false << false << 0;
  }
  void tickRefreshesOnlyInFrontAndConnected() {
    QFETCH(bool, active);
    QFETCH(bool, tiled);
    QFETCH(bool, connected);
    QFETCH(int, ticks);
    P2FrameRig rig;
    QTimer* timer = rig.frame->GetRefreshTimer();
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 60000);
    rig.frame->OnMDIActivate(active);
    CVkWorkSpace::GetInstance()->SetTiledViews(tiled ? 1 : 0);
    if (!connected) rig.frame->SetDeviceDisconnect();
    Steps().clear();
    // The handler is called directly rather than waiting 60 seconds. Sending the posted events
    // runs whatever the tick has queued before the steps are counted.
    rig.frame->OnTimer();
    QCoreApplication::sendPostedEvents();
    QCOMPARE(CountSteps("editor:RefreshOnTimer"), ticks);
    QCOMPARE(CountSteps(active ? "ui:ActivateOnlineUpdate" : "ui:DeactivateOnlineUpdate"), 0);
  }

  void activationTellsTheUiInterface() {
    P2FrameRig rig;
    Steps().clear();
    // The rig's frame counts as in front after loading, so it is deactivated first. Activating it
    // first would be no change and would leave no step.
    rig.frame->OnMDIActivate(false);
    rig.frame->OnMDIActivate(true);
    QCOMPARE(Steps(), (std::vector<std::string>{"ui:DeactivateOnlineUpdate", "ui:ActivateOnlineUpdate"}));
  }

  // The UI interface hears of the frame in front once the frame has its
  // device (a tab opens in front before it has one), each change once, and
  // a deactivation when the frame closes in front: not when the close is
  // refused, nor when it closes behind another tab, which it left already.
  void theUiInterfaceHearsOfTheFrontFrameAndOfItsClose() {
    {
      CP2ChildFrame bare;
      Steps().clear();
      bare.OnMDIActivate(true);
      bare.OnMDIActivate(false);
      QCOMPARE(CountSteps("ui:ActivateOnlineUpdate") + CountSteps("ui:DeactivateOnlineUpdate"), 0);
    }
    P2FrameRig rig;
    // The rig never calls OnMDIActivate, so this one activation comes from showing and loading the
    // frame.
    QCOMPARE(CountSteps("ui:ActivateOnlineUpdate"), 1);
    rig.frame->OnMDIActivate(true);
    QCOMPARE(CountSteps("ui:ActivateOnlineUpdate"), 1);
    rig.ui.ui->mayClose = false;
    Steps().clear();
    QVERIFY(!rig.frame->close());
    QCOMPARE(CountSteps("ui:DeactivateOnlineUpdate"), 0);
    rig.ui.ui->mayClose = true;
    Steps().clear();
    QVERIFY(rig.frame->close());
    QCOMPARE(CountSteps("ui:DeactivateOnlineUpdate"), 1);
    // The second search starts at the question, so the deactivation has to come after it. If the
    // question was never asked, both searches give the end and the check fails.
    const auto asked = std::find(Steps().begin(), Steps().end(), "ui:CheckForChangedConfiguration");
    QVERIFY(std::find(asked, Steps().end(), "ui:DeactivateOnlineUpdate") != Steps().end());

    P2FrameRig behind;
    behind.frame->OnMDIActivate(false);
    Steps().clear();
    QVERIFY(behind.frame->close());
    QCOMPARE(CountSteps("ui:DeactivateOnlineUpdate"), 0);
  }

  void closingCommitsEditorsThenAsks() {
    P2FrameRig rig;
    rig.Show("Both");
    QVERIFY(rig.Host("editor") && rig.Host("status"));
    rig.ui.ui->mayClose = false;
    Steps().clear();
    QVERIFY(!rig.frame->close());
    // The editor commits its data before the UI interface is asked, so the question covers those
    // edits too. A refusal leaves the frame visible and its timer running.
    QCOMPARE(Steps(), (std::vector<std::string>{"editor:CheckForChangedData", "ui:CheckForChangedConfiguration"}));
    QVERIFY(rig.frame->isVisible());
    QVERIFY(rig.frame->GetRefreshTimer()->isActive());
    rig.ui.ui->mayClose = true;
    QVERIFY(rig.frame->close());
    QVERIFY(!rig.frame->GetRefreshTimer()->isActive());
  }

  void destroyedViewTellsTheMainFrame() {
    // The recorder lives outside the rig's block, so it is still listening when the frame is
    // destroyed. The frame is destroyed here without a close() call before it.
    vktest::MainFrameRecorder main;
    {
      P2FrameRig rig;
      Steps().clear();
    }
    QCOMPARE(main.Count(vkmsg::UM_DEVICE_VIEW_CLOSED), size_t(1));
    QVERIFY(main.Posted_()[0].device != nullptr);
    QCOMPARE(CountSteps("editor:DoDestroy"), 1);
  }

  void configChangedMessageReachesTheUiInterface() {
    P2FrameRig rig;
    Steps().clear();
    QVERIFY(platform::PostMessage(rig.frame->GetSafeHwnd(), vkmsg::UM_SC_CONFIG_CHANGED));
    // The message is posted, not sent, so nothing reaches the UI interface until the queue is
    // delivered here.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(Steps(), std::vector<std::string>{"ui:OnConfigurationChanged"});
  }

  void helpOpensTheDevicesFileAndF1IsSwallowed() {
    std::vector<QUrl> opened;
    CChildFrame::SetOpenUrl([&opened](const QUrl& url) {
      opened.push_back(url);
      return true;
    });
    P2FrameRig rig;
    QTest::keyClick(rig.frame.get(), Qt::Key_F1);
    rig.frame->GetMenuTree()->OnCommand(CVkMenuTreeView::ID_HELP);
    // The pair names no help file yet, so neither the key nor the toolbar command opens anything.
    QVERIFY(opened.empty());
    rig.pair->help = "/opt/vorlign/help/controller.pdf";
    QTest::keyClick(rig.frame.get(), Qt::Key_F1);
    rig.frame->GetMenuTree()->OnCommand(CVkMenuTreeView::ID_HELP);
    QCOMPARE(opened.size(), size_t(2));
    QCOMPARE(opened[0], QUrl::fromLocalFile("/opt/vorlign/help/controller.pdf"));
    // The opener is static and refers to a local of this test, so it has to be taken out before
    // the test returns.
    CChildFrame::SetOpenUrl(nullptr);
  }

  // A low window: the toolbar's rows leave the page list some rows of its
  // own, and the pane scrolls to them.
  void menuPaneKeepsRowsOfPagesAndScrolls() {
    P2FrameRig rig;
    // 130 pixels are too few for the toolbar's rows plus the least rows of the page list, so the
    // pane has to scroll.
    rig.frame->resize(760, 130);
    QCoreApplication::processEvents();
    CVkMenuTreeView& menu = *rig.frame->GetMenuTree();
    QTreeWidget& pages = *menu.GetTree();
    auto* scroll = qobject_cast<QScrollArea*>(rig.frame->GetMenuPane()->widget());
    QVERIFY(scroll);
    QCOMPARE(scroll->widget(), static_cast<QWidget*>(&menu));
    const int row = pages.sizeHintForRow(0);
    QVERIFY(row > 0);
    QVERIFY2(pages.height() >= CVkMenuTreeView::kLeastTreeRows * row, qPrintable(QString::number(pages.height())));
    // The message gives the heights of viewport, menu, frame and toolbar, in that order, because
    // the fit depends on the platform's fonts and style.
    QVERIFY2(scroll->viewport()->height() < menu.height(), qPrintable(QStringLiteral("%1 %2 %3 %4")
                                                                          .arg(scroll->viewport()->height())
                                                                          .arg(menu.height())
                                                                          .arg(rig.frame->height())
                                                                          .arg(menu.GetToolBar()->height())));
    QVERIFY(scroll->verticalScrollBar()->maximum() > 0);
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    const QRect shown = scroll->viewport()->rect();
    // The list's bottom-left pixel shows once the pane is scrolled to its end, so its last row can
    // be reached.
    QVERIFY(shown.contains(pages.mapTo(scroll->viewport(), QPoint(0, pages.height() - 1))));
    // Every toolbar button lies above the page list and is reached.
    for (QToolButton* button : menu.GetToolBar()->findChildren<QToolButton*>())
      QVERIFY(button->geometry().bottom() < pages.y() || !button->isVisible());
    shelltest::SaveShot(rig.frame.get(), "p2_frame_low_menu_pane");
    // A tall window needs no scrolling.
    rig.frame->resize(760, 700);
    QCoreApplication::processEvents();
    QCOMPARE(scroll->verticalScrollBar()->maximum(), 0);
    // With room to spare the menu fills the viewport exactly, so no empty strip is left below it.
    QCOMPARE(menu.height(), scroll->viewport()->height());
  }

  void menuPaneTogglesAndItsLayoutIsKept() {
    {
      P2FrameRig rig;
      QDockWidget* pane = rig.frame->GetMenuPane();
      QCOMPARE(rig.frame->dockWidgetArea(pane), Qt::RightDockWidgetArea);
      QVERIFY(!(pane->features() & QDockWidget::DockWidgetFloatable));
      QVERIFY(rig.frame->IsMenuPaneClose());
      // ShowMenuPane is a toggle: the second call brings back the first state, so the layout kept
      // on closing differs only in the side of the pane.
      rig.frame->ShowMenuPane();
      QVERIFY(!rig.frame->IsMenuPaneClose());
      rig.frame->ShowMenuPane();
      QVERIFY(rig.frame->IsMenuPaneClose());
      rig.frame->addDockWidget(Qt::LeftDockWidgetArea, pane);
      // Closing stores the layout, and the new frame of the next block has to come up with the
      // pane on the left.
      QVERIFY(rig.frame->close());
    }
    {
      P2FrameRig rig;
      QCOMPARE(rig.frame->dockWidgetArea(rig.frame->GetMenuPane()), Qt::LeftDockWidgetArea);
      shelltest::SaveShot(rig.frame.get(), "p2_frame_pane_left");
      rig.frame->SetDefaultLayout();
      QCOMPARE(rig.frame->dockWidgetArea(rig.frame->GetMenuPane()), Qt::RightDockWidgetArea);
      // Stores the default side again, since the layout is kept between frames and a later one
      // would otherwise open with the pane on the left.
      rig.frame->SaveLayout();
    }
  }
};

VK_QTEST_MAIN(P2FrameTest)
#include "test_p2_frame.moc"
