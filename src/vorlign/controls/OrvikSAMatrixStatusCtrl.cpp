/*
 * Shows the two controllers of a standalone router and the router as a whole. InitControl fills
 * each controller's part through FillController, then takes the router's name from its board
 * record and its size, power and temperature from the active controller. No status is kept between
 * calls, so a rebuild notification just runs InitControl again. The timer asks the active
 * controller for new data and draws nothing.
 */
#include "vorlign/controls/OrvikSAMatrixStatusCtrl.h"

#include "corvane/audio/AudioPageKit.h"
#include "platform/ByteOrder.h"
#include "vkdialog/DialogLayout.h"
#include "vkshared/SubEntityStatus.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/VkTool.h"
#include "vorlign/devices/VkOrvikSAHAZarn.h"
#include "vorlign/devices/VkOrvikSAZarn.h"

namespace VkControl {

namespace orviksamatrixstatus {

// Bit 31 of the first entry's status word; no entry counts as a fault.
bool FirstEntryGood(const p2_present_subentity_status_data& status, p2subentity::List list) {
  uint32_t word = 0;
  return p2subentity::GetStatusWord(status, list, 0, &word) && p2subentity::IsGood(word);
}

}  // namespace orviksamatrixstatus

COrvikSAMatrixStatusCtrl::COrvikSAMatrixStatusCtrl(QWidget* parent) : COrvikHost(parent) {}
COrvikSAMatrixStatusCtrl::~COrvikSAMatrixStatusCtrl() = default;

QString COrvikSAMatrixStatusCtrl::PowerTextOf(const p2_present_subentity_status_data& status) {
  p2subentity::RailEntry rail;
  // GetRail returning false ends the list, so a status with no rails gives "OK". One bad rail is
  // enough for "ERROR".
  for (size_t i = 0; p2subentity::GetRail(status, i, &rail); ++i)
    if (!p2subentity::IsGood(rail.state)) return QStringLiteral("ERROR");
  return QStringLiteral("OK");
}

QString COrvikSAMatrixStatusCtrl::TemperatureTextOf(const p2_present_subentity_status_data& status) {
  // The mask drops bit 7 and above: a raw value of 0xA8 becomes 0x28 and shows as 40.
  return QString::number(p2subentity::Temperature(status) & 0x7F) + QLatin1Char(' ') + vkui::DegreesCelsius();
}

// Needs a bound device, which InitControl checks before calling. A missing pair, a missing
// controller and an offline one all end the same way: empty texts and a false found flag.
void COrvikSAMatrixStatusCtrl::FillController(bool primary) {
  auto pair = m_pDevice->GetSAHAZarn();
  std::shared_ptr<CVkOrvikSAZarn> zarn;
  if (pair) zarn = primary ? pair->GetPrimaryZarn() : pair->GetRedundantZarn();
  const bool found = IsOrvikMemberOnline(zarn);
  QString state, power, fan;
  if (found) {
    // One copy of the status serves both the supply and the fan text, so they describe the same
    // moment.
    const p2_present_subentity_status_data status = zarn->GetSubEntityStatus();
    state = QString::fromStdString(zarn->GetRedundancyStateText());
    power = orviksamatrixstatus::FirstEntryGood(status, p2subentity::List::PowerSupplies)
                ? QStringLiteral("+24V = OK")
                : QStringLiteral("+24V = ERROR");
    fan = orviksamatrixstatus::FirstEntryGood(status, p2subentity::List::Fans) ? QStringLiteral("FAN = OK")
                                                                               : QStringLiteral("FAN = ERROR");
  }
  primary ? UpdatePrimaryData(state, power, fan, found) : UpdateRedundantData(state, power, fan, found);
}

void COrvikSAMatrixStatusCtrl::InitControl() {
  VK_TRY
    if (!m_pDevice) return;
    FillController(true);
    FillController(false);
    const p2_present_board_data board = m_pDevice->GetBoardData();
    // The board type is a big-endian 32-bit field inside the raw record, so it is read through
    // PayloadReader and not by a cast.
    const QString name = QString::fromStdString(
        ::GetBoardTypeName(platform::PayloadReader(board.bytes).BE32(P2BoardRecord::kBoardType)));
    // These starting values are what the page shows when there is no active controller: empty size
    // and temperature, and "OK" for power.
    QString size, power = QStringLiteral("OK"), temperature;
    auto pair = m_pDevice->GetSAHAZarn();
    if (auto active = pair ? pair->GetActiveZarn() : nullptr) {
      const p2_present_subentity_status_data status = active->GetSubEntityStatus();
      size = QString::asprintf("%d X %d", active->GetInputCount(), active->GetOutputCount());
      power = PowerTextOf(status);
      temperature = TemperatureTextOf(status);
    }
    UpdateCtrlData(name, size, power, temperature);
  VK_CATCH_VOID("COrvikSAMatrixStatusCtrl::InitControl()")
}

void COrvikSAMatrixStatusCtrl::RefreshNotify(const P2_STATUS_NOTIFY* notify) {
  if (m_pDevice && IsRebuildCode(notify, {0x11111112, 0x11111113, 0x11111115, 0x11111118, 0x11111119, 0x20000000}))
    InitControl();
}

void COrvikSAMatrixStatusCtrl::RefreshOnTimer() {
  auto pair = m_pDevice ? m_pDevice->GetSAHAZarn() : nullptr;
  auto active = pair ? pair->GetActiveZarn() : nullptr;
  if (!active) return;
  active->FetchBoardParamData(1);
  active->FetchBoardData(1);
}

}  // namespace VkControl
