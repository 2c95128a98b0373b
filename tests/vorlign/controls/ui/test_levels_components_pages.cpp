// Configuration -> Levels and -> Components of a system controller opened in
// the running shell (a scripted controller on 127.0.0.1): both pages show
// the controller's levels and components; offline a renamed level marks the
// configuration modified, queues nothing, and the Sources page opened anew
// heads the level's column with the new nickname; in online update both
// pages are read-only and nothing can be queued from them.
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

#include "../../../corvane/LevelCompFixtures.h"
#include "../../bdx/ui/ViewTestSupport.h"
#include "../../devices/ScTransferTestSupport.h"
#include "ConfigPageShell.h"
#include "ScriptedUiServices.h"
#include "vkdialog/MySourceCug.h"
#include "vorlign/bdx/ui/P2ChildFrame.h"
#include "vorlign/bdx/ui/P2MenuTreeView.h"
#include "vorlign/bdx/ui/P2MenuView.h"
#include "vorlign/controls/SCCompEditorCtrl.h"
#include "vorlign/controls/SCLevelEditorCtrl.h"
#include "vorlign/controls/SCSourceEditorCtrl.h"
#include "vorlign/onlineupdate/ui/VkOnlineUpdateViewPane.h"
#include "vorlign/shell/DocTemplateTable.h"
#include "vorlign/shell/MainFrame.h"
#include "vorlign/shell/VkTreeCtrl.h"
#include "QtTestMain.h"

namespace levcomppages {

using LevelPageDlg = VkControl::CDlgLevelEditor;
using CompPageDlg = VkControl::CDlgCompEditor;

// A system controller on 127.0.0.1 whose configuration (three levels, ten
// components) is loaded, opened in the active main frame.
struct LevCompShell : pagetest::ConfigPageShell {
  // The model is built afresh for each call, so an edit made in one test does not show up in the
  // next one.
  bool Open() { return OpenWith(*levcomptest::MakeLevelModel(SC_CONFIGURE_V2), QSize(1300, 800), true); }
};

}  // namespace levcomppages

// Each test opens its own shell and goes through the same steps a user would: choose the page by
// name, then look up its host. Host pointers belong to the page on show, so they are fetched again
// after each page change.
class LevelsComponentsPagesTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs this once before the first test. The folders are isolated first, so that the
  // workspace is written into the isolated ones.
  void initTestCase() {
    shelltest::IsolateFolders();
    shelltest::WriteWorkspace("<Configure WorkMode=\"0\"/>");
  }

  // Visits both pages in turn without editing, and ends by checking that no message box came up on
  // the way.
  void bothPagesShowTheControllersLevelsAndComponents() {
    levcomppages::LevCompShell s;
    QVERIFY(s.Open());
    QVERIFY(s.ShowPage("Levels"));
    auto* levels = s.Page<VkControl::CSCLevelEditorCtrl>();
    QVERIFY(levels);
    // This compares pointers: the page must work on the pair's own configuration object, not on a
    // copy of it.
    QCOMPARE(levels->GetShownCfg(), s.n->pair->GetConfiguration());
    QVERIFY(levels->isVisible());
    // The page takes the size its description gives it and keeps its place.
    QCOMPARE(levels->size(), QSize(936, 460));
    QCOMPARE(levcomptest::Rows(levels->findControl<vkui::ListCtrl>(levcomppages::LevelPageDlg::IDC_LEVELS)),
             (QStringList{"VID", "AUD", "TC"}));
    // No row was chosen here, so the field shows the first level of the list.
    QCOMPARE(levels->findControl<QLineEdit>(levcomppages::LevelPageDlg::IDC_NICKNAME)->text(), QString("VID"));
    shelltest::SaveShot(s.rig.frame.get(), "levels_page_main_frame");
    QVERIFY(s.ShowPage("Components"));
    auto* comps = s.Page<VkControl::CSCCompEditorCtrl>();
    QVERIFY(comps);
    // Choosing another page replaces the one on show: the lookup by host type no longer finds the
    // Levels page.
    QVERIFY(!s.Page<VkControl::CSCLevelEditorCtrl>());
    QVERIFY(comps->isVisible());
    QCOMPARE(comps->size(), QSize(688, 462));
    QCOMPARE(comps->findControl<vkui::ListCtrl>(levcomppages::CompPageDlg::IDC_COMPONENTS)->GetItemCount(), 10);
    QCOMPARE(comps->findControl<QLineEdit>(levcomppages::CompPageDlg::IDC_NAME)->text(), QString("COMPONENT 1"));
    shelltest::SaveShot(s.rig.frame.get(), "components_page_main_frame");
    QVERIFY(s.services.BoxTexts().empty());
  }

  void offlineARenamedLevelIsStoredAndHeadsItsSourceColumn() {
    levcomppages::LevCompShell s;
    QVERIFY(s.Open());
    QVERIFY(s.ShowPage("Levels"));
    auto* levels = s.Page<VkControl::CSCLevelEditorCtrl>();
    QVERIFY(levels);
    // The title must start without the "*", or the check after the edit would prove nothing.
    QVERIFY(!s.Title().startsWith('*'));
    // The field is left for the level list after typing; the checks below expect the new name in
    // the configuration from then on.
    levcomptest::TypeAndLeave(levels->findControl<QLineEdit>(levcomppages::LevelPageDlg::IDC_NICKNAME), "VIDEO",
                              levels->findControl(levcomppages::LevelPageDlg::IDC_LEVELS));
    p2_com_level_data stored{};
    // The level is looked up by its ID, which the renaming leaves alone.
    QVERIFY(s.n->pair->GetConfiguration()->Config_Get_Level_ByID(levcomptest::kVid, &stored));
    QCOMPARE(levcomptest::TextOf(stored.nickName), QString("VIDEO"));
    QCOMPARE(s.n->pair->GetConfiguration()->IsModified(), 1);
    // The configuration is already marked as modified; the title is read after pending events have
    // run, so that its update may arrive through the event loop.
    QCoreApplication::processEvents();
    QVERIFY2(s.Title().startsWith('*'), qPrintable(s.Title()));
    QVERIFY(s.Pane());
    QVERIFY(s.Pane()->Queue().IsEmpty());
    // The Sources page, opened anew, heads the level's column (level-number
    // order: AUD, VID, TC) with the new nickname.
    QVERIFY(s.ShowPage("Sources"));
    auto* sources = s.Page<VkControl::CSCSourceEditorCtrl>();
    QVERIFY(sources);
    // Row -1 is the heading row. The cell's parameter, checked next, holds the level's ID, so the
    // two checks together tie the new text to the right level and not just to a column position.
    QCOMPARE(sources->GetGrid()->QuickGetText(5, -1), QString("VIDEO"));
    QCOMPARE(sources->GetGrid()->GetCellParam(5, -1), long(levcomptest::kVid));
  }

  // Switches online update on while a page is open, then checks each page in two ways: the state
  // of its controls, and an attempt to type into it.
  void inOnlineUpdateBothPagesAreReadOnly() {
    levcomppages::LevCompShell s;
    QVERIFY(s.Open());
    QVERIFY(s.ShowPage("Levels"));
    s.Command(CVkMenuTreeView::ID_ONLINE_UPDATE);
    QCOMPARE(s.n->pair->GetConfiguration()->IsOnlineUpdating(), 1);
    // Going to Components and back opens the Levels page anew, so its controls are checked on a
    // page built while online update was already on.
    QVERIFY(s.ShowPage("Components"));
    QVERIFY(s.ShowPage("Levels"));
    auto* levels = s.Page<VkControl::CSCLevelEditorCtrl>();
    QVERIFY(levels);
    auto* nickname = levels->findControl<QLineEdit>(levcomppages::LevelPageDlg::IDC_NICKNAME);
    QVERIFY(nickname->isReadOnly());
    // The name fields are read-only, while the buttons and the list are disabled altogether.
    for (int id : {levcomppages::LevelPageDlg::IDC_ADD, levcomppages::LevelPageDlg::IDC_DELETE,
                   levcomppages::LevelPageDlg::IDC_CHOPMODE, levcomppages::LevelPageDlg::IDC_LEVELS})
      QVERIFY(!levels->findControl(id)->isEnabled());
    // Typing into the read-only field must leave the old text in place, so leaving the field has
    // no new name to store.
    levcomptest::TypeAndLeave(nickname, "VIDEO", levels->findControl(levcomppages::LevelPageDlg::IDC_NAME));
    QCOMPARE(nickname->text(), QString("VID"));
    shelltest::SaveShot(s.rig.frame.get(), "levels_page_online_update");
    QVERIFY(s.ShowPage("Components"));
    auto* comps = s.Page<VkControl::CSCCompEditorCtrl>();
    QVERIFY(comps);
    auto* name = comps->findControl<QLineEdit>(levcomppages::CompPageDlg::IDC_NAME);
    QVERIFY(name->isReadOnly());
    for (int id : {levcomppages::CompPageDlg::IDC_ADD, levcomppages::CompPageDlg::IDC_DELETE,
                   levcomppages::CompPageDlg::IDC_TYPE, levcomppages::CompPageDlg::IDC_COMPONENTS})
      QVERIFY(!comps->findControl(id)->isEnabled());
    levcomptest::TypeAndLeave(name, "CAMERA", comps->findControl<QLineEdit>(levcomppages::CompPageDlg::IDC_NICKNAME));
    QCOMPARE(name->text(), QString("COMPONENT 1"));
    shelltest::SaveShot(s.rig.frame.get(), "components_page_online_update");
    // Nothing typed on either page may have left a trace: no queued change, and a configuration
    // that still counts as unmodified.
    QVERIFY(s.Pane());
    QVERIFY(s.Pane()->Queue().IsEmpty());
    QCOMPARE(s.n->pair->GetConfiguration()->IsModified(), 0);
  }
};

// The class with Q_OBJECT is defined in this .cpp, so its moc output has to be included here;
// without it the meta-object code would be missing at link time.
VK_QTEST_MAIN(LevelsComponentsPagesTest)
#include "test_levels_components_pages.moc"
