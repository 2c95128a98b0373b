/*
 * Shows one power supply as nine text cells and marks readings that are out of range. Refresh
 * writes the texts and stores three validity flags but sets no colour; GetItemMetrics turns the
 * flags into bold on red when a cell's metrics are asked for.
 */
#include "tellan/PowerRecord.h"

#include "tellan/FcDialogSupport.h"
#include "vkdialog/DialogLayout.h"
#include "vkdialog/ReportColumn.h"

namespace VkControl {

namespace {

constexpr int kPowerColumns = 9;

// Two decimals, a blank and the unit: 12.5 with "A" gives "12.50 A".
QString Fixed2(double value, const char* unit) {
  return QString::asprintf("%4.2f ", value) + QString::fromLatin1(unit);
}

}  // namespace

CPowerRecord::CPowerRecord(uint16_t id, const PowerSupplyValues& values) : m_nId(id) {
  SetId(id);
  for (int i = 0; i < kPowerColumns; ++i) AddItem(std::make_unique<vkreport::ReportRecordItemText>(QString()));
  Refresh(values);
}

CPowerRecord::~CPowerRecord() = default;

void CPowerRecord::Refresh(const PowerSupplyValues& v) {
  QString texts[kPowerColumns];
  if (v.present) {
    texts[0] = QString::number(m_nId);
    texts[1] = QStringLiteral("Yes");
    texts[2] = QString::number(v.errors);
    texts[3] = v.fan1Good ? QStringLiteral("On") : QStringLiteral("Error");
    texts[4] = v.fan2Good ? QStringLiteral("On") : QStringLiteral("Error");
    texts[5] = Fixed2(v.power, "W");
    texts[6] = Fixed2(v.current, "A");
    texts[7] = Fixed2(v.voltage, "V");
    texts[8] = QString::number(v.temperature) + QLatin1Char(' ') + vkui::DegreesCelsius();
    m_bCurrentValid = v.currentValid;
    m_bVoltageValid = v.voltageValid;
    m_bTemperatureValid = v.temperatureValid;
  } else {
    // The id cell shows a dash too; GetPowerId still tells which supply the row stands for.
    for (QString& t : texts) t = QStringLiteral("-");
    texts[1] = QStringLiteral("No");
    // Clears alarms left from an earlier reading, so no dash is drawn on red.
    m_bCurrentValid = m_bVoltageValid = m_bTemperatureValid = true;
  }
  for (int i = 0; i < kPowerColumns; ++i) GetItem(i)->SetCaption(texts[i]);
}

void CPowerRecord::GetItemMetrics(const vkreport::ReportDrawArgs& args, vkreport::ReportItemMetrics& metrics) {
  if (!args.column) return;
  const int index = args.column->GetItemIndex();
  // 6, 7 and 8 match the current, voltage and temperature texts set in Refresh.
  if ((index == 6 && !m_bCurrentValid) || (index == 7 && !m_bVoltageValid) || (index == 8 && !m_bTemperatureValid)) {
    metrics.bold = true;
    metrics.backColor = kAlarmBack;
  }
}

}  // namespace VkControl
