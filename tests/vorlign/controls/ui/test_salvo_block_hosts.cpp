// The salvo and block editor hosts: each hook becomes one change item of its
// entity (salvo group, salvo entry with its group's engineering name, block
// with its two names), and the pages opened on a model report their edits,
// closing the salvo page committing its pending field.
#include <QLineEdit>
#include <QtTest>

#include "../../../corvane/SalvoBlockFixtures.h"
#include "../../shell/ShellTestSupport.h"
#include "HostTestSupport.h"
#include "vorlign/controls/SCBlockEditorCtrl.h"
#include "vorlign/controls/SCSalvoEditorCtrl.h"
#include "vorlign/onlineupdate/OnlineUpdateBlockItem.h"
#include "vorlign/onlineupdate/OnlineUpdateSvEntryItem.h"
#include "vorlign/onlineupdate/OnlineUpdateSvgItem.h"
#include "QtTestMain.h"

namespace salvohoststest {

using hosttest::RecordingHandOff;

// Both editor hosts are tested in two ways. Hooks are called directly on a host built without a
// parent, through subclasses that make the inherited hooks public, and edits are typed or clicked
// on a page opened on a fixture model. Either way the items end up in a RecordingHandOff created
// at the start of the test, and are read back by index in the order they arrived. Each item is
// held by a base pointer, so a test casts it to the expected kind by reference, and a wrong kind
// throws std::bad_cast instead of passing unnoticed.
class SalvoHost : public VkControl::CSCSalvoEditorCtrl {
 public:
  using CSCSalvoEditorCtrl::CSCSalvoEditorCtrl;
  using CSCSalvoEditorCtrl::DoAddSve;
  using CSCSalvoEditorCtrl::DoAddSvg;
  using CSCSalvoEditorCtrl::DoUpdateSveDesID;
  using CSCSalvoEditorCtrl::DoUpdateSveSrcID;
  using CSCSalvoEditorCtrl::DoUpdateSvgEngName;
  using CSCSalvoEditorCtrl::DoUpdateSvgName;
  using CSCSalvoEditorCtrl::DoUpdateSvgNickName;
};

class BlockHost : public VkControl::CSCBlockEditorCtrl {
 public:
  using CSCBlockEditorCtrl::CSCBlockEditorCtrl;
  using CSCBlockEditorCtrl::DoAddBlocking;
};

// Turns an array of change flags into the list of indexes that are nonzero, so {0, 0, 1} gives
// {2}. Comparing whole lists also proves that no other attribute was marked. The size is a
// template parameter because the group and entry items have flag arrays of different lengths.
template <size_t N>
QList<int> MarkedOf(const std::array<int32_t, N>& changed) {
  QList<int> marked;
  for (size_t i = 0; i < changed.size(); ++i)
    if (changed[i]) marked << static_cast<int>(i);
  return marked;
}

using hosttest::HostPage;

// The record already holds the new texts, as each hook expects: the previous text reaches the hook
// only as an argument. Value initialisation zeroes every field not set here.
p2_salvo_group_data Group() {
  p2_salvo_group_data g{};
  g.id = 7;
  salvotest::Put(g.engName, "NEWS");
  salvotest::Put(g.nickName, "NW");
  salvotest::Put(g.name, "NEWS SALVO");
  return g;
}

// Belongs to group 7, the id that Group() uses. Destination 3 and source 9 on level 1 are the new
// values of the "destination" and "one source" rows, so the record stands as it does after the
// edit.
p2_com_salvo_entry_data Entry() {
  p2_com_salvo_entry_data e{};
  e.id = 5;
  e.salvoGroupId = 7;
  e.destId = 3;
  e.source[0] = 2;
  e.source[1] = 9;
  return e;
}

class SalvoBlockHostsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { shelltest::IsolateFolders(); }

  void groupHooksBecomeGroupItems_data() {
    QTest::addColumn<QString>("hook");
    QTest::addColumn<int>("operation");
    QTest::addColumn<QList<int>>("marked");  // name 0, nickname 1, engineering name 2
    QTest::addColumn<QString>("oldValue");
    QTest::addColumn<QString>("newValue");
    QTest::newRow("engineering name") << "eng" << int(ONLINE_UPDATE_UPDATED) << QList<int>{2} << "OLD"
                                      << "NEWS";
    QTest::newRow("nickname") << "nick" << int(ONLINE_UPDATE_UPDATED) << QList<int>{1} << "N"
                              << "NW";
    QTest::newRow("name") << "name" << int(ONLINE_UPDATE_UPDATED) << QList<int>{0} << "OLD SALVO"
                          << "NEWS SALVO";
    // An added group marks no attribute, because the item as a whole is new. The empty old value
    // is only a filler and is not compared.
    QTest::newRow("add") << "add" << int(ONLINE_UPDATE_ADDED) << QList<int>{} << ""
                         << "NEWS";
  }
  void groupHooksBecomeGroupItems() {
    QFETCH(QString, hook);
    QFETCH(int, operation);
    QFETCH(QList<int>, marked);
    QFETCH(QString, oldValue);
    QFETCH(QString, newValue);
    RecordingHandOff handOff;
    SalvoHost host(nullptr);
    p2_salvo_group_data g = Group();
    // The hook text selects exactly one call. A misspelt row would call none of them and fail on
    // the item count below.
    if (hook == "eng") host.DoUpdateSvgEngName(&g, oldValue, newValue);
    if (hook == "nick") host.DoUpdateSvgNickName(&g, oldValue, newValue);
    if (hook == "name") host.DoUpdateSvgName(&g, oldValue, newValue);
    if (hook == "add") host.DoAddSvg(&g);
    // This must come before items[0] is read: QCOMPARE returns from the test function on failure,
    // so an empty list is never indexed.
    QCOMPARE(handOff.items.size(), size_t(1));
    QVERIFY(!handOff.items[0].smallScale);
    const auto& item = dynamic_cast<const COnlineUpdateSvgItem&>(*handOff.items[0].item);
    QCOMPARE(item.GetOperation(), operation);
    QCOMPARE(item.id, 7);
    QCOMPARE(MarkedOf(item.changed), marked);
    // Picks the attribute that the row is about. "add" falls through to the engineering name,
    // which is why its expected new value is "NEWS".
    const auto text = [&](const OnlineUpdateSvgValues& v) {
      return QString::fromStdString(hook == "nick" ? v.nickName : hook == "name" ? v.name : v.engName);
    };
    if (hook != "add") QCOMPARE(text(item.oldValues), oldValue);
    QCOMPARE(text(item.newValues), newValue);
  }

  void entryHooksBecomeEntryItems_data() {
    QTest::addColumn<QString>("hook");
    QTest::addColumn<int>("operation");
    QTest::addColumn<QList<int>>("marked");  // levels 0 to 16, destination 17
    QTest::addColumn<QString>("values");     // old -> new of the marked attributes
    // Index 17 follows the 17 level flags, 0 to 16. The expected text joins id and name on each
    // side, so one comparison covers four fields.
    QTest::newRow("destination") << "dest" << int(ONLINE_UPDATE_UPDATED) << QList<int>{17} << "1 MON1 -> 3 REC1";
    QTest::newRow("one source") << "source" << int(ONLINE_UPDATE_UPDATED) << QList<int>{1} << "4 -> 9 VID";
    QTest::newRow("no source change") << "none" << int(ONLINE_UPDATE_UPDATED) << QList<int>{} << "";
    QTest::newRow("add") << "add" << int(ONLINE_UPDATE_ADDED) << QList<int>{} << "";
  }
  void entryHooksBecomeEntryItems() {
    QFETCH(QString, hook);
    QFETCH(int, operation);
    QFETCH(QList<int>, marked);
    QFETCH(QString, values);
    RecordingHandOff handOff;
    SalvoHost host(nullptr);
    p2_com_salvo_entry_data e = Entry();
    VkControl::SalvoSrcChanges changes;
    if (hook == "dest") host.DoUpdateSveDesID(&e, "NEWS", 1, 3, "MON1", "REC1");
    if (hook == "source") {
      // The fields are level 1, old source 4, new source 9 and the level's name, as the checks on
      // the item further down show.
      changes.push_back({1, 4, 9, "VID"});
      host.DoUpdateSveSrcID(&e, "NEWS", changes);
    }
    // An empty change list still produces one Updated item, with nothing marked.
    if (hook == "none") host.DoUpdateSveSrcID(&e, "NEWS", changes);
    if (hook == "add") host.DoAddSve(&e, "NEWS");
    QCOMPARE(handOff.items.size(), size_t(1));
    const auto& item = dynamic_cast<const COnlineUpdateSvEntryItem&>(*handOff.items[0].item);
    QCOMPARE(item.GetOperation(), operation);
    QCOMPARE(item.id, 5);
    QCOMPARE(item.salvoGroupId, 7);
    QCOMPARE(item.salvoGroupName, std::string("NEWS"));
    QCOMPARE(MarkedOf(item.changed), marked);
    // Holds for every row, even where no source changed: the new values are filled from the whole
    // record and not just from the marked attribute.
    QCOMPARE(item.newValues.levels[1], 9);
    if (hook == "dest")
      QCOMPARE(QStringLiteral("%1 %2 -> %3 %4")
                   .arg(item.oldValues.destId)
                   .arg(QString::fromStdString(item.oldValues.destName))
                   .arg(item.newValues.destId)
                   .arg(QString::fromStdString(item.newValues.destName)),
               values);
    if (hook == "source")
      QCOMPARE(QStringLiteral("%1 -> %2 %3")
                   .arg(item.oldValues.levels[1])
                   .arg(item.newValues.levels[1])
                   .arg(QString::fromStdString(item.levelNames.at(1))),
               values);
    if (hook == "add") QCOMPARE(item.newValues.destId, 3);
  }

  void aBlockHookBecomesABlockItemWithItsNames() {
    RecordingHandOff handOff;
    BlockHost host(nullptr);
    // The record is id 4, source 2, destination 3. The two names are handed to the hook separately
    // and must arrive in the item unchanged.
    p2_blocking_data b{4, 2, 3};
    host.DoAddBlocking(&b, "CAM2", "REC1");
    QCOMPARE(handOff.items.size(), size_t(1));
    const auto& item = dynamic_cast<const COnlineUpdateBlockItem&>(*handOff.items[0].item);
    QCOMPARE(item.GetOperation(), int(ONLINE_UPDATE_ADDED));
    QCOMPARE(item.id, 4);
    QCOMPARE(item.newValues.srcId, 2);
    QCOMPARE(item.newValues.destId, 3);
    QCOMPARE(item.srcName, std::string("CAM2"));
    QCOMPARE(item.destName, std::string("REC1"));
  }

  void theSalvoPageReportsItsEditsAndCommitsWhenClosed() {
    RecordingHandOff handOff;
    HostPage<VkControl::CSCSalvoEditorCtrl> page(
        std::shared_ptr<CSCCommonCfg>(salvotest::MakeSalvoModel(SC_CONFIGURE_V2)));
    QVERIFY(page.active);
    MySourceCug* grid = page.host->GetEntryGrid();
    // Typing a destination into row 2 creates an entry, and its Added item is handed over at once,
    // before the page is closed.
    srctest::TypeInto(grid, salvotest::kColDest, 2, "REC1");
    QCOMPARE(handOff.items.size(), size_t(1));
    const auto& added = dynamic_cast<const COnlineUpdateSvEntryItem&>(*handOff.items[0].item);
    QCOMPARE(added.GetOperation(), int(ONLINE_UPDATE_ADDED));
    QCOMPARE(added.salvoGroupName, std::string("NEWS"));
    QCOMPARE(added.newValues.destId, int(salvotest::kRec1));
    page.host->findControl<QLineEdit>(VkControl::CDlgSalvoEditor::IDC_NICKNAME)->setText("NW");
    // Closing the page commits the nickname still pending in the edit field. That adds exactly one
    // item, a group item whose old nickname "NEWS" comes from the model.
    page.host->DoDestroy();
    QCOMPARE(handOff.items.size(), size_t(2));
    const auto& renamed = dynamic_cast<const COnlineUpdateSvgItem&>(*handOff.items[1].item);
    QCOMPARE(renamed.newValues.nickName, std::string("NW"));
    QCOMPARE(renamed.oldValues.nickName, std::string("NEWS"));
  }

  void theBlockPageReportsEachNewBlock() {
    RecordingHandOff handOff;
    HostPage<VkControl::CSCBlockEditorCtrl> page(
        std::shared_ptr<CSCCommonCfg>(salvotest::MakeSalvoModel(SC_CONFIGURE_V1)));
    QVERIFY(page.active);
    salvotest::ClickCell(page.host->GetAvailableGrid(), 0, 0);
    // The Shift click extends the selection started by the first click, so the single block
    // command below covers two cells and must report one item for each.
    salvotest::ClickCell(page.host->GetAvailableGrid(), 0, 1, Qt::ShiftModifier);
    page.host->FireCommand(VkControl::CDlgBlockEditor::IDC_BLOCK);
    QCOMPARE(handOff.items.size(), size_t(2));
    QStringList names;
    for (const auto& handed : handOff.items) {
      const auto& item = dynamic_cast<const COnlineUpdateBlockItem&>(*handed.item);
      names << QString::fromStdString(item.srcName + " " + item.destName);
    }
    // The list is wrapped in parentheses because the preprocessor would otherwise split the macro
    // argument at the comma inside the braces.
    QCOMPARE(names, (QStringList{"CAM1 MON2", "VTR1 MON2"}));
  }
};

}  // namespace salvohoststest

VK_QTEST_MAIN(salvohoststest::SalvoBlockHostsTest)
#include "test_salvo_block_hosts.moc"
