/*
 * Lists the frame's cards in four sections and clears their error counts. One table,
 * kSummaryKinds, drives it all: InitControl adds the rows, a notification refreshes one row, and a
 * row's button or the clear-all command goes to the active controller by card kind. A new section
 * needs a table row and a case in SummaryCard.
 */
#include "vorlign/controls/FCFrameSummaryCtrl.h"

#include "vkshared/FcDialogMessages.h"
#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkFrameController.h"

namespace VkControl {

namespace {

using SummarySetter = void (CDlgFrameControllerSummary::*)(uint16_t, int, bool, uint16_t);
using SummaryCardCount = int (CVkHAFrameController::*)() const;

// The four sections in the page's order: the card kind, the row-button
// message, how the pair counts them and the dialog's operations.
struct SummaryKind {
  // The same number picks the card in SummaryCard, matches value1 of a notification and is sent in
  // the clear command. It is not an index: the fourth section has kind 5.
  uint32_t kind;
  uint32_t message;
  // A pointer to the pair's const counting method, called on the bound device.
  SummaryCardCount count;
  // add creates a row and refresh updates one; both have the same signature, so ShowCard can take
  // either.
  SummarySetter add;
  SummarySetter refresh;
};
constexpr SummaryKind kSummaryKinds[4] = {
    {1, vkmsg::WM_FCDLG_SUMMARY_INPUT, &CVkHAFrameController::GetInputCardCount,
     &CDlgFrameControllerSummary::AddInputsRecord, &CDlgFrameControllerSummary::RefreshInputsRecord},
    {2, vkmsg::WM_FCDLG_SUMMARY_OUTPUT, &CVkHAFrameController::GetOutputCardCount,
     &CDlgFrameControllerSummary::AddOutputsRecord, &CDlgFrameControllerSummary::RefreshOutputsRecord},
    {3, vkmsg::WM_FCDLG_SUMMARY_MATRIX, &CVkHAFrameController::GetMatrixCardCount,
     &CDlgFrameControllerSummary::AddMatricesRecord, &CDlgFrameControllerSummary::RefreshMatricesRecord},
    {5, vkmsg::WM_FCDLG_SUMMARY_POWER, &CVkHAFrameController::GetPowerCardCount,
     &CDlgFrameControllerSummary::AddPowersRecord, &CDlgFrameControllerSummary::RefreshPowersRecord},
};

// Returns the common base of the card types, so callers can treat the kinds alike. An unknown kind
// gives null, which callers skip.
std::shared_ptr<CVkFrameControllerSubBoard> SummaryCard(const CVkHAFrameController& pair, uint32_t kind,
                                                        uint16_t board) {
  switch (kind) {
    case 1:
      return pair.GetInputCard(board);
    case 2:
      return pair.GetOutputCard(board);
    case 3:
      return pair.GetMatrixCard(board);
    case 5:
      return pair.GetPowerCard(board);
    default:
      return nullptr;
  }
}

// Add and refresh go through here, so a row shows the same four values however it was written.
void ShowCard(CDlgFrameControllerSummary& dlg, SummarySetter setter, uint16_t board,
              const CVkFrameControllerSubBoard& card) {
  (dlg.*setter)(board, card.IsActive() ? 1 : 0, card.IsOnPortA(), card.GetErrorCount());
}

constexpr int kListenPortA = 6169;
constexpr int kListenPortB = 6170;
constexpr int kClearAllError = 6171;

}  // namespace

CFCFrameSummaryCtrl::CFCFrameSummaryCtrl(QWidget* parent) : CFCFrameHost(parent) {}
CFCFrameSummaryCtrl::~CFCFrameSummaryCtrl() = default;

void CFCFrameSummaryCtrl::InitControl() {
  VK_TRY
    if (!m_pDevice) return;
    for (const SummaryKind& section : kSummaryKinds) {
      const int count = ((*m_pDevice).*section.count)();
      // Board numbers start at 1 and include the count. A board without a card gets no row.
      for (int board = 1; board <= count; ++board) {
        const auto number = static_cast<uint16_t>(board);
        if (auto card = SummaryCard(*m_pDevice, section.kind, number)) ShowCard(*this, section.add, number, *card);
      }
    }
  VK_CATCH_VOID("CFCFrameSummaryCtrl::InitControl()")
}

void CFCFrameSummaryCtrl::RefreshNotify(const P2_STATUS_NOTIFY* notify) {
  VK_TRY
    if (!notify || !m_pDevice) return;
    // Only these two codes concern a single card; value1 is its kind and value2 its board number.
    if (notify->code != 0x11111112 && notify->code != 0x100000) return;
    for (const SummaryKind& section : kSummaryKinds) {
      // For value1 2 and value2 5 only the output section passes, and the row of output board 5 is
      // refreshed. A kind outside the table changes nothing.
      if (section.kind != notify->value1) continue;
      const auto board = static_cast<uint16_t>(notify->value2);
      if (auto card = SummaryCard(*m_pDevice, section.kind, board)) ShowCard(*this, section.refresh, board, *card);
    }
  VK_CATCH_VOID("CFCFrameSummaryCtrl::RefreshNotify()")
}

platform::LRESULT CFCFrameSummaryCtrl::OnMessage(platform::Message& m) {
  VK_TRY
    if (!m_pDevice) return 0;
    for (const SummaryKind& section : kSummaryKinds) {
      if (section.message != m.msg) continue;
      const auto board = static_cast<uint16_t>(m.wParam);
      // The board is passed as both ends of the range, so only that card's errors are cleared: the
      // button of board 3 sends 3 and 3.
      if (auto active = m_pDevice->GetActiveFrameController())
        active->ClearBoardErrors(static_cast<uint16_t>(section.kind), board, board);
    }
  VK_CATCH_VOID("CFCFrameSummaryCtrl::OnMessage()")
  return 0;
}

// Takes the three commands of this page and leaves the rest to the dialog. Its own commands return
// true even when no device or active controller is there to receive them.
bool CFCFrameSummaryCtrl::OnCommand(int id) {
  if (id != kListenPortA && id != kListenPortB && id != kClearAllError)
    return CDlgFrameControllerSummary::OnCommand(id);
  VK_TRY
    if (!m_pDevice) return true;
    auto active = m_pDevice->GetActiveFrameController();
    if (id == kClearAllError) {
      // Clearing everything sends one command for each section's kind, with 0 and 0 in place of
      // board numbers.
      if (active)
        for (const SummaryKind& section : kSummaryKinds)
          active->ClearBoardErrors(static_cast<uint16_t>(section.kind), 0, 0);
      // Asks every card for its data at once instead of waiting for the next tick, and does so
      // even if no controller was active to take the clear commands.
      RefreshOnTimer();
    } else if (active) {
      if (id == kListenPortA) {
        active->ListenToPortA();
      } else {
        active->ListenToPortB();
      }
    }
  VK_CATCH_VOID("CFCFrameSummaryCtrl::OnCommand()")
  return true;
}

}  // namespace VkControl
