// The Wen control factory: rows and their geometry, identifiers, the enable
// rule, refreshes, radio groups, tab controls with their page views, and a
// populated page saved as a picture.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <QtTest>

#include "WenTestSupport.h"
#include "vorlign/bdx/VkBDXTabPage.h"
#include "vorlign/bdx/VkBDXZone.h"
#include "vorlign/bdx/VkConditionDefine.h"
#include "vorlign/bdx/ui/VkTabCtrl.h"
#include "vorlign/bdx/ui/WenPComboEx.h"
#include "vorlign/bdx/ui/WenPEditEx.h"
#include "vorlign/bdx/ui/WenPRadioButtonEx.h"
#include "vorlign/bdx/ui/WenPStaticEx.h"
#include "vorlign/bdx/ui/WenPTabPageView.h"
#include "QtTestMain.h"

using wentest::Define;
using wentest::HostView;
using wentest::Level;
using wentest::LogText;
using wentest::SavePng;
using wentest::Switch;
using wentest::Text;
using wentest::Whole;
using F = CVkWenPControlFactroy;
using VkBDXData::CVkControlDefine;

namespace {

// A key that was never created gives null instead of an exception, so a caller can test for a
// missing window as well as for a present one.
QWidget* Window(HostView& host, const std::string& key) {
  auto it = host.GetNamedControls().find(key);
  return it == host.GetNamedControls().end() ? nullptr : F::GetWnd(it->second);
}

// The factory keeps the identifier in a dynamic property. A null widget, or one without the
// property, gives 0, so a missing window fails the comparison with an expected number instead of
// crashing the test.
int IdOf(QWidget* w) { return w ? w->property("vkControlId").toInt() : 0; }

// A two-page tab: each page one framed zone with one text edit.
struct TabFixture {
  std::unique_ptr<VkBDXData::CVkBDXZone> zone = std::make_unique<VkBDXData::CVkBDXZone>("Root");
  // The edit definitions get raw pointers to these contents. Holding them by unique_ptr keeps
  // those addresses valid when the vector grows, and the fixture must outlive every use of its
  // definitions.
  std::vector<std::unique_ptr<VkBDXData::CVkBDXContent>> contents;
  // Borrowed pointers: each definition is owned by the zone inside its page. Index 0 is the edit
  // of Page 1 and index 1 that of Page 2.
  std::vector<CVkControlDefine*> edits;
  VkBDXData::CVkBDXTab* tab = nullptr;

  TabFixture() {
    zone->SetVisible(false);
    auto t = std::make_unique<VkBDXData::CVkBDXTab>();
    t->SetId("tab1");
    t->SetWidth(400);
    t->SetHeight(200);
    // The page number runs through all the names: p = 1 gives "Page 2" and "Zone 2" with an edit
    // on parameter "name2" whose value is "v2". tabPages relies on these strings.
    for (int p = 0; p < 2; ++p) {
      auto page = std::make_unique<VkBDXData::CVkBDXTabPage>();
      page->SetName("Page " + std::to_string(p + 1));
      auto z = std::make_unique<VkBDXData::CVkBDXZone>("Zone " + std::to_string(p + 1));
      contents.push_back(Text("name" + std::to_string(p + 1), "d", "v" + std::to_string(p + 1)));
      auto e = Define(4, contents.back().get(), 120, 22, "Name " + std::to_string(p + 1));
      // The pointer is taken before the move on the next line, which leaves e empty.
      edits.push_back(e.get());
      z->AddControl(std::move(e));
      page->AddZone(std::move(z));
      t->AddPage(std::move(page));
    }
    tab = t.get();
    zone->AddTab(std::move(t));
  }
};

}  // namespace

// Qt Test runs the slots in the order they are declared, so firstIdentifiers has to stay the first
// test that creates controls. Each test builds its own host, but the identifier counters and the
// log file are shared by the whole run.
class WenFactoryTest : public QObject {
  Q_OBJECT

 private slots:
  // The log goes to a temporary folder before any test runs; tabPages reads it back to check the
  // line written for a sent value.
  void initTestCase() { CLogFile::GetInstance()->SetLogFile(logDir_.Path(), "WenLog"); }

  // Runs first: the counters are process-wide and never reset.
  void firstIdentifiers() {
    HostView host;
    auto level = Level();
    auto slider = Define(2, level.get(), 200, 30, "Gain", "s1");
    F::CreateControl(slider.get(), &host, host.GetNamedControls(), host.GetControls(), 0, 0, true, {});
    // One slider row makes four windows, each found under its own derived key and numbered from
    // its own range. The first of each kind ends in 001, which holds only while no earlier test
    // has made one.
    QCOMPARE(IdOf(Window(host, "s1")), 44001);
    QCOMPARE(IdOf(Window(host, F::GetTitleName("s1"))), 24001);
    QCOMPARE(IdOf(Window(host, F::GetUnitName("s1"))), 28001);
    QCOMPARE(IdOf(Window(host, F::GetSliderEditName("s1"))), 36001);
    auto mode = Switch("mode", {{"0", "A"}, {"1", "B"}}, "0", "0");
    auto radio = Define(8, mode.get(), 100, 22, "", "r1");
    F::CreateControl(radio.get(), &host, host.GetNamedControls(), host.GetControls(), 0, 40, true, {});
    // Radio buttons have no window under the plain key that is checked here; each is keyed by its
    // item index, and the buttons of one group take consecutive identifiers.
    QCOMPARE(IdOf(Window(host, F::GetRadioTitleName("r1", 0))), 32001);
    QCOMPARE(IdOf(Window(host, F::GetRadioTitleName("r1", 1))), 32002);
    TabFixture fixture;
    host.CreateZone(fixture.zone.get(), 3, 3, true);
    // The tab range starts at the round number itself, unlike the ranges above, whose first
    // identifier is one past it.
    QCOMPARE(IdOf(host.GetTabCtrls().at("tab1")), 23000);
  }

  // An empty QRect in a row means that the window must not exist. The extent is the point
  // CreateControl returns, from which a caller can tell where the row ends.
  void rowGeometry_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("vertical");
    QTest::addColumn<QPoint>("origin");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QRect>("title");
    QTest::addColumn<QRect>("control");
    QTest::addColumn<QRect>("edit");
    QTest::addColumn<QRect>("unitRect");
    QTest::addColumn<QPoint>("extent");
    // The title is 90 wide and a gap of 10 follows, so the combo starts at 20 + 90 + 10 = 120. It
    // ends at 120 + 150 = 270 across and 30 + 22 = 52 down, which is the extent.
    QTest::newRow("titled combo") << 1 << 0 << QPoint(20, 30) << QSize(150, 22) << ""
                                  << "Mode" << QRect(20, 30, 90, 22) << QRect(120, 30, 150, 22) << QRect() << QRect()
                                  << QPoint(270, 52);
    // Every part is followed by a gap of 10: title 0 to 90, slider 100 to 300, edit 310 to 370,
    // unit 380 to 425. The extent ends with the unit.
    QTest::newRow("slider with unit") << 2 << 0 << QPoint(0, 0) << QSize(200, 30) << "dB"
                                      << "Gain" << QRect(0, 0, 90, 30) << QRect(100, 0, 200, 30)
                                      << QRect(310, 0, 60, 30) << QRect(380, 0, 45, 30) << QPoint(425, 30);
    // The parts are stacked here. The title takes 30 and a gap 10, so the slider runs from y = 40
    // to 190, and the edit starts at 200. The edit is centred under the slider: 45 + 15 and 30 +
    // 30 are both 60. The extent stops at 190 and does not count the edit.
    QTest::newRow("vertical slider") << 2 << 1 << QPoint(0, 0) << QSize(30, 150) << ""
                                     << "Gain" << QRect(0, 0, 90, 30) << QRect(45, 40, 30, 150)
                                     << QRect(30, 200, 60, 30) << QRect() << QPoint(90, 190);
    QTest::newRow("static has no title") << 7 << 0 << QPoint(5, 5) << QSize(100, 22) << ""
                                         << "Info" << QRect() << QRect(5, 5, 100, 22) << QRect() << QRect()
                                         << QPoint(105, 27);
    QTest::newRow("button has no title") << 3 << 0 << QPoint(5, 5) << QSize(80, 24) << ""
                                         << "Go" << QRect() << QRect(5, 5, 80, 24) << QRect() << QRect()
                                         << QPoint(85, 29);
    // Without a title the edit starts at the origin itself, not 100 further right. It ends at 90,
    // the gap puts the unit at 100, and 100 + 45 gives 145.
    QTest::newRow("untitled edit with unit")
        << 4 << 0 << QPoint(10, 10) << QSize(80, 22) << "ms"
        << "" << QRect() << QRect(10, 10, 80, 22) << QRect() << QRect(100, 10, 45, 22) << QPoint(145, 32);
  }
  void rowGeometry() {
    QFETCH(int, type);
    QFETCH(int, vertical);
    QFETCH(QPoint, origin);
    QFETCH(QSize, size);
    QFETCH(QString, unit);
    QFETCH(QString, label);
    QFETCH(QRect, title);
    QFETCH(QRect, control);
    QFETCH(QRect, edit);
    QFETCH(QRect, unitRect);
    QFETCH(QPoint, extent);
    HostView host;
    std::unique_ptr<VkBDXData::CVkBDXContent> content;
    // The slider and the plain edit get a numeric level; the other types get a two-item switch, so
    // that the combo has items to list.
    if (type == 2 || type == 4) {
      content = Level();
    } else {
      content = Switch("sw", {{"0", "Off"}, {"1", "On"}}, "0", "0");
    }
    content->SetText2(unit.toStdString());
    if (label.isEmpty()) content->SetLabel("");  // else the content's label titles the row
    auto d = Define(uint32_t(type), content.get(), size.width(), size.height(), label.toStdString(), "row");
    d->SetVertical(uint32_t(vertical));
    const QPoint r =
        F::CreateControl(d.get(), &host, host.GetNamedControls(), host.GetControls(), origin.x(), origin.y(), true, {});
    QCOMPARE(r, extent);
    // A window that does not exist gives the same empty QRect that the table uses for "not made",
    // so one comparison covers both position and absence.
    auto geometry = [&](const std::string& key) {
      QWidget* w = Window(host, key);
      return w ? w->geometry() : QRect();
    };
    QCOMPARE(geometry(F::GetTitleName("row")), title);
    QCOMPARE(geometry("row"), control);
    QCOMPARE(geometry(F::GetSliderEditName("row")), edit);
    QCOMPARE(geometry(F::GetUnitName("row")), unitRect);
    // The drop-down height is a property apart from the geometry: the combo itself stays 22 high
    // in this row.
    if (type == 1) QCOMPARE(Window(host, "row")->property("vkDropDownHeight").toInt(), 122);
    if (type == 2) QCOMPARE(Window(host, "row")->property("vkVertical").toBool(), vertical == 1);
    // A refresh finds the same windows and gives the same extent.
    const size_t count = host.GetControls().size();
    QCOMPARE(F::RefreshControl(d.get(), &host, host.GetNamedControls(), host.GetControls(), origin.x(), origin.y(),
                               true, true, {}),
             extent);
    // An unchanged count proves that the refresh reused the windows; a second set would leave the
    // extent right but the map larger.
    QCOMPARE(host.GetControls().size(), count);
  }

  // A row's title is 90 pixels wide; in the control font the titles of the
  // shipped pages fit it whole.
  void titlesShowTheirWholeText_data() {
    QTest::addColumn<QString>("label");
    for (const char* label :
         {"Card Password", "Output Format", "Level Threshold", "Fan Control", "Cable Length", "Output Delay"})
      QTest::newRow(label) << QString::fromLatin1(label);
  }
  void titlesShowTheirWholeText() {
    QFETCH(QString, label);
    HostView host;
    auto content = Switch("sw", {{"0", "Off"}, {"1", "On"}}, "0", "0");
    auto d = Define(1, content.get(), 150, 24, label.toStdString(), "row");
    F::CreateControl(d.get(), &host, host.GetNamedControls(), host.GetControls(), 0, 0, true, {});
    auto* title = qobject_cast<QLabel*>(Window(host, F::GetTitleName("row")));
    QVERIFY(title);
    QCOMPARE(title->text(), label);
    QCOMPARE(title->width(), 90);
    // The size hint is the width the label needs for its text, so a hint above 90 means the title
    // would be cut off. The failure message prints the needed width.
    QVERIFY2(title->sizeHint().width() <= title->width(), qPrintable(QString::number(title->sizeHint().width())));
    QVERIFY(title->fontMetrics().height() <= 13);
  }

  void hiddenRows() {
    HostView host;
    auto level = Level();
    auto d = Define(2, level.get(), 200, 30, "Gain", "h");
    // The last flag before the name is visibility. Refreshing a hidden row that was never created
    // makes no windows and returns the origin unchanged, so the next row would take its place.
    QCOMPARE(F::RefreshControl(d.get(), &host, host.GetNamedControls(), host.GetControls(), 7, 8, true, false, {}),
             QPoint(7, 8));
    QVERIFY(host.GetNamedControls().empty());
    F::CreateControl(d.get(), &host, host.GetNamedControls(), host.GetControls(), 7, 8, true, {});
    // The four are the slider, its title, its edit and its unit.
    QCOMPARE(host.GetNamedControls().size(), size_t(4));
    QCOMPARE(F::RefreshControl(d.get(), &host, host.GetNamedControls(), host.GetControls(), 7, 8, true, false, {}),
             QPoint(7, 8));
    // Hiding keeps the windows in the map for later use. isHidden is the right question here:
    // isVisible is also false for any child of a window that has not been shown, so it would prove
    // nothing.
    for (const auto& [key, control] : host.GetNamedControls()) QVERIFY2(F::GetWnd(control)->isHidden(), key.c_str());
  }

  void smallMeterRowCreatesNothing() {
    HostView host;
    auto level = Whole("lvl", "0", "100", "64");
    // The meter is 160 by 100; populatedPage uses one of 160 by 160, which belongs to the rows
    // that are expected to appear.
    auto meter = Define<VkBDXData::CVkMultiParaDefine>(10, level.get(), 160, 100, "Temp", "m");
    QCOMPARE(F::CreateControl(meter.get(), &host, host.GetNamedControls(), host.GetControls(), 4, 6, true, {}),
             QPoint(4, 6));
    QVERIFY(host.GetControls().empty());
    // Types without a control make nothing either.
    for (uint32_t type : {0u, 9u, 13u, 15u}) {
      // The key differs for each type, so no type can pick up a window left by another.
      auto d = Define(type, level.get(), 80, 22, "", "x" + std::to_string(type));
      QCOMPARE(F::CreateControl(d.get(), &host, host.GetNamedControls(), host.GetControls(), 4, 6, true, {}),
               QPoint(4, 6));
    }
    QVERIFY(host.GetControls().empty());
  }

  void radioGroupAndStyles() {
    HostView host;
    // The last two arguments differ on purpose: the checks below expect button 2, so the final "2"
    // is the current value and the "1" before it must not decide the choice.
    auto mode = Switch("mode", {{"0", "A"}, {"1", "B"}, {"2", "C"}}, "1", "2");
    auto d = Define(8, mode.get(), 150, 22, "Mode", "g");
    F::CreateControl(d.get(), &host, host.GetNamedControls(), host.GetControls(), 0, 0, true, {});
    for (int n = 0; n < 3; ++n) {
      QWidget* b = Window(host, F::GetRadioTitleName("g", n));
      QVERIFY(b);
      // The three buttons share the width of 150, 50 each, and start after the title and its gap
      // at 100. Button 2 is therefore at 100 + 50 * 2 = 200.
      QCOMPARE(b->geometry(), QRect(100 + 50 * n, 0, 50, 22));
      QCOMPARE(b->property("vkGroupStart").toBool(), n == 0);
      QCOMPARE(static_cast<VkControl::CWenPRadioButtonEx*>(b)->isChecked(), n == 2);
    }
    // Edit styles become properties.
    auto text = Text("t", "", "x");
    auto e = Define(5, text.get(), 80, 22, "Key", "pw");
    e->SetAlignment(2);
    e->SetBorder(0);
    F::CreateControl(e.get(), &host, host.GetNamedControls(), host.GetControls(), 0, 40, true, {});
    auto* edit = static_cast<QLineEdit*>(Window(host, "pw"));
    QCOMPARE(edit->echoMode(), QLineEdit::Password);
    QCOMPARE(edit->property("vkAlignment").toString(), QString("right"));
    QCOMPARE(edit->property("vkBorder").toBool(), false);
    QCOMPARE(edit->property("vkTabStop").toBool(), true);
    // The property alone would not move the text, so the alignment of the QLineEdit is checked as
    // well.
    QVERIFY(edit->alignment() & Qt::AlignRight);
    QVERIFY(!F::GetWnd(nullptr));
  }

  void refreshFollowsTheChangedParameter() {
    HostView host;
    auto mode = Switch("mode", {{"0", "Off"}, {"1", "On"}}, "0", "0");
    auto note = Text("note", "", "first");
    auto combo = Define(1, mode.get(), 100, 22, "Mode", "c");
    auto label = Define(7, note.get(), 100, 22, "", "s");
    auto radio = Define(8, mode.get(), 100, 22, "Mode", "r");
    // All three rows sit at the same point and overlap, which does no harm because this test looks
    // only at their contents.
    for (CVkControlDefine* d : {combo.get(), label.get(), radio.get()})
      F::CreateControl(d, &host, host.GetNamedControls(), host.GetControls(), 0, 0, true, {});
    // These pointers are fetched once and used after every refresh, which works because a refresh
    // updates existing windows and does not replace them.
    auto* box = static_cast<QComboBox*>(Window(host, "c"));
    auto* text = static_cast<QLabel*>(Window(host, "s"));
    auto* on = static_cast<QAbstractButton*>(Window(host, F::GetRadioTitleName("r", 1)));
    // Setting a value changes the content only; the widgets keep the old state until a refresh
    // reads it.
    mode->SetValue("1");
    note->SetValue("second");
    // The name tells which parameter changed. "other" updates just the static, an empty name
    // updates the combo too, and "mode" also reaches the radio buttons.
    auto refresh = [&](const std::string& name) {
      for (CVkControlDefine* d : {combo.get(), label.get(), radio.get()})
        F::RefreshControl(d, &host, host.GetNamedControls(), host.GetControls(), 0, 0, true, true, name);
    };
    refresh("other");
    QCOMPARE(box->currentIndex(), 0);
    // The static puts a blank before its text, so the value "second" is shown as " second".
    QCOMPARE(text->text(), QString(" second"));  // statics always
    QVERIFY(!on->isChecked());
    refresh("");
    QCOMPARE(box->currentIndex(), 1);
    QVERIFY(!on->isChecked());  // an empty name skips radio buttons
    refresh("mode");
    QVERIFY(on->isChecked());
  }

  void enableRule_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("code");  // empty: no content
    QTest::addColumn<int>("editable");
    QTest::addColumn<bool>("received");
    QTest::addColumn<bool>("flag");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("combo editable received") << 1 << "mode" << 1 << true << true << true << false;
    QTest::newRow("combo view disabled") << 1 << "mode" << 1 << true << false << false << false;
    QTest::newRow("combo not received") << 1 << "mode" << 1 << false << true << false << false;
    QTest::newRow("combo not editable") << 1 << "mode" << 0 << true << true << false << false;
    // A code that begins with LOCAL counts as if the view were enabled, so the combo works
    // although the flag is false.
    QTest::newRow("local forces the flag") << 1 << "LOCALmode" << 1 << true << false << true << false;
    // An edit that may not be changed becomes read-only and stays enabled, where a combo in the
    // same state is disabled.
    QTest::newRow("edit not editable is read-only") << 4 << "name" << 0 << true << true << true << true;
    QTest::newRow("edit not received") << 4 << "name" << 1 << false << true << false << false;
    QTest::newRow("static without content") << 7 << "" << 1 << true << false << true << false;
  }
  void enableRule() {
    QFETCH(int, type);
    QFETCH(QString, code);
    QFETCH(int, editable);
    QFETCH(bool, received);
    QFETCH(bool, flag);
    QFETCH(bool, enabled);
    QFETCH(bool, readOnly);
    HostView host;
    std::unique_ptr<VkBDXData::CVkBDXContent> content;
    // With an empty code the content stays null, and the definition is built without one.
    if (!code.isEmpty()) {
      content = type == 1
                    ? std::unique_ptr<VkBDXData::CVkBDXContent>(Switch(code.toStdString(), {{"0", "Off"}}, "0", "0"))
                    : Text(code.toStdString(), "", "x");
      content->SetReceived(received);
      // The unit text is there so that the unit check below has a window to look at.
      content->SetText2("u");
    }
    auto d = Define(uint32_t(type), content.get(), 80, 22, "Row", "e");
    d->SetEditable(uint32_t(editable));
    F::CreateControl(d.get(), &host, host.GetNamedControls(), host.GetControls(), 0, 0, flag, {});
    QWidget* w = Window(host, "e");
    QCOMPARE(w->isEnabled(), enabled);
    if (type == 4) QCOMPARE(static_cast<QLineEdit*>(w)->isReadOnly(), readOnly);
    // The unit follows the view flag and the LOCAL rule alone. In "combo not received" the combo
    // is disabled while its unit stays enabled.
    if (QWidget* unit = Window(host, F::GetUnitName("e")))
      QCOMPARE(unit->isEnabled(), flag || code.startsWith("LOCAL"));
    if (QWidget* title = Window(host, F::GetTitleName("e"))) QVERIFY(title->isEnabled());
    // The same on refresh.
    F::RefreshControl(d.get(), &host, host.GetNamedControls(), host.GetControls(), 0, 0, flag, true, {});
    QCOMPARE(w->isEnabled(), enabled);
  }

  void tabPages() {
    HostView host;
    host.resize(600, 400);
    TabFixture fixture;
    host.CreateZone(fixture.zone.get(), 3, 3, true);
    VkControl::CVkTabCtrl* tabs = host.GetTabCtrls().at("tab1");
    QCOMPARE(tabs->count(), 2);
    QCOMPARE(tabs->tabText(1), QString("Page 2"));
    auto* page2 = dynamic_cast<CWenPTabPageView*>(tabs->widget(1));
    QVERIFY(page2);
    // The page view names the host as its owner; the value typed on the page below arrives in the
    // host's list of sent values.
    QCOMPARE(page2->GetOwner(), static_cast<CVkControlView*>(&host));
    // The fixture gives its edits no key of their own, so the map is searched by the definition's
    // control identifier.
    auto* edit = dynamic_cast<VkControl::CWenPEditEx*>(page2->GetNamedControls().at(fixture.edits[1]->GetControlID()));
    QVERIFY(edit);
    QCOMPARE(edit->text(), QString("v2"));
    edit->setText("typed");
    // setText only changes what is displayed; leaving the edit is what sends the value.
    edit->OnKillfocus();
    QCOMPARE(host.sent.back(), std::make_pair(std::string("name2"), std::string("typed")));
    QVERIFY(LogText().find("Set device[Card:Alias/10.0.0.9]'s [name2] to [typed]\r\n") != std::string::npos);

    // Page changes tell the owner only while asked to.
    tabs->OnSelChange(1);
    // Pending events are handled before counting, so a notification that was queued is included.
    // The same call further down matters more: without it a late, unwanted notification would go
    // unnoticed.
    QCoreApplication::processEvents();
    QCOMPARE(host.notifications, 1);
    tabs->SetNotifyParent(false);
    // Besides testing the silent change, this leaves Page 1 selected, which the refresh below
    // depends on.
    tabs->OnSelChange(0);
    QCoreApplication::processEvents();
    QCOMPARE(host.notifications, 1);

    // A refresh reaches the selected page only.
    auto* page1 = dynamic_cast<CWenPTabPageView*>(tabs->widget(0));
    auto* edit1 = dynamic_cast<VkControl::CWenPEditEx*>(page1->GetNamedControls().at(fixture.edits[0]->GetControlID()));
    auto* edit2 = static_cast<QLineEdit*>(edit);
    // The edit still holds "typed". Putting "v2" back gives the check below a known old text to
    // tell from the new value "w2".
    edit2->setText("v2");
    // Both contents change, so the only thing that decides which edit is updated is the selected
    // page.
    fixture.contents[0]->SetValue("w1");
    fixture.contents[1]->SetValue("w2");
    host.RefreshZone(fixture.zone.get(), 3, 3, true, true, "");
    QCOMPARE(edit1->text(), QString("w1"));
    QCOMPARE(edit2->text(), QString("v2"));
    // Disabling reaches every page; the selected one is then laid out again.
    host.RefreshZone(fixture.zone.get(), 3, 3, false, true, "");
    QVERIFY(!edit2->isEnabled());
  }

  void populatedPage() {
    HostView host;
    host.resize(760, 900);
    host.show();
    // Declared before the zone so that it is destroyed after it: the definitions in the zone hold
    // raw pointers to these contents.
    std::vector<std::unique_ptr<VkBDXData::CVkBDXContent>> contents;
    auto zone = std::make_unique<VkBDXData::CVkBDXZone>("Card settings");
    zone->SetVisible(true);
    // Controls and the condition share this counter. The twelve controls take 0 to 11 and the
    // condition gets 12, which places it after the picture.
    uint32_t order = 0;
    auto add = [&](std::unique_ptr<CVkControlDefine> d) {
      d->SetOrder(order++);
      CVkControlDefine* raw = d.get();
      zone->AddControl(std::move(d));
      return raw;
    };
    contents.push_back(Switch("mode", {{"0", "Off"}, {"1", "On"}, {"2", "Auto"}}, "0", "2"));
    add(Define(1, contents.back().get(), 150, 22, "Mode"));
    contents.push_back(Level("gain", "128"));
    add(Define(2, contents.back().get(), 200, 30, "Gain"));
    // Each label names the action and not the state: with the value "on" the button's text is
    // "Turn off".
    contents.push_back(Switch("power", {{"on", "Turn off"}, {"off", "Turn on"}}, "on", "on"));
    add(Define<VkBDXData::CVkButtonDefine>(3, contents.back().get(), 90, 24, "Power"));
    contents.push_back(Text("name", "", "<b>Studio 1</b>"));
    add(Define(4, contents.back().get(), 150, 22, "Name"));
    contents.push_back(Text("pwd", "", "secret"));
    add(Define(5, contents.back().get(), 150, 22, "Password"));
    contents.push_back(Text("ip", "192.168.0.1", "10.0.0.7"));
    add(Define(6, contents.back().get(), 150, 22, "Address"));
    contents.push_back(Text("info", "", "Firmware 2.1"));
    add(Define(7, contents.back().get(), 200, 22, ""));
    contents.push_back(Switch("route", {{"0", "Main"}, {"1", "Backup"}, {"2", "Both"}}, "0", "1"));
    add(Define(8, contents.back().get(), 240, 22, "Route"));
    VkBDXData::BDXContentList scale;
    const char* ends[] = {"0", "10", "50", "100"};
    // The four scale points k0 to k3 have the values 0, 10, 50 and 100; the reading of 64 lies
    // between the last two.
    for (int i = 0; i < 4; ++i) scale.push_back(Whole("k" + std::to_string(i), "0", "100", ends[i]));
    contents.push_back(Whole("temp", "0", "100", "64"));
    auto meter = Define<VkBDXData::CVkMultiParaDefine>(10, contents.back().get(), 160, 160, "Temperature");
    auto bar = Define<VkBDXData::CVkMultiParaDefine>(11, contents.back().get(), 300, 60, "Level");
    for (auto* m : {meter.get(), bar.get()}) {
      // The scale points are added by name, and AdjustControl is then given an index of the
      // contents with those names, so the names have to come first.
      for (int i = 0; i < 4; ++i) m->AddParameter("k" + std::to_string(i));
      m->AdjustControl(VkBDXData::CVkBDXContentIndex(scale));
      // The index above holds only k0 to k3, not "temp", so the measured content is set directly.
      m->SetContent(contents.back().get());
    }
    // The moves come after the loop because they leave meter and bar empty.
    add(std::move(meter));
    add(std::move(bar));
    contents.push_back(Switch("mute", {{"0", "No"}, {"1", "Yes"}}, "0", "1"));
    add(Define(12, contents.back().get(), 120, 22, "Mute"));
    // The picture has no content: it is chosen by its name and not by a parameter's value.
    auto pic = Define<VkBDXData::CVkPictureDefine>(14, nullptr, 160, 60);
    pic->SetPicName("Palvey-TX-NE");
    add(std::move(pic));
    // A condition: the alarm row shows only while the mode is Auto.
    auto condition = std::make_unique<VkBDXData::CVkConditionDefine>();
    condition->SetPName("mode");
    condition->SetCondition("Equal");
    // The comparison is with the item's value "2", not its label "Auto". The mode above was
    // created with the value "2", so the Threshold row belongs on the page.
    condition->SetValue("2");
    condition->SetOrder(order++);
    auto ifZone = std::make_unique<VkBDXData::CVkBDXZone>("Auto mode");
    ifZone->SetVisible(true);
    contents.push_back(Text("thr", "", "-20"));
    ifZone->AddControl(Define(4, contents.back().get(), 80, 22, "Threshold"));
    condition->SetIfZone(std::move(ifZone));
    VkBDXData::BDXContentList index;
    // The list takes over what is put in it, while the page's own "mode" belongs to contents. A
    // second content with the same code and value is therefore made for the condition.
    auto modeCopy = Switch("mode", {{"2", "Auto"}}, "2", "2");
    index.push_back(std::move(modeCopy));
    condition->AdjustControl(VkBDXData::CVkBDXContentIndex(index));
    zone->AddCondition(std::move(condition));

    host.ResetOrigin();
    const QPoint end = host.CreateZone(zone.get(), 3, 3, true);
    host.MoveWindows();
    host.SetScrollSizes(end.x() + 20, end.y() + 20);
    // Rows that were skipped would return their origin and leave the page short, so a large height
    // shows that they were really stacked.
    QVERIFY(end.y() > 600);
    // The picture is for looking at; nothing here compares its pixels.
    SavePng(host, "wen_controls_page");
  }

 private:
  // A member, so that the log folder lasts through all the tests and not just initTestCase.
  vktest::TempDir logDir_;
};

VK_QTEST_MAIN(WenFactoryTest)
#include "test_wen_factory.moc"
