// Configuration -> Sources of a system controller opened in the running
// shell: the source editor shows the controller's sources; offline an edit
// marks the configuration modified and queues nothing; in online update the
// edit goes into the "Online Update" pane and "Send Update" sends it to the
// controller (a scripted controller on 127.0.0.1), then the commit.
#include <QLineEdit>
#include <QPushButton>

#include "../../../corvane/SourceEditorFixtures.h"
#include "ConfigPageShell.h"
#include "vkdialog/MySourceCug.h"
#include "vorlign/controls/SCSourceEditorCtrl.h"
#include "vorlign/controls/VkP2ControlHosts.h"
#include "vorlign/onlineupdate/OnlineUpdateSrcItem.h"
#include "QtTestMain.h"

namespace {

// Frame types looked for among the frames the scripted controller received.
constexpr uint32_t kSetSrc = 40, kCommitConfig = 22;

// The source editor's fixture opened on the Sources page.
struct Shell : pagetest::ConfigPageShell {
  // The page is requested only after the shell has opened with the fixture model, because a failed
  // first step ends the expression.
  bool Open() { return OpenWith(*srctest::MakeModel(SC_CONFIGURE_V2)) && ShowPage("Sources"); }
  // Also checks that the page holds a source editor, so a test may use Editor() without a null
  // check after this returns true.
  bool ShowSources() { return ShowPage("Sources") && Editor() != nullptr; }
  VkControl::CSCSourceEditorCtrl* Editor() { return Page<VkControl::CSCSourceEditorCtrl>(); }
  void TypeNickName(long row, const QString& text) {
    srctest::TypeInto(Editor()->GetGrid(), srctest::kColPanel, row, text);
  }
};

}  // namespace

class SourcesPageTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // The folders are isolated first, so that the workspace file is not written among the user's
    // own.
    shelltest::IsolateFolders();
    shelltest::WriteWorkspace("<Configure WorkMode=\"0\"/>");
  }

  void theSourcesPageShowsTheControllersSources() {
    Shell s;
    QVERIFY(s.Open());
    VkControl::CSCSourceEditorCtrl* editor = s.Editor();
    // A comparison of pointers: the page must edit the pair's own model, not a copy, or edits
    // would be lost to the rest of the shell.
    QCOMPARE(editor->GetShownCfg(), s.n->pair->GetConfiguration());
    MySourceCug* grid = editor->GetGrid();
    QCOMPARE(grid->QuickGetText(srctest::kColName, 0), QString("CAM1"));
    QCOMPARE(grid->QuickGetText(srctest::kColName, 2), QString("VTR1"));
    QVERIFY(editor->isVisible());
    // Guards against a page that exists and is visible but was never stretched to fill the view.
    QVERIFY(editor->width() > 400);
    shelltest::SaveShot(s.rig.frame.get(), "sources_page_main_frame");
    // The controller's pages without a host stay empty: one of the key-list
    // pages, while its host has not landed.
    const auto hosts = VkControl::ProgramHostTypes();
    QString hostless;
    for (const auto& [page, type] : {std::pair{"Data Key Lists", 34u}, std::pair{"Salvo Key Lists", 35u}})
      if (hostless.isEmpty() && !hosts.count(type)) hostless = page;
    if (!hostless.isEmpty()) {
      auto items = s.frame->GetMenuTree()->GetTree()->findItems(hostless, Qt::MatchExactly | Qt::MatchRecursive);
      QVERIFY(!items.isEmpty());
      s.frame->GetMenuTree()->GetTree()->setCurrentItem(items.first());
      // Gives the view a chance to react to the new selection before its controls are examined.
      QCoreApplication::processEvents();
      QVERIFY(s.frame->GetMenuView()->GetControls().empty());
    }
    QVERIFY(s.services.BoxTexts().empty());
  }

  void offlineAnEditMarksTheConfigurationAndQueuesNothing() {
    Shell s;
    QVERIFY(s.Open());
    // The title must start without the asterisk, otherwise the check after the edit would prove
    // nothing.
    QVERIFY(!s.Title().startsWith('*'));
    s.TypeNickName(0, "PNL1");
    p2_com_source_data stored{};
    QVERIFY(s.n->pair->GetConfiguration()->Config_GetSrcData_ById(1, &stored));
    QCOMPARE(srctest::FieldOf(stored.nickName, 8), QString("PNL1"));
    QCOMPARE(s.n->pair->GetConfiguration()->IsModified(), 1);
    // The title is read after pending events have run, since the modified mark need not appear
    // within the edit itself.
    QCoreApplication::processEvents();
    QVERIFY2(s.Title().startsWith('*'), qPrintable(s.Title()));
    QVERIFY(s.Pane());
    QVERIFY(s.Pane()->Queue().IsEmpty());
    // Without any recorded frame the loop below would pass trivially, so the connection must have
    // carried some traffic first.
    QVERIFY(s.device.Frames().size() > 0);
    for (const auto& f : s.device.Frames()) QVERIFY(f.type != kSetSrc);
  }

  void inOnlineUpdateAnEditIsQueuedAndSent() {
    Shell s;
    QVERIFY(s.Open());
    // Online updating is switched on before the edit, because the same edit made offline queues
    // nothing, as the previous test shows. The page is then shown again before typing.
    s.Command(CVkMenuTreeView::ID_ONLINE_UPDATE);
    QCOMPARE(s.n->pair->GetConfiguration()->IsOnlineUpdating(), 1);
    QVERIFY(s.ShowSources());
    s.TypeNickName(0, "PNL1");
    CVkOnlineUpdateViewPane* pane = s.Pane();
    QVERIFY(pane);
    // One edit must give one entry directly under the root of the queue.
    QCOMPARE(pane->Queue().Root().Children().size(), size_t(1));
    const auto* item = dynamic_cast<const COnlineUpdateSrcItem*>(pane->Queue().Root().Children()[0]->item.get());
    QVERIFY(item);
    QCOMPARE(item->GetOperation(), int(ONLINE_UPDATE_UPDATED));
    QCOMPARE(item->newValues.panelName, std::string("PNL1"));
    shelltest::SaveShot(s.rig.frame.get(), "sources_page_online_update");

    auto* send = pane->findChild<QPushButton*>();
    // The button is found by type alone, so its text is checked before it is clicked.
    QVERIFY(send && send->text() == "Send Update");
    send->click();
    // Sending goes on after the click returns. The test waits first for the commit to reach the
    // controller and then for the pane to take in the outcome; checking the queue earlier could
    // find it still filled.
    s.device.AwaitFrames(kCommitConfig, 1);
    pagetest::AwaitSendOutcome(pane);
    std::vector<uint32_t> types;
    std::vector<uint8_t> setSrc;
    for (const auto& f : s.device.Frames()) {
      // Other traffic is filtered out, so the comparison below fixes both the number and the order
      // of the two frames: one source change, then one commit.
      if (f.type == kSetSrc || f.type == kCommitConfig) types.push_back(f.type);
      if (f.type == kSetSrc) setSrc = f.payload;
    }
    QCOMPARE(types, (std::vector<uint32_t>{kSetSrc, kCommitConfig}));
    // The source record: id 1 (big-endian), nickname at 36.
    QVERIFY(setSrc.size() >= 52);
    QCOMPARE(setSrc[0], uint8_t(0));
    QCOMPARE(setSrc[1], uint8_t(1));
    // The length 8 is given explicitly because a string built from the literal alone would stop at
    // the first zero. The field must be "PNL1" padded with four zero bytes, at offsets 36 to 43.
    QCOMPARE(std::string(reinterpret_cast<const char*>(setSrc.data()) + 36, 8), std::string("PNL1\0\0\0\0", 8));
    // Entries leave the queue once they have been sent and committed.
    QVERIFY(pane->Queue().IsEmpty());
    QVERIFY(s.services.BoxTexts().empty());
  }
};

VK_QTEST_MAIN(SourcesPageTest)
#include "test_sources_page.moc"
