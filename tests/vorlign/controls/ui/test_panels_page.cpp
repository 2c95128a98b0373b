// Configuration -> Panels of a third-variant system controller opened in the
// running shell: the panel editor shows the controller's panels and the
// selected panel's picture; offline "Add" adds the next free panel, marks
// the configuration modified and queues nothing; in online update (offered
// for a second-variant controller) a rename
// goes into the "Online Update" pane and "Send Update" sends "Set panel" with
// the new name to the controller (a scripted controller on 127.0.0.1), then
// the commit; "Delete" is refused online.
#include <QPushButton>
#include <algorithm>

#include "../../../corvane/PanelEditorFixtures.h"
#include "ConfigPageShell.h"
#include "QtTestMain.h"
#include "corvane/panelconfig/DlgSetPanelID.h"
#include "vkdialog/ModalRecorder.h"
#include "vorlign/controls/SCPanelEditorCtrl.h"
#include "vorlign/onlineupdate/OnlineUpdatePanelItem.h"

namespace panelspage {

constexpr uint32_t kSetPanel = 104, kCommitConfig = 22;

struct PanelsShell : pagetest::ConfigPageShell {
  bool Open(SC_CONFIGURE_VERSION version = SC_CONFIGURE_V3) {
    return OpenWith(*paneltest::MakePanelModel(version, false), QSize(1300, 900)) && ShowPage("Panels");
  }
  VkControl::CSCPanelEditorCtrl* Editor() { return Page<VkControl::CSCPanelEditorCtrl>(); }
  long RowOf(uint16_t address) {
    MySourceCug* grid = Editor()->GetPanelGrid();
    for (long r = 0; r < grid->RowCount(); ++r)
      if (grid->QuickGetText(0, r) == QString::number(address)) return r;
    return -1;
  }
};

}  // namespace panelspage

class PanelsPageTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    shelltest::IsolateFolders();
    shelltest::WriteWorkspace("<Configure WorkMode=\"0\"/>");
  }

  void thePanelsPageShowsTheControllersPanels() {
    panelspage::PanelsShell s;
    QVERIFY(s.Open());
    VkControl::CSCPanelEditorCtrl* editor = s.Editor();
    QVERIFY(editor);
    QCOMPARE(editor->GetShownCfg(), s.n->pair->GetConfiguration());
    MySourceCug* grid = editor->GetPanelGrid();
    QCOMPARE(grid->RowCount(), long(std::size(paneltest::kPanels)));
    QCOMPARE(grid->QuickGetText(1, s.RowOf(4)), QStringLiteral("NET4"));
    grid->GotoCell(1, s.RowOf(4));
    QCoreApplication::processEvents();
    QVERIFY(editor->GetPanelDisplay().Model());
    QCOMPARE(QString::fromStdString(editor->GetPanelDisplay().Model()->name), QStringLiteral("Drelm3232XY"));
    shelltest::SaveShot(s.rig.frame.get(), "panels_page_main_frame");
  }

  void offlineAddAddsTheNextFreePanelAndQueuesNothing() {
    panelspage::PanelsShell s;
    QVERIFY(s.Open());
    vkui::ModalRecorder boxes;
    boxes.AnswerModal([](QDialog& d) {
      static_cast<VkControl::CDlgSetPanelID&>(d).FireCommand(IDOK);
      return d.result() == IDOK ? int(IDOK) : int(IDCANCEL);
    });
    s.Editor()->FireCommand(VkControl::CDlgPanelEditor::IDC_ADD_PANEL);
    const p2_com_panel_data* added = s.n->pair->GetConfiguration()->Config_Get_Panel(8);
    QVERIFY(added);
    QCOMPARE(QString::fromLatin1(added->name, 7), QStringLiteral("Panel-8"));
    QCOMPARE(s.n->pair->GetConfiguration()->IsModified(), 1);
    QVERIFY(s.Pane());
    QVERIFY(s.Pane()->Queue().IsEmpty());
  }

  void inOnlineUpdateARenameIsQueuedAndSent() {
    // The program offers online update for the second variant, not the third.
    panelspage::PanelsShell s;
    QVERIFY(s.Open(SC_CONFIGURE_V2));
    s.Command(CVkMenuTreeView::ID_ONLINE_UPDATE);
    QCOMPARE(s.n->pair->GetConfiguration()->IsOnlineUpdating(), 1);
    QVERIFY(s.ShowPage("Panels"));
    // The default interface: the list is read-only, the properties grid takes the name.
    s.Editor()->GetPanelGrid()->GotoCell(1, s.RowOf(1));
    QCoreApplication::processEvents();
    paneltest::PanelPage::TypeInto(s.Editor()->GetPropertiesGrid(), 0, 1, QStringLiteral("DESK"));
    QCOMPARE(QString::fromLatin1(s.n->pair->GetConfiguration()->Config_Get_Panel(1)->name, 4), QStringLiteral("DESK"));
    CVkOnlineUpdateViewPane* pane = s.Pane();
    QVERIFY(pane);
    QCOMPARE(pane->Queue().Root().Children().size(), size_t(1));
    const auto* item = dynamic_cast<const COnlineUpdatePanelItem*>(pane->Queue().Root().Children()[0]->item.get());
    QVERIFY(item);
    QCOMPARE(item->newValues.name, std::string("DESK"));
    shelltest::SaveShot(s.rig.frame.get(), "panels_page_online_update");

    // Online a panel cannot be deleted.
    vkui::ModalRecorder boxes;
    s.Editor()->FireCommand(VkControl::CDlgPanelEditor::IDC_DEL_PANEL);
    QCOMPARE(boxes.Boxes().size(), size_t(1));
    QCOMPARE(boxes.Boxes()[0].text, QStringLiteral("Cannot delete panel data in online mode."));
    QCOMPARE(pane->Queue().Root().Children().size(), size_t(1));

    auto* send = pane->findChild<QPushButton*>();
    QVERIFY(send && send->text() == "Send Update");
    send->click();
    s.device.AwaitFrames(panelspage::kCommitConfig, 1);
    pagetest::AwaitSendOutcome(pane);
    std::vector<uint32_t> types;
    std::vector<uint8_t> setPanel;
    for (const auto& f : s.device.Frames()) {
      if (f.type == panelspage::kSetPanel || f.type == panelspage::kCommitConfig) types.push_back(f.type);
      if (f.type == panelspage::kSetPanel) setPanel = f.payload;
    }
    QCOMPARE(types, (std::vector<uint32_t>{panelspage::kSetPanel, panelspage::kCommitConfig}));
    const std::string name("DESK\0\0\0\0", 8);
    QVERIFY(std::search(setPanel.begin(), setPanel.end(), name.begin(), name.end()) != setPanel.end());
    QVERIFY(pane->Queue().IsEmpty());
  }
};

VK_QTEST_MAIN(PanelsPageTest)
#include "test_panels_page.moc"
