/*
 * Shows one report row per audio port and keeps it current. The constructor builds the group and
 * then the report inside it, so the report exists before the host can add anything. AddRecord and
 * RefreshRecord pack their arguments through the same RowOf and then refit the columns, and
 * FindRecord links a later refresh to its row by port id.
 */
#include "corvane/audio/DlgOrvikIOBoardSummary.h"

#include <array>

#include "corvane/audio/AudioPageKit.h"
#include "vkdialog/DialogLayout.h"
#include "vkdialog/ReportControl.h"

namespace VkControl {

namespace dlgorvikioboardsummary {

// The size comes from the record class, so a title beyond its column count does not compile, while
// a missing one would leave a value-initialised column at the end.
constexpr std::array<audiokit::SummaryColumn, CIOBoardRecord::kColumns> kColumns = {{{"Port ID", 50},
                                                                                     {"Active", 40},
                                                                                     {"Type", 120},
                                                                                     {"Range", 120},
                                                                                     {"Sync Reference", 80},
                                                                                     {"Temperature", 70},
                                                                                     {"PS1", 40},
                                                                                     {"Fan #1", 50},
                                                                                     {"PS2", 40},
                                                                                     {"Fan #2", 50}}};

// The four supply flags go in pairs: s1a and s1b to supply1, s2a and s2b to supply2. They share
// one type, so the compiler cannot catch two swapped arguments.
IOBoardRow RowOf(int present, unsigned boardType, const QString& type, const QString& range, const QString& sync,
                 bool temperatureGood, uint16_t temperature, bool s1a, bool s1b, bool s2a, bool s2b) {
  IOBoardRow row;
  row.present = present;
  row.boardType = boardType;
  row.type = type;
  row.range = range;
  row.sync = sync;
  row.temperatureGood = temperatureGood;
  row.temperature = temperature;
  row.supply1[0] = s1a;
  row.supply1[1] = s1b;
  row.supply2[0] = s2a;
  row.supply2[1] = s2b;
  return row;
}

}  // namespace dlgorvikioboardsummary

CDlgOrvikIOBoardSummary::CDlgOrvikIOBoardSummary(QWidget* parent) : CDialogEx(IDD, parent) {
  setFixedSize(MapDialogSize(QSize(476, 339)));
  // The group has to exist before OnInitDialog, which passes its id as the place for the report.
  vkui::AddGroup(*this, IDC_GROUP, QStringLiteral("I/O Ports Summary"), QRect(1, 0, 471, 328));
  OnInitDialog();
}

CDlgOrvikIOBoardSummary::~CDlgOrvikIOBoardSummary() = default;

bool CDlgOrvikIOBoardSummary::OnInitDialog() {
  m_pReport = audiokit::CreateSummaryReport(this, IDC_GROUP, IDC_REPORT, dlgorvikioboardsummary::kColumns,
                                            audiokit::SummaryWidths::kAtLeast);
  return true;
}

// The port id is not checked for an existing row. Adding port 5 twice makes two rows, and
// RefreshRecord then reaches just the first of them.
void CDlgOrvikIOBoardSummary::AddRecord(uint16_t portId, int present, unsigned boardType, const QString& type,
                                        const QString& range, const QString& sync, bool temperatureGood,
                                        uint16_t temperature, bool supply1First, bool supply1Second, bool supply2First,
                                        bool supply2Second) {
  m_pReport->AddRecord(std::make_unique<CIOBoardRecord>(
      portId, dlgorvikioboardsummary::RowOf(present, boardType, type, range, sync, temperatureGood, temperature,
                                            supply1First, supply1Second, supply2First, supply2Second)));
  m_pReport->Populate();
  audiokit::FitSummaryColumns(this, IDC_GROUP, *m_pReport, audiokit::SummaryWidths::kAtLeast);
}

void CDlgOrvikIOBoardSummary::RefreshRecord(uint16_t portId, int present, unsigned boardType, const QString& type,
                                            const QString& range, const QString& sync, bool temperatureGood,
                                            uint16_t temperature, bool supply1First, bool supply1Second,
                                            bool supply2First, bool supply2Second) {
  CIOBoardRecord* record = FindRecord(portId);
  // A port without a row is ignored; refreshing does not add one.
  if (!record) return;
  record->Refresh(dlgorvikioboardsummary::RowOf(present, boardType, type, range, sync, temperatureGood, temperature,
                                                supply1First, supply1Second, supply2First, supply2Second));
  // The record is changed in place and its row updated, without the Populate call that a new row
  // needs. The columns are refitted because the new texts may be longer.
  m_pReport->UpdateRecord(record);
  audiokit::FitSummaryColumns(this, IDC_GROUP, *m_pReport, audiokit::SummaryWidths::kAtLeast);
}

// The result is null when no row has the port id, and also when the row found is not a
// CIOBoardRecord.
CIOBoardRecord* CDlgOrvikIOBoardSummary::FindRecord(uint16_t portId) const {
  // The report finds the first row of the key in report order.
  return dynamic_cast<CIOBoardRecord*>(m_pReport->FindRecord(portId));
}

}  // namespace VkControl
