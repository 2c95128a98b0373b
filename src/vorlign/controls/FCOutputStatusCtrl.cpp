/*
 * Builds an output card's status page, with one row per output showing its lock state, routed
 * input and picture settings. InitControl settles the columns and adds the rows; refreshes go
 * through the same loop in ShowSignalRows and rewrite only what can change. The row values come
 * from the card itself and from the frame controller pair. A crosspoint change is handled apart,
 * since it concerns a single routed input.
 */
#include "vorlign/controls/FCOutputStatusCtrl.h"

#include <array>

#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkHAFramecontroller.h"

namespace VkControl {

namespace {

using OutputStatusStep = FcNotifyRow<CFCOutputStatusCtrl>;
// A code is listed once for each step it needs: 0x11111112 redraws block, rows and power label,
// 0x40000 block and rows, 0x400 the rows alone.
constexpr std::array<OutputStatusStep, 6> kOutputStatusNotifySteps = {{
    {0x11111112, &CFCOutputStatusCtrl::FillStatusBlock},
    {0x11111112, &CFCOutputStatusCtrl::RefreshSignalRows},
    {0x11111112, &CFCOutputStatusCtrl::FillPowerLabel},
    {0x40000, &CFCOutputStatusCtrl::FillStatusBlock},
    {0x40000, &CFCOutputStatusCtrl::RefreshSignalRows},
    {0x400, &CFCOutputStatusCtrl::RefreshSignalRows},
}};
constexpr uint32_t kOutputCrosspoint = 0x4000000;
constexpr uint16_t kNothingRouted = 0xFFFF;

QString RoutedInputText(uint32_t input) {
  // 0xFFFF means no input is routed and shows as a dash, not as 65535.
  return input == kNothingRouted ? QStringLiteral("-") : QString::number(input);
}

// What one output's row shows.
struct OutputRow {
  QString boardOutput, frameOutput, dataLock, frameInput, forceLock, aspect;
  bool safeGraticule = false, sideCrop = false, focusMode = false;
};

OutputRow OutputRowOf(const CVkFrameControllerOutput& card, const CVkHAFrameController* pair, int p) {
  OutputRow r;
  // p counts from 0 on the card, the frame output from 1 across the frame: with output offset 16,
  // p 0 is board output 1 and frame output 17. The routed input is asked by the frame number, the
  // lock state by p.
  const int frameOutput = card.GetOutputOffset() + p + 1;
  r.boardOutput = QString::number(p + 1);
  r.frameOutput = QString::number(frameOutput);
  r.dataLock = CardText(card.GetPortStatusText(p));
  r.frameInput = RoutedInputText(card.GetRoutedInput(static_cast<uint16_t>(frameOutput)));
  // Without a pair the lock and aspect texts stay empty and the three flags false. With one, its
  // settings are looked up by board number and p.
  if (pair) {
    const uint16_t board = card.GetBoardNumber();
    r.forceLock = CardText(pair->GetForceLockText(board, p));
    r.aspect = CardText(pair->GetAspectText(board, p));
    r.safeGraticule = pair->IsSafeGraticule(board, p);
    r.sideCrop = pair->IsSideCrop(board, p);
    r.focusMode = pair->IsFocusMode(board, p);
  }
  return r;
}

}  // namespace

CFCOutputStatusCtrl::CFCOutputStatusCtrl(QWidget* parent) : CFCCardStatusHost(parent) {}
CFCOutputStatusCtrl::~CFCOutputStatusCtrl() = default;

void CFCOutputStatusCtrl::InitControl() {
  VK_TRY
    if (!m_pDevice) return;
    FillStatusBlock();
    FillPowerLabel();
    // Must be set before the report is created and filled, because ShowSignalRows chooses the
    // record type and the SFP refresh by this flag.
    m_bSfpColumns = HasSfpColumns(*m_pDevice);
    const auto parser = m_pDevice->GetParser();
    // Without a parser the board type is passed as 0.
    InitSignalReport(m_bSfpColumns, m_pDevice->HasConverterFlag(), parser ? parser->GetBoardType() : 0);
    AddSignalRows();
    InitData(CardText(m_pDevice->GetBoardTypeText()), CardPortText(*m_pDevice), CardText(m_pDevice->GetRevisionText()));
  VK_CATCH_VOID("CFCOutputStatusCtrl::InitControl()")
}

void CFCOutputStatusCtrl::AddSignalRows() { ShowSignalRows(true); }

void CFCOutputStatusCtrl::RefreshSignalRows() { ShowSignalRows(false); }

void CFCOutputStatusCtrl::ShowSignalRows(bool add) {
  if (!m_pDevice || !GetReport()) return;
  const CVkFrameControllerOutput& card = *m_pDevice;
  // Kept in locals for the whole loop, so the raw pointers handed out by get() stay valid for
  // every row.
  const auto pair = card.GetHAFrameController();
  const auto sfp = FcCardSfp(card);
  for (int p = 0; p < card.GetOutputCount(); ++p) {
    const OutputRow r = OutputRowOf(card, pair.get(), p);
    // Rows are numbered from 1 here, not from 0 as on the input card's page; RefreshRoutedInput
    // computes the same number.
    const auto n = static_cast<uint16_t>(p + 1);
    const CardSfpCells cells = m_bSfpColumns ? SfpCellsOf(sfp.get(), p, card.IsPowerOn()) : CardSfpCells();
    if (add && m_bSfpColumns) {
      AddSFPSignalRecord(n, r.boardOutput, r.frameOutput, r.dataLock, r.frameInput, r.forceLock, r.aspect,
                         r.safeGraticule, r.sideCrop, r.focusMode, cells.power, cells.colour, cells.sfp);
    } else if (add) {
      AddSignalRecord(n, r.boardOutput, r.frameOutput, r.dataLock, r.frameInput, r.forceLock, r.aspect, r.safeGraticule,
                      r.sideCrop, r.focusMode);
    } else {
      // The board and frame output texts are left out, as they are fixed once the row has been
      // added.
      RefreshDataLockRate(n, r.dataLock);
      RefreshForceLockRate(n, r.forceLock, r.aspect, r.safeGraticule, r.sideCrop, r.focusMode);
      RefreshPhyInput(n, r.frameInput);
      if (m_bSfpColumns) RefreshSFPSignal(n, cells.power, cells.colour, cells.sfp);
    }
  }
}

// Changes one row's input without reading the card's other values. The caller must have checked
// m_pDevice.
void CFCOutputStatusCtrl::RefreshRoutedInput(uint32_t frameOutput, uint32_t input) {
  if (!GetReport()) return;
  // A frame output outside the card matches no row.
  const int64_t row = static_cast<int64_t>(frameOutput) - m_pDevice->GetOutputOffset();
  // With offset 16, frame output 20 is row 4 and frame output 16 is row 0, which is dropped. The
  // signed 64-bit difference keeps smaller outputs negative, and the upper limit stops the cast
  // from wrapping 65537 round to row 1.
  if (row < 1 || row > 0xFFFF) return;
  RefreshPhyInput(static_cast<uint16_t>(row), RoutedInputText(input));
}

void CFCOutputStatusCtrl::RefreshNotify(const P2_STATUS_NOTIFY* notify) {
  VK_TRY
    if (!notify || !m_pDevice) return;
    // Handled ahead of the table because the table's steps take no argument; value1 is the frame
    // output and value2 its new input.
    if (notify->code == kOutputCrosspoint) {
      RefreshRoutedInput(notify->value1, notify->value2);
      return;
    }
    RunNotify<CFCOutputStatusCtrl>(*this, kOutputStatusNotifySteps, notify);
  VK_CATCH_VOID("CFCOutputStatusCtrl::RefreshNotify()")
}

}  // namespace VkControl
