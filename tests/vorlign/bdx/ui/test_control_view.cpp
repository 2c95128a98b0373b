// The zone layout of the device pages: the geometry of framed and frameless
// zones, buttons aligned in vertical zones, the end key, conditions that
// turn and access conditions; the pane controls' white and the tab control's
// notification.
#include <QGroupBox>
#include <QTabBar>
#include "ViewTestSupport.h"
#include "vkshared/messages.h"
#include "vorlign/bdx/ui/VkButtonEx.h"
#include "vorlign/bdx/ui/VkControlFactroy.h"
#include "vorlign/bdx/ui/VkTabCtrl.h"
#include "QtTestMain.h"

using viewtest::StubView;

namespace {

// A view shown at a fixed size with the menu laid out.
struct Page {
  // Declared ahead of the view and so destroyed after it: the view is handed a menu of this pane
  // and must not outlive it.
  std::shared_ptr<VkBDXData::CVkBDXPane> pane;
  StubView view;
  explicit Page(const std::string& xml, int menu = 0) : pane(viewtest::LoadPane(xml)) {
    view.resize(600, 400);
    // QWidget::isVisible is true only while every ancestor is shown, so the tests that ask a frame
    // for it need the view on screen.
    view.show();
    if (!pane) return;
    view.SetMenu(viewtest::MenuAt(*pane, menu), nullptr);
    view.CreateView();
  }
  // Controls are looked up by their Label. at() throws for one that was not laid out, so a test
  // that expects a control to be missing asks placed.count instead.
  QPoint At(const std::string& name) {
    const auto& p = view.placed.at(name);
    return {p.x, p.y};
  }
  // The frame of the zone named so (its caption without the "(*)").
  QGroupBox* Frame(const std::string& name) {
    // The match is by prefix and the first hit wins, so no zone name on a page may begin with
    // another's. Hidden frames are found too, which the condition test relies on.
    for (QGroupBox* box : view.GetContent()->findChildren<QGroupBox*>())
      if (box->title().startsWith(QString::fromStdString(name))) return box;
    return nullptr;
  }
};

// A control box of the given label and size.
std::string Box(const std::string& label, int w, int h, const std::string& extra = "",
                const std::string& type = "Static") {
  // The label is also the key for At(). The extra text goes in unchanged as further attributes,
  // such as Alignment.
  return "<UControl Type=\"" + type + "\" Label=\"" + label + "\" Width=\"" + std::to_string(w) + "\" Height=\"" +
         std::to_string(h) + "\" " + extra + "/>";
}

// Records what reaches a view through the message layer.
class RecordingView : public CVkControlView {
 public:
  // Detaching belongs in this body: members are destroyed only after it has run, so the vector
  // that HandleMessage writes to still exists here.
  ~RecordingView() override { DetachHandle(); }
  platform::LRESULT HandleMessage(platform::Message& m) override {
    // The base handler is not called, so a message is only noted down and changes nothing else in
    // the view.
    messages.push_back(m.msg);
    return 0;
  }
  std::vector<uint32_t> messages;
};

}  // namespace

// Qt Test runs the private slots in declaration order. A slot ending in _data fills a table for
// the slot of the same name, which then runs once for each row.
class ControlViewTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { shelltest::IsolateFolders(); }

  // This slot stays ahead of the others that build frames, because its first pass checks the exact
  // id of the first frame in the process.
  void framedVerticalZoneStacksControls() {
    // A frame at 3 insets its controls by 20, and 20 lie between controls: the second starts at 23
    // + 25 + 20 = 68. Without a Height the bottom is 68 + 25 + 20 = 113; with Height 200 it is 3 +
    // 200 = 203, whatever the controls need.
    for (const auto& [height, bottom] : std::vector<std::pair<int, int>>{{-1, 113}, {200, 203}}) {
      const std::string h = height < 0 ? "" : " Height=\"" + std::to_string(height) + "\"";
      Page page("<Card><Menu Name=\"M\"><Zone Name=\"Inputs\"" + h + ">" + Box("first", 60, 25) +
                Box("second", 60, 25) + "</Zone></Menu></Card>");
      QCOMPARE(page.At("first"), QPoint(23, 23));
      QCOMPARE(page.At("second"), QPoint(23, 68));
      QGroupBox* frame = page.Frame("Inputs");
      QVERIFY(frame);
      QCOMPARE(frame->geometry(), QRect(3, 3, 100, bottom - 3));
      // The first frame of the run.
      if (height < 0) QCOMPARE(frame->property("ctrlId").toInt(), CVkControlFactroy::kFirstFrameId);
      QCOMPARE(page.view.GetContentHeight(), bottom + 20);
      if (height < 0) shelltest::SaveShot(&page.view, "control_view_framed_zone");
    }
  }

  void frameIdsCountFrom20001() {
    Page page("<Card><Menu Name=\"M\"><Zone Name=\"A\">" + Box("a", 10, 10) + "</Zone><Zone Name=\"B\">" +
              Box("b", 10, 10) + "</Zone></Menu></Card>");
    // Earlier tests have already used up ids, so only the lower bound and the step of one between
    // neighbouring frames can be checked.
    const int first = page.Frame("A")->property("ctrlId").toInt();
    QVERIFY(first > CVkControlFactroy::kFirstFrameId - 1);
    QCOMPARE(page.Frame("B")->property("ctrlId").toInt(), first + 1);
  }

  void horizontalZoneGivesItsFramesOneHeight() {
    Page page(
        "<Card><Menu Name=\"M\"><Zone Visible=\"False\" Align=\"Horizontal\">"
        "<Zone Name=\"Short\">" +
        Box("s", 50, 25) +
        "</Zone>"
        "<Zone Name=\"Tall\">" +
        Box("t1", 50, 25) + Box("t2", 50, 25) +
        "</Zone>"
        "</Zone></Menu></Card>");
    // Short is 50 + 2 * 20 = 90 wide, so Tall begins at 3 + 90 + 20 = 113 and its controls at 133.
    // Tall needs 20 + 25 + 20 + 25 + 20 = 110 in height; Short alone would need 65 but takes the
    // same 110.
    QCOMPARE(page.At("t1"), QPoint(133, 23));
    QCOMPARE(page.Frame("Short")->geometry(), QRect(3, 3, 90, 110));
    QCOMPARE(page.Frame("Tall")->geometry(), QRect(113, 3, 90, 110));
    shelltest::SaveShot(&page.view, "control_view_horizontal_zone");
  }

  void buttonsAlignInVerticalZones_data() {
    QTest::addColumn<QString>("children");
    QTest::addColumn<QPoint>("button");
    // Centred first: left of the inner origin by half its width.
    QTest::newRow("centred first") << QString::fromStdString(Box("button", 40, 20, "Alignment=\"Center\"", "Button"))
                                   << QPoint(-17, 3);
    // The right edges meet: the wide control ends at 3 + 100 = 103, so the button starts at 103 -
    // 40 = 63. Its top is 3 + 25 + 20 = 48.
    QTest::newRow("right after a wider control")
        << QString::fromStdString(Box("wide", 100, 25) + Box("button", 40, 20, "Alignment=\"Right\"", "Button"))
        << QPoint(63, 48);
    QTest::newRow("left after a wider control")
        << QString::fromStdString(Box("wide", 100, 25) + Box("button", 40, 20, "Alignment=\"Left\"", "Button"))
        << QPoint(3, 48);
  }
  void buttonsAlignInVerticalZones() {
    QFETCH(QString, children);
    QFETCH(QPoint, button);
    Page page("<Card><Menu Name=\"M\">" + children.toStdString() + "</Menu></Card>");
    QCOMPARE(page.At("button"), button);
  }

  void endKeyStopsTheWalk() {
    // The orders have to be changed before CreateView walks the controls, so this test does not
    // use Page, which lays out in its constructor.
    auto pane = viewtest::LoadPane("<Card><Menu Name=\"M\">" + Box("c0", 20, 20) + Box("c1", 20, 20) +
                                   Box("stop", 20, 20) + Box("after", 20, 20) + "</Menu></Card>");
    QVERIFY(pane);
    VkBDXData::CVkBDXZone* root = nullptr;
    viewtest::MenuAt(*pane, 0)->GetZone(0, root);
    VkBDXData::CVkControlDefine* define = nullptr;
    root->GetControl(2, define);
    define->SetOrder(29999);
    root->GetControl(3, define);
    // An order of 2 is an ordinary one, yet the control stands behind the end key in the list.
    // That it is not placed shows that the walk stops there and does not just skip one entry.
    define->SetOrder(2);
    StubView view;
    view.SetMenu(viewtest::MenuAt(*pane, 0), nullptr);
    view.CreateView();
    QVERIFY(view.placed.count("c0") && view.placed.count("c1"));
    QVERIFY(!view.placed.count("stop"));
    QVERIFY(!view.placed.count("after"));
  }

  void framelessZoneHasNoInsetAndNoSize() {
    Page page("<Card><Menu Name=\"M\"><Zone Name=\"Bare\" Visible=\"False\" Width=\"500\" Height=\"500\">" +
              Box("only", 30, 30) + "</Zone>" + Box("next", 30, 30) + "</Menu></Card>");
    // Without a frame the first control sits at the zone's own origin, and the 500 by 500 is
    // ignored: the next control follows at 3 + 30 + 20 = 53.
    QCOMPARE(page.At("only"), QPoint(3, 3));
    QCOMPARE(page.At("next"), QPoint(3, 53));
    QVERIFY(!page.Frame("Bare"));
  }

  void conditionTurningFalseSwapsBranchesAndMovesSiblings() {
    Page page("<Card><Protocol Type=\"WenP\"/><Menu Name=\"M\">" + Box("A", 80, 20) +
              "<ConditionIf pName=\"LOCAL.ALIAS\" Condition=\"Equal\" Value=\"on\">"
              "<Zone Name=\"If\">" +
              Box("B", 80, 25) +
              "</Zone>"
              "<ConditionElse><Zone Name=\"Else\">" +
              Box("C", 80, 10) +
              "</Zone></ConditionElse>"
              "</ConditionIf>" +
              Box("D", 80, 20) + "</Menu></Card>");
    // Unset, the condition does not hold: the else-branch was laid out.
    QVERIFY(page.pane->SetParaValue("LOCAL.ALIAS", "on"));
    // A full rebuild with the condition now true. A ends at 23, so the If frame starts at 43, B at
    // 63, the frame ends at 63 + 25 + 20 = 108 and D lands at 128. That C is gone shows that no
    // record of the first layout survives.
    page.view.DestroyControl();
    page.view.CreateView();
    QCOMPARE(page.At("D"), QPoint(3, 128));
    QVERIFY(!page.view.placed.count("C"));
    shelltest::SaveShot(&page.view, "control_view_condition_if");

    // This time only a refresh runs. B stays recorded but hidden, and C is added in its place. C
    // ends at 63 + 10 = 73, the Else frame at 93, and D moves up from 128 to 113.
    QVERIFY(page.pane->SetParaValue("LOCAL.ALIAS", "off"));
    page.view.RefreshView("");
    QVERIFY(!page.view.placed.at("B").shown);
    QVERIFY(!page.Frame("If")->isVisible());
    QVERIFY(page.view.placed.at("C").shown);
    QVERIFY(page.Frame("Else")->isVisible());
    QCOMPARE(page.At("C"), QPoint(23, 63));
    QCOMPARE(page.At("D"), QPoint(3, 113));
    QCOMPARE(page.Frame("Else")->geometry(), QRect(3, 43, 120, 50));
    shelltest::SaveShot(&page.view, "control_view_condition_else");
  }

  // A refused access condition does not switch to its else-branch as a false value condition does.
  // The If zone stays, with "(*)" on its caption and its controls disabled. Only level 0 satisfies
  // L0.
  void refusedAccessConditionMarksFramesAndDisables_data() {
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("factory") << 0 << "Secure" << true;
    QTest::newRow("engineering") << 1 << "Secure(*)" << false;
    QTest::newRow("nobody") << 999 << "Secure(*)" << false;
  }
  void refusedAccessConditionMarksFramesAndDisables() {
    QFETCH(int, level);
    QFETCH(QString, caption);
    QFETCH(bool, enabled);
    viewtest::SetUserLevel(level);
    Page page("<Card><Menu Name=\"M\"><ConditionIf pName=\"accs\" Value=\"L0\"><Zone Name=\"Secure\">" +
              Box("locked", 80, 20) + "</Zone><ConditionElse><Zone Name=\"Never\">" + Box("never", 80, 20) +
              "</Zone></ConditionElse></ConditionIf></Menu></Card>");
    QCOMPARE(page.Frame("Secure")->title(), caption);
    QCOMPARE(page.view.placed.at("locked").enabled, enabled);
    QVERIFY(!page.view.placed.count("never"));
    // A refresh evaluates the condition again; it must neither add a second "(*)" nor enable the
    // control.
    page.view.RefreshView("");
    QCOMPARE(page.Frame("Secure")->title(), caption);
    QCOMPARE(page.view.placed.at("locked").enabled, enabled);
    if (level == 1) shelltest::SaveShot(&page.view, "control_view_access_refused");
    viewtest::SetUserLevel(999);
  }

  void destroyControlRemovesEveryFrame() {
    Page page("<Card><Menu Name=\"M\"><Zone Name=\"A\">" + Box("a", 10, 10) + "</Zone></Menu></Card>");
    QVERIFY(page.Frame("A"));
    page.view.DestroyControl();
    QVERIFY(page.view.GetZoneBoxes().empty());
    // No event loop runs between the two calls, so the frame has to be gone from the widget tree
    // at once, not at some later deletion.
    QVERIFY(!page.Frame("A"));
  }

  void paneControlsPaintOnWhite() {
    VkControl::CVkStaticEx label;
    VkControl::CVkButtonEx button;
    for (QWidget* w : {static_cast<QWidget*>(&label), static_cast<QWidget*>(&button)}) {
      w->resize(40, 20);
      QCOMPARE(w->palette().color(QPalette::Window), QColor(255, 255, 255));
      // The palette colour alone paints nothing: Qt fills a child's background with it only when
      // autoFillBackground is set. The grab below checks that the white really arrives in the
      // pixels.
      QVERIFY(w->autoFillBackground());
    }
    QCOMPARE(label.grab().toImage().pixelColor(2, 2), QColor(255, 255, 255));
  }

  // A notification needs both the flag and a real change of tab. With the flag off the tab still
  // changes, but nothing is posted.
  void tabControlTellsTheViewOnlyOfAChange_data() {
    QTest::addColumn<bool>("notify");
    QTest::addColumn<int>("clicked");
    QTest::addColumn<int>("posted");
    QTest::newRow("other tab") << true << 1 << 1;
    QTest::newRow("selected tab") << true << 0 << 0;
    QTest::newRow("flag off") << false << 1 << 0;
  }
  void tabControlTellsTheViewOnlyOfAChange() {
    QFETCH(bool, notify);
    QFETCH(int, clicked);
    QFETCH(int, posted);
    RecordingView view;
    view.resize(300, 200);
    auto* tabs = new VkControl::CVkTabCtrl(view.GetContent());
    // The first tab added becomes the current one, so a click on index 0 is the click on the
    // selected tab.
    tabs->addTab(new QWidget, "One");
    tabs->addTab(new QWidget, "Two");
    tabs->setGeometry(0, 0, 200, 100);
    tabs->SetNotifyParent(notify);
    view.show();
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(clicked).center());
    // The notification is posted, not sent, so it reaches HandleMessage only once the event queue
    // is flushed.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(tabs->currentIndex(), clicked);
    QCOMPARE(static_cast<int>(view.messages.size()), posted);
    if (posted) QCOMPARE(view.messages[0], vkmsg::UM_MENU_CANCEL_AND_NOTIFY);
  }
};

// A Q_OBJECT class defined in a .cpp needs its moc output included after the class, as the next
// line does.
VK_QTEST_MAIN(ControlViewTest)
#include "test_control_view.moc"
