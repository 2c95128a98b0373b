// The data-key list editor host: each hook becomes one data-key list item
// with one key attribute (or the name) marked and the panel model's name on
// both sides; three empty block arrays give nothing; an added list gives an
// Added item; without a main frame nothing is queued. The host follows the
// workspace's old-interface setting, and the factory makes it for type 34.
#include <QtTest>

#include "../../../corvane/DKListFixtures.h"
#include "../../shell/ShellTestSupport.h"
#include "HostTestSupport.h"
#include "QtTestMain.h"
#include "vorlign/controls/SCDKListEditorCtrl.h"
#include "vorlign/controls/VkP2ControlHosts.h"
#include "vorlign/onlineupdate/OnlineUpdateDKListItem.h"
#include "QtWait.h"

namespace dklisthost {

using hosttest::RecordingHandOff;

// Opens the editor's update hooks to the tests, so each can be called directly without a grid, a
// picker or a visible page. The arguments go on unchanged, apart from key types, which are given
// as plain numbers so the case table can list them.
class DKListHost : public VkControl::CSCDKListEditorCtrl {
 public:
  using CSCDKListEditorCtrl::CSCDKListEditorCtrl;
  void Type(p2_com_data_key_list_data* l, int k, int a, int b) {
    DoUpdateKeyType(l, k, static_cast<p2_key_type>(a), static_cast<p2_key_type>(b));
  }
  void Val1(p2_com_data_key_list_data* l, int k, int a, int b) { DoUpdateKeyVal1(l, k, a, b); }
  void Val2(p2_com_data_key_list_data* l, int k, int a, int b) { DoUpdateKeyVal2(l, k, a, b); }
  void Name(p2_com_data_key_list_data* l, const QString& a, const QString& b) { DoUpdateName(l, a, b); }
  // The change arrays are taken by non-const reference, as the hook wants them, so a caller has to
  // pass named variables; a temporary would not compile.
  void Multi(p2_com_data_key_list_data* l, VkControl::DKListKeyTypeChanges& t, VkControl::DKListKeyVal1Changes& v1,
             VkControl::DKListKeyVal2Changes& v2) {
    DoUpdateMultipleData(l, t, v1, v2);
  }
  void Add(p2_com_data_key_list_data* l) { DoAddDKList(l); }
  bool OldInterface() const { return m_bUseOldInterface; }
};

// Which attributes an item marks: "T5" key type of key 5, "A5" first
// value, "B5" second value, "N" the name.
QStringList Marked(const COnlineUpdateDKListItem& item) {
  // The order is fixed: name, key types, first values, second values, each by rising key index
  // from 0. Callers compare whole lists, so an expected list must keep this order, and a mark too
  // many fails as surely as a missing one.
  QStringList out;
  if (item.nameChanged) out << "N";
  for (size_t k = 0; k < P2_MAX_DATA_KEYS; ++k)
    if (item.keyTypeChanged[k]) out << QStringLiteral("T%1").arg(k);
  for (size_t k = 0; k < P2_MAX_DATA_KEYS; ++k)
    if (item.value1Changed[k]) out << QStringLiteral("A%1").arg(k);
  for (size_t k = 0; k < P2_MAX_DATA_KEYS; ++k)
    if (item.value2Changed[k]) out << QStringLiteral("B%1").arg(k);
  return out;
}

class DKListEditorHostTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { shelltest::IsolateFolders(); }

  void everyHookBecomesOneItem() {
    auto list = dklisttest::MakeDKList(3, "DK7", 7, {{5, P2_KEY_SOURCE, 2, 0}});
    const std::string typeName = "CP1604";  // panel type 7
    // Each entry reads old, new, key index. In the first values, {1, 0, 7} takes key 7 from 1 to
    // 0, which the block case expects as "A7" with the pair {1, 0}.
    VkControl::DKListKeyTypeChanges types{{0, 1, 4}};
    VkControl::DKListKeyVal1Changes values1{{0, 2, 4}, {1, 0, 7}};
    VkControl::DKListKeyVal2Changes values2{{0, 3, 9}};
    // Empty but named, because Multi cannot bind temporaries.
    VkControl::DKListKeyTypeChanges noTypes;
    VkControl::DKListKeyVal1Changes noValues1;
    VkControl::DKListKeyVal2Changes noValues2;
    // One row per hook call. The lists keys and values run in parallel: keys[i] says which
    // attribute and key to look at, values[i] holds the old and new number expected there. The
    // third number in keys is filler and is not compared.
    const struct {
      const char* name;
      std::function<void(DKListHost&)> call;
      int operation;  // -1: no item
      QStringList marked;
      std::vector<std::array<int, 3>> keys;  // attribute (0 type, 1 first, 2 second), key, old>new
      std::vector<std::array<int, 2>> values;
    } cases[] = {
        {"key type",
         [&](DKListHost& h) { h.Type(list.get(), 5, 0, 1); },
         ONLINE_UPDATE_UPDATED,
         {"T5"},
         {{0, 5, 0}},
         {{0, 1}}},
        {"first value",
         [&](DKListHost& h) { h.Val1(list.get(), 5, 0, 2); },
         ONLINE_UPDATE_UPDATED,
         {"A5"},
         {{1, 5, 0}},
         {{0, 2}}},
        {"second value of key 5",
         [&](DKListHost& h) { h.Val2(list.get(), 5, 1, 2); },
         ONLINE_UPDATE_UPDATED,
         {"B5"},
         {{2, 5, 0}},
         {{1, 2}}},
        {"name", [&](DKListHost& h) { h.Name(list.get(), "OLD", "DK7"); }, ONLINE_UPDATE_UPDATED, {"N"}, {}, {}},
        {"block",
         [&](DKListHost& h) { h.Multi(list.get(), types, values1, values2); },
         ONLINE_UPDATE_UPDATED,
         {"T4", "A4", "A7", "B9"},
         {{0, 4, 0}, {1, 4, 0}, {1, 7, 1}, {2, 9, 0}},
         {{0, 1}, {0, 2}, {1, 0}, {0, 3}}},
        {"empty block", [&](DKListHost& h) { h.Multi(list.get(), noTypes, noValues1, noValues2); }, -1, {}, {}, {}},
        {"added", [&](DKListHost& h) { h.Add(list.get()); }, ONLINE_UPDATE_ADDED, {}, {}, {}},
    };
    for (const auto& c : cases) {
      // A new recorder and a new host for each case keep one case's items out of the next one's
      // count.
      RecordingHandOff handOff;
      DKListHost host(nullptr);
      c.call(host);
      const QString label = QString::fromLatin1(c.name);
      // Nothing was queued here, so the case must end before items[0] is read.
      if (c.operation < 0) {
        QVERIFY2(handOff.items.empty(), qPrintable(label));
        continue;
      }
      QVERIFY2(handOff.items.size() == 1, qPrintable(label));
      // The cast is to a reference, so an item of another class throws std::bad_cast instead of
      // giving a null pointer.
      const auto& item = dynamic_cast<const COnlineUpdateDKListItem&>(*handOff.items[0].item);
      QCOMPARE(item.GetOperation(), c.operation);
      QCOMPARE(item.id, 3);
      QCOMPARE(handOff.items[0].flag, 1);
      QVERIFY2(Marked(item) == c.marked, qPrintable(label + ": " + Marked(item).join(',')));
      // The panel type name is expected on both sides in each case that queues an item, even for
      // an added list, which has no marks.
      QCOMPARE(item.oldValues.panelTypeName, typeName);
      QCOMPARE(item.newValues.panelTypeName, typeName);
      QCOMPARE(item.newValues.panelType, 7);
      // Runs zero times for the name and added cases, whose lists are empty. For "second value of
      // key 5" it reads value2[5] and expects 1 on the old side and 2 on the new, the numbers
      // given to the hook.
      for (size_t i = 0; i < c.keys.size(); ++i) {
        const auto [attribute, key, unused] = c.keys[i];
        (void)unused;
        const auto& olds = attribute == 0   ? item.oldValues.keyType
                           : attribute == 1 ? item.oldValues.value1
                                            : item.oldValues.value2;
        const auto& news = attribute == 0   ? item.newValues.keyType
                           : attribute == 1 ? item.newValues.value1
                                            : item.newValues.value2;
        QVERIFY2(olds[static_cast<size_t>(key)] == c.values[i][0], qPrintable(label));
        QVERIFY2(news[static_cast<size_t>(key)] == c.values[i][1], qPrintable(label));
      }
      // The list is already called "DK7" when the hook runs, so "OLD" can only come from the
      // hook's argument.
      if (c.marked == QStringList{"N"}) {
        QCOMPARE(item.oldValues.name, std::string("OLD"));
        QCOMPARE(item.newValues.name, std::string("DK7"));
      }
    }
  }

  // Passing false to the recorder sets up the case without a main frame. An update and an addition
  // are both tried, since they come through different hooks.
  void noMainFrameNoItem() {
    RecordingHandOff handOff(false);
    DKListHost host(nullptr);
    auto list = dklisttest::MakeDKList(3, "DK7", 7);
    host.Type(list.get(), 1, 0, 2);
    host.Add(list.get());
    QVERIFY(handOff.items.empty());
  }

  void theHostFollowsTheWorkspacesInterfaceSetting() {
    // The workspace is a shared instance, so the setting is made before each host is constructed.
    // The test ends with the setting at 0.
    CVkWorkSpace::GetInstance()->SetInterfaceUseOldStyle(1);
    DKListHost old(nullptr);
    QVERIFY(old.OldInterface());
    CVkWorkSpace::GetInstance()->SetInterfaceUseOldStyle(0);
    DKListHost current(nullptr);
    QVERIFY(!current.OldInterface());
  }

  // Drives the real controls instead of the hooks: one double click on a source gives two items,
  // the key type first and then the first value.
  void anAssignmentOnThePageQueuesOneItem() {
    RecordingHandOff handOff;
    QWidget view;
    view.resize(1300, 800);
    auto cfg = std::shared_ptr<CSCCommonCfg>(dklisttest::MakeDKModel(SC_CONFIGURE_V2));
    auto* host = new VkControl::CSCDKListEditorCtrl(&view);
    host->SetDevice(nullptr);
    host->SetCommonCfg(cfg);
    host->InitControl();
    host->setGeometry(0, 0, 1300, 800);
    view.show();
    view.activateWindow();
    QVERIFY(vktest::WaitForWindowActive(&view));
    // Rows count from 0, so row 4 is key 5 and shows up as index 4 in the items.
    host->GetKeyGrid()->GotoCell(0, 4);
    MySourceCug* src = host->GetPicker(P2_KEY_SOURCE);
    // The source is found by its text, so the test does not depend on the picker's sort order; -1
    // means no row matched.
    long row = -1;
    for (long r = 0; r < src->RowCount(); ++r)
      if (src->QuickGetText(1, r) == "CAM2") row = r;
    QVERIFY(row >= 0);
    salvotest::DoubleClickCell(src, 1, row);
    QCOMPARE(handOff.items.size(), size_t(2));  // the key type, then the first value
    const auto& type = dynamic_cast<const COnlineUpdateDKListItem&>(*handOff.items[0].item);
    QCOMPARE(Marked(type), QStringList{"T4"});
    QCOMPARE(type.newValues.keyType[4], 1);
    const auto& value = dynamic_cast<const COnlineUpdateDKListItem&>(*handOff.items[1].item);
    QCOMPARE(Marked(value), QStringList{"A4"});
    // Assigning CAM2 stores 2 as the key's first value.
    QCOMPARE(value.newValues.value1[4], 2);
    // Deleted while the view still exists, which takes it off the view's child list, so the view
    // does not delete it again. If a check returns early, the view deletes it as its child.
    delete host;
  }

  void theFactoryMakesThePage() {
    const auto hosts = VkControl::ProgramHostTypes();
    // Checked before at(34), which would throw if the type were not in the map.
    QVERIFY(hosts.count(34) == 1);
    std::unique_ptr<VkControl::IP2Control> made(hosts.at(34).create(nullptr));
    QVERIFY(dynamic_cast<VkControl::CSCDKListEditorCtrl*>(made.get()));
  }
};

}  // namespace dklisthost

VK_QTEST_MAIN(dklisthost::DKListEditorHostTest)
#include "test_dklist_editor_host.moc"
