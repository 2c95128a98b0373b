// Configuration -> Data Key Lists of a system controller opened in the
// running shell (a scripted controller on 127.0.0.1): the page shows the
// controller's lists and the panel picture; offline a source assigned by
// double click marks the configuration modified and queues nothing; online
// the same assignment queues a data-key list item for the key type and one
// for the first value, which "Send Update" sends as "Set data key list" with
// the key's type and value, then the commit;
// Delete is refused with its message; and online a fill over four keys is
// one item, sent with the four keys.
#include <QPushButton>

#include "../../../corvane/DKListFixtures.h"
#include "ConfigPageShell.h"
#include "QtTestMain.h"
#include "platform/ByteOrder.h"
#include "vorlign/controls/SCDKListEditorCtrl.h"
#include "vorlign/onlineupdate/OnlineUpdateDKListItem.h"

namespace dklistpages {

constexpr uint32_t kSetDataKeyList = 80, kCommitConfig = 22;

struct DKShell : pagetest::ConfigPageShell {
  bool Open() { return OpenWith(*dklisttest::MakeDKModel(SC_CONFIGURE_V2), QSize(1500, 900), true); }
};

// Assigns CAM2 to key 5 (row 4) by double click.
void AssignCam2(VkControl::CSCDKListEditorCtrl* page) {
  page->GetKeyGrid()->GotoCell(0, 4);
  MySourceCug* src = page->GetPicker(P2_KEY_SOURCE);
  for (long r = 0; r < src->RowCount(); ++r)
    if (src->QuickGetText(1, r) == "CAM2") salvotest::DoubleClickCell(src, 1, r);
}

class DKListPagesTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    shelltest::IsolateFolders();
    shelltest::WriteWorkspace("<Configure WorkMode=\"0\"/>");
  }

  void offlineAnAssignmentMarksTheModelAndQueuesNothing() {
    DKShell s;
    QVERIFY(s.Open());
    QVERIFY(s.ShowPage("Data Key Lists"));
    auto* page = s.Page<VkControl::CSCDKListEditorCtrl>();
    QVERIFY(page);
    QCOMPARE(page->GetListCtrl()->GetItemText(0, 0), QString("DK7"));
    QCOMPARE(page->GetListCtrl()->GetItemText(1, 0), QString("DK2"));
    QVERIFY(page->GetPanelDisplay().Model() != nullptr);
    QVERIFY(!page->GetPanelDisplay().Picture().isNull());
    auto model = s.n->pair->GetConfiguration();
    model->SetModified(0);
    AssignCam2(page);
    QCOMPARE(model->Config_Get_DataKeyList(1)->keyType[4], uint32_t(P2_KEY_SOURCE));
    QCOMPARE(model->Config_Get_DataKeyList(1)->value1[4], uint16_t(2));
    QCOMPARE(model->IsModified(), 1);
    QVERIFY(s.Pane());
    QVERIFY(s.Pane()->Queue().IsEmpty());
    shelltest::SaveShot(s.rig.frame.get(), "dklists_page_main_frame");
  }

  void onlineAnAssignmentIsQueuedAndSentAndDeleteIsRefused() {
    DKShell s;
    vkui::ModalRecorder boxes;
    QVERIFY(s.Open());
    s.Command(CVkMenuTreeView::ID_ONLINE_UPDATE);
    QCOMPARE(s.n->pair->GetConfiguration()->IsOnlineUpdating(), 1);
    QVERIFY(s.ShowPage("Data Key Lists"));
    auto* page = s.Page<VkControl::CSCDKListEditorCtrl>();
    QVERIFY(page);
    AssignCam2(page);
    CVkOnlineUpdateViewPane* pane = s.Pane();
    QVERIFY(pane);
    // One data-key list item per hook the assignment called: the key type, then the first value.
    QCOMPARE(pane->Queue().Root().Children().size(), size_t(2));
    for (size_t i = 0; i < 2; ++i) {
      const auto* item = dynamic_cast<const COnlineUpdateDKListItem*>(pane->Queue().Root().Children()[i]->item.get());
      QVERIFY(item);
      QCOMPARE(item->GetOperation(), int(ONLINE_UPDATE_UPDATED));
      QCOMPARE(item->id, 1);
      QCOMPARE(i == 0 ? item->keyTypeChanged[4] : item->value1Changed[4], 1);
    }
    shelltest::SaveShot(s.rig.frame.get(), "dklists_page_online_update");

    QTest::mouseClick(page->findControl<QPushButton>(VkControl::CDlgDKListEditor::IDC_DEL_DKLIST), Qt::LeftButton);
    QCOMPARE(boxes.Boxes().size(), size_t(1));
    QCOMPARE(boxes.Boxes()[0].text, QString("Cannot delete data key list data in online mode."));
    QCOMPARE(pane->Queue().Root().Children().size(), size_t(2));

    auto* send = pane->findChild<QPushButton*>();
    QVERIFY(send && send->text() == "Send Update");
    send->click();
    s.device.AwaitFrames(kCommitConfig, 1);
    pagetest::AwaitSendOutcome(pane);
    std::vector<uint32_t> types;
    std::vector<std::vector<uint8_t>> setLists;
    for (const auto& f : s.device.Frames()) {
      if (f.type == kSetDataKeyList || f.type == kCommitConfig) types.push_back(f.type);
      if (f.type == kSetDataKeyList) setLists.push_back(f.payload);
    }
    QCOMPARE(types, (std::vector<uint32_t>{kSetDataKeyList, kSetDataKeyList, kCommitConfig}));
    // The list: id 1, name at 2, panel type at 34; key 5's type at 38 + 4 x 4 and first value at 806 + 2 x 4.
    for (const std::vector<uint8_t>& setList : setLists) {
      QVERIFY(setList.size() >= 1190 + 2 * 192);
      QCOMPARE(platform::GetBE16(setList.data()), uint16_t(1));
      QCOMPARE(std::string(reinterpret_cast<const char*>(setList.data()) + 2, 4), std::string("DK7\0", 4));
      QCOMPARE(platform::GetBE32(setList.data() + 34), uint32_t(7));
      QCOMPARE(platform::GetBE32(setList.data() + 38 + 4 * 4), uint32_t(P2_KEY_SOURCE));
      QCOMPARE(platform::GetBE16(setList.data() + 806 + 2 * 4), uint16_t(2));
      QCOMPARE(platform::GetBE32(setList.data() + 38), uint32_t(P2_KEY_SOURCE));  // key 1 as the model holds it
    }
    QVERIFY(pane->Queue().IsEmpty());
  }

  // Online, the key grid's menu has no "Cut" and no "Delete"; Fill Down over
  // four keys is one item, sent as one "Set data key list" with the four keys.
  void onlineAFillIsOneItem() {
    DKShell s;
    vkui::ModalRecorder boxes;
    QVERIFY(s.Open());
    s.Command(CVkMenuTreeView::ID_ONLINE_UPDATE);
    QVERIFY(s.ShowPage("Data Key Lists"));
    auto* page = s.Page<VkControl::CSCDKListEditorCtrl>();
    QVERIFY(page);
    MySourceCug* keys = page->GetKeyGrid();
    keys->ClearSelections();
    keys->GotoCell(0, 0);
    keys->SelectRange(0, 0, 1, 3);
    boxes.AnswerMenus({2003});
    QTest::mouseClick(keys->viewport(), Qt::RightButton, {}, keys->CellRect(0, 0).center());
    QCoreApplication::processEvents();
    QCOMPARE(boxes.Menus().size(), size_t(1));
    QStringList items;
    for (const auto& item : boxes.Menus()[0].items) items << item.text;
    QCOMPARE(items, (QStringList{"Fill Down", "Fill Up", "", "Copy", "Paste"}));
    CVkOnlineUpdateViewPane* pane = s.Pane();
    QVERIFY(pane);
    QCOMPARE(pane->Queue().Root().Children().size(), size_t(1));
    shelltest::SaveShot(s.rig.frame.get(), "dklists_page_online_fill");

    auto* send = pane->findChild<QPushButton*>();
    QVERIFY(send && send->text() == "Send Update");
    send->click();
    s.device.AwaitFrames(kCommitConfig, 1);
    pagetest::AwaitSendOutcome(pane);
    std::vector<uint32_t> types;
    std::vector<uint8_t> setList;
    for (const auto& f : s.device.Frames()) {
      if (f.type == kSetDataKeyList || f.type == kCommitConfig) types.push_back(f.type);
      if (f.type == kSetDataKeyList) setList = f.payload;
    }
    QCOMPARE(types, (std::vector<uint32_t>{kSetDataKeyList, kCommitConfig}));
    // Keys 1 to 4: type at 38 + 4 x index, first value at 806 + 2 x index.
    QVERIFY(setList.size() >= 1190 + 2 * 192);
    QCOMPARE(platform::GetBE16(setList.data()), uint16_t(1));
    for (size_t k = 0; k < 4; ++k) {
      QCOMPARE(platform::GetBE32(setList.data() + 38 + 4 * k), uint32_t(P2_KEY_SOURCE));
      QCOMPARE(platform::GetBE16(setList.data() + 806 + 2 * k), uint16_t(1));
    }
    QCOMPARE(platform::GetBE32(setList.data() + 38 + 4 * 4), uint32_t(P2_KEY_NONE));
    QVERIFY(pane->Queue().IsEmpty());
  }
};

}  // namespace dklistpages

VK_QTEST_MAIN(dklistpages::DKListPagesTest)
#include "test_dklist_pages.moc"
