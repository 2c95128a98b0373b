// The destination editor host (control type 25): every hook becomes one
// destination change item; the profile prefix, the default cell, the factory
// line; and an update rather than an add for a Copy & Increment over an
// existing row, so that undoing it in the queue keeps the record.
#include <QApplication>
#include <QtTest>

#include "../../../corvane/SourceEditorFixtures.h"
#include "../../devices/SystemControllerTestSupport.h"
#include "../../shell/ShellTestSupport.h"
#include "HostTestSupport.h"
#include "ScriptedUiServices.h"
#include "platform/Settings.h"
#include "vkdialog/ModalRecorder.h"
#include "vkdialog/MySourceCug.h"
#include "vorlign/bdx/VkControlDefine.h"
#include "vorlign/controls/VkP2ControlFactory.h"
#include "vorlign/controls/VkP2ControlHosts.h"
#include "vorlign/onlineupdate/OnlineUpdateDesItem.h"
#include "vorlign/onlineupdate/OnlineUpdateSrcItem.h"
#include "QtTestMain.h"
#include "QtWait.h"

using hosttest::DestinationHost;
using hosttest::RecordingHandOff;
using hosttest::SourceHost;
using srctest::kAud;
using srctest::kColName;
using srctest::kColTc;
using srctest::kTc;
using srctest::MakeDestModel;
using srctest::Put;

namespace test_destination_editor_host {

// Attributes of the destination item: long name, panel name, name, number, levels.
constexpr size_t kDesLong = 0, kDesPanel = 1, kDesEng = 2, kDesNumber = 3, kDesLevel0 = 4;

// The cast is on a reference, so an item of another kind throws std::bad_cast instead of being
// read as a destination item. The result refers into the recorded hand-off and is valid only while
// that entry lives.
const COnlineUpdateDesItem& DesItemOf(const RecordingHandOff::HandedItem& handed) {
  return dynamic_cast<const COnlineUpdateDesItem&>(*handed.item);
}

// Gathers the indexes of the set change flags in ascending order. Comparing the whole vector
// therefore proves two things at once: the expected attributes are marked and no other one is. An
// item with no flag set gives an empty vector.
template <class Item>
std::vector<size_t> DesMarked(const Item& item) {
  std::vector<size_t> marked;
  for (size_t i = 0; i < item.changed.size(); ++i)
    if (item.changed[i]) marked.push_back(i);
  return marked;
}

// The record as it stands after an edit: its names and number are the values the hook calls below
// pass as the new ones. Fields not set here are zero through the value initialisation.
p2_com_destination_data DestinationRecord(uint16_t id) {
  p2_com_destination_data d{};
  d.id = id;
  Put(d.engName, "MON9");
  Put(d.nickName, "PNL9");
  Put(d.name, "MONITOR NINE");
  d.number = 209;
  return d;
}

}  // namespace test_destination_editor_host

using namespace test_destination_editor_host;

// The hosts are never given the recorder explicitly: a RecordingHandOff has to be in scope before
// a host acts, and the items handed over then appear in it.
class DestinationEditorHostTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { shelltest::IsolateFolders(); }

  // Runs one table row per hook and checks operation, id and the exact set of marked attributes.
  // An added record marks nothing, because it has no earlier values to differ from.
  void hooksBecomeDestinationItems() {
    const int updated = ONLINE_UPDATE_UPDATED, added = ONLINE_UPDATE_ADDED;
    struct Case {
      const char* hook;
      int operation;
      std::vector<size_t> marked;
    } cases[] = {{"EngName", updated, {kDesEng}},
                 {"NickName", updated, {kDesPanel}},
                 {"Name", updated, {kDesLong}},
                 {"Order", updated, {kDesNumber}},
                 {"Levels", updated, {kDesLevel0, kDesLevel0 + 1, kDesLevel0 + 2}},
                 {"Add", added, {}}};
    // Recorder and host are created anew for each row, so the count of one item below belongs to
    // that hook alone. The hook name is the failure message, which tells the rows apart.
    for (const Case& c : cases) {
      RecordingHandOff handOff;
      DestinationHost host(nullptr);
      p2_com_destination_data d = DestinationRecord(5);
      const QString hook = QString::fromLatin1(c.hook);
      if (hook == "EngName") host.DoUpdateEngName(&d, "MON1", "MON9");
      if (hook == "NickName") host.DoUpdateNickName(&d, "MON1", "PNL9");
      if (hook == "Name") host.DoUpdateName(&d, "MONITOR 1", "MONITOR NINE");
      if (hook == "Order") host.DoUpdateOrder(&d, 201, 209);
      if (hook == "Add") host.DoAddDest(&d);
      // Each change holds level index, old output, new output and level name. {1, 2, 8, "AUD"}
      // must give levels[1] = 2 in the old values, 8 in the new ones, and "AUD" as the name under
      // key 1. Three changed levels still make one item, marked at 4, 5 and 6.
      if (hook == "Levels") {
        VkControl::LevelOutputChanges changes{{0, 1, 7, "VID"}, {1, 2, 8, "AUD"}, {2, 3, 9, "TC"}};
        host.DoUpdateLevOutput(&d, changes);
      }
      // Has to come before items[0] is read, since a hook that handed nothing would leave the
      // vector empty.
      QVERIFY2(handOff.items.size() == 1, c.hook);
      const COnlineUpdateDesItem& item = DesItemOf(handOff.items[0]);
      QVERIFY2(item.GetOperation() == c.operation, c.hook);
      QVERIFY2(item.id == 5, c.hook);
      QVERIFY2(DesMarked(item) == c.marked, c.hook);
      if (hook == "NickName") {
        QCOMPARE(item.oldValues.panelName, std::string("MON1"));
        QCOMPARE(item.newValues.panelName, std::string("PNL9"));
      }
      if (hook == "Order") {
        QCOMPARE(item.oldValues.number, 201);
        QCOMPARE(item.newValues.number, 209);
      }
      if (hook == "Levels") {
        const char* names[] = {"VID", "AUD", "TC"};
        for (int l = 0; l < 3; ++l) {
          QCOMPARE(item.oldValues.levels[l], l + 1);
          QCOMPARE(item.newValues.levels[l], l + 7);
          QCOMPARE(item.levelNames.at(static_cast<uint16_t>(l)), std::string(names[l]));
        }
        // The description must name the level as the change entry does, not by its index.
        QVERIFY(item.GetDescription().find("Output on Level \"AUD\"") != std::string::npos);
      }
    }
    // An empty array hands nothing.
    RecordingHandOff handOff;
    DestinationHost host(nullptr);
    p2_com_destination_data d = DestinationRecord(5);
    VkControl::LevelOutputChanges none;
    host.DoUpdateLevOutput(&d, none);
    QVERIFY(handOff.items.empty());
  }

  // Stored settings, focus, factory and placement are checked on one host, built over a configured
  // unit rather than a bare configuration.
  void type25IsTheDestinationPageWithItsPrefixAndDefaultCell() {
    const auto hosts = VkControl::ProgramHostTypes();
    QVERIFY(hosts.count(25));
    vktest::ScriptedUiServices ui;
    vktest::ScopedUiServices scope(ui);
    sctest::UnitPair unit;
    unit.pair->CreateConfiguration(SC_CONFIGURE_V2);
    unit.pair->CopyConfigurationFrom(MakeDestModel(SC_CONFIGURE_V2).get());
    unit.pair->GetConfiguration()->SetInitialized(1);
    // Written before the host exists, so they are in place whenever it reads them. The stored 3
    // has to lead to grid row 2, where REC1 with id 3 stands; it is not a zero-based row index.
    // The level kTc has to lead to column kColTc.
    QVERIFY(platform::settings::SetInt("DesEditor", "10.0.0.21 - DefaultSelDes", 3));
    QVERIFY(platform::settings::SetInt("DesEditor", "10.0.0.21 - DefaultSelLev", kTc));
    QWidget view;
    view.resize(900, 440);
    auto* host = new DestinationHost(&view);
    host->SetDevice(unit.pair);
    host->InitControl();
    QCOMPARE(host->GetProfileKey(), QString("10.0.0.21"));
    QCOMPARE(host->GetGrid()->QuickGetText(kColName, 2), QString("REC1"));
    host->SetDefaultFocus();
    QCOMPARE(host->GetGrid()->CurrentCol(), kColTc);
    QCOMPARE(host->GetGrid()->CurrentRow(), 2L);
    VkBDXData::CVkControlDefine define;
    define.SetType(25);
    host->SetControlDefine(&define);
    QVERIFY(dynamic_cast<VkControl::CDlgDestinationEditor*>(CVkP2ControlFactory::GetWnd(host)));
    // The argument gives edges, not a size: left 3, top 3, right 803, bottom 403 become a widget
    // at (3, 3) measuring 800 by 400.
    host->MoveControl({3, 3, 803, 403});
    QCOMPARE(host->geometry(), QRect(3, 3, 800, 400));
    // The define is a local object, so the host lets go of it before either is destroyed. Deleting
    // the host also takes it out of its parent view, which then does not delete it again.
    host->SetControlDefine(nullptr);
    delete host;
    QVERIFY(ui.BoxTexts().empty());
  }

  void copyAndIncrementOverAnExistingRowIsAnUpdate() {
    // Row 1 holds MON2: it is reported as updated (its undo restores it);
    // the empty row 3 is added.
    RecordingHandOff handOff;
    vkui::ModalRecorder recorder;
    auto cfg = std::shared_ptr<CSCCommonCfg>(MakeDestModel(SC_CONFIGURE_V2));
    QWidget view;
    view.resize(900, 440);
    auto* host = new DestinationHost(&view);
    host->SetCommonCfg(cfg);
    host->InitControl();
    host->setGeometry(0, 0, 900, 440);
    // The click below goes to a position in the viewport, so the view is shown and exposed first.
    view.show();
    QVERIFY(vktest::WaitForWindowExposed(&view));
    MySourceCug* grid = host->GetGrid();
    grid->ClearSelections();
    grid->GotoCell(kColName, 1);
    grid->SelectRange(kColName, 1, kColName, 3);
    // The answer is queued before the right click because the menu opens while that click is being
    // handled.
    recorder.AnswerMenus({2001});
    QTest::mouseClick(grid->viewport(), Qt::RightButton, Qt::NoModifier, grid->CellRect(kColName, 1).center());
    QVERIFY(recorder.Boxes().empty());
    // Three updates for the row that already held a record plus one add for the empty row. The
    // first row supplies the name and is not reported itself.
    QCOMPARE(handOff.items.size(), size_t(4));
    // REC1 (id 3) became MON3: three name updates; then MON4 added.
    for (int i = 0; i < 3; ++i) {
      QCOMPARE(DesItemOf(handOff.items[i]).GetOperation(), int(ONLINE_UPDATE_UPDATED));
      QCOMPARE(DesItemOf(handOff.items[i]).id, 3);
    }
    // The first update carries the short name alone, with REC1 kept as the old value; that old
    // value is what an undo needs.
    QCOMPARE(DesMarked(DesItemOf(handOff.items[0])), (std::vector<size_t>{kDesEng}));
    QCOMPARE(DesItemOf(handOff.items[0]).oldValues.name, std::string("REC1"));
    QCOMPARE(DesItemOf(handOff.items[0]).newValues.name, std::string("MON3"));
    QCOMPARE(DesItemOf(handOff.items[3]).GetOperation(), int(ONLINE_UPDATE_ADDED));
    delete host;
  }
};

VK_QTEST_MAIN(DestinationEditorHostTest)
#include "test_destination_editor_host.moc"
