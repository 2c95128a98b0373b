// Configuration -> Level Lists and -> Source Lists of a system controller
// opened in the running shell (a scripted controller on 127.0.0.1): the
// page shows the controller's lists; in online update a move queues one
// level-list item that "Send Update" sends, then the commit, and Delete is
// refused with its message; offline, Add makes "SList1", marks the
// configuration modified and queues nothing.
#include <QPushButton>

#include "../../../corvane/IncludeListFixtures.h"
#include "ConfigPageShell.h"
#include "vorlign/controls/SCLevelListEditorCtrl.h"
#include "vorlign/controls/SCSrcListEditorCtrl.h"
#include "vorlign/onlineupdate/OnlineUpdateLevListItem.h"
#include "QtTestMain.h"

namespace inclistpages {

// The send test keeps only frames of these two types, so other traffic to the scripted device
// cannot disturb the comparison of their order.
constexpr uint32_t kSetLevelList = 76, kCommitConfig = 22;

// Each test builds its own shell and model, so a list changed in one test is not seen by the
// other. Check the result of Open before touching the page or the configuration.
struct ListShell : pagetest::ConfigPageShell {
  bool Open() { return OpenWith(*inclisttest::MakeListModel(SC_CONFIGURE_V2), QSize(1300, 800), true); }
};

}  // namespace inclistpages

class IncludeListPagesTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs this once before the test functions, so the folders are isolated and the
  // workspace file is written before any shell opens.
  void initTestCase() {
    shelltest::IsolateFolders();
    shelltest::WriteWorkspace("<Configure WorkMode=\"0\"/>");
  }

  void onlineAMoveIsQueuedAndSentAndDeleteIsRefused() {
    inclistpages::ListShell s;
    vkui::ModalRecorder boxes;
    QVERIFY(s.Open());
    QVERIFY(s.ShowPage("Level Lists"));
    auto* page = s.Page<VkControl::CSCLevelListEditorCtrl>();
    QVERIFY(page);
    QCOMPARE(page->GetShownCfg(), s.n->pair->GetConfiguration());
    QCOMPARE(inclisttest::Rows(page->findControl<vkui::ListCtrl>(1225)), QStringList{"LEVELS A"});
    QCOMPARE(inclisttest::Cells(page->GetListGrid()), QStringList{"VID"});
    shelltest::SaveShot(s.rig.frame.get(), "level_lists_page_main_frame");

    s.Command(CVkMenuTreeView::ID_ONLINE_UPDATE);
    QCOMPARE(s.n->pair->GetConfiguration()->IsOnlineUpdating(), 1);
    // Show and look up the page again after the mode switch; the pointer taken before it is not
    // used afterwards.
    QVERIFY(s.ShowPage("Level Lists"));
    page = s.Page<VkControl::CSCLevelListEditorCtrl>();
    QVERIFY(page);
    // The plain click selects row 0 and the Shift click extends the selection to row 1, so one
    // press of the move button takes two levels. Both land in a single queue item, because the
    // item carries the whole list.
    inclisttest::ClickCell(page->GetAvailableGrid(), 0);
    inclisttest::ClickCell(page->GetAvailableGrid(), 1, Qt::ShiftModifier);
    QTest::mouseClick(page->findControl<QPushButton>(1174), Qt::LeftButton);
    QCoreApplication::processEvents();
    CVkOnlineUpdateViewPane* pane = s.Pane();
    QVERIFY(pane);
    QCOMPARE(pane->Queue().Root().Children().size(), size_t(1));
    // The cast gives null for an item of another class, so the next check also proves the kind of
    // item queued.
    const auto* item = dynamic_cast<const COnlineUpdateLevListItem*>(pane->Queue().Root().Children()[0]->item.get());
    QVERIFY(item);
    QCOMPARE(item->GetOperation(), int(ONLINE_UPDATE_UPDATED));
    shelltest::SaveShot(s.rig.frame.get(), "level_lists_page_online_update");

    // Delete is refused and queues nothing.
    QTest::mouseClick(page->findControl<QPushButton>(1229), Qt::LeftButton);
    // The recorder has been alive since before the shell opened, so a count of one also shows that
    // the move raised no box.
    QCOMPARE(boxes.Boxes().size(), size_t(1));
    QCOMPARE(boxes.Boxes()[0].text, QString("Cannot delete level list data in online mode."));
    QCOMPARE(pane->Queue().Root().Children().size(), size_t(1));

    auto* send = pane->findChild<QPushButton*>();
    QVERIFY(send && send->text() == "Send Update");
    send->click();
    // The commit is the last frame expected, so waiting for it covers the level list too. The
    // pane's own outcome is awaited separately, before its queue is checked.
    s.device.AwaitFrames(inclistpages::kCommitConfig, 1);
    pagetest::AwaitSendOutcome(pane);
    std::vector<uint32_t> types;
    std::vector<uint8_t> setList;
    for (const auto& f : s.device.Frames()) {
      if (f.type == inclistpages::kSetLevelList || f.type == inclistpages::kCommitConfig) types.push_back(f.type);
      if (f.type == inclistpages::kSetLevelList) setList = f.payload;
    }
    QCOMPARE(types, (std::vector<uint32_t>{inclistpages::kSetLevelList, inclistpages::kCommitConfig}));
    // The level list: id 1 (big-endian), name at 2, the flags of VID, AUD, TC from 34.
    QVERIFY(setList.size() >= 51);
    QCOMPARE(setList[0], uint8_t(0));
    QCOMPARE(setList[1], uint8_t(1));
    // The explicit length of 9 compares the eight characters and the terminating zero; without it
    // the literal would end at that zero.
    QCOMPARE(std::string(reinterpret_cast<const char*>(setList.data()) + 2, 9), std::string("LEVELS A\0", 9));
    // The end of the range is exclusive, so this reads bytes 34 to 37: VID, already in the list,
    // then the two moved levels, then a level left out, giving 1, 1, 1, 0.
    QCOMPARE(std::vector<uint8_t>(setList.begin() + 34, setList.begin() + 38), (std::vector<uint8_t>{1, 1, 1, 0}));
    QVERIFY(pane->Queue().IsEmpty());
  }

  void offlineAddMakesAListAndQueuesNothing() {
    inclistpages::ListShell s;
    QVERIFY(s.Open());
    QVERIFY(s.ShowPage("Source Lists"));
    auto* page = s.Page<VkControl::CSCSrcListEditorCtrl>();
    QVERIFY(page);
    // Checked before the click, so the asterisk found later can only come from the Add.
    QVERIFY(!s.Title().startsWith('*'));
    QTest::mouseClick(page->findControl<QPushButton>(1242), Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(inclisttest::Rows(page->findControl<vkui::ListCtrl>(1240)), (QStringList{"SOURCES A", "SList1"}));
    QCOMPARE(s.n->pair->GetConfiguration()->Config_Get_SrcIncListName_ByID(2), std::string("SList1"));
    QCOMPARE(s.n->pair->GetConfiguration()->IsModified(), 1);
    QVERIFY2(s.Title().startsWith('*'), qPrintable(s.Title()));
    QVERIFY(s.Pane());
    QVERIFY(s.Pane()->Queue().IsEmpty());
    shelltest::SaveShot(s.rig.frame.get(), "source_lists_page_main_frame");
  }
};

VK_QTEST_MAIN(IncludeListPagesTest)
#include "test_include_list_pages.moc"
