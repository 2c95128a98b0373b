/*
 * Decodes a board-data record into rail texts, a gauge position and two status grids.
 * UpdateCtrlData reads the rail word and temperature byte directly from the data block, while both
 * grid updates go through FillGrid, which leaves the fan controller bits to COrvikBoardData. The
 * constructor calls OnInitDialog last, since the grids and the gauge are set up from labels that
 * must already exist. A null record leaves rails and gauge as they were, but empties a grid that
 * is shown.
 */
#include "corvane/audio/DlgOrvikSAIOBrdStatus.h"

#include <QLabel>
#include <QLineEdit>
#include <array>

#include "corvane/audio/AudioPageKit.h"
#include "corvane/model/OrvikBoardData.h"
#include "platform/ByteOrder.h"
#include "vkdialog/DialogLayout.h"
#include "vkdialog/MyCug.h"
#include "vkdialog/SliderCtrlEx.h"

namespace VkControl {

namespace dlgorviksaiobrdstatus {

// The standard layout's header: temperature byte and rail word.
constexpr size_t kTemperatureAt = 0x505;
// Offsets count from P2BoardRecord::kData, not from the start of the record. The word is
// big-endian and takes bytes 0x506 and 0x507, right after the temperature byte.
constexpr size_t kRailWordAt = 0x506;
// This rail has a single bit, just above the +24V pair in bits 8 and 9, so it stays out of kRails
// and is tested on its own.
constexpr uint16_t k2V5Good = 0x0400;

// The rail edits by the rail word's bit position, as the board packs them.
struct RailField {
  int edit;
  // Position of the lower bit of the rail's two-bit state.
  int shift;
};
constexpr std::array<RailField, 5> kRails = {{{CDlgOrvikSAIOBrdStatus::IDC_VIO1, 2},
                                              {CDlgOrvikSAIOBrdStatus::IDC_VIO2, 0},
                                              {CDlgOrvikSAIOBrdStatus::IDC_1V2, 4},
                                              {CDlgOrvikSAIOBrdStatus::IDC_3V3, 6},
                                              {CDlgOrvikSAIOBrdStatus::IDC_24V, 8}}};

}  // namespace dlgorviksaiobrdstatus

CDlgOrvikSAIOBrdStatus::CDlgOrvikSAIOBrdStatus(QWidget* parent) : CDialogEx(IDD, parent) {
  setFixedSize(MapDialogSize(QSize(457, 144)));
  vkui::AddGroup(*this, -1, QStringLiteral("Power Rail"), QRect(7, 4, 218, 72));
  const char* const labels[6] = {"+24V", "+3.3V", "+2.5V", "+1.2V", "VIO 1", "VIO 2"};
  for (int i = 0; i < 6; ++i) {
    // Three rows to a column: i = 4 gives x 120 and y 36, the VIO 1 field. Its edit id is IDC_24V
    // + 4 = 1925, so the labels must follow the order of the ids.
    const int x = 14 + (i / 3) * 106, y = 18 + (i % 3) * 18;
    vkui::AddLabel(*this, -1, QString::fromLatin1(labels[i]), QRect(x, y + 2, 28, 8));
    vkui::AddReadOnlyEdit(*this, IDC_24V + i, QRect(x + 30, y, 64, 12))->setAlignment(Qt::AlignCenter);
  }
  vkui::AddGroup(*this, -1, QStringLiteral("Temperature"), QRect(232, 4, 218, 72));
  // Empty and hidden, this label only holds the gauge's place until OnInitDialog.
  vkui::AddLabel(*this, IDC_GAUGE, QString(), QRect(238, 14, 206, 56))->hide();
  vkui::AddLabel(*this, IDC_POWER_GRID, QStringLiteral("Power Supply Status Data"), QRect(7, 84, 218, 40));
  vkui::AddLabel(*this, IDC_FAN_GRID, QStringLiteral("Fan Status Data"), QRect(232, 84, 218, 40));
  OnInitDialog();
}

CDlgOrvikSAIOBrdStatus::~CDlgOrvikSAIOBrdStatus() = default;

bool CDlgOrvikSAIOBrdStatus::OnInitDialog() {
  m_pPowerGrid = new MyCug;
  m_pFanGrid = new MyCug;
  audiokit::SetupStatusGrid(this, m_pPowerGrid, IDC_POWER_GRID, QStringLiteral("Power Supply"), 2, 90);
  audiokit::SetupStatusGrid(this, m_pFanGrid, IDC_FAN_GRID, QStringLiteral("Fan"), 2, 90);
  if (!m_pGauge) m_pGauge = audiokit::ReplaceWithTemperatureGauge(this, IDC_GAUGE);
  return true;
}

QString CDlgOrvikSAIOBrdStatus::GetPowerRailStatus(uint16_t state) { return sssckit::RailStateText(state); }

void CDlgOrvikSAIOBrdStatus::UpdateCtrlData(const p2_present_board_data* record) {
  if (!record) return;
  const platform::PayloadReader block = platform::PayloadReader(record->bytes).From(P2BoardRecord::kData);
  const uint16_t rails = block.BE16(dlgorviksaiobrdstatus::kRailWordAt);
  // A rail word of 0x0410 gives +1.2V state 1, since (0x0410 >> 4) & 3 = 1, the other four rails
  // state 0, and +2.5V Good through bit 10.
  for (const dlgorviksaiobrdstatus::RailField& r : dlgorviksaiobrdstatus::kRails)
    vkui::SetControlText(*this, r.edit, GetPowerRailStatus((rails >> r.shift) & 0x03));
  vkui::SetControlText(*this, IDC_2V5,
                       (rails & dlgorviksaiobrdstatus::k2V5Good) ? QStringLiteral("Good") : QStringLiteral("Error"));
  if (m_pGauge) m_pGauge->SetPosValue(static_cast<float>(block.U8(dlgorviksaiobrdstatus::kTemperatureAt)));
}

void CDlgOrvikSAIOBrdStatus::FillGrid(MyCug* grid, bool show, const p2_present_board_data* record, bool fans) {
  if (!grid) return;
  // A hidden grid keeps its old cells; they are emptied when it is next shown.
  if (!show) {
    grid->hide();
    return;
  }
  grid->show();
  // Emptying comes before the null check, so a missing record does not leave the previous board's
  // states on display.
  sssckit::EmptyCells(grid);
  if (!record) return;
  // The view only reads; it borrows a copy so the caller's record stays const.
  p2_present_board_data copy = *record;
  // The view gets a pointer into copy, so copy must live as long as the view does.
  const COrvikBoardData view(static_cast<int>(platform::PayloadReader(copy.bytes).BE32(P2BoardRecord::kBoardType)),
                             copy.bytes + P2BoardRecord::kData, 0, 0);
  // Column 0 belongs to controller 1 and column 1 to controller 2; any non-zero status counts as
  // good.
  const bool bits[2] = {fans ? view.GetFanCtlr1FanStatus() != 0 : view.GetFanCtlr1PSStatus() != 0,
                        fans ? view.GetFanCtlr2FanStatus() != 0 : view.GetFanCtlr2PSStatus() != 0};
  const char* heading = fans ? "Fan #%d" : "PS #%d";
  for (int col = 0; col < 2; ++col) {
    grid->QuickSetText(col, -1, QString::asprintf(heading, col + 1));
    if (bits[col]) {
      grid->QuickSetText(col, 0, fans ? QStringLiteral("Good") : QStringLiteral("Active"));
    } else {
      grid->QuickSetText(col, 0, QStringLiteral("Error"));
      grid->QuickSetBackColor(col, 0, audiokit::kFaultCell);
    }
  }
  grid->RedrawAll();
}

void CDlgOrvikSAIOBrdStatus::UpdatePwrSupGridData(const p2_present_board_data* record) {
  // The hook is asked on each update, so a host's changed answer takes effect with the next
  // record.
  FillGrid(m_pPowerGrid, IsNeedShowPowerCtrl(), record, false);
}

void CDlgOrvikSAIOBrdStatus::UpdateFansGridData(const p2_present_board_data* record) {
  FillGrid(m_pFanGrid, IsNeedShowFanCtrl(), record, true);
}

}  // namespace VkControl
