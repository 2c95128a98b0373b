// Configuration -> System Parameters of a system controller opened in the
// running shell (a scripted controller on 127.0.0.1): the page shows the
// controller's parameters; in online update a new chop rate (on the third
// model's page a new name) puts one system-parameter item into the "Online
// Update" pane, and "Send Update" makes the controller receive "Set sys
// parms" with the new value, then "Commit config"; the port grid is locked.
// The third model's page shows its eight ports and the serial interface's
// address, locks the ports while online and stores a new name.
#include <QLineEdit>
#include <QPushButton>

#include "../../../corvane/SysParamFixtures.h"
#include "ConfigPageShell.h"
#include "vorlign/controls/SCSysParamEditorCtrl.h"
#include "vorlign/controls/SCSysParamEditorSaltor3000Ctrl.h"
#include "vorlign/onlineupdate/OnlineUpdateSysParamItem.h"
#include "QtTestMain.h"

namespace test_sysparam_pages {

constexpr uint32_t kSetSysParms = 25, kCommitConfig = 22;

struct SysShell : pagetest::ConfigPageShell {
  // Every port with a requestor code, so opening the page changes nothing
  // (online update needs an unmodified configuration).
  bool Open(SC_CONFIGURE_VERSION v) {
    systest::SysBytes bytes = systest::StandardBytes();
    for (size_t port : {0, 1, 3})
      bytes.U16(systest::kPort + systest::kPortSize * port + systest::kRequestor, 1024 + port);
    return OpenWith(*systest::MakeSysModel(v, bytes), QSize(1300, 860), true);
  }
  // The payloads of the frames of a type the controller received.
  std::vector<std::vector<uint8_t>> Received(uint32_t type) {
    std::vector<std::vector<uint8_t>> out;
    for (const auto& f : device.Frames())
      if (f.type == type) out.push_back(f.payload);
    return out;
  }
  std::vector<uint32_t> SendOrder() {
    std::vector<uint32_t> out;
    for (const auto& f : device.Frames())
      if (f.type == kSetSysParms || f.type == kCommitConfig) out.push_back(f.type);
    return out;
  }
  // The one queued item, null when the pane holds another count.
  const COnlineUpdateSysParamItem* QueuedItem() {
    const auto& children = Pane()->Queue().Root().Children();
    if (children.size() != 1) return nullptr;
    return dynamic_cast<const COnlineUpdateSysParamItem*>(children.front()->item.get());
  }
  void SendUpdate() {
    auto* send = Pane()->findChild<QPushButton*>();
    if (send && send->text() == "Send Update") send->click();
  }
};

class SysParamPagesTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    shelltest::IsolateFolders();
    shelltest::WriteWorkspace("<Configure WorkMode=\"0\"/>");
  }

  void theStandardPageSendsANewChopRate() {
    SysShell s;
    QVERIFY(s.Open(SC_CONFIGURE_V2));
    QVERIFY(s.ShowPage("System Parameters"));
    auto* page = s.Page<VkControl::CSCSysParamEditorCtrl>();
    QVERIFY(page);
    using Dlg = VkControl::CDlgSysParamEditor;
    QCOMPARE(page->findControl<QLineEdit>(Dlg::IDC_NAME)->text(), QString("STUDIO A"));
    QCOMPARE(page->GetPortsGrid()->QuickGetText(0, 0), QString("YSM"));
    QCOMPARE(page->GetNetGrid()->QuickGetText(0, 0), QString("192.168.1.10"));
    shelltest::SaveShot(s.rig.frame.get(), "sysparam_page_main_frame");

    s.Command(CVkMenuTreeView::ID_ONLINE_UPDATE);
    QCOMPARE(s.n->pair->GetConfiguration()->IsOnlineUpdating(), 1);
    QVERIFY(s.ShowPage("System Parameters"));
    page = s.Page<VkControl::CSCSysParamEditorCtrl>();
    QVERIFY(page);
    QVERIFY(!page->GetPortsGrid()->isEnabled());
    QVERIFY(!page->GetNetGrid()->isEnabled());
    systest::TypeEdit(page->findControl<QLineEdit>(Dlg::IDC_CHOPRATE), "40",
                      page->findControl<QLineEdit>(Dlg::IDC_NAME));
    const COnlineUpdateSysParamItem* item = s.QueuedItem();
    QVERIFY(item);
    QCOMPARE(item->changed[SYS_ATTR_CHOP_RATE], 1);
    QCOMPARE(item->oldValues.numbers[SYS_ATTR_CHOP_RATE], 12);
    QCOMPARE(item->newValues.numbers[SYS_ATTR_CHOP_RATE], 40);
    shelltest::SaveShot(s.rig.frame.get(), "sysparam_page_online_update");

    s.SendUpdate();
    s.device.AwaitFrames(kCommitConfig, 1);
    pagetest::AwaitSendOutcome(s.Pane());
    QCOMPARE(s.SendOrder(), (std::vector<uint32_t>{kSetSysParms, kCommitConfig}));
    const auto sent = s.Received(kSetSysParms);
    QVERIFY(sent[0].size() >= 34);
    // The chop rate at bytes 32 and 33, big-endian.
    QCOMPARE(sent[0][32], uint8_t(0));
    QCOMPARE(sent[0][33], uint8_t(40));
    QVERIFY(s.Pane()->Queue().IsEmpty());
  }

  void theThirdModelsPageStoresANewName() {
    SysShell s;
    QVERIFY(s.Open(SC_CONFIGURE_V3));
    QVERIFY(s.ShowPage("System Parameters"));
    auto* page = s.Page<VkControl::CSCSysParamEditorSaltor3000Ctrl>();
    QVERIFY(page);
    using Dlg = VkControl::CDlgSysParamEditorSaltor3000;
    QCOMPARE(page->GetPortsGrid()->RowCount(), 8L);
    // The pair's address (10.0.0.21) two up, for the serial interface.
    QCOMPARE(page->GetNetGrid()->QuickGetText(0, 0), QString("10.0.0.23"));
    shelltest::SaveShot(s.rig.frame.get(), "sysparam_saltor3000_page_main_frame");
    QCOMPARE(s.n->pair->GetConfiguration()->IsModified(), 0);
    QCOMPARE(s.n->pair->GetConfiguration()->IsInitialized(), 1);
    QCOMPARE(s.services.BoxTexts().size(), size_t(0));

    // The third model's tree offers no "Online Update" button: the
    // configuration is put into online update as the command would.
    s.n->pair->GetConfiguration()->SetOnlineUpdating(1);
    // The page made again, now in online update.
    QVERIFY(s.ShowPage("Levels"));
    QVERIFY(s.ShowPage("System Parameters"));
    page = s.Page<VkControl::CSCSysParamEditorSaltor3000Ctrl>();
    QVERIFY(page);
    QVERIFY(!page->GetPortsGrid()->isEnabled());
    systest::TypeEdit(page->findControl<QLineEdit>(Dlg::IDC_NAME), "EVENING",
                      page->findControl<QLineEdit>(Dlg::IDC_CHOPRATE));
    // The name is in the controller's model; its change item is the host
    // test's (this tree has no online update to queue it in the pane).
    QCOMPARE(systest::Field(s.n->pair->GetConfiguration()->GetSystemParamData()->name, 32), QString("EVENING"));
  }
};

}  // namespace test_sysparam_pages

VK_QTEST_MAIN(test_sysparam_pages::SysParamPagesTest)
#include "test_sysparam_pages.moc"
