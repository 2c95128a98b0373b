// Configuration -> Blocking and -> Salvos of a system controller opened in
// the running shell: both pages show the controller's blocks and salvos; in
// online update new blocks go into the "Online Update" pane and "Send Update"
// sends them to the controller (a scripted controller on 127.0.0.1), then
// the commit, while removing blocks stays refused; offline a salvo entry
// made by double clicks marks the configuration modified and queues nothing.
#include <QComboBox>
#include <QPushButton>

#include "../../../corvane/SalvoBlockFixtures.h"
#include "ConfigPageShell.h"
#include "vkdialog/ModalRecorder.h"
#include "vkdialog/MySourceCug.h"
#include "vorlign/controls/SCBlockEditorCtrl.h"
#include "vorlign/controls/SCSalvoEditorCtrl.h"
#include "vorlign/onlineupdate/OnlineUpdateBlockItem.h"
#include "QtTestMain.h"

namespace test_blocking_salvos_pages {

// Message types as the scripted controller receives them: one message for each block sent, then
// one commit. The send test uses them to pick its frames out of the other traffic.
constexpr uint32_t kSetBlocking = 64, kBlockPageCommit = 22;

// Adds to the configuration shell the salvo model that all three tests start from, and typed
// access to the two pages. The page getters give a host only while their page is the one shown, so
// a test shows the page first.
struct BlockShell : pagetest::ConfigPageShell {
  bool Open() { return OpenWith(*salvotest::MakeSalvoModel(SC_CONFIGURE_V2), QSize(1300, 760), true); }
  VkControl::CSCBlockEditorCtrl* Blocking() { return Page<VkControl::CSCBlockEditorCtrl>(); }
  VkControl::CSCSalvoEditorCtrl* Salvos() { return Page<VkControl::CSCSalvoEditorCtrl>(); }
  // Finds the first row whose column 0 holds the name. On a match the row number goes to *row and
  // the grid is returned; otherwise the result is null and *row keeps its old value, so callers
  // check the result before using the row.
  static MySourceCug* GridNamed(const MySourceCug* grid, const QString& name, long* row) {
    for (long r = 0; r < grid->RowCount(); ++r)
      if (grid->QuickGetText(0, r) == name) {
        *row = r;
        return const_cast<MySourceCug*>(grid);
      }
    return nullptr;
  }
};

// Each test builds its own shell and model, so blocks or entries made in one do not reach the
// next. The first only reads the pages, the second works in online update, where changes are
// queued and sent, and the third works offline, where they go straight into the model.
class BlockingSalvosPagesTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    shelltest::IsolateFolders();
    shelltest::WriteWorkspace("<Configure WorkMode=\"0\"/>");
  }

  void bothPagesShowTheControllersBlocksAndSalvos() {
    BlockShell s;
    QVERIFY(s.Open());
    QVERIFY(s.ShowPage("Blocking"));
    VkControl::CSCBlockEditorCtrl* blocking = s.Blocking();
    QVERIFY(blocking);
    // The page must show the pair's own configuration object, since edits made on a copy would not
    // reach the controller's model.
    QCOMPARE(blocking->GetShownCfg(), s.n->pair->GetConfiguration());
    auto* list = blocking->findControl<vkui::ListCtrl>(VkControl::CDlgBlockEditor::IDC_DESTLIST);
    QCOMPARE(salvotest::ListRows(list), (QStringList{"MON2", "MON1"}));
    QCOMPARE(salvotest::FilledRows(blocking->GetBlockedGrid()), QStringList{"CAM2"});
    shelltest::SaveShot(s.rig.frame.get(), "blocking_page_main_frame");
    QVERIFY(s.ShowPage("Salvos"));
    VkControl::CSCSalvoEditorCtrl* salvos = s.Salvos();
    QVERIFY(salvos);
    // The third row is blank: it follows the two stored entries and is the row that the offline
    // test fills.
    QCOMPARE(salvotest::ColumnTexts(salvos->GetEntryGrid(), salvotest::kColDest, 3), (QStringList{"MON1", "MON2", ""}));
    QVERIFY(salvos->GetEntryGrid()->isEnabled());
    shelltest::SaveShot(s.rig.frame.get(), "salvos_page_main_frame");
    QVERIFY(s.services.BoxTexts().empty());
  }

  void inOnlineUpdateNewBlocksAreQueuedAndSent() {
    BlockShell s;
    // Records the boxes from the start of the test, so the count of one near the end also shows
    // that queuing and sending brought up none.
    vkui::ModalRecorder boxes;
    QVERIFY(s.Open());
    s.Command(CVkMenuTreeView::ID_ONLINE_UPDATE);
    QCOMPARE(s.n->pair->GetConfiguration()->IsOnlineUpdating(), 1);
    QVERIFY(s.ShowPage("Blocking"));
    VkControl::CSCBlockEditorCtrl* page = s.Blocking();
    QVERIFY(page);
    auto* combo = page->findControl<QComboBox>(VkControl::CDlgBlockEditor::IDC_DEST);
    const int rec1 = combo->findText("REC1");
    combo->setCurrentIndex(rec1);
    // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so the
    // test emits it by hand.
    emit combo->activated(rec1);
    QCoreApplication::processEvents();
    salvotest::ClickCell(page->GetAvailableGrid(), 0, 0);
    // The Shift click extends the selection from row 0 to row 1, so one press of the block button
    // makes two blocks for REC1.
    salvotest::ClickCell(page->GetAvailableGrid(), 0, 1, Qt::ShiftModifier);
    QTest::mouseClick(page->findControl<QPushButton>(VkControl::CDlgBlockEditor::IDC_BLOCK), Qt::LeftButton);
    QCoreApplication::processEvents();
    CVkOnlineUpdateViewPane* pane = s.Pane();
    QVERIFY(pane);
    const auto& children = pane->Queue().Root().Children();
    QCOMPARE(children.size(), size_t(2));
    for (const auto& child : children) {
      // The cast gives null for any other kind of queue item, so the check below also proves the
      // item's type.
      const auto* item = dynamic_cast<const COnlineUpdateBlockItem*>(child->item.get());
      QVERIFY(item);
      QCOMPARE(item->GetOperation(), int(ONLINE_UPDATE_ADDED));
      QCOMPARE(item->destName, std::string("REC1"));
    }
    shelltest::SaveShot(s.rig.frame.get(), "blocking_page_online_update");

    auto* send = pane->findChild<QPushButton*>();
    // findChild returns the first button it meets, so its text is checked before it is clicked.
    QVERIFY(send && send->text() == "Send Update");
    send->click();
    // The commit is the last message expected, so both block messages have arrived once it is
    // there. The second wait covers the pane's own end of the send, after which its queue can be
    // checked.
    s.device.AwaitFrames(kBlockPageCommit, 1);
    pagetest::AwaitSendOutcome(pane);
    std::vector<uint32_t> types;
    std::vector<std::vector<uint8_t>> blocks;
    for (const auto& f : s.device.Frames()) {
      // Other message types are left out, while the order of arrival is kept, so the comparison
      // below also proves that the commit comes after both blocks.
      if (f.type == kSetBlocking || f.type == kBlockPageCommit) types.push_back(f.type);
      if (f.type == kSetBlocking) blocks.push_back(f.payload);
    }
    QCOMPARE(types, (std::vector<uint32_t>{kSetBlocking, kSetBlocking, kBlockPageCommit}));
    // The block records: id, source id, destination id (big-endian).
    QCOMPARE(blocks[0].size(), size_t(6));
    // Read in pairs, high byte first, this is block 3 with source 1 and destination 3; the next is
    // block 4 with source 2 and the same destination.
    QCOMPARE(blocks[0], (std::vector<uint8_t>{0, 3, 0, 1, 0, 3}));
    QCOMPARE(blocks[1], (std::vector<uint8_t>{0, 4, 0, 2, 0, 3}));
    QVERIFY(pane->Queue().IsEmpty());

    // Removing a block stays refused and queues nothing.
    salvotest::ClickCell(page->GetBlockedGrid(), 0, 0);
    QTest::mouseClick(page->findControl<QPushButton>(VkControl::CDlgBlockEditor::IDC_UNBLOCK), Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(boxes.Boxes().size(), size_t(1));
    QCOMPARE(boxes.Boxes()[0].text, QString("Cannot delete blocking data in online mode."));
    QVERIFY(pane->Queue().IsEmpty());
    // Still four blocks, the new ones with ids 3 and 4 among them, so the refused removal left the
    // model alone.
    QCOMPARE(s.n->pair->GetConfiguration()->GetBlocksInfo().size(), size_t(4));
  }

  void offlineADoubleClickedEntryMarksTheConfigurationAndQueuesNothing() {
    BlockShell s;
    QVERIFY(s.Open());
    QVERIFY(s.ShowPage("Salvos"));
    VkControl::CSCSalvoEditorCtrl* page = s.Salvos();
    QVERIFY(page);
    // The title has no asterisk before the edit, so the one found at the end comes from the new
    // entry.
    QVERIFY(!s.Title().startsWith('*'));
    MySourceCug* entries = page->GetEntryGrid();
    long row = -1;
    // The click picks the cell to fill, and the double click in the destination grid then supplies
    // its value. The source is set the same way, through the VID column of the same row.
    salvotest::ClickCell(entries, salvotest::kColDest, 2);
    QVERIFY(BlockShell::GridNamed(page->GetDestGrid(), "REC1", &row));
    salvotest::DoubleClickCell(page->GetDestGrid(), 0, row);
    salvotest::ClickCell(entries, salvotest::kColVid, 2);
    QVERIFY(BlockShell::GridNamed(page->GetSourceGrid(), "CAM1", &row));
    salvotest::DoubleClickCell(page->GetSourceGrid(), 0, row);
    CSCCommonCfg* model = s.n->pair->GetConfiguration().get();
    // The third text is the new entry; its 3 matches the destination id that REC1 has in the block
    // messages.
    QCOMPARE(salvotest::EntriesOf(*model, 1), (QStringList{"1: 2/1", "2: 0/3", "3: 0/1"}));
    QCOMPARE(model->IsModified(), 1);
    // Pending events are run first, so a title update that waits in the event queue is seen by the
    // next check.
    QCoreApplication::processEvents();
    QVERIFY2(s.Title().startsWith('*'), qPrintable(s.Title()));
    QVERIFY(s.Pane());
    QVERIFY(s.Pane()->Queue().IsEmpty());
    shelltest::SaveShot(s.rig.frame.get(), "salvos_page_offline_entry");
  }
};

}  // namespace test_blocking_salvos_pages

VK_QTEST_MAIN(test_blocking_salvos_pages::BlockingSalvosPagesTest)
#include "test_blocking_salvos_pages.moc"
