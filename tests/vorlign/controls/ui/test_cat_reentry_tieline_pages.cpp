// Configuration -> Categories, Reentries and Tielines of a system controller
// opened in the running shell: the pages show the controller's records; in
// online update a category rename goes into the "Online Update" pane and
// "Send Update" sends it to the controller (a scripted controller on
// 127.0.0.1), then the commit; offline a new reentry marks the configuration
// modified and queues nothing; opened in online update, the reentry and
// tieline pages are read-only.
#include <QLineEdit>
#include <QPushButton>

#include "../../../corvane/CatReentryTielineFixtures.h"
#include "ConfigPageShell.h"
#include "vorlign/controls/SCCatEditorCtrl.h"
#include "vorlign/controls/SCReentryEditorCtrl.h"
#include "vorlign/controls/SCTielineEditorCtrl.h"
#include "vorlign/onlineupdate/OnlineUpdateCatItem.h"
#include "QtTestMain.h"

namespace crtpages {

// Frame types picked out of what the scripted controller received: 36 carries the changed
// category, 22 is the commit that has to follow it.
constexpr uint32_t kCatSet = 36, kCatCommit = 22;

// Each test builds its own shell, so records, queue entries and received frames do not carry over
// from one test to the next.
struct CrtShell : pagetest::ConfigPageShell {
  bool Open() { return OpenWith(*crttest::MakeCrtModel(SC_CONFIGURE_V2), QSize(1300, 800)); }
  // Call ShowPage("Categories") first: the page pointer is used here without a null check. Rows
  // count from 0.
  void TypeCategory(long row, const QString& text) {
    crttest::TypeCategory(Page<VkControl::CSCCatEditorCtrl>()->GetGrid(), row, text);
  }
};

}  // namespace crtpages

using crtpages::CrtShell;
using crtpages::kCatCommit;
using crtpages::kCatSet;

class CatReentryTielinePagesTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // The folders are isolated before the workspace is written, so the order of these two calls
    // matters.
    shelltest::IsolateFolders();
    shelltest::WriteWorkspace("<Configure WorkMode=\"0\"/>");
  }

  void thePagesShowTheControllersRecords() {
    CrtShell s;
    QVERIFY(s.Open());
    QVERIFY(s.ShowPage("Categories"));
    auto* cats = s.Page<VkControl::CSCCatEditorCtrl>();
    QVERIFY(cats);
    // Compares pointers: the page must show the very configuration object the controller pair
    // holds, as an edit to a copy would never reach it.
    QCOMPARE(cats->GetShownCfg(), s.n->pair->GetConfiguration());
    QCOMPARE(cats->GetGrid()->QuickGetText(0, 0), QString("CAM"));
    QCOMPARE(cats->GetGrid()->QuickGetText(0, 4), QString("STUDIO12"));
    QVERIFY(cats->isVisible());
    shelltest::SaveShot(s.rig.frame.get(), "categories_page_main_frame");

    QVERIFY(s.ShowPage("Reentries"));
    auto* reentries = s.Page<VkControl::CSCReentryEditorCtrl>();
    QVERIFY(reentries);
    // The list pages take the size their description gives them and keep their place.
    QVERIFY(reentries->isVisible());
    QCOMPARE(reentries->size(), QSize(719, 297));
    auto* list = reentries->findControl<vkui::ListCtrl>(VkControl::CDlgReentryEditor::IDC_REENTRIES);
    QCOMPARE(crttest::Rows(list), (QStringList{"RE1", "RE2"}));
    QCOMPARE(reentries->findControl<QLineEdit>(VkControl::CDlgReentryEditor::IDC_NAME)->text(), QString("REENTRY 1"));
    shelltest::SaveShot(s.rig.frame.get(), "reentries_page_main_frame");

    QVERIFY(s.ShowPage("Tielines"));
    auto* tielines = s.Page<VkControl::CSCTielineEditorCtrl>();
    QVERIFY(tielines);
    QVERIFY(tielines->isVisible());
    QCOMPARE(tielines->size(), QSize(681, 366));
    auto* tieList = tielines->findControl<vkui::ListCtrl>(VkControl::CDlgTielineEditor::IDC_TIELINES);
    QCOMPARE(crttest::Rows(tieList), (QStringList{"TL1", "TL2", "BAD"}));
    // Rows count from 0, so item 2 is "BAD", the one tieline expected to carry the invalid icon.
    QCOMPARE(tieList->GetItemImage(2), VkControl::CDlgTielineEditor::kInvalidIcon);
    shelltest::SaveShot(s.rig.frame.get(), "tielines_page_main_frame");
    QVERIFY(s.services.BoxTexts().empty());
  }

  void inOnlineUpdateACategoryRenameIsQueuedAndSent() {
    CrtShell s;
    QVERIFY(s.Open());
    // The mode is switched on before the page is opened and edited, because the queue is expected
    // to take edits made in online update, while an offline edit leaves it empty.
    s.Command(CVkMenuTreeView::ID_ONLINE_UPDATE);
    QCOMPARE(s.n->pair->GetConfiguration()->IsOnlineUpdating(), 1);
    QVERIFY(s.ShowPage("Categories"));
    // Row 1 is the second category, the one whose id arrives as 2 in the frame checked below.
    s.TypeCategory(1, "TAPE");
    CVkOnlineUpdateViewPane* pane = s.Pane();
    QVERIFY(pane);
    QCOMPARE(pane->Queue().Root().Children().size(), size_t(1));
    // The cast gives null if the queued entry is of another kind, so the next check also proves
    // the item's type.
    const auto* item = dynamic_cast<const COnlineUpdateCatItem*>(pane->Queue().Root().Children()[0]->item.get());
    QVERIFY(item);
    QCOMPARE(item->GetOperation(), int(ONLINE_UPDATE_UPDATED));
    QCOMPARE(item->newValues.name, std::string("TAPE"));
    shelltest::SaveShot(s.rig.frame.get(), "categories_page_online_update");

    // findChild returns the first push button it meets; the text check makes sure it is the right
    // one, and the null test runs before it.
    auto* send = pane->findChild<QPushButton*>();
    QVERIFY(send && send->text() == "Send Update");
    send->click();
    // The commit is the last frame of interest, so once it has arrived the set frame is there too.
    // The pane's own outcome is awaited separately, since the queue is checked for being empty
    // below.
    s.device.AwaitFrames(kCatCommit, 1);
    pagetest::AwaitSendOutcome(pane);
    std::vector<uint32_t> types;
    std::vector<uint8_t> setCat;
    // Other traffic is skipped, so the comparison below demands exactly one set frame followed by
    // exactly one commit, whatever else was exchanged.
    for (const auto& f : s.device.Frames()) {
      if (f.type == kCatSet || f.type == kCatCommit) types.push_back(f.type);
      if (f.type == kCatSet) setCat.assign(f.payload.begin(), f.payload.end());
    }
    QCOMPARE(types, (std::vector<uint32_t>{kCatSet, kCatCommit}));
    // The category: id 2 (big-endian), then its 8-byte name.
    QVERIFY(setCat.size() >= 10);
    QCOMPARE(setCat[0], uint8_t(0));
    QCOMPARE(setCat[1], uint8_t(2));
    // The explicit length 8 keeps the zero padding in the expected string; without it the literal
    // would end after "TAPE" and four characters would be compared with eight.
    QCOMPARE(std::string(setCat.begin() + 2, setCat.begin() + 10), std::string("TAPE\0\0\0\0", 8));
    QVERIFY(pane->Queue().IsEmpty());
    QVERIFY(s.services.BoxTexts().empty());
  }

  void offlineANewReentryMarksTheConfigurationAndQueuesNothing() {
    CrtShell s;
    QVERIFY(s.Open());
    QVERIFY(s.ShowPage("Reentries"));
    // The title must start without the star, or the check at the end would prove nothing.
    QVERIFY(!s.Title().startsWith('*'));
    auto* page = s.Page<VkControl::CSCReentryEditorCtrl>();
    QVERIFY(page);
    QTest::mouseClick(page->findControl<QPushButton>(VkControl::CDlgReentryEditor::IDC_ADD), Qt::LeftButton);
    QCoreApplication::processEvents();
    auto model = s.n->pair->GetConfiguration();
    // The two reentries of the fixture, RE1 and RE2, plus the new one.
    QCOMPARE(model->GetReentriesInfo().size(), size_t(3));
    QCOMPARE(model->IsModified(), 1);
    // The title is read only after another pass of the event loop, so that a posted update can
    // reach it.
    QCoreApplication::processEvents();
    QVERIFY2(s.Title().startsWith('*'), qPrintable(s.Title()));
    QVERIFY(s.Pane());
    QVERIFY(s.Pane()->Queue().IsEmpty());
    // No frame of types 28 to 53 may have reached the controller; 27 and 54 would still pass.
    for (const auto& f : s.device.Frames()) QVERIFY(f.type < 28 || f.type > 53);
  }

  void inOnlineUpdateTheReentryAndTielinePagesAreReadOnly() {
    CrtShell s;
    QVERIFY(s.Open());
    s.Command(CVkMenuTreeView::ID_ONLINE_UPDATE);
    QCOMPARE(s.n->pair->GetConfiguration()->IsOnlineUpdating(), 1);
    QVERIFY(s.ShowPage("Reentries"));
    auto* reentries = s.Page<VkControl::CSCReentryEditorCtrl>();
    QVERIFY(reentries);
    // The name field is checked for being read-only, not disabled, while the buttons are checked
    // for being disabled; the two states are separate in Qt.
    QVERIFY(reentries->findControl<QLineEdit>(VkControl::CDlgReentryEditor::IDC_NAME)->isReadOnly());
    QVERIFY(!reentries->findControl(VkControl::CDlgReentryEditor::IDC_ADD)->isEnabled());
    QVERIFY(s.ShowPage("Tielines"));
    auto* tielines = s.Page<VkControl::CSCTielineEditorCtrl>();
    QVERIFY(tielines);
    QVERIFY(tielines->findControl<QLineEdit>(VkControl::CDlgTielineEditor::IDC_ENG_NAME)->isReadOnly());
    QVERIFY(!tielines->findControl(VkControl::CDlgTielineEditor::IDC_DELETE)->isEnabled());
    shelltest::SaveShot(s.rig.frame.get(), "tielines_page_online_update");
    // The category page stays editable.
    QVERIFY(s.ShowPage("Categories"));
    s.TypeCategory(5, "MCR");
    // A count of one also shows that visiting the reentry and tieline pages queued nothing before
    // this edit.
    QCOMPARE(s.Pane()->Queue().Root().Children().size(), size_t(1));
  }
};

VK_QTEST_MAIN(CatReentryTielinePagesTest)
#include "test_cat_reentry_tieline_pages.moc"
