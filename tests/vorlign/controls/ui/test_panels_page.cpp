// Configuration -> Panels of a third-variant system controller opened in the
// running shell: the panel editor shows the controller's panels and the
// selected panel's picture; offline "Add" adds the next free panel, marks
// the configuration modified and queues nothing; in online update a rename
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

namespace {

constexpr uint32_t kSetPanel = 104, kCommitConfig = 22;

struct Shell : pagetest::ConfigPageShell {
  bool Open() {
    return OpenWith(*paneltest::MakePanelModel(SC_CONFIGURE_V3, true), QSize(1300, 900)) && ShowPage("Panels");
  }
  VkControl::CSCPanelEditorCtrl* Editor() { return Page<VkControl::CSCPanelEditorCtrl>(); }
  long RowOf(uint16_t address) {
    MySourceCug* grid = Editor()->GetPanelGrid();
    for (long r = 0; r < grid->RowCount(); ++r)
      if (grid->QuickGetText(0, r) == QString::number(address)) return r;
    return -1;
  }
};

}  // namespace

class PanelsPageTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    shelltest::IsolateFolders();
    shelltest::WriteWorkspace("<Configure WorkMode=\"0\"/>");
  }

  void thePanelsPageShowsTheControllersPanels() {
    Shell s;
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
    Shell s;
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
    Shell s;
    QVERIFY(s.Open());
    s.Command(CVkMenuTreeView::ID_ONLINE_UPDATE);
    QCOMPARE(s.n->pair->GetConfiguration()->IsOnlineUpdating(), 1);
    QVERIFY(s.ShowPage("Panels"));
    paneltest::PanelPage::TypeInto(s.Editor()->GetPanelGrid(), 1, s.RowOf(1), QStringLiteral("DESK"));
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
    QVERIFY(s.device.WaitForFrames(kCommitConfig, 1));
    std::vector<uint32_t> types;
    std::vector<uint8_t> setPanel;
    for (const auto& f : s.device.Frames()) {
      if (f.type == kSetPanel || f.type == kCommitConfig) types.push_back(f.type);
      if (f.type == kSetPanel) setPanel = f.payload;
    }
    QCOMPARE(types, (std::vector<uint32_t>{kSetPanel, kCommitConfig}));
    const std::string name("DESK\0\0\0\0", 8);
    QVERIFY(std::search(setPanel.begin(), setPanel.end(), name.begin(), name.end()) != setPanel.end());
    QVERIFY(pane->Queue().IsEmpty());
  }
};

VK_QTEST_MAIN(PanelsPageTest)
#include "test_panels_page.moc"
