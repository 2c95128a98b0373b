/*
 * Keeps a table with two rows for each frame, one per module of its pair. InitControl adds the
 * rows, including those of missing modules, and RefreshNotify later rewrites just the row whose id
 * the notification carries. Both build their values through RowOf, so a row reads the same
 * whichever path filled it. The timer only has modules fetch their board data and changes no row
 * itself.
 */
#include "vorlign/controls/OrvikPeltoSummaryCtrl.h"

#include "vorlign/devices/VkOrvikHAPelto.h"
#include "vorlign/devices/VkOrvikPelto.h"

namespace VkControl {

namespace orvikpeltosummary {

constexpr uint32_t kBoardData = 0x11111112;
constexpr uint32_t kRedundancy = 0x11111113;

// A row's values from a module; an absent one gives empty texts, inactive,
// temperature 0 and a normal temperature.
PeltoRow RowOf(const std::shared_ptr<CVkOrvikPelto>& pelto, const std::shared_ptr<CVkOrvikHAPelto>& pair) {
  PeltoRow row;
  if (!pelto) return row;
  row.present = pelto->IsActive() ? 1 : 0;
  row.ip = QString::fromStdString(pelto->GetIPAddress());
  // The output range belongs to the pair, so both rows of a frame show the same text; without a
  // pair it stays empty.
  if (pair) row.range = QString::fromStdString(pair->GetOutputRangeText());
  row.serial = OrvikSerialText(pelto->GetSerialNumber());
  row.sync = QString::fromStdString(pelto->GetSyncReferenceText());
  row.temperatureGood = pelto->IsTemperatureNormal();
  row.temperature = static_cast<uint16_t>(pelto->GetBoardTemperature());
  row.power = QString::fromStdString(pelto->GetPowerStatusText());
  return row;
}

}  // namespace orvikpeltosummary

COrvikPeltoSummaryCtrl::COrvikPeltoSummaryCtrl(QWidget* parent) : COrvikHost(parent) {}
COrvikPeltoSummaryCtrl::~COrvikPeltoSummaryCtrl() = default;

// Without a device this gives 4, the same as for a matrix that is not enhanced.
int COrvikPeltoSummaryCtrl::FrameCount() const { return m_pDevice && m_pDevice->IsEnhanced() ? 5 : 4; }

void COrvikPeltoSummaryCtrl::InitControl() {
  if (!m_pDevice) return;
  const bool enhanced = m_pDevice->IsEnhanced() != 0;
  for (int f = 1; f <= FrameCount(); ++f) {
    const QString name = QString::asprintf(enhanced ? "EPelto%d" : "Pelto%d", f);
    auto pair = m_pDevice->GetHAPeltoDevByIndex(2 * (f - 1));
    for (bool primary : {true, false}) {
      std::shared_ptr<CVkOrvikPelto> pelto;
      if (pair) pelto = primary ? pair->GetPrimaryPelto() : pair->GetRedundantPelto();
      const PeltoRow row = orvikpeltosummary::RowOf(pelto, pair);
      // Row ids go in twos: frame 3 gives 2 * 2 = 4 for its primary row and 5 for its redundant
      // one. RefreshNotify addresses rows by these ids, so the two must stay in step.
      AddRecord(static_cast<uint16_t>(2 * (f - 1) + (primary ? 0 : 1)), name,
                primary ? QStringLiteral("Primary") : QStringLiteral("Redundant"), row.present, row.ip, row.range,
                row.serial, row.sync, row.temperatureGood, row.temperature, row.power);
    }
  }
}

void COrvikPeltoSummaryCtrl::RefreshNotify(const P2_STATUS_NOTIFY* notify) {
  // The notification is read after this check, so IsRebuildCode has to turn a null one away.
  if (!m_pDevice || !IsRebuildCode(notify, {orvikpeltosummary::kBoardData, orvikpeltosummary::kRedundancy})) return;
  // The argument is taken as the row id as it comes.
  const int index = static_cast<int>(notify->value2);
  auto pelto = m_pDevice->GetPeltoDevByIndex(index);
  // When no module is found the row is still refreshed, with RowOf's defaults, which clears its
  // old values.
  const PeltoRow row = orvikpeltosummary::RowOf(pelto, pelto ? pelto->GetHAPelto() : nullptr);
  RefreshRecord(static_cast<uint16_t>(index), row.present, row.ip, row.range, row.serial, row.sync, row.temperatureGood,
                row.temperature, row.power);
}

void COrvikPeltoSummaryCtrl::RefreshOnTimer() {
  if (!m_pDevice) return;
  const int last = m_pDevice->IsEnhanced() ? 20 : 16;
  for (int i = 0; i <= last; i += 2) {
    auto pelto = m_pDevice->GetPeltoDevByIndex(i);
    if (IsOrvikMemberOnline(pelto)) pelto->FetchOwnBoardData();
  }
}

}  // namespace VkControl
