// Status -> Matrix Status and -> Matrix Preset of a system controller opened
// in the running shell, talking to a scripted controller on 127.0.0.1: the
// status page shows the controller's destinations and sources; a double
// click on a source with a level cell selected sends "Take switch" and the
// controller's status answer updates the row; the preset page gets the
// matrix, saves and loads it and takes it all to the controller.
#include <QTemporaryDir>

#include "../../../corvane/MatrixFixtures.h"
#include "../../../corvane/SalvoBlockFixtures.h"
#include "ConfigPageShell.h"
#include "QtTestMain.h"
#include "vkdialog/ModalRecorder.h"
#include "vkdialog/MyCug.h"
#include "vkdialog/MySourceCug.h"
#include "vorlign/controls/SCMatrixPresetCtrl.h"
#include "vorlign/controls/SCMatrixStatusCtrl.h"
#include "QtWait.h"

namespace test_matrix_pages {

using vktest::PeerBytes;
using vktest::PeerFrame;

// The controller answers a take with its status: all destinations (one
// entry) and then the one destination's sources.
PeerBytes DstSrc(uint16_t dest, std::initializer_list<std::pair<int, uint16_t>> sources) {
  PeerBytes b(36, 0);
  platform::PutBE16(b.data(), dest);
  for (auto [level, source] : sources) platform::PutBE16(b.data() + 2 + 2 * (level - 1), source);
  return b;
}

struct MatrixShell : pagetest::ConfigPageShell {
  bool Open() {
    if (!OpenWith(*salvotest::MakeSalvoModel(SC_CONFIGURE_V2), QSize(1400, 800), true)) return false;
    matrixfix::RouterMaps maps;
    matrixfix::CopyRecords(maps.levels, n->pair->GetLevelMap());
    matrixfix::CopyRecords(maps.dests, n->pair->GetDestinationMap());
    matrixfix::CopyRecords(maps.sources, n->pair->GetSourceMap());
    device.SetScript([base = sctest::SystemControllerScript(sctest::SubInfo("SC-1", {{45, 0x0200}}))](
                         const vktest::ScriptedP2Peer::Frame& f) -> std::vector<PeerBytes> {
      if (f.type == P2Msg::TakeSwitch && f.payload.size() == 40) {
        const uint16_t dest = platform::GetBE16(f.payload.data() + 4);
        PeerBytes entry = DstSrc(dest, {});
        std::copy(f.payload.begin() + 6, f.payload.end(), entry.begin() + 2);
        PeerBytes all{0, 1};
        all.insert(all.end(), entry.begin(), entry.end());
        return {PeerFrame(P2Msg::PresentAllDstSrcStat, all), PeerFrame(P2Msg::PresentDstSrcStat, entry)};
      }
      if (f.type == P2Msg::LockDest || f.type == P2Msg::UnlockDest) return {};
      return base(f);
    });
    return true;
  }
  std::vector<PeerBytes> Payloads(uint32_t type) const {
    std::vector<PeerBytes> out;
    for (const auto& f : device.Frames())
      if (f.type == type) out.push_back(f.payload);
    return out;
  }
};

class MatrixPagesTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    shelltest::IsolateFolders();
    shelltest::WriteWorkspace("<Configure WorkMode=\"0\"/>");
  }

  void theStatusPageTakesAndShowsTheAnswer() {
    MatrixShell s;
    QVERIFY(s.Open());
    QVERIFY(s.ShowPage("Matrix Status"));
    auto* page = s.Page<VkControl::CSCMatrixStatusCtrl>();
    QVERIFY(page);
    MySourceCug* g = page->GetStatusGrid();
    QCOMPARE(g->RowCount(), 4L);
    QCOMPARE(g->QuickGetText(0, 1), QString("VTR1"));
    QCOMPARE(page->GetSourceGrid()->QuickGetText(0, 2), QString("VT5"));
    // VTR1 on VIDEO: CAM2.
    g->ClearSelections();
    g->SelectRange(2, 1, 2, 1);
    salvotest::DoubleClickCell(page->GetSourceGrid(), 0, 1);
    s.device.AwaitFrames(P2Msg::TakeSwitch, 1);
    PeerBytes take(40, 0);
    take[0] = take[1] = take[2] = take[3] = 0xFF;
    take[5] = 2;
    take[7] = 2;
    QCOMPARE(s.Payloads(P2Msg::TakeSwitch)[0], take);
    VK_TRY_COMPARE(g->QuickGetText(2, 1), QString("CAM2"));
    shelltest::SaveShot(s.rig.frame.get(), "matrix_status_page_main_frame");
  }

  void thePresetPageGetsSavesLoadsAndTakes() {
    MatrixShell s;
    QVERIFY(s.Open());
    // VTR1 has a status: CAM1 on VIDEO, CAM2 on AUD1.
    const auto status = matrixfix::Status(2, false, {{1, 1}, {2, 2}});
    s.n->pair->GetDestStatusMap().SetData(2, &status);
    QVERIFY(s.ShowPage("Matrix Preset"));
    auto* page = s.Page<VkControl::CSCMatrixPresetCtrl>();
    QVERIFY(page);
    page->SetPause([](int) {});
    MyCug* g = page->GetPresetGrid();
    page->FireCommand(VkControl::CDlgMatrixPreset::IDC_GET_CURRENT);
    QCOMPARE(g->QuickGetText(0, 1), QString("VTR1"));
    QCOMPARE(g->QuickGetText(2, 1), QString("CAM1"));
    QTemporaryDir dir;
    vkui::ModalRecorder modal;
    modal.AnswerFiles({dir.filePath("studio"), dir.filePath("studio.preset")});
    page->FireCommand(VkControl::CDlgMatrixPreset::IDC_SAVE);
    page->FireCommand(VkControl::CDlgMatrixPreset::IDC_CLEAR_ALL);
    QCOMPARE(g->QuickGetText(0, 1), QString());
    page->FireCommand(VkControl::CDlgMatrixPreset::IDC_LOAD);
    QCOMPARE(g->QuickGetText(0, 0), QString("VTR1"));
    QCOMPARE(g->QuickGetText(2, 0), QString("CAM1"));
    page->FireCommand(VkControl::CDlgMatrixPreset::IDC_TAKE_ALL);
    s.device.AwaitFrames(P2Msg::TakeSwitch, 1);
    PeerBytes take(40, 0);
    take[0] = take[1] = take[2] = take[3] = 0xFF;
    take[5] = 2;
    take[7] = 1;  // VIDEO (level 1): CAM1
    take[9] = 2;  // AUD1 (level 2): CAM2
    QCOMPARE(s.Payloads(P2Msg::TakeSwitch)[0], take);
    QCOMPARE(modal.Boxes().back().text, QString("Take All is complete."));
    shelltest::SaveShot(s.rig.frame.get(), "matrix_preset_page_main_frame");
  }
};

}  // namespace test_matrix_pages

VK_QTEST_MAIN(test_matrix_pages::MatrixPagesTest)
#include "test_matrix_pages.moc"
