// The category, reentry and tieline editor hosts: each edit on the page
// becomes one change item of its entity with the attribute that carries the
// edited field of the record marked (for reentries not the one of the same
// label), the old and the new value; new records become Added items. A
// reentry name change, sent, writes the 32-character name and leaves the
// 8-character field as the model holds it. The category page moves with the
// view, the other two keep their place and commit when closed.
#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

#include "../../../corvane/CatReentryTielineFixtures.h"
#include "../../onlineupdate/ChangeTakingController.h"
#include "../../shell/ShellTestSupport.h"
#include "HostTestSupport.h"
#include "vorlign/bdx/VkControlDefine.h"
#include "vorlign/controls/SCCatEditorCtrl.h"
#include "vorlign/controls/SCReentryEditorCtrl.h"
#include "vorlign/controls/SCTielineEditorCtrl.h"
#include "vorlign/controls/VkP2ControlFactory.h"
#include "vorlign/controls/VkP2ControlHosts.h"
#include "vorlign/onlineupdate/OnlineUpdateCatItem.h"
#include "vorlign/onlineupdate/OnlineUpdateReentryItem.h"
#include "vorlign/onlineupdate/OnlineUpdateTielineItem.h"
#include "QtTestMain.h"

using hosttest::RecordingHandOff;

namespace crthosts {

using ReDlg = VkControl::CDlgReentryEditor;
using TlDlg = VkControl::CDlgTielineEditor;

using hosttest::HostPage;
using hosttest::MarkedOf;

// Fills one edit field the way a user does: the text goes in, then the focus moves to the list
// with listId, since the page takes an edit over when its field is left. Callers count the
// handed-off items right after this returns.
template <class Host>
void TypeInto(HostPage<Host>& page, int id, int listId, const QString& text) {
  crttest::TypeAndLeave(page.Edit(id), text, page.Elsewhere(listId));
}

// Picks an entry of a combo box by key presses, so the box reacts as it does to a user; Qt emits
// activated only for user input, not for setCurrentIndex. The text must match an entry exactly and
// be present in the box, since the loops end only when the current index has reached the one
// found.
template <class Host>
void ChooseIn(HostPage<Host>& page, int id, int listId, const QString& text) {
  auto* box = page.host->template findControl<QComboBox>(id);
  box->setFocus();
  const int index = box->findText(text, Qt::MatchExactly);
  while (box->currentIndex() < index) QTest::keyClick(box, Qt::Key_Down);
  while (box->currentIndex() > index) QTest::keyClick(box, Qt::Key_Up);
  // Moving the focus to the list leaves the box, and the event loop then runs once so that posted
  // work is done before the caller looks at the items.
  page.Elsewhere(listId)->setFocus();
  QCoreApplication::processEvents();
}

// Every call builds a new model, so what one page edits does not reach the page of another test or
// another data row.
std::shared_ptr<CSCCommonCfg> Model() { return std::shared_ptr<CSCCommonCfg>(crttest::MakeCrtModel(SC_CONFIGURE_V2)); }

}  // namespace crthosts

using namespace crthosts;

// The edit tests share one path: a RecordingHandOff collects the items, a HostPage shows a host on
// a model, the edit is made through the widgets, and the collected item is cast to its entity's
// type and read. Qt Test runs each private slot as a test and feeds a slot from the one of the
// same name with _data, once per row.
class CatReentryTielineHostsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { shelltest::IsolateFolders(); }

  void categoryEditsBecomeCategoryItems() {
    // Declared before the page and so destroyed after it: a host can still hand off a change while
    // it closes.
    RecordingHandOff handOff;
    HostPage<VkControl::CSCCatEditorCtrl> page(Model());
    QVERIFY(page.active);
    MyCug* grid = page.host->GetGrid();
    // Grid rows count from 0 and category ids from 1, so row 1 gives id 2 and row 5 gives id 6
    // below.
    crttest::TypeCategory(grid, 1, "TAPE");
    crttest::TypeCategory(grid, 5, "MCR");
    QCOMPARE(handOff.items.size(), size_t(2));
    // The cast to a reference throws std::bad_cast for any other item type, so it checks the kind
    // of item as well.
    const auto& rename = dynamic_cast<const COnlineUpdateCatItem&>(*handOff.items[0].item);
    QCOMPARE(rename.GetOperation(), int(ONLINE_UPDATE_UPDATED));
    QCOMPARE(rename.id, 2);
    QCOMPARE(MarkedOf(rename.changed), std::vector<size_t>{0});
    QCOMPARE(rename.oldValues.name, std::string("VTR"));
    QCOMPARE(rename.newValues.name, std::string("TAPE"));
    const auto& add = dynamic_cast<const COnlineUpdateCatItem&>(*handOff.items[1].item);
    QCOMPARE(add.GetOperation(), int(ONLINE_UPDATE_ADDED));
    QCOMPARE(add.id, 6);
    // An added record marks no attribute; only its new values are of interest.
    QVERIFY(MarkedOf(add.changed).empty());
    QCOMPARE(add.newValues.name, std::string("MCR"));
    QVERIFY(!handOff.items[1].smallScale);
    // A deletion queues nothing; the category page moves with the view.
    crttest::TypeCategory(grid, 0, "");
    // The second way to clear the first category: after the empty text typed above, the Delete key
    // on the same cell. The count stays at the two items from the rename and the addition.
    grid->GotoCell(0, 0);
    QTest::keyClick(grid, Qt::Key_Delete);
    QCoreApplication::processEvents();
    QCOMPARE(handOff.items.size(), size_t(2));
    // The rectangle is left, top, right, bottom, while QRect takes a size: 405 - 5 gives the width
    // 400 and 506 - 6 the height 500.
    page.host->MoveControl({5, 6, 405, 506});
    QCOMPARE(page.host->geometry(), QRect(5, 6, 400, 500));
  }

  void reentryEditsBecomeReentryItems_data() {
    // Column names and types must agree with the QFETCH lines of the test. The action selects both
    // the edit to make and the field to compare; marked holds the indexes of the attributes
    // expected to be flagged.
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("operation");
    QTest::addColumn<std::vector<size_t>>("marked");
    QTest::addColumn<QString>("oldValue");
    QTest::addColumn<QString>("newValue");
    const int updated = ONLINE_UPDATE_UPDATED, added = ONLINE_UPDATE_ADDED;
    // The 32-character name marks the item's first attribute, the
    // 8-character engineering name its third.
    QTest::newRow("name") << "name" << updated << std::vector<size_t>{0} << "REENTRY 1"
                          << "STUDIO FEED";
    QTest::newRow("nickname") << "nick" << updated << std::vector<size_t>{1} << "REN1"
                              << "FEED";
    QTest::newRow("engineering name") << "eng" << updated << std::vector<size_t>{2} << "RE1"
                                      << "LOOP";
    QTest::newRow("source number") << "src" << updated << std::vector<size_t>{3} << "21"
                                   << "30";
    QTest::newRow("destination number") << "dest" << updated << std::vector<size_t>{4} << "21"
                                        << "31";
    // The old value stays empty because the test returns before comparing it for an added record.
    QTest::newRow("add") << "add" << added << std::vector<size_t>{} << ""
                         << "RENT1";
  }
  void reentryEditsBecomeReentryItems() {
    QFETCH(QString, action);
    QFETCH(int, operation);
    QFETCH(std::vector<size_t>, marked);
    QFETCH(QString, oldValue);
    QFETCH(QString, newValue);
    RecordingHandOff handOff;
    HostPage<VkControl::CSCReentryEditorCtrl> page(Model());
    QVERIFY(page.active);
    const int list = ReDlg::IDC_REENTRIES;
    if (action == "name") TypeInto(page, ReDlg::IDC_NAME, list, newValue);
    if (action == "nick") TypeInto(page, ReDlg::IDC_NICKNAME, list, newValue);
    if (action == "eng") TypeInto(page, ReDlg::IDC_ENG_NAME, list, newValue);
    if (action == "src") TypeInto(page, ReDlg::IDC_SRC_NUMBER, list, newValue);
    if (action == "dest") TypeInto(page, ReDlg::IDC_DEST_NUMBER, list, newValue);
    // The Add command alone yields the item here, with no field filled in; a new tieline needs its
    // ends first.
    if (action == "add") page.host->FireCommand(ReDlg::IDC_ADD);
    QCOMPARE(handOff.items.size(), size_t(1));
    const auto& item = dynamic_cast<const COnlineUpdateReentryItem&>(*handOff.items[0].item);
    QCOMPARE(item.GetOperation(), operation);
    QCOMPARE(MarkedOf(item.changed), marked);
    // The names run crosswise in the reentry values: engName carries the 32-character name and
    // name the 8-character engineering name. The "name" row therefore finds REENTRY 1 in engName,
    // and the "eng" row finds RE1 in name.
    auto value = [&](const OnlineUpdateReentryValues& v) -> QString {
      if (action == "name" || action == "add") return QString::fromStdString(v.engName);
      if (action == "nick") return QString::fromStdString(v.nickName);
      if (action == "eng") return QString::fromStdString(v.name);
      if (action == "src") return QString::number(v.srcNumber);
      return QString::number(v.destNumber);
    };
    if (action == "add") {
      QCOMPARE(item.id, 3);
      QCOMPARE(value(item.newValues), newValue);
      return;
    }
    // The test selects nothing in the list, so the edit lands on the record the page opens with,
    // id 1.
    QCOMPARE(item.id, 1);
    QCOMPARE(value(item.oldValues), oldValue);
    QCOMPARE(value(item.newValues), newValue);
  }

  void aSentReentryNameChangeWritesTheLongNameOnly() {
    outest::Controller c;
    QVERIFY(c.model);
    // The temporary model lives until the end of this statement, which is long enough for the
    // copy.
    c.n.pair->CopyConfigurationFrom(crttest::MakeCrtModel(SC_CONFIGURE_V2).get());
    // The page works on the configuration of the pair that later sends the item, so the edit and
    // the message concern the same records.
    std::shared_ptr<CSCCommonCfg> model = c.n.pair->GetConfiguration();
    RecordingHandOff handOff;
    HostPage<VkControl::CSCReentryEditorCtrl> page(model);
    QVERIFY(page.active);
    // 26 letters and 6 digits make exactly 32 characters, filling the name field with no room for
    // a terminator or padding.
    const QString longName = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";
    TypeInto(page, ReDlg::IDC_NAME, ReDlg::IDC_REENTRIES, longName);
    QCOMPARE(handOff.items.size(), size_t(1));
    QVERIFY(handOff.items[0].item->SendUpdate(c.n.pair.get()));
    // The device receives the frame apart from the call that sends it, so the test waits for the
    // first frame of type 48 before reading the list.
    c.device.AwaitFrames(48, 1);
    std::vector<uint8_t> payload;
    for (const auto& f : c.device.Frames())
      if (f.type == 48) payload.assign(f.payload.begin(), f.payload.end());
    // Guards the slices below, which reach up to byte 50: two bytes of record number, high byte
    // first, then 32, 8 and 8 bytes of names.
    QVERIFY(payload.size() >= 58);
    QCOMPARE(payload[0], uint8_t(0));
    QCOMPARE(payload[1], uint8_t(1));
    QCOMPARE(std::string(payload.begin() + 2, payload.begin() + 34), longName.toStdString());
    // The explicit length 8 keeps the padding zeros in the expected string; without it the literal
    // would end after REN1.
    QCOMPARE(std::string(payload.begin() + 34, payload.begin() + 42), std::string("REN1\0\0\0\0", 8));
    QCOMPARE(std::string(payload.begin() + 42, payload.begin() + 50), std::string("RE1\0\0\0\0\0", 8));
  }

  void tielineEditsBecomeTielineItems_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("operation");
    QTest::addColumn<std::vector<size_t>>("marked");
    QTest::addColumn<QString>("oldValue");
    QTest::addColumn<QString>("newValue");
    const int updated = ONLINE_UPDATE_UPDATED, added = ONLINE_UPDATE_ADDED;
    // Attributes: name, nickname, engineering name, output level, output
    // number, input level, input number.
    QTest::newRow("name") << "name" << updated << std::vector<size_t>{0} << "TIELINE TL1"
                          << "LINK ONE";
    QTest::newRow("nickname") << "nick" << updated << std::vector<size_t>{1} << "TL1N"
                              << "LNK";
    QTest::newRow("engineering name") << "eng" << updated << std::vector<size_t>{2} << "TL1"
                                      << "LINK";
    // Level values are written as number and name, "1 VID", so that one comparison covers both
    // fields of the item.
    QTest::newRow("output level") << "outlev" << updated << std::vector<size_t>{3} << "1 VID"
                                  << "2 AUD";
    QTest::newRow("output number") << "outnum" << updated << std::vector<size_t>{4} << "1"
                                   << "9";
    QTest::newRow("input level") << "inlev" << updated << std::vector<size_t>{5} << "2 AUD"
                                 << "1 VID";
    QTest::newRow("input number") << "innum" << updated << std::vector<size_t>{6} << "1"
                                  << "4";
    QTest::newRow("add") << "add" << added << std::vector<size_t>{} << ""
                         << "TIE1";
  }
  void tielineEditsBecomeTielineItems() {
    QFETCH(QString, action);
    QFETCH(int, operation);
    QFETCH(std::vector<size_t>, marked);
    QFETCH(QString, oldValue);
    QFETCH(QString, newValue);
    RecordingHandOff handOff;
    HostPage<VkControl::CSCTielineEditorCtrl> page(Model());
    QVERIFY(page.active);
    const int list = TlDlg::IDC_TIELINES;
    if (action == "name") TypeInto(page, TlDlg::IDC_NAME, list, newValue);
    if (action == "nick") TypeInto(page, TlDlg::IDC_NICKNAME, list, newValue);
    if (action == "eng") TypeInto(page, TlDlg::IDC_ENG_NAME, list, newValue);
    // The box lists levels by name alone, so the entry is given here instead of newValue, which
    // holds "2 AUD".
    if (action == "outlev") ChooseIn(page, TlDlg::IDC_OUTPUT_LEVEL, list, "AUD");
    if (action == "outnum") TypeInto(page, TlDlg::IDC_OUTPUT_NUMBER, list, newValue);
    if (action == "inlev") ChooseIn(page, TlDlg::IDC_INPUT_LEVEL, list, "VID");
    if (action == "innum") TypeInto(page, TlDlg::IDC_INPUT_NUMBER, list, newValue);
    if (action == "add") {
      page.host->FireCommand(TlDlg::IDC_ADD);
      // A new tieline is not handed off on Add. Only after both levels and both numbers are
      // entered must there be one item, and the four entries must not produce items of their own.
      QVERIFY(handOff.items.empty());
      ChooseIn(page, TlDlg::IDC_OUTPUT_LEVEL, list, "AUD");
      TypeInto(page, TlDlg::IDC_OUTPUT_NUMBER, list, "10");
      ChooseIn(page, TlDlg::IDC_INPUT_LEVEL, list, "VID");
      TypeInto(page, TlDlg::IDC_INPUT_NUMBER, list, "10");
    }
    QCOMPARE(handOff.items.size(), size_t(1));
    const auto& item = dynamic_cast<const COnlineUpdateTielineItem&>(*handOff.items[0].item);
    QCOMPARE(item.GetOperation(), operation);
    QCOMPARE(MarkedOf(item.changed), marked);
    // Unlike in the reentry values, name and engName here hold what the page fields of those names
    // show. An added tieline is checked by its engineering name, TIE1.
    auto value = [&](const OnlineUpdateTielineValues& v) -> QString {
      if (action == "name") return QString::fromStdString(v.name);
      if (action == "nick") return QString::fromStdString(v.nickName);
      if (action == "eng" || action == "add") return QString::fromStdString(v.engName);
      if (action == "outlev")
        return QStringLiteral("%1 %2").arg(v.outputLevel).arg(QString::fromStdString(v.outputLevelName));
      if (action == "outnum") return QString::number(v.outputNumber);
      if (action == "inlev")
        return QStringLiteral("%1 %2").arg(v.inputLevel).arg(QString::fromStdString(v.inputLevelName));
      return QString::number(v.inputNumber);
    };
    if (action == "add") {
      QCOMPARE(item.id, 4);
      QCOMPARE(value(item.newValues), newValue);
      QCOMPARE(item.newValues.outputNumber, 10);
      return;
    }
    QCOMPARE(item.id, 1);
    QCOMPARE(value(item.oldValues), oldValue);
    QCOMPARE(value(item.newValues), newValue);
  }

  void theListPagesKeepTheirPlaceAndCommitWhenClosed() {
    // The hand-off outlives both pages, so its list goes on growing: the reentry page leaves item
    // 0 and the tieline page item 1.
    RecordingHandOff handOff;
    {
      HostPage<VkControl::CSCReentryEditorCtrl> page(Model());
      QVERIFY(page.active);
      const QRect before = page.host->geometry();
      page.host->MoveControl({3, 3, 803, 403});
      QCOMPARE(page.host->geometry(), before);
      // setText emits neither textEdited nor editingFinished and the focus stays where it is, so
      // the text is still uncommitted when DoDestroy is called and the item comes from closing the
      // page.
      page.Edit(ReDlg::IDC_NICKNAME)->setText("CLOSING");
      page.host->DoDestroy();
      QCOMPARE(handOff.items.size(), size_t(1));
      QCOMPARE(dynamic_cast<const COnlineUpdateReentryItem&>(*handOff.items[0].item).newValues.nickName,
               std::string("CLOSING"));
    }
    {
      HostPage<VkControl::CSCTielineEditorCtrl> page(Model());
      QVERIFY(page.active);
      const QRect before = page.host->geometry();
      page.host->MoveControl({3, 3, 803, 403});
      QCOMPARE(page.host->geometry(), before);
      page.Edit(TlDlg::IDC_NICKNAME)->setText("CLOSING");
      page.host->DoDestroy();
      QCOMPARE(handOff.items.size(), size_t(2));
      QCOMPARE(dynamic_cast<const COnlineUpdateTielineItem&>(*handOff.items[1].item).newValues.nickName,
               std::string("CLOSING"));
    }
  }

  // Looks up only whether the three control types are present among the program's hosts; no host
  // is created.
  void theFactoryMakesTheThreeHosts() {
    const auto hosts = VkControl::ProgramHostTypes();
    for (uint32_t type : {23u, 26u, 27u}) QVERIFY(hosts.count(type));
  }
};

// The .moc include has to come after the class, because Q_OBJECT is used in a .cpp file and the
// generated code needs the full class definition.
VK_QTEST_MAIN(CatReentryTielineHostsTest)
#include "test_cat_reentry_tieline_hosts.moc"
