/*
 * A row builds its eight empty cells once, then Refresh fills them and sets the two good flags.
 * GetItemMetrics reads those flags when the report asks how to draw a cell, so texts and colours
 * come from the same Refresh call. The cell order here must match the column order of the dialog
 * that shows the row.
 */
#include "tellan/BoardRecord.h"

#include "tellan/FcDialogSupport.h"
#include "vkdialog/DialogLayout.h"
#include "vkdialog/ReportColumn.h"

namespace VkControl {

namespace {

constexpr int kBoardColumns = 8;
constexpr int kBoardPowerColumn = 4;
constexpr int kBoardTemperatureColumn = 5;

}  // namespace

CBoardRecord::CBoardRecord(uint16_t card, int present, bool standby, const QString& type, uint16_t errors,
                           bool powerGood, int temperature, bool temperatureGood, const QString& revision, int powered)
    : m_nCard(card) {
  SetId(card);
  // Refresh writes through GetItem for each index, so all the cells must exist before it is
  // called.
  for (int i = 0; i < kBoardColumns; ++i) AddItem(std::make_unique<vkreport::ReportRecordItemText>(QString()));
  Refresh(present, standby, type, errors, powerGood, temperature, temperatureGood, revision, powered);
}

void CBoardRecord::Refresh(int present, bool standby, const QString& type, uint16_t errors, bool powerGood,
                           int temperature, bool temperatureGood, const QString& revision, int powered) {
  const QString dash = QStringLiteral("-");
  QString texts[kBoardColumns];
  if (present) {
    texts[0] = QString::number(m_nCard);
    texts[1] = standby ? QStringLiteral("Standby") : QStringLiteral("Yes");
    texts[2] = type;
    texts[3] = QString::number(errors);
    texts[4] = powerGood ? QStringLiteral("OK") : QStringLiteral("Alarm");
    // The reading is shown even when it is bad; only the colour tells, whereas the power cell
    // changes its word to Alarm.
    texts[5] = QString::number(temperature) + QLatin1Char(' ') + vkui::DegreesCelsius();
    texts[6] = revision;
    texts[7] = powered ? QStringLiteral("ON") : QStringLiteral("OFF");
    m_bPowerGood = powerGood ? 1 : 0;
    m_bTemperatureGood = temperatureGood ? 1 : 0;
  } else {
    // The card cell shows a dash too, though m_nCard still holds the number.
    for (QString& t : texts) t = dash;
    texts[1] = QStringLiteral("No");
    // An absent card counts as good, so a row that was red loses its colour when the card goes.
    m_bPowerGood = 1;
    m_bTemperatureGood = 1;
  }
  for (int i = 0; i < kBoardColumns; ++i) GetItem(i)->SetCaption(texts[i]);
}

void CBoardRecord::GetItemMetrics(const vkreport::ReportDrawArgs& args, vkreport::ReportItemMetrics& metrics) {
  if (!args.column) return;
  const int index = args.column->GetItemIndex();
  if ((index == kBoardPowerColumn && !m_bPowerGood) || (index == kBoardTemperatureColumn && !m_bTemperatureGood)) {
    metrics.bold = true;
    metrics.backColor = kAlarmBack;
  }
}

}  // namespace VkControl
