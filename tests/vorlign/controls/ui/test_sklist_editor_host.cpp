// The salvo-key list editor's host: each hook becomes one salvo-key list
// item (one key's group marked with its old and new id, the name, or an
// Added list), each carrying the name of the list's panel type; without a
// main frame nothing is queued; on a page, a double click queues one item;
// the factory makes the page for control type 35.
#include <QtTest>

#include "../../../corvane/SKListFixtures.h"
#include "../../shell/ShellTestSupport.h"
#include "HostTestSupport.h"
#include "QtTestMain.h"
#include "vorlign/controls/CSSKListEditorCtrl.h"
#include "vorlign/controls/VkP2ControlHosts.h"
#include "vorlign/onlineupdate/OnlineUpdateSKListItem.h"

namespace sklisthost {

using hosttest::RecordingHandOff;

// The host's hooks are called directly through the public forwarding methods below, and then
// indirectly by a double click on an opened page. In both cases the resulting items are read from
// a RecordingHandOff, which can also play a program without a main frame. The last test takes the
// page from the table of host types instead of constructing it.
class SKListHost : public VkControl::CCSSKListEditorCtrl {
 public:
  using CCSSKListEditorCtrl::CCSSKListEditorCtrl;
  void SalvoID(p2_salvo_key_list_data* l, int key, int o, int n) { DoUpdateSalvoID(l, key, o, n); }
  void Name(p2_salvo_key_list_data* l, const QString& o, const QString& n) { DoUpdateName(l, o, n); }
  void AddList(p2_salvo_key_list_data* l) { DoAddSalvo(l); }
};

// The record lives on the heap, zeroed, and the caller owns it. Only keys 0 and 3 hold a group,
// and panel type 9 decides the type name expected in the items.
std::unique_ptr<p2_salvo_key_list_data> SkHostList9() {
  auto l = sklisttest::Zeroed<p2_salvo_key_list_data>();
  l->id = 5;
  sklisttest::Fill(l->name, "DESK9");
  l->panelType = 9;
  l->salvoGroupId[0] = 1;
  l->salvoGroupId[3] = 0xFFFF;
  return l;
}

}  // namespace sklisthost

using namespace sklisthost;

class SKListEditorHostTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { shelltest::IsolateFolders(); }

  void everyHookBecomesOneSalvoKeyListItem() {
    const std::string typeName = "CP1616";  // panel type 9
    enum Hook { kSalvo, kName, kAdd };
    // The ids given to the hook win over the record. Clearing the first key passes 0 while the
    // record still holds group 1, and the item must report 0. Key -1 stands in the rows whose hook
    // takes no key.
    const struct {
      const char* what;
      Hook hook;
      int key, oldId, newId;
      int operation;
      std::vector<size_t> marked;
      int nameChanged;
    } cases[] = {
        {"a key's group", kSalvo, 3, 2, 0xFFFF, ONLINE_UPDATE_UPDATED, {3}, 0},
        {"the first key cleared", kSalvo, 0, 1, 0, ONLINE_UPDATE_UPDATED, {0}, 0},
        {"the last key of the record", kSalvo, 191, 0, 2, ONLINE_UPDATE_UPDATED, {191}, 0},
        {"the name", kName, -1, 0, 0, ONLINE_UPDATE_UPDATED, {}, 1},
        {"a new list", kAdd, -1, 0, 0, ONLINE_UPDATE_ADDED, {}, 0},
    };
    for (const auto& c : cases) {
      RecordingHandOff handOff;
      SKListHost host(nullptr);
      // Each case gets a fresh list and a fresh recorder, so the count of one item belongs to this
      // hook alone.
      auto list = SkHostList9();
      switch (c.hook) {
        case kSalvo:
          host.SalvoID(list.get(), c.key, c.oldId, c.newId);
          break;
        case kName:
          host.Name(list.get(), "OLD", "DESK9");
          break;
        case kAdd:
          host.AddList(list.get());
          break;
      }
      QVERIFY2(handOff.items.size() == 1, c.what);
      QCOMPARE(handOff.items[0].flag, 1);
      const auto* item = dynamic_cast<const COnlineUpdateSKListItem*>(handOff.items[0].item.get());
      QVERIFY2(item, c.what);
      QVERIFY2(item->GetOperation() == c.operation, c.what);
      QCOMPARE(item->id, 5);
      // Comparing the full list of marked indexes also proves that none of the other keys was
      // marked.
      QVERIFY2(hosttest::MarkedOf(item->salvoGroupChanged) == c.marked, c.what);
      QCOMPARE(item->nameChanged, c.nameChanged);
      QCOMPARE(item->panelTypeChanged, 0);
      // The type name is filled in on both sides although the panel type itself is not marked as
      // changed.
      QCOMPARE(item->oldValues.panelTypeName, typeName);
      QCOMPARE(item->newValues.panelTypeName, typeName);
      QCOMPARE(item->newValues.panelType, 9);
      // This guard also keeps the key of -1 from being converted to size_t and used as a huge
      // index.
      if (c.hook == kSalvo) {
        QCOMPARE(item->oldValues.salvoGroup[size_t(c.key)], c.oldId);
        QCOMPARE(item->newValues.salvoGroup[size_t(c.key)], c.newId);
      }
      if (c.hook == kName) {
        QCOMPARE(item->oldValues.name, std::string("OLD"));
        QCOMPARE(item->newValues.name, std::string("DESK9"));
      }
      if (c.hook == kAdd) {
        QCOMPARE(item->newValues.name, std::string("DESK9"));
        // An added list takes its groups from the record, and 0xFFFF must arrive as 65535, not as
        // -1.
        QCOMPARE(item->newValues.salvoGroup[3], 0xFFFF);
      }
    }
  }

  void withoutAMainFrameNothingIsQueued() {
    // With false the recorder stands for a program that has no main frame. All three hooks must
    // still return normally and simply hand nothing over.
    RecordingHandOff handOff(false);
    SKListHost host(nullptr);
    auto list = SkHostList9();
    host.SalvoID(list.get(), 1, 0, 2);
    host.Name(list.get(), "A", "B");
    host.AddList(list.get());
    QVERIFY(handOff.items.empty());
  }

  void aDoubleClickOnThePageQueuesOneItem() {
    RecordingHandOff handOff;
    hosttest::HostPage<VkControl::CCSSKListEditorCtrl> page(
        std::shared_ptr<CSCCommonCfg>(sklisttest::MakeSKModel(SC_CONFIGURE_V2)));
    QVERIFY(page.active);
    QCOMPARE(page.host->GetShownCfg(), page.cfg);
    QCOMPARE(recordpage::Rows(page.host->GetListCtrl()), (QStringList{"SKLst1", "DESK9", "SKLst3", "WIDE"}));
    // The double click in the picker fills the current key of this grid, so the cell is set first.
    // Row 2 is salvoGroupId[2], the third key.
    page.host->GetSKListGrid()->GotoCell(0, 2);
    MySourceCug* picker = page.host->GetSvgGrid();
    // The event goes to the viewport, since that is the widget of a scroll area that receives
    // mouse input. Row 1 of the picker offers group 2, the id checked below.
    QTest::mouseDClick(picker->viewport(), Qt::LeftButton, {}, picker->CellRect(0, 1).center());
    QCoreApplication::processEvents();
    QCOMPARE(page.cfg->Config_Get_SalvoKeyList(1)->salvoGroupId[2], uint16_t(2));
    QCOMPARE(handOff.items.size(), size_t(1));
    const auto& item = dynamic_cast<const COnlineUpdateSKListItem&>(*handOff.items[0].item);
    QCOMPARE(item.id, 1);
    QCOMPARE(hosttest::MarkedOf(item.salvoGroupChanged), std::vector<size_t>{2});
    QCOMPARE(item.newValues.salvoGroup[2], 2);
    QCOMPARE(item.newValues.panelTypeName, std::string("CP1604"));  // panel type 7
    // Deleting reports nothing.
    page.host->FireCommand(VkControl::CDlgSKListEditor::IDC_DEL_SKLIST);
    QCOMPARE(handOff.items.size(), size_t(1));
  }

  void theFactoryMakesThePage() {
    const auto hosts = VkControl::ProgramHostTypes();
    // Checked before at(35), which would throw if the type were not registered.
    QVERIFY(hosts.count(35) == 1);
    // The caller owns what create returns, so the unique_ptr deletes the page when the test ends.
    std::unique_ptr<VkControl::IP2Control> made(hosts.at(35).create(nullptr));
    QVERIFY(dynamic_cast<VkControl::CCSSKListEditorCtrl*>(made.get()));
  }
};

VK_QTEST_MAIN(SKListEditorHostTest)
#include "test_sklist_editor_host.moc"
