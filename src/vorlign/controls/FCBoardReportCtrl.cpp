/*
 * Lists a container's cards in a report whose rows are keyed by board number, counted from 1.
 * InitControl adds the rows, and later notifications refresh the single row of the card they name.
 * Both go through FillRecord, so an added and a refreshed row show the same columns. The timer
 * asks the cards for new data.
 */
#include "vorlign/controls/FCBoardReportCtrl.h"

#include "vkshared/FcDialogMessages.h"
#include "vorlign/core/VkException.h"

namespace VkControl {

namespace {

// The card notifications the board report follows: the code and the card
// kinds of its first argument.
struct BoardReportNotify {
  uint32_t code;
  uint32_t firstKind, lastKind;
};
// Both ends of a kind range are included: code 0x2 with kind 2 refreshes nothing, while 0x100000
// with kind 2 does. The board number comes from the notification's second argument.
constexpr BoardReportNotify kBoardReportNotifies[] = {
    {0x2, 3, 3},
    {0x100000, 1, 3},
    {0x11111112, 1, 3},
};

}  // namespace

CFCBoardReportCtrl::CFCBoardReportCtrl(QWidget* parent) : CFCCardHost(parent) {}
CFCBoardReportCtrl::~CFCBoardReportCtrl() = default;

void CFCBoardReportCtrl::InitControl() {
  VK_TRY
    if (!m_pDevice) return;
    for (int board = 1; board <= m_pDevice->GetChildCount(); ++board) FillRecord(static_cast<uint16_t>(board), true);
  VK_CATCH_VOID("CFCBoardReportCtrl::InitControl()")
}

void CFCBoardReportCtrl::FillRecord(uint16_t board, bool add) {
  auto card = m_pDevice->GetBoard(board);
  if (!card) return;
  // The conditional needs both member pointers to have one type, so AddRecord and RefreshRecord
  // must keep identical parameter lists.
  auto fill = add ? &CDlgBoardReport::AddRecord : &CDlgBoardReport::RefreshRecord;
  (this->*fill)(board, card->IsActive() ? 1 : 0, card->IsStandbyController(), CardText(card->GetBoardTypeText()),
                card->GetErrorCount(), card->IsPowerRailsNormal(), card->GetTemperature(), card->IsTemperatureNormal(),
                CardText(card->GetRevisionText()), card->IsPowerOn() ? 1 : 0);
}

void CFCBoardReportCtrl::RefreshNotify(const P2_STATUS_NOTIFY* notify) {
  VK_TRY
    if (!notify || !m_pDevice) return;
    for (const BoardReportNotify& n : kBoardReportNotifies)
      if (n.code == notify->code && notify->value1 >= n.firstKind && notify->value1 <= n.lastKind)
        FillRecord(static_cast<uint16_t>(notify->value2), false);
  VK_CATCH_VOID("CFCBoardReportCtrl::RefreshNotify()")
}

void CFCBoardReportCtrl::RefreshOnTimer() {
  if (m_pDevice) RequestContainerCardData(*m_pDevice);
}

// The double click's wParam holds the board number. Handled or not, a message is answered with 0.
platform::LRESULT CFCBoardReportCtrl::OnMessage(platform::Message& m) {
  VK_TRY
    if (m_pDevice && m.msg == vkmsg::WM_FCDLG_REPORT_DBLCLK)
      OpenOnlineCardView(*m_pDevice, static_cast<uint16_t>(m.wParam));
  VK_CATCH_VOID("CFCBoardReportCtrl::OnMessage()")
  return 0;
}

}  // namespace VkControl
