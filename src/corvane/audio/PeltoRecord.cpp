/*
 * Holds one module's row of nine report cells. The constructor writes name and slot once and
 * leaves the other cells to Refresh, which can run again whenever values change; GetItemMetrics
 * then styles the temperature from the stored flag and the power from its caption.
 */
#include "corvane/audio/PeltoRecord.h"

#include "corvane/audio/AudioPageKit.h"
#include "vkdialog/DialogLayout.h"
#include "vkdialog/ReportColumn.h"

namespace VkControl {

namespace peltorecord {

constexpr int kTemperatureColumn = 7;
constexpr int kPowerColumn = 8;

}  // namespace peltorecord

CPeltoRecord::CPeltoRecord(uint16_t moduleId, const QString& name, const QString& slot, const PeltoRow& row)
    : m_nModuleId(moduleId) {
  SetId(moduleId);
  AddItem(std::make_unique<vkreport::ReportRecordItemText>(name));
  AddItem(std::make_unique<vkreport::ReportRecordItemText>(slot));
  // Empty items are added first because Refresh sets captions on existing items only.
  for (int i = 2; i < kColumns; ++i) AddItem(std::make_unique<vkreport::ReportRecordItemText>(QString()));
  Refresh(row);
}

void CPeltoRecord::Refresh(const PeltoRow& row) {
  QString texts[kColumns];
  if (!row.present) {
    // An absent module counts as good, so its dash is not drawn as a fault.
    m_bTemperatureGood = true;
    for (QString& t : texts) t = QStringLiteral("-");
    texts[2] = QStringLiteral("No");
  } else {
    m_bTemperatureGood = row.temperatureGood;
    texts[2] = QStringLiteral("Yes");
    texts[3] = row.ip;
    texts[4] = row.range;
    texts[5] = row.serial;
    texts[6] = row.sync;
    texts[7] = QString::number(row.temperature) + QLatin1Char(' ') + vkui::DegreesCelsius();
    texts[8] = row.power;
  }
  // Starting at 2 keeps name and slot: their entries in texts hold a dash or nothing, never the
  // real values.
  for (int i = 2; i < kColumns; ++i) GetItem(i)->SetCaption(texts[i]);
}

void CPeltoRecord::GetItemMetrics(const vkreport::ReportDrawArgs& args, vkreport::ReportItemMetrics& metrics) {
  if (!args.column) return;
  const int index = args.column->GetItemIndex();
  if (index == peltorecord::kTemperatureColumn && !m_bTemperatureGood) {
    metrics.bold = true;
    metrics.textColor = audiokit::kErrorEdit;
  } else if (index == peltorecord::kPowerColumn) {
    audiokit::StateCellMetrics(GetItem(index)->GetCaption(args.column), metrics);
  }
}

}  // namespace VkControl
