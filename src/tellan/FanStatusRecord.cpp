/*
 * Holds one fan as three text cells, name, state and error, and keeps the state as a flag too, so
 * drawing depends on the flag and not on the cell's caption.
 */
#include "tellan/FanStatusRecord.h"

#include "vkdialog/ReportColumn.h"

namespace VkControl {

CFanStatusRecord::CFanStatusRecord(uint16_t fanId, bool on, const QString& errorText)
    : m_nFanId(fanId), m_bOn(on ? 1 : 0) {
  SetId(fanId);
  // Ids count from 0 and names from 1: id 0 reads "Fan1".
  AddItem(std::make_unique<vkreport::ReportRecordItemText>(QStringLiteral("Fan%1").arg(int(fanId) + 1)));
  AddItem(std::make_unique<vkreport::ReportRecordItemText>(on ? QStringLiteral("On") : QStringLiteral("Off")));
  AddItem(std::make_unique<vkreport::ReportRecordItemText>(errorText));
}

void CFanStatusRecord::Update(bool on, const QString& errorText) {
  m_bOn = on ? 1 : 0;
  // Items 1 and 2 are the second and third added in the constructor, so the order there must not
  // change alone.
  GetItem(1)->SetCaption(on ? QStringLiteral("On") : QStringLiteral("Off"));
  GetItem(2)->SetCaption(errorText);
}

void CFanStatusRecord::GetItemMetrics(const vkreport::ReportDrawArgs& args, vkreport::ReportItemMetrics& metrics) {
  if (m_bOn == 0 && args.column && args.column->GetIndex() == 1) {
    metrics.bold = true;
    metrics.backColor = kOffBack;
  }
}

}  // namespace VkControl
