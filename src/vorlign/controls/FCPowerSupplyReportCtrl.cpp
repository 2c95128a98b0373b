/*
 * Shows a container's power supplies as report rows together with their overall power. InitControl
 * adds the rows, and later notifications rewrite a single row and the total. The timer requests
 * card data, and a double click opens a supply's view. Each of these does nothing unless the bound
 * device is a container of power supplies.
 */
#include "vorlign/controls/FCPowerSupplyReportCtrl.h"

#include "vkshared/FcDialogMessages.h"
#include "vorlign/core/VkException.h"

namespace VkControl {

namespace {

// The card kind of a power supply in notifications.
constexpr uint32_t kPowerCardKind = 5;

}  // namespace

CFCPowerSupplyReportCtrl::CFCPowerSupplyReportCtrl(QWidget* parent) : CFCCardHost(parent) {}
CFCPowerSupplyReportCtrl::~CFCPowerSupplyReportCtrl() = default;

bool CFCPowerSupplyReportCtrl::IsPowerContainer() const {
  return m_pDevice && m_pDevice->GetBoardKind() == kPowerSupplyKind;
}

void CFCPowerSupplyReportCtrl::InitControl() {
  VK_TRY
    if (!IsPowerContainer()) return;
    SetOverAllPower(m_pDevice->GetOverallPower());
    // Board numbers start at 1, so the child count itself is included: 3 children give boards 1, 2
    // and 3.
    for (int board = 1; board <= m_pDevice->GetChildCount(); ++board) FillRecord(static_cast<uint16_t>(board), true);
  VK_CATCH_VOID("CFCPowerSupplyReportCtrl::InitControl()")
}

// Uses m_pDevice without a null test, so callers must check IsPowerContainer first.
void CFCPowerSupplyReportCtrl::FillRecord(uint16_t board, bool add) {
  // A board that is missing or of another kind gets no row.
  auto card = std::dynamic_pointer_cast<CVkFrameControllerPower>(m_pDevice->GetBoard(board));
  if (!card) return;
  // Adding and refreshing take the same arguments, so one call serves both.
  auto fill = add ? &CDlgPowerSupplyReport::AddRecord : &CDlgPowerSupplyReport::RefreshRecord;
  (this->*fill)(board, card->IsActive() ? 1 : 0, card->GetErrorCount(), card->GetFeed1Voltage() > 0,
                card->GetFeed2Voltage() > 0, card->GetPower(), card->GetCurrent(), card->IsCurrentNormal(),
                card->GetVoltage(), card->IsVoltageNormal(), card->GetTemperature(), card->IsTemperatureNormal());
}

void CFCPowerSupplyReportCtrl::RefreshNotify(const P2_STATUS_NOTIFY* notify) {
  VK_TRY
    if (!notify || !IsPowerContainer()) return;
    // value1 holds the card kind and value2 the board number.
    if ((notify->code == 0x100000 || notify->code == 0x11111112) && notify->value1 == kPowerCardKind) {
      FillRecord(static_cast<uint16_t>(notify->value2), false);
      SetOverAllPower(m_pDevice->GetOverallPower());
    }
  VK_CATCH_VOID("CFCPowerSupplyReportCtrl::RefreshNotify()")
}

void CFCPowerSupplyReportCtrl::RefreshOnTimer() {
  if (IsPowerContainer()) RequestContainerCardData(*m_pDevice);
}

platform::LRESULT CFCPowerSupplyReportCtrl::OnMessage(platform::Message& m) {
  VK_TRY
    if (IsPowerContainer() && m.msg == vkmsg::WM_FCDLG_REPORT_DBLCLK)
      OpenOnlineCardView(*m_pDevice, static_cast<uint16_t>(m.wParam));
  VK_CATCH_VOID("CFCPowerSupplyReportCtrl::OnMessage()")
  return 0;
}

}  // namespace VkControl
