/*
 * Fills the page from the bound board's getters: InitControl sets the board type, then writes
 * identity, versions, temperature, supplies and rails. The timer draws nothing; it asks the board
 * to fetch its data, and the board data notification then runs InitControl again through
 * RefreshNotify. The type decides which supply and rail texts are written.
 */
#include "vorlign/controls/OrvikIOBoardInfoCtrl.h"

#include "corvane/audio/AudioPageKit.h"
#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkOrvikSubBoard.h"

namespace VkControl {

namespace orvikioboardinfo {

constexpr uint32_t kBoardData = 0x11111112;
constexpr int kFpgaVersionId = 14;

// For these types FillSupplies returns before it writes anything, while FillRails still runs.
bool HasNoSupplies(unsigned type) {
  for (unsigned t : {47u, 48u, 59u, 60u, 63u, 64u, 65u, 66u})
    if (t == type) return true;
  return false;
}

QString Rail(int state) { return sssckit::RailStateText(static_cast<unsigned>(state)); }

}  // namespace orvikioboardinfo

COrvikIOBoardInfoCtrl::COrvikIOBoardInfoCtrl(QWidget* parent) : COrvikHost(parent) {}
COrvikIOBoardInfoCtrl::~COrvikIOBoardInfoCtrl() = default;

void COrvikIOBoardInfoCtrl::InitControl() {
  VK_TRY
    if (!m_pDevice) return;
    // Read once, so that layout, supplies and rails all follow the same type within one fill.
    const unsigned type = m_pDevice->GetBoardType();
    SetBoardType(type);
    UpdateBoardData(QString::fromStdString(m_pDevice->GetBoardTypeName()),
                    QString::fromStdString(m_pDevice->GetPortRangeText()));
    // Set beforehand so that the page has a text to show if GetVersionInfo leaves the string
    // alone.
    std::string fpga = "0";
    m_pDevice->GetVersionInfo(fpga, orvikioboardinfo::kFpgaVersionId);
    UpdateBoardInfoData(OrvikSerialText(m_pDevice->GetSerialNumber()),
                        QString::fromStdString(m_pDevice->GetSyncReferenceText()),
                        QString::fromStdString(m_pDevice->GetCPLDVersionText()), QString::fromStdString(fpga),
                        static_cast<uint32_t>(m_pDevice->GetBoardTemperature()));
    FillSupplies(type);
    FillRails(type);
  VK_CATCH_VOID("COrvikIOBoardInfoCtrl::InitControl()")
}

void COrvikIOBoardInfoCtrl::FillSupplies(unsigned type) {
  if (orvikioboardinfo::HasNoSupplies(type)) return;
  // IsVoltageOK serves as the power state of the second supply: p1 and f1 fill the first two
  // texts, p2 and f2 the last two.
  const bool p1 = m_pDevice->IsPowerSupplyOK(), p2 = m_pDevice->IsVoltageOK();
  // No fan is read for a MADI board: true takes the place of the fan state and both fan texts stay
  // empty.
  if (CVkOrvikSubBoard::IsMadiBoard(type)) {
    UpdateFanCtrlData(QStringLiteral("Power A=") + GetPowerText(p1, true), QString(),
                      QStringLiteral("Power B=") + GetPowerText(p2, true), QString());
    return;
  }
  const bool f1 = m_pDevice->IsFan1OK(), f2 = m_pDevice->IsFan2OK();
  UpdateFanCtrlData(QStringLiteral("+24V=") + GetPowerText(p1, f1), QStringLiteral("Fan=") + GetFanText(p1, f1),
                    QStringLiteral("+24V=") + GetPowerText(p2, f2), QStringLiteral("Fan=") + GetFanText(p2, f2));
}

void COrvikIOBoardInfoCtrl::FillRails(unsigned type) {
  // This rail is judged here as zero or not, so a state of 2 reads Good; the other rails get their
  // text from RailStateText.
  const QString v2p5 = m_pDevice->Get2pt5VStatus() != 0 ? QStringLiteral("Good") : QStringLiteral("Error");
  const QString v1p2 = orvikioboardinfo::Rail(m_pDevice->Get1pt2VStatus()),
                v3p3 = orvikioboardinfo::Rail(m_pDevice->Get3pt3VStatus());
  if (CVkOrvikSubBoard::IsMadiBoard(type)) {
    const QString na = QStringLiteral("N/A");
    UpdatePowerRailData(na, na, v1p2, v3p3, na, v2p5);
  } else {
    UpdatePowerRailData(orvikioboardinfo::Rail(m_pDevice->GetVIO1Status()),
                        orvikioboardinfo::Rail(m_pDevice->GetVIO2Status()), v1p2, v3p3,
                        orvikioboardinfo::Rail(m_pDevice->Get24VStatus()), v2p5);
  }
}

void COrvikIOBoardInfoCtrl::RefreshNotify(const P2_STATUS_NOTIFY* notify) {
  if (IsRebuildCode(notify, {orvikioboardinfo::kBoardData})) InitControl();
}

void COrvikIOBoardInfoCtrl::RefreshOnTimer() {
  if (m_pDevice) m_pDevice->FetchBoardData();
}

}  // namespace VkControl
