// Configuration -> Salvo Key Lists of a second-variant system controller
// opened in the running shell (a scripted controller on 127.0.0.1): the page
// shows the controller's lists and the panel picture; offline "Add" makes the
// next "SKLst" list, marks the configuration modified and queues nothing; in
// online update a group's name typed on a key queues one salvo-key list item
// that "Send Update" sends as "Set salvo key list", then the commit; "Delete"
// is refused online.
#include <QPushButton>

#include "../../../corvane/SKListFixtures.h"
#include "ConfigPageShell.h"
#include "QtTestMain.h"
#include "corvane/listeditors/SelectPanelTypeDlg.h"
#include "vkdialog/ModalRecorder.h"
#include "vkshared/PanelModelNames.h"
#include "vorlign/controls/CSSKListEditorCtrl.h"
#include "vorlign/onlineupdate/OnlineUpdateSKListItem.h"

namespace sklistpage {

constexpr uint32_t kSetSalvoKeyList = 84, kCommitConfig = 22;

struct SKShell : pagetest::ConfigPageShell {
  bool Open() {
    return OpenWith(*sklisttest::MakeSKModel(SC_CONFIGURE_V2), QSize(1300, 900), true) && ShowPage("Salvo Key Lists");
  }
  VkControl::CCSSKListEditorCtrl* Editor() { return Page<VkControl::CCSSKListEditorCtrl>(); }
};

}  // namespace sklistpage

class SalvoKeyListsPageTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    shelltest::IsolateFolders();
    shelltest::WriteWorkspace("<Configure WorkMode=\"0\"/>");
  }

  void thePageShowsTheControllersListsAndOfflineAddQueuesNothing() {
    sklistpage::SKShell s;
    QVERIFY(s.Open());
    VkControl::CCSSKListEditorCtrl* editor = s.Editor();
    QVERIFY(editor);
    QCOMPARE(editor->GetShownCfg(), s.n->pair->GetConfiguration());
    QCOMPARE(recordpage::Rows(editor->GetListCtrl()), (QStringList{"SKLst1", "DESK9", "SKLst3", "WIDE"}));
    QVERIFY(editor->GetPanelDisplay().Model());
    QCOMPARE(QString::fromStdString(editor->GetPanelDisplay().Model()->name),
             QString::fromStdString(VkControl::PanelTypeText(7)));
    QCOMPARE(editor->GetSKListGrid()->RowCount(), 188L);
    shelltest::SaveShot(s.rig.frame.get(), "salvo_key_lists_page_main_frame");

    vkui::ModalRecorder boxes;
    boxes.AnswerModal([](QDialog& d) {
      auto& dlg = static_cast<CSelectPanelTypeDlg&>(d);
      dlg.FireCommand(IDOK);  // the first type offered
      return d.result() == IDOK ? int(IDOK) : int(IDCANCEL);
    });
    editor->FireCommand(VkControl::CDlgSKListEditor::IDC_ADD_SKLIST);
    p2_salvo_key_list_data added{};
    QVERIFY(s.n->pair->GetConfiguration()->Config_Get_SalvoKeyList_ByName("SKLst2", &added));
    QCOMPARE(added.id, uint16_t(5));
    QCOMPARE(added.panelType, 7);
    QCOMPARE(s.n->pair->GetConfiguration()->IsModified(), 1);
    QVERIFY(boxes.Boxes().empty());
    QVERIFY(s.Pane());
    QVERIFY(s.Pane()->Queue().IsEmpty());
  }

  void inOnlineUpdateATypedGroupIsQueuedAndSent() {
    sklistpage::SKShell s;
    QVERIFY(s.Open());
    s.Command(CVkMenuTreeView::ID_ONLINE_UPDATE);
    QCOMPARE(s.n->pair->GetConfiguration()->IsOnlineUpdating(), 1);
    QVERIFY(s.ShowPage("Salvo Key Lists"));
    VkControl::CCSSKListEditorCtrl* editor = s.Editor();
    QVERIFY(editor);
    // SKLst1 (type 7) takes salvo groups on keys 1 to 44: key 6 gets SV2.
    sklisttest::SKPage::TypeInto(editor->GetSKListGrid(), 0, 5, QStringLiteral("SV2"));
    QCOMPARE(s.n->pair->GetConfiguration()->Config_Get_SalvoKeyList(1)->salvoGroupId[5], uint16_t(2));
    CVkOnlineUpdateViewPane* pane = s.Pane();
    QVERIFY(pane);
    QCOMPARE(pane->Queue().Root().Children().size(), size_t(1));
    const auto* item = dynamic_cast<const COnlineUpdateSKListItem*>(pane->Queue().Root().Children()[0]->item.get());
    QVERIFY(item);
    QCOMPARE(item->id, 1);
    QCOMPARE(item->salvoGroupChanged[5], 1);
    QCOMPARE(item->newValues.salvoGroup[5], 2);
    shelltest::SaveShot(s.rig.frame.get(), "salvo_key_lists_page_online_update");

    // Online a list cannot be deleted.
    vkui::ModalRecorder boxes;
    editor->FireCommand(VkControl::CDlgSKListEditor::IDC_DEL_SKLIST);
    QCOMPARE(boxes.Boxes().size(), size_t(1));
    QCOMPARE(boxes.Boxes()[0].text, QStringLiteral("Cannot delete salvo key list data in online mode."));
    QVERIFY(s.n->pair->GetConfiguration()->Config_Get_SalvoKeyList(1));
    QCOMPARE(pane->Queue().Root().Children().size(), size_t(1));

    auto* send = pane->findChild<QPushButton*>();
    QVERIFY(send && send->text() == "Send Update");
    send->click();
    s.device.AwaitFrames(sklistpage::kCommitConfig, 1);
    pagetest::AwaitSendOutcome(pane);
    std::vector<uint32_t> types;
    std::vector<uint8_t> set;
    for (const auto& f : s.device.Frames()) {
      if (f.type == sklistpage::kSetSalvoKeyList || f.type == sklistpage::kCommitConfig) types.push_back(f.type);
      if (f.type == sklistpage::kSetSalvoKeyList) set = f.payload;
    }
    QCOMPARE(types, (std::vector<uint32_t>{sklistpage::kSetSalvoKeyList, sklistpage::kCommitConfig}));
    // The record as sent: id, name, then one big-endian group id per key.
    QVERIFY(set.size() >= 422);
    QCOMPARE(int(set[0]), 0);
    QCOMPARE(int(set[1]), 1);
    QCOMPARE(std::string(reinterpret_cast<const char*>(set.data() + 2), 6), std::string("SKLst1"));
    QCOMPARE(int(set[34 + 2 * 5]), 0);
    QCOMPARE(int(set[34 + 2 * 5 + 1]), 2);
    QCOMPARE(int(set[34 + 2 * 4 + 1]), 0);
    QCOMPARE(int(set[421]), 7);  // the panel type, big-endian at 418
    QVERIFY(pane->Queue().IsEmpty());
  }
};

VK_QTEST_MAIN(SalvoKeyListsPageTest)
#include "test_salvo_key_lists_page.moc"
