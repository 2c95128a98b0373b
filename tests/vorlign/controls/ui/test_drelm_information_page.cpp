// A panel network opened in the running shell against a scripted panel
// network on 127.0.0.1: its view opens on the Information page, which shows
// the unit's records; a user field edited and confirmed with Enter reaches
// the unit as "Set user info".
#include <QLineEdit>
#include <QTreeWidget>
#include <QtTest>

#include "../../bdx/ui/ViewTestSupport.h"
#include "DrelmHostSupport.h"
#include "ScriptedUiServices.h"
#include "vorlign/bdx/ui/P2ChildFrame.h"
#include "vorlign/bdx/ui/P2MenuTreeView.h"
#include "vorlign/bdx/ui/P2MenuView.h"
#include "vorlign/shell/DocTemplateTable.h"
#include "vorlign/shell/MainFrame.h"
#include "QtTestMain.h"

namespace drelmshell {

// Holds everything one shell test needs. The members' order matters: services comes before the
// scope that refers to it, and destruction runs the other way round. The view stays null until
// Open has succeeded.
struct DrelmShell {
  vktest::ScriptedUiServices services;
  vktest::ScopedUiServices servicesScope{services};
  drelmhost::Unit unit;
  std::shared_ptr<CVkDrelm> drelm;
  shelltest::FrameRig rig;
  CP2ChildFrame* view = nullptr;

  // Fetches the unit's records before the view is loaded, so the page has data to show. It stops
  // at the first step that fails, and the destructor copes with whatever was built by then.
  bool Open() {
    drelm = unit.Connect();
    if (!drelm || !drelm->FetchPanelNetworkData()) return false;
    drelm->SetActive(true);
    CP2ChildFrame::RegisterTemplate();
    if (rig.Create() != 0) return false;
    rig.frame->resize(1300, 900);
    rig.frame->show();
    if (!rig.frame->LoadDevice(drelm, true, -1)) return false;
    view = qobject_cast<CP2ChildFrame*>(rig.frame->GetDeviceChildFrame(drelm));
    return view != nullptr;
  }
  // Takes the device's view down while the main frame still exists, then the frame, and stops the
  // protocol last. The null checks cover an Open that ended early.
  ~DrelmShell() {
    if (rig.frame && drelm) rig.frame->DestroyDeviceFrame(drelm);
    rig.frame.reset();
    // The template table is a shared instance, so a factory left there would outlive this fixture.
    CDocTemplateTable::Instance().RegisterChildFrameFactory("P2Device", nullptr);
    if (drelm) drelm->DeleteProtocol();
  }
  // Finds the page by its type, not its id, and gives null if the view has none. Call it only
  // after Open has returned true.
  VkControl::CDrelmInfoCtrl* Page() {
    for (auto& [id, control] : view->GetMenuView()->GetNamedControls())
      if (auto* host = dynamic_cast<VkControl::CDrelmInfoCtrl*>(control)) return host;
    return nullptr;
  }
};

}  // namespace drelmshell

class DrelmInformationPageTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    shelltest::IsolateFolders();
    shelltest::WriteWorkspace("<Configure WorkMode=\"0\"/>");
  }

  void theInformationPageShowsTheUnitAndSendsTheUserField() {
    drelmshell::DrelmShell s;
    QVERIFY(s.Open());
    // Without the recursive flag only top-level tree items would be searched.
    auto items = s.view->GetMenuTree()->GetTree()->findItems("Information", Qt::MatchExactly | Qt::MatchRecursive);
    QVERIFY(!items.isEmpty());
    s.view->GetMenuTree()->GetTree()->setCurrentItem(items.first());
    QCoreApplication::processEvents();
    VkControl::CDrelmInfoCtrl* page = s.Page();
    QVERIFY(page && page->isVisible());
    QCOMPARE(page->findControl<QLineEdit>(1003)->text(), QString("CP1601"));
    QCOMPARE(page->findControl<QLineEdit>(1001)->text(), QString("SC North"));
    QCOMPARE(page->findControl<QLineEdit>(1012)->text(), QString("Anna"));
    QVERIFY(page->width() >= page->minimumWidth() && page->height() >= page->minimumHeight());
    shelltest::SaveShot(s.rig.frame.get(), "drelm_page_information");

    drelmhost::TypeAndEnterIn(*page, 1012, "Bruno");
    // The wait comes before index 0 is read, as the frame arrives through the connection.
    s.unit.Peer().AwaitFrames(P2Msg::SetUserInfo, 1);
    const vktest::PeerBytes sent = s.unit.Payloads(P2Msg::SetUserInfo)[0];
    // The record holds four texts, 64 bytes apart, so the fourth starts at 3 x 64 = 192. "Desk" at
    // 0 shows that an unedited field is sent along unchanged.
    QCOMPARE(drelmhost::Field(sent, 192), std::string("Bruno"));
    QCOMPARE(drelmhost::Field(sent, 0), std::string("Desk"));
    QVERIFY(page->isVisible());
  }
};

VK_QTEST_MAIN(DrelmInformationPageTest)
#include "test_drelm_information_page.moc"
