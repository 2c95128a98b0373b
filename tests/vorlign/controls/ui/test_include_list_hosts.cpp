// The include-list editor hosts: each hook becomes one change item of the
// list's kind (a rename with both names, one item for all members of a move
// with their names and nothing for an empty move, the salvo include list's
// UNDO word, an Added item for a new list); a move of three levels on the
// page queues one item with three members; the factory knows the four.
#include <QtTest>

#include "../../../corvane/IncludeListFixtures.h"
#include "../../shell/ShellTestSupport.h"
#include "HostTestSupport.h"
#include "vorlign/controls/SCDestListEditorCtrl.h"
#include "vorlign/controls/SCLevelListEditorCtrl.h"
#include "vorlign/controls/SCSlvListEditorCtrl.h"
#include "vorlign/controls/SCSrcListEditorCtrl.h"
#include "vorlign/controls/VkP2ControlHosts.h"
#include "vorlign/onlineupdate/OnlineUpdateDesIncListItem.h"
#include "vorlign/onlineupdate/OnlineUpdateLevListItem.h"
#include "vorlign/onlineupdate/OnlineUpdateSVIncListItem.h"
#include "vorlign/onlineupdate/OnlineUpdateSrcIncListItem.h"
#include "QtTestMain.h"
#include "QtWait.h"

namespace inclisthosts {

using hosttest::RecordingHandOff;

// Opens the inherited hooks to the test and gives them the short names Name, Flags and AddList.
// The other three hosts use the same names, so one generic test body can drive all four although
// the hooks are named differently.
class LevelListHost : public VkControl::CSCLevelListEditorCtrl {
 public:
  using CSCLevelListEditorCtrl::CSCLevelListEditorCtrl;
  using CSCLevelListEditorCtrl::DoAddLevList;
  using CSCLevelListEditorCtrl::DoUpdateLevFlags;
  using CSCLevelListEditorCtrl::DoUpdateLevListName;
  void Name(p2_com_level_list_data* l, const QString& o, const QString& n) { DoUpdateLevListName(l, o, n); }
  // The change list is passed on by reference, not copied, so the caller needs a named vector and
  // cannot pass a temporary.
  void Flags(p2_com_level_list_data* l, VkControl::LevelListChanges& c) { DoUpdateLevFlags(l, c); }
  void AddList(p2_com_level_list_data* l) { DoAddLevList(l); }
};
class SrcListHost : public VkControl::CSCSrcListEditorCtrl {
 public:
  using CSCSrcListEditorCtrl::CSCSrcListEditorCtrl;
  void Name(p2_com_source_inc_list_data* l, const QString& o, const QString& n) { DoUpdateSrcIncListName(l, o, n); }
  void Flags(p2_com_source_inc_list_data* l, VkControl::SrcListChanges& c) { DoUpdateSrcFlags(l, c); }
  void AddList(p2_com_source_inc_list_data* l) { DoAddSrcIncList(l); }
};
class DestListHost : public VkControl::CSCDestListEditorCtrl {
 public:
  using CSCDestListEditorCtrl::CSCDestListEditorCtrl;
  void Name(p2_com_dest_inc_list_data* l, const QString& o, const QString& n) { DoUpdateDesIncListName(l, o, n); }
  void Flags(p2_com_dest_inc_list_data* l, VkControl::DesListChanges& c) { DoUpdateDesFlags(l, c); }
  void AddList(p2_com_dest_inc_list_data* l) { DoAddDesIncList(l); }
};
// Adds Undo to the shared names. Only the salvo list has that hook, so it is tested apart from the
// generic body.
class SlvListHost : public VkControl::CSCSlvListEditorCtrl {
 public:
  using CSCSlvListEditorCtrl::CSCSlvListEditorCtrl;
  void Name(p2_salvo_inc_list_data* l, const QString& o, const QString& n) { DoUpdateSVIncListName(l, o, n); }
  void Undo(p2_salvo_inc_list_data* l, int o, int n) { DoUpdateSVIncFlag(l, o, n); }
  void Flags(p2_salvo_inc_list_data* l, VkControl::SvListChanges& c) { DoUpdateSVFlags(l, c); }
  void AddList(p2_salvo_inc_list_data* l) { DoAddSVIncList(l); }
};

// Bundles the four types that belong to one list kind, so that the generic test takes a single
// template argument. It is used only for its type names and no object of it is made.
template <class Host, class Record, class Item, class Change>
struct Kind {
  using H = Host;
  using R = Record;
  using I = Item;
  using C = Change;
};

// Calls f once for each list kind. The kind cannot be deduced because f takes no arguments, so it
// is given explicitly on operator(), and the template keyword is needed there because the type of
// f depends on F. A new kind needs one more call here and a host with the same short names.
template <class F>
void EachHost(F&& f) {
  f.template operator()<
      Kind<LevelListHost, p2_com_level_list_data, COnlineUpdateLevListItem, VkControl::LEVELLIST_LEVEL_CHANGE>>();
  f.template operator()<
      Kind<SrcListHost, p2_com_source_inc_list_data, COnlineUpdateSrcIncListItem, VkControl::SRCLIST_SRC_CHANGE>>();
  f.template operator()<
      Kind<DestListHost, p2_com_dest_inc_list_data, COnlineUpdateDesIncListItem, VkControl::DESLIST_DES_CHANGE>>();
  f.template
  operator()<Kind<SlvListHost, p2_salvo_inc_list_data, COnlineUpdateSVIncListItem, VkControl::SVLIST_SVG_CHANGE>>();
}

}  // namespace inclisthosts

using namespace inclisthosts;

class IncludeListHostsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { shelltest::IsolateFolders(); }

  void everyHookBecomesOneItemOfTheListsKind() {
    // A failing check returns from this lambda only, so the remaining kinds are still run after
    // one has failed.
    EachHost([]<class K>() {
      // A new recorder for each kind starts the item count at zero, which the sizes and indexes
      // below rely on.
      RecordingHandOff handOff;
      typename K::H host(nullptr);
      auto list = inclisttest::Zeroed<typename K::R>();
      list->id = 4;
      // The record already holds the new name when the rename hook runs. The old one reaches the
      // hook only as an argument.
      inclisttest::Put(list->name, "NEW");
      list->flags[0] = list->flags[1] = list->flags[2] = 1;
      // The name.
      host.Name(list.get(), "OLD", "NEW");
      QCOMPARE(handOff.items.size(), size_t(1));
      // Casting to a reference throws if the item is of another kind, so the cast itself checks
      // that the host made its own list's item.
      const auto& named = dynamic_cast<const typename K::I&>(*handOff.items[0].item);
      QCOMPARE(named.GetOperation(), int(ONLINE_UPDATE_UPDATED));
      QCOMPARE(named.id, 4);
      QCOMPARE(named.nameChanged, 1);
      QCOMPARE(named.oldValues.name, std::string("OLD"));
      QCOMPARE(named.newValues.name, std::string("NEW"));
      // Three flags are set in the record, yet a rename must not mark any member as changed.
      QCOMPARE(std::count(named.memberChanged.begin(), named.memberChanged.end(), 1), 0);
      // Three members in one move: one item, their names kept.
      std::vector<typename K::C> changes{{0, 0, 1, "A"}, {1, 0, 1, "B"}, {2, 0, 1, "C"}};
      host.Flags(list.get(), changes);
      QCOMPARE(handOff.items.size(), size_t(2));
      const auto& moved = dynamic_cast<const typename K::I&>(*handOff.items[1].item);
      QCOMPARE(moved.GetOperation(), int(ONLINE_UPDATE_UPDATED));
      QCOMPARE(moved.nameChanged, 0);
      // The count over the whole array shows that no member beyond the three is marked, and the
      // loop then checks which ones they are.
      QCOMPARE(std::count(moved.memberChanged.begin(), moved.memberChanged.end(), 1), 3);
      for (size_t i = 0; i < 3; ++i) {
        QCOMPARE(moved.memberChanged[i], 1);
        QCOMPARE(moved.oldValues.members[i], 0);
        QCOMPARE(moved.newValues.members[i], 1);
        // Names are looked up by member index, and the expected letter follows from it: index 2
        // gives C. A missing name makes at() throw.
        QCOMPARE(moved.memberNames.at(static_cast<uint16_t>(i)), std::string(1, char('A' + i)));
      }
      // An empty move: nothing.
      std::vector<typename K::C> none;
      host.Flags(list.get(), none);
      // The count stays at 2 from the move before.
      QCOMPARE(handOff.items.size(), size_t(2));
      // A new list.
      host.AddList(list.get());
      QCOMPARE(handOff.items.size(), size_t(3));
      const auto& added = dynamic_cast<const typename K::I&>(*handOff.items[2].item);
      QCOMPARE(added.GetOperation(), int(ONLINE_UPDATE_ADDED));
      QCOMPARE(added.id, 4);
      QCOMPARE(added.newValues.name, std::string("NEW"));
      // The members of a new list come from the record's flags, where entry 1 was set at the
      // start.
      QCOMPARE(added.newValues.members[1], 1);
      // The rename, the move and the added list must all have been handed over with flag 1.
      for (const auto& h : handOff.items) QCOMPARE(h.flag, 1);
    });
  }

  void theSalvoListsUndoWordIsMarked() {
    RecordingHandOff handOff;
    SlvListHost host(nullptr);
    auto list = inclisttest::Zeroed<p2_salvo_inc_list_data>();
    list->id = 2;
    // The record holds the word after the change, as with the name above, while the old value 0 is
    // passed to the hook.
    list->value16 = 0x8000;
    host.Undo(list.get(), 0, 0x8000);
    QCOMPARE(handOff.items.size(), size_t(1));
    const auto& item = dynamic_cast<const COnlineUpdateSVIncListItem&>(*handOff.items[0].item);
    QCOMPARE(item.GetOperation(), int(ONLINE_UPDATE_UPDATED));
    QCOMPARE(item.undoChanged, 1);
    QCOMPARE(item.oldValues.undo, 0);
    QCOMPARE(item.newValues.undo, 0x8000);
    // A change of the UNDO word alone must not be reported as a rename.
    QCOMPARE(item.nameChanged, 0);
  }

  void movingThreeLevelsOnThePageQueuesOneItem() {
    // Declared before the page so that it is there to collect from the first command on, and still
    // there when the page commits its name on closing.
    RecordingHandOff handOff;
    QWidget view;
    view.resize(1000, 520);
    auto cfg = std::shared_ptr<CSCCommonCfg>(inclisttest::MakeListModel(SC_CONFIGURE_V2, false));
    // The view is the parent and deletes the page if a check fails and the test returns early. On
    // the normal path the page is deleted by hand at the end, which also removes it from the view.
    auto* host = new VkControl::CSCLevelListEditorCtrl(&view);
    // The device and the configuration are set before InitControl, so the page has its list model
    // when it is initialised. This test runs without a device.
    host->SetDevice(nullptr);
    host->SetCommonCfg(cfg);
    host->InitControl();
    host->setGeometry(0, 0, 1000, 520);
    view.show();
    view.activateWindow();
    QVERIFY(vktest::WaitForWindowActive(&view));
    host->FireCommand(1226);  // Add
    QCOMPARE(handOff.items.size(), size_t(1));
    QCOMPARE(handOff.items[0].item->GetOperation(), int(ONLINE_UPDATE_ADDED));
    inclisttest::ClickCell(host->GetAvailableGrid(), 0);
    // The shift click extends the selection from row 0 to row 2, so the row between them is moved
    // as well.
    inclisttest::ClickCell(host->GetAvailableGrid(), 2, Qt::ShiftModifier);
    host->FireCommand(1174);  // <<
    // The whole selection adds one item, from 1 to 2. An item for each level would make it 4.
    QCOMPARE(handOff.items.size(), size_t(2));
    const auto& item = dynamic_cast<const COnlineUpdateLevListItem&>(*handOff.items[1].item);
    QCOMPARE(item.id, 1);
    // The list was added without typing a name, so this is the name the page gave it.
    QCOMPARE(item.newValues.name, std::string("LList1"));
    // Comparing the whole map also rules out a fourth member. The keys are the level indexes.
    QCOMPARE(item.memberNames, (std::map<uint16_t, std::string>{{0, "VID"}, {1, "AUD"}, {2, "TC"}}));
    // Deleting reports nothing; closing the page commits the pending name.
    host->findControl<QLineEdit>(1227)->setText("CLOSED");
    // The rename is handed over during this call, so it has to come before the delete, and the
    // count is checked in between.
    host->DoDestroy();
    QCOMPARE(handOff.items.size(), size_t(3));
    const auto& renamed = dynamic_cast<const COnlineUpdateLevListItem&>(*handOff.items[2].item);
    QCOMPARE(renamed.oldValues.name, std::string("LList1"));
    QCOMPARE(renamed.newValues.name, std::string("CLOSED"));
    delete host;
  }

  void theFactoryMakesTheFourPages() {
    const auto hosts = VkControl::ProgramHostTypes();
    // The count is checked first because at() below throws for a type that is not in the table.
    for (uint32_t type : {30u, 31u, 32u, 33u}) QVERIFY(hosts.count(type) == 1);
    // The caller owns what create returns. It is made without a parent, so the unique_ptr is its
    // only owner.
    std::unique_ptr<VkControl::IP2Control> made(hosts.at(33).create(nullptr));
    // Type 33 has to give the salvo list editor, which the cast from the common interface proves
    // by not being null.
    QVERIFY(dynamic_cast<VkControl::CSCSlvListEditorCtrl*>(made.get()));
  }
};

VK_QTEST_MAIN(IncludeListHostsTest)
#include "test_include_list_hosts.moc"
