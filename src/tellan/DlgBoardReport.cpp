/*
 * Values for a card come in through AddRecord the first time and RefreshRecord afterwards, with
 * the card number as the key to the row. The report control holds the rows, and each row formats
 * its own cells. User input goes the other way: the report notifies this dialog, which posts a
 * message to its own window.
 */
#include "tellan/DlgBoardReport.h"

#include "tellan/BoardRecord.h"
#include "tellan/FcDialogSupport.h"
#include "vkdialog/ReportControl.h"
#include "vkshared/FcDialogMessages.h"

namespace VkControl {

CDlgBoardReport::CDlgBoardReport(QWidget* parent) : CDialogEx(IDD, parent) {
  // Its own size, as every frame-controller page has: the view places the
  // page with the description's size, which for this page is none.
  setFixedSize(MapDialogSize(QSize(459, 179)));
  // Made after the size is fixed, so rect() already has the final area. The captions stand in the
  // order of the cells CBoardRecord fills.
  m_pReport = tellan::MakeReport(
      *this, kReportId, rect(),
      {"Card #", "Active", "Type", "Errors", "Power", "Temperature", "Revision", "Power ON/OFF"}, 40, this);
}

CDlgBoardReport::~CDlgBoardReport() = default;

// The check for null covers a resize that comes before the constructor has made the report.
void CDlgBoardReport::resizeEvent(QResizeEvent* e) {
  CDialogEx::resizeEvent(e);
  // The report fills the whole client area.
  if (m_pReport) m_pReport->setGeometry(rect());
}

// Ownership of the row passes to the report. No search for an existing row is made here, so a card
// already listed belongs in RefreshRecord.
void CDlgBoardReport::AddRecord(uint16_t card, int present, bool standby, const QString& type, uint16_t errors,
                                bool powerGood, int temperature, bool temperatureGood, const QString& revision,
                                int powered) {
  m_pReport->AddRecord(std::make_unique<CBoardRecord>(card, present, standby, type, errors, powerGood, temperature,
                                                      temperatureGood, revision, powered));
  m_pReport->Populate();
}

void CDlgBoardReport::RefreshRecord(uint16_t card, int present, bool standby, const QString& type, uint16_t errors,
                                    bool powerGood, int temperature, bool temperatureGood, const QString& revision,
                                    int powered) {
  CBoardRecord* record = FindRecord(card);
  // A card that was never added is ignored, not added.
  if (!record) return;
  record->Refresh(present, standby, type, errors, powerGood, temperature, temperatureGood, revision, powered);
  m_pReport->UpdateRecord(record);
}

CBoardRecord* CDlgBoardReport::FindRecord(uint16_t card) const {
  // Rows carry their id as the report's record id.
  return dynamic_cast<CBoardRecord*>(m_pReport->FindRecord(card));
}

platform::LRESULT CDlgBoardReport::OnReportNotify(vkreport::ReportNotify& notify) {
  if (notify.code != vkreport::REPORT_NM_DBLCLK) return 0;
  // A double click that carries no board row posts nothing.
  if (auto* record = dynamic_cast<CBoardRecord*>(notify.record))
    platform::PostMessage(GetSafeHwnd(), vkmsg::WM_FCDLG_REPORT_DBLCLK, record->GetCardNumber(), 0);
  return 0;
}

}  // namespace VkControl
