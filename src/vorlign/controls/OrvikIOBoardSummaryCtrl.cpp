/*
 * Keeps a table of boards by board number, with ShowBoard as the one place where a board's values
 * become a row. InitControl uses it to add rows, and RefreshNotify uses it to rewrite the row a
 * notification names. The timer only requests data and leaves the drawing to those notifications.
 */
#include "vorlign/controls/OrvikIOBoardSummaryCtrl.h"

#include "vorlign/devices/VkOrvikSubBoard.h"
#include "vorlign/devices/VkOrvikSubBoards.h"

namespace VkControl {

namespace orvikioboardsummary {

constexpr uint32_t kBoardData = 0x11111112;
constexpr uint32_t kCardChange = 0x100000;
constexpr uint16_t kFirstBoard = 2;

}  // namespace orvikioboardsummary

COrvikIOBoardSummaryCtrl::COrvikIOBoardSummaryCtrl(QWidget* parent) : COrvikHost(parent) {}
COrvikIOBoardSummaryCtrl::~COrvikIOBoardSummaryCtrl() = default;

bool COrvikIOBoardSummaryCtrl::ShowBoard(uint16_t number, bool refresh) {
  auto board = m_pDevice->GetBoard(number);
  if (!board) return false;
  auto q = [](const std::string& s) { return QString::fromStdString(s); };
  // Both record methods take the same arguments, so a member pointer picks one and the list of
  // values is written once.
  auto show = refresh ? &COrvikIOBoardSummaryCtrl::RefreshRecord : &COrvikIOBoardSummaryCtrl::AddRecord;
  (this->*show)(number, board->IsActive() ? 1 : 0, board->GetBoardType(), q(board->GetBoardTypeName()),
                q(board->GetPortRangeText()), q(board->GetSyncReferenceText()), board->IsTemperatureNormal(),
                static_cast<uint16_t>(board->GetBoardTemperature()), board->IsPowerSupplyOK(), board->IsFan1OK(),
                board->IsVoltageOK(), board->IsFan2OK());
  return true;
}

void COrvikIOBoardSummaryCtrl::InitControl() {
  if (!m_pDevice) return;
  const int count = m_pDevice->GetBoardCount();
  // Board numbers start at 2, so the last one is count + 1: a count of 3 asks for 2, 3 and 4. A
  // number without a board adds no row.
  for (int n = orvikioboardsummary::kFirstBoard; n <= count + 1; ++n) ShowBoard(static_cast<uint16_t>(n), false);
}

void COrvikIOBoardSummaryCtrl::RefreshNotify(const P2_STATUS_NOTIFY* notify) {
  if (!m_pDevice || !IsRebuildCode(notify, {orvikioboardsummary::kBoardData, orvikioboardsummary::kCardChange})) return;
  // For both codes value2 is read as the board number; one that has no board changes nothing.
  ShowBoard(static_cast<uint16_t>(notify->value2), true);
}

void COrvikIOBoardSummaryCtrl::RefreshOnTimer() {
  if (!m_pDevice) return;
  const int count = m_pDevice->GetBoardCount();
  for (int n = orvikioboardsummary::kFirstBoard; n <= count + 1; ++n) {
    auto board = m_pDevice->GetBoard(static_cast<uint16_t>(n));
    if (IsOrvikMemberOnline(board)) board->FetchBoardData();
  }
}

}  // namespace VkControl
