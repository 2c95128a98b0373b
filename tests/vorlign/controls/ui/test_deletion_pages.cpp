// Deletions on the configuration pages of a system controller opened in the
// running shell (a scripted controller on 127.0.0.1) leave no page showing a
// reference to what went: a source deleted on the Sources page leaves no
// blocking entry, so the Blocking page opened again lists only the
// destinations that still block something; a touch panel's data-key list
// deleted on the Data Key Lists page takes its salvo-key list of the same
// name along, and the Panels page opened again shows the panel's lists as
// NONE while another panel keeps its own.
#include <QPushButton>

#include "../../../corvane/SalvoBlockFixtures.h"
#include "../../../corvane/TouchPanelFixtures.h"
#include "ConfigPageShell.h"
#include "QtTestMain.h"
#include "platform/DialogResults.h"
#include "vkdialog/ListCtrlEx.h"
#include "vkdialog/ModalRecorder.h"
#include "vkdialog/MySourceCug.h"
#include "vorlign/controls/SCBlockEditorCtrl.h"
#include "vorlign/controls/SCDKListEditorCtrl.h"
#include "vorlign/controls/SCPanelEditorCtrl.h"
#include "vorlign/controls/SCSourceEditorCtrl.h"

namespace deletionpages {

constexpr uint16_t kDesk = 700, kStudio = 701, kDeskKeys = 1;

p2_com_panel_data& AddTouchPanel(CSCCommonCfg& cfg, uint16_t address, const char* name, uint16_t list) {
  auto& p = touchtest::AddRecord(cfg.GetPanelsInfo());
  p.id = address;
  levcomptest::Fill(p.name, name);
  p.panelType = P2_PANEL_TAPFIELD72;
  p.requesterCode = address;
  p.statusLevel = levcomptest::kVid;
  p.statusMethod = 1;
  p.levelListId = p.salvoIncListId = p.srcIncListId = p.destIncListId = 0xFFFF;
  p.dataKeyListId = p.dataKeyListIdCopy = list;
  return p;
}

// The touch model with two touch panels: DESK names the list "Touch A" and
// its salvo-key list of the same name, STUDIO the list "Studio".
std::unique_ptr<CSCCommonCfg> MakeTouchPanelsModel() {
  auto cfg = touchtest::MakeTouchModel();
  auto& keys = touchtest::AddRecord(cfg->GetSalvoKeyListsInfo());
  keys.id = kDeskKeys;
  levcomptest::Fill(keys.name, "Touch A");
  keys.panelType = P2_PANEL_TAPFIELD72;
  AddTouchPanel(*cfg, kDesk, "DESK", touchtest::kTouchListId).salvoKeyListId = kDeskKeys;
  AddTouchPanel(*cfg, kStudio, "STUDIO", touchtest::kOtherListId);
  cfg->SetModified(0);
  return cfg;
}

QList<int> BlockIds(CSCCommonCfg& cfg) {
  QList<int> ids;
  for (const auto& b : cfg.GetBlocksInfo())
    if (b) ids << b->id;
  return ids;
}

struct Shell : pagetest::ConfigPageShell {
  CSCCommonCfg& Model() { return *n->pair->GetConfiguration(); }
  vkui::ListCtrl* BlockedDestinations() {
    auto* page = Page<VkControl::CSCBlockEditorCtrl>();
    return page ? page->findControl<vkui::ListCtrl>(VkControl::CDlgBlockEditor::IDC_DESTLIST) : nullptr;
  }
  // The Panels page's text for the panel at the address in the row of its
  // settings with the heading; a null string when there is no such row.
  QString PanelSetting(uint16_t address, const QString& heading) {
    auto* page = Page<VkControl::CSCPanelEditorCtrl>();
    if (!page) return QString();
    MySourceCug* grid = page->GetPanelGrid();
    for (long r = 0; r < grid->RowCount(); ++r) {
      if (grid->QuickGetText(0, r) != QString::number(address)) continue;
      grid->GotoCell(1, r);
      QCoreApplication::processEvents();
      MyCug* settings = page->GetSpecificGrid();
      for (long s = 0; s < settings->RowCount(); ++s)
        if (settings->QuickGetText(-1, s) == heading) return settings->QuickGetText(0, s);
    }
    return QString();
  }
};

}  // namespace deletionpages

class DeletionPagesTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    shelltest::IsolateFolders();
    shelltest::WriteWorkspace("<Configure WorkMode=\"0\"/>");
  }

  // First variant: VTR1 blocked for MON1 and for MON2, CAM2 for MON2.
  void aDeletedSourceLeavesNoBlockOnTheBlockingPage() {
    auto model = salvotest::MakeSalvoModel(SC_CONFIGURE_V1);
    salvotest::AddBlock(*model, 3, salvotest::kVtr1, salvotest::kMon2);
    model->SetModified(0);
    deletionpages::Shell s;
    vkui::ModalRecorder boxes;
    QVERIFY(s.OpenWith(*model, QSize(1300, 760), true));
    QVERIFY(s.ShowPage("Blocking"));
    QCOMPARE(salvotest::ListRows(s.BlockedDestinations()), (QStringList{"MON2", "MON1"}));

    QVERIFY(s.ShowPage("Sources"));
    auto* sources = s.Page<VkControl::CSCSourceEditorCtrl>();
    QVERIFY(sources);
    MySourceCug* grid = sources->GetGrid();
    QCOMPARE(grid->QuickGetText(srctest::kColName, 2), QStringLiteral("VTR1"));
    salvotest::ClickCell(grid, srctest::kColName, 2);
    boxes.AnswerBoxes({IDYES});
    QTest::keyClick(grid, Qt::Key_Delete);
    QCoreApplication::processEvents();
    QCOMPARE(boxes.Boxes().size(), size_t(1));
    QVERIFY(!s.Model().Config_Get_Source(salvotest::kVtr1));
    QCOMPARE(deletionpages::BlockIds(s.Model()), QList<int>{1});

    // Opened again, the page lists MON2 with CAM2 alone; MON1 blocks nothing any more.
    QVERIFY(s.ShowPage("Blocking"));
    vkui::ListCtrl* list = s.BlockedDestinations();
    QCOMPARE(salvotest::ListRows(list), QStringList{"MON2"});
    salvotest::ClickListRow(list, 0);
    QCOMPARE(salvotest::FilledRows(s.Page<VkControl::CSCBlockEditorCtrl>()->GetBlockedGrid()), QStringList{"CAM2"});
  }

  // Third variant: the Data Key List and Salvo Key List of DESK read NONE
  // once "Touch A" is deleted; STUDIO keeps "Studio".
  void aDeletedDataKeyListLeavesThePanelsShowingNone() {
    deletionpages::Shell s;
    vkui::ModalRecorder boxes;
    QVERIFY(s.OpenWith(*deletionpages::MakeTouchPanelsModel(), QSize(1500, 900), true));
    QVERIFY(s.ShowPage("Panels"));
    QCOMPARE(s.PanelSetting(deletionpages::kDesk, QStringLiteral("Data Key List")), QStringLiteral("Touch A"));
    QCOMPARE(s.PanelSetting(deletionpages::kStudio, QStringLiteral("Data Key List")), QStringLiteral("Studio"));

    QVERIFY(s.ShowPage("Data Key Lists"));
    auto* page = s.Page<VkControl::CSCDKListEditorCtrl>();
    QVERIFY(page);
    CListCtrlEx* lists = page->GetListCtrl();
    int row = -1;
    for (int r = 0; r < lists->GetItemCount(); ++r)
      if (lists->GetItemText(r, 0) == QStringLiteral("Touch A")) row = r;
    QVERIFY(row >= 0);
    salvotest::ClickListRow(lists, row);
    QTest::mouseClick(page->findControl<QPushButton>(VkControl::CDlgDKListEditor::IDC_DEL_DKLIST), Qt::LeftButton);
    QCoreApplication::processEvents();
    QVERIFY(boxes.Boxes().empty());

    CSCCommonCfg& model = s.Model();
    QVERIFY(!model.Config_Get_DataKeyList(touchtest::kTouchListId));
    QVERIFY2(!model.Config_Get_SalvoKeyList(deletionpages::kDeskKeys), "its salvo-key list of the same name");
    const p2_com_panel_data* desk = model.Config_Get_Panel(deletionpages::kDesk);
    QVERIFY(desk);
    QCOMPARE(int(desk->dataKeyListId), 0);
    QCOMPARE(int(desk->dataKeyListIdCopy), 0);
    QCOMPARE(int(desk->salvoKeyListId), 0);
    QCOMPARE(int(model.Config_Get_Panel(deletionpages::kStudio)->dataKeyListId), int(touchtest::kOtherListId));
    QCOMPARE(model.IsModified(), 1);

    QVERIFY(s.ShowPage("Panels"));
    QCOMPARE(s.PanelSetting(deletionpages::kDesk, QStringLiteral("Data Key List")), QStringLiteral("NONE"));
    const QString salvoKeys = s.PanelSetting(deletionpages::kDesk, QStringLiteral("Salvo Key List"));
    QVERIFY(salvoKeys.isNull() || salvoKeys == QStringLiteral("NONE"));
    QCOMPARE(s.PanelSetting(deletionpages::kStudio, QStringLiteral("Data Key List")), QStringLiteral("Studio"));
    shelltest::SaveShot(s.rig.frame.get(), "panels_page_after_data_key_list_deleted");
  }
};

VK_QTEST_MAIN(DeletionPagesTest)
#include "test_deletion_pages.moc"
