/*
 * Lays out four reports in a two by two grid and turns a button click in a row into a message for
 * that row's section. A table ties each section to its group, report id and message, and its index
 * is used again for the report pointers. The public add and refresh methods only choose a report
 * and pass on to shared helpers, so the sections behave alike. Rows are found by id within their
 * own report, which lets the same id appear in different sections.
 */
#include "tellan/DlgFrameControllerSummary.h"

#include "tellan/FcDialogSupport.h"
#include "tellan/SummaryRecord.h"
#include "vkdialog/DialogLayout.h"
#include "vkdialog/ReportControl.h"
#include "vkshared/FcDialogMessages.h"

namespace VkControl {

namespace {

struct SummarySection {
  int groupId;
  const char* caption;
  int reportId;
  uint32_t message;
};
// The entries must follow the order of the Section enum, since one index selects the entry here
// and the pointer in m_pReports. Swapping two of them would put inputs under another caption and
// send the wrong message.
constexpr SummarySection kSummarySections[CDlgFrameControllerSummary::kSections] = {
    {6161, "Inputs", 6165, vkmsg::WM_FCDLG_SUMMARY_INPUT},
    {6162, "Outputs", 6166, vkmsg::WM_FCDLG_SUMMARY_OUTPUT},
    {6163, "Matrices", 6167, vkmsg::WM_FCDLG_SUMMARY_MATRIX},
    {6164, "Power", 6168, vkmsg::WM_FCDLG_SUMMARY_POWER},
};

}  // namespace

CDlgFrameControllerSummary::CDlgFrameControllerSummary(QWidget* parent) : CDialogEx(IDD, parent) {
  setFixedSize(MapDialogSize(QSize(493, 320)));
  for (int s = 0; s < kSections; ++s) {
    // The remainder picks the column and the quotient the row: section 3 lands at x = 7 + 243 =
    // 250 and y = 7 + 142 = 149.
    const QRect dlu(7 + 243 * (s % 2), 7 + 142 * (s / 2), 236, 136);
    vkui::AddGroup(*this, kSummarySections[s].groupId, QString::fromLatin1(kSummarySections[s].caption), dlu);
  }
  vkui::AddButton(*this, 6169, QStringLiteral("Listen to Port A"), QRect(7, 294, 80, 16));
  vkui::AddButton(*this, 6170, QStringLiteral("Listen to Port B"), QRect(95, 294, 80, 16));
  vkui::AddButton(*this, 6171, QStringLiteral("Clear All Error"), QRect(183, 294, 80, 16));
  // The dialog's initialisation: the reports in section order.
  for (int s = 0; s < kSections; ++s)
    m_pReports[s] = CreatReport(kSummarySections[s].groupId, kSummarySections[s].reportId);
}

CDlgFrameControllerSummary::~CDlgFrameControllerSummary() = default;

// The group must already have been created, because its geometry is used without a null check. The
// constructor therefore adds the groups in a first loop and the reports in a second.
vkreport::ReportControl* CDlgFrameControllerSummary::CreatReport(int groupId, int reportId) {
  QWidget* group = findControl(groupId);
  auto* report = new vkreport::ReportControl(this);
  vkui::SetCtrlId(report, reportId);
  // The larger top inset leaves room for the group's caption. A group of 200 by 100 pixels gives a
  // report of 180 by 70.
  report->setGeometry(group->geometry().adjusted(10, 20, -10, -10));
  report->SetMultipleSelection(false);
  const struct {
    const char* caption;
    int width;
  } columns[5] = {{"ID", 20}, {"Active", 40}, {"Port", 40}, {"Errors", 40}, {"Clear", 40}};
  for (int i = 0; i < 5; ++i) {
    auto* column = report->AddColumn(
        std::make_unique<vkreport::ReportColumn>(i, QString::fromLatin1(columns[i].caption), columns[i].width));
    column->SetHeaderAlignment(Qt::AlignCenter);
    column->SetAlignment(Qt::AlignCenter);
    column->SetSortable(false);
  }
  // Registers the dialog for the report's notifications, which is how clicks on the rows' buttons
  // reach OnReportNotify.
  report->SetNotifyReceiver(this);
  report->Populate();
  report->show();
  return report;
}

// Appends without checking the id. After a duplicate, FindRecord would return only the earlier
// row.
void CDlgFrameControllerSummary::AddRecord(vkreport::ReportControl* report, uint16_t id, int active, bool portA,
                                           uint16_t errors) {
  report->AddRecord(std::make_unique<CSummaryRecord>(id, active, portA, errors));
  report->Populate();
}

// Scans from the top and returns the first row with this id, or null if there is none. The row
// still belongs to the report.
CSummaryRecord* CDlgFrameControllerSummary::FindRecord(vkreport::ReportControl* report, uint16_t id) {
  for (int i = 0; i < report->GetRecordCount(); ++i) {
    auto* record = dynamic_cast<CSummaryRecord*>(report->GetRecord(i));
    if (record && record->GetRecordId() == id) return record;
  }
  return nullptr;
}

// An id without a row is ignored, so a card has to be added before its values can be refreshed.
// Only this row is redrawn, whereas AddRecord repopulates the report.
void CDlgFrameControllerSummary::RefreshRecord(vkreport::ReportControl* report, uint16_t id, int active, bool portA,
                                               uint16_t errors) {
  CSummaryRecord* record = FindRecord(report, id);
  if (!record) return;
  record->Refresh(active, portA, errors);
  report->UpdateRecord(record);
}

// This pair and the ones below differ only in the report they select; changes in behaviour belong
// in AddRecord and RefreshRecord.
void CDlgFrameControllerSummary::AddInputsRecord(uint16_t id, int active, bool portA, uint16_t errors) {
  AddRecord(m_pReports[kInputs], id, active, portA, errors);
}
void CDlgFrameControllerSummary::RefreshInputsRecord(uint16_t id, int active, bool portA, uint16_t errors) {
  RefreshRecord(m_pReports[kInputs], id, active, portA, errors);
}
void CDlgFrameControllerSummary::AddOutputsRecord(uint16_t id, int active, bool portA, uint16_t errors) {
  AddRecord(m_pReports[kOutputs], id, active, portA, errors);
}
void CDlgFrameControllerSummary::RefreshOutputsRecord(uint16_t id, int active, bool portA, uint16_t errors) {
  RefreshRecord(m_pReports[kOutputs], id, active, portA, errors);
}
void CDlgFrameControllerSummary::AddMatricesRecord(uint16_t id, int active, bool portA, uint16_t errors) {
  AddRecord(m_pReports[kMatrices], id, active, portA, errors);
}
void CDlgFrameControllerSummary::RefreshMatricesRecord(uint16_t id, int active, bool portA, uint16_t errors) {
  RefreshRecord(m_pReports[kMatrices], id, active, portA, errors);
}
void CDlgFrameControllerSummary::AddPowersRecord(uint16_t id, int active, bool portA, uint16_t errors) {
  AddRecord(m_pReports[kPowers], id, active, portA, errors);
}
void CDlgFrameControllerSummary::RefreshPowersRecord(uint16_t id, int active, bool portA, uint16_t errors) {
  RefreshRecord(m_pReports[kPowers], id, active, portA, errors);
}

// Reacts only to a button click that names both a row and an item. The report pointer identifies
// the section: a click on row 12 of the Matrices report sends WM_FCDLG_SUMMARY_MATRIX with 12 as
// its first argument.
platform::LRESULT CDlgFrameControllerSummary::OnReportNotify(vkreport::ReportNotify& notify) {
  if (notify.code != vkreport::REPORT_NM_ITEMBUTTONCLICK || !notify.record || !notify.item) return 0;
  for (int s = 0; s < kSections; ++s) {
    if (notify.report != m_pReports[s]) continue;
    auto* record = dynamic_cast<CSummaryRecord*>(notify.record);
    if (record) tellan::SendToSelf(*this, kSummarySections[s].message, record->GetRecordId(), 0);
  }
  return 0;
}

}  // namespace VkControl
