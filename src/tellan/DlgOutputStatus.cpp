/*
 * Shows an output card on top of the shared card status dialog and adds a report with one row per
 * output. InitSignalReport creates the columns and comes first, since the Add methods put their
 * rows into that report. Rows are numbered by the order in which they were added, and the Refresh
 * methods reach them by that number through FindRecord, not by the id given to the record. A
 * refresh changes the row's record and then has the report update just that row.
 */
#include "tellan/DlgOutputStatus.h"

#include <QHeaderView>
#include <algorithm>

#include "tellan/OutputSignalRecord.h"
#include "vkdialog/ReportControl.h"

namespace VkControl {

namespace {

// The initializers are positional, and most are plain control ids, so a swapped pair would still
// compile. Keep them in the order of the template's fields.
constexpr tellan::CardStatusTemplate kOutputStatusTemplate{CDlgOutputStatus::IDD,
                                                           QSize(435, 360),
                                                           "Output",
                                                           {6143, 6144, 6145, 6146},
                                                           6147,
                                                           6157,
                                                           6140,
                                                           6148,
                                                           6246,
                                                           6139,
                                                           6142};

// When a column of the output report is hidden.
enum class OutputColumnHidden { kNever, kForceLock, kPicture, kWithoutSFP };
struct OutputColumn {
  const char* caption;
  int width;
  OutputColumnHidden hidden;
};
// The table order gives the column indexes. The two SFP columns stand last, so leaving them out
// does not shift the others: indexes run from 0 to 8 without SFP and from 0 to 10 with it.
constexpr OutputColumn kOutputColumns[] = {
    {"Board Output", 80, OutputColumnHidden::kNever},     {"Frame Output", 80, OutputColumnHidden::kNever},
    {"Data Lock", 60, OutputColumnHidden::kNever},        {"Frame Input", 70, OutputColumnHidden::kNever},
    {"Force Lock", 70, OutputColumnHidden::kForceLock},   {"Aspect", 70, OutputColumnHidden::kPicture},
    {"Safe Graticule", 70, OutputColumnHidden::kPicture}, {"Side Crop", 70, OutputColumnHidden::kPicture},
    {"Focus Mode", 70, OutputColumnHidden::kPicture},     {"SFP Power", 80, OutputColumnHidden::kWithoutSFP},
    {"SFP", 50, OutputColumnHidden::kWithoutSFP},
};

}  // namespace

CDlgOutputStatus::CDlgOutputStatus(QWidget* parent) : CardStatusDialog(kOutputStatusTemplate, parent) {}

CDlgOutputStatus::~CDlgOutputStatus() = default;

void CDlgOutputStatus::InitSignalReport(bool withSFP, bool hidePictureColumns, uint16_t boardType) {
  QRect rect = SignalReportRect();
  vkreport::ReportControl* report = CreateSignalReport(kReportId, rect);
  report->SetAutoColumnSizing(false);
  // Force Lock goes only when both conditions hold: a board type of 7 with the picture columns
  // shown keeps it, and so does a board type of 5 with them hidden.
  const bool forceLockHidden = hidePictureColumns && boardType >= 6 && boardType <= 9;
  int visibleWidth = 0;
  int index = 0;
  for (const OutputColumn& c : kOutputColumns) {
    // The SFP columns exist only with SFP.
    if (c.hidden == OutputColumnHidden::kWithoutSFP && !withSFP) continue;
    // The index advances only for columns that are really added, so it has no gaps.
    auto* column =
        report->AddColumn(std::make_unique<vkreport::ReportColumn>(index++, QString::fromLatin1(c.caption), c.width));
    column->SetHeaderAlignment(Qt::AlignCenter);
    column->SetAlignment(Qt::AlignCenter);
    column->SetSortable(false);
    // The widths were chosen for a narrower face: a heading keeps its whole text.
    column->SetWidth(std::max(c.width, report->header()->sectionSizeHint(column->GetIndex())));
    // Unlike the skipped SFP columns, these are added and then made invisible, so they keep their
    // index and the columns after them keep theirs.
    const bool hidden = (c.hidden == OutputColumnHidden::kForceLock && forceLockHidden) ||
                        (c.hidden == OutputColumnHidden::kPicture && hidePictureColumns);
    column->SetVisible(!hidden);
    if (!hidden) visibleWidth += column->GetWidth();
  }
  // The report shrinks to its visible columns plus 20 and never grows past the space it was given.
  // With picture columns hidden, no SFP and board type 7, the table widths give 80 + 80 + 60 + 70
  // = 290, so 310 at most, unless a heading needed more room.
  rect.setWidth(std::min(rect.width(), visibleWidth + 20));
  report->setGeometry(rect);
  report->update();
  report->Populate();
}

void CDlgOutputStatus::AddSignalRecord(uint16_t id, const QString& boardOutput, const QString& frameOutput,
                                       const QString& dataLock, const QString& frameInput, const QString& forceLock,
                                       const QString& aspect, bool safeGraticule, bool sideCrop, bool focusMode) {
  // The new row's number is its place in the report, so outputs have to be added in ascending
  // order for the Refresh methods to find the right one.
  GetReport()->AddRecord(std::make_unique<COutputSignalRecord>(id, boardOutput, frameOutput, dataLock, frameInput,
                                                               forceLock, aspect, safeGraticule, sideCrop, focusMode));
  GetReport()->Populate();
}

void CDlgOutputStatus::AddSFPSignalRecord(uint16_t id, const QString& boardOutput, const QString& frameOutput,
                                          const QString& dataLock, const QString& frameInput, const QString& forceLock,
                                          const QString& aspect, bool safeGraticule, bool sideCrop, bool focusMode,
                                          const QString& sfpPower, uint32_t colour, const QString& sfp) {
  GetReport()->AddRecord(std::make_unique<COutputSFPSignalRecord>(id, boardOutput, frameOutput, dataLock, frameInput,
                                                                  forceLock, aspect, safeGraticule, sideCrop, focusMode,
                                                                  sfpPower, colour, sfp));
  GetReport()->Populate();
}

COutputSignalRecord* CDlgOutputStatus::FindRecord(uint16_t n) const {
  // Numbers start at 1, so 0 is refused before n - 1 could become -1. With 8 rows, 8 reads
  // position 7 and 9 gives null. A row of another record type gives null as well, through the
  // cast.
  if (n < 1 || n > GetReport()->GetRecordCount()) return nullptr;
  return dynamic_cast<COutputSignalRecord*>(GetReport()->GetRecord(n - 1));
}

void CDlgOutputStatus::RefreshDataLockRate(uint16_t n, const QString& dataLock) {
  if (COutputSignalRecord* record = FindRecord(n)) {
    record->SetDataLock(dataLock);
    GetReport()->UpdateRecord(record);
  }
}

void CDlgOutputStatus::RefreshPhyInput(uint16_t n, const QString& frameInput) {
  if (COutputSignalRecord* record = FindRecord(n)) {
    record->SetFrameInput(frameInput);
    GetReport()->UpdateRecord(record);
  }
}

void CDlgOutputStatus::RefreshForceLockRate(uint16_t n, const QString& forceLock, const QString& aspect,
                                            bool safeGraticule, bool sideCrop, bool focusMode) {
  if (COutputSignalRecord* record = FindRecord(n)) {
    record->SetPicture(forceLock, aspect, safeGraticule, sideCrop, focusMode);
    GetReport()->UpdateRecord(record);
  }
}

void CDlgOutputStatus::RefreshSFPSignal(uint16_t n, const QString& sfpPower, uint32_t colour, const QString& sfp) {
  // A row added by AddSignalRecord has no SFP cells; the cast gives null for it, as it does for a
  // missing row, and the call does nothing.
  if (auto* record = dynamic_cast<COutputSFPSignalRecord*>(FindRecord(n))) {
    record->SetSFP(sfpPower, colour, sfp);
    GetReport()->UpdateRecord(record);
  }
}

}  // namespace VkControl
