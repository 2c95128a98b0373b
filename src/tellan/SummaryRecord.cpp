/*
 * Builds a five-cell report row and later rewrites it in place. The constructor adds the cells in
 * a fixed order, and Refresh finds them again by position, so the two must agree on what stands at
 * each index. The id in cell 0 is written once and not refreshed.
 */
#include "tellan/SummaryRecord.h"

namespace VkControl {

namespace {

const QString kSummaryDash = QStringLiteral("-");

}  // namespace

// The order of the AddItem calls sets the indexes: 0 id, 1 active, 2 port, 3 errors, 4 button. Id
// 3, active on port A with 0 errors, gives "3", "Yes", "A", "0" and the button.
CSummaryRecord::CSummaryRecord(uint16_t id, int active, bool portA, uint16_t errors) : m_nId(id) {
  SetId(id);
  auto* idItem = AddItem(std::make_unique<vkreport::ReportRecordItemText>(QString::number(id)));
  idItem->SetEditable(false);
  if (active) {
    AddItem(std::make_unique<vkreport::ReportRecordItemText>(QStringLiteral("Yes")));
    AddItem(std::make_unique<vkreport::ReportRecordItemText>(portA ? QStringLiteral("A") : QStringLiteral("B")));
    AddItem(std::make_unique<vkreport::ReportRecordItemText>(QString::number(errors)));
    auto* clear = AddItem(std::make_unique<vkreport::ReportRecordItemText>(QString()));
    clear->AddButton(QStringLiteral("Reset"), kResetButtonWidth);
  } else {
    AddItem(std::make_unique<vkreport::ReportRecordItemText>(QStringLiteral("No")));
    AddItem(std::make_unique<vkreport::ReportRecordItemText>(kSummaryDash));
    AddItem(std::make_unique<vkreport::ReportRecordItemText>(kSummaryDash));
    AddItem(std::make_unique<vkreport::ReportRecordItemText>(kSummaryDash));
  }
}

void CSummaryRecord::Refresh(int active, bool portA, uint16_t errors) {
  if (active) {
    GetItem(1)->SetCaption(QStringLiteral("Yes"));
    GetItem(2)->SetCaption(portA ? QStringLiteral("A") : QStringLiteral("B"));
    GetItem(3)->SetCaption(QString::number(errors));
    return;
  }
  GetItem(1)->SetCaption(QStringLiteral("No"));
  GetItem(2)->SetCaption(kSummaryDash);
  GetItem(3)->SetCaption(kSummaryDash);
  GetItem(4)->RemoveButtons();
  GetItem(4)->SetCaption(kSummaryDash);
}

}  // namespace VkControl
