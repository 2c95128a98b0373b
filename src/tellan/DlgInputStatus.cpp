/*
 * Builds the signal table of a card status dialog and keeps its rows current. InitSignalReport
 * creates the report and its columns, the Add methods append rows, and the Set methods look a row
 * up by its id and change it in place. Each add or change ends with Populate, so the view follows
 * the data. Rows come in two types, with and without SFP values, and the setters tell them apart
 * by a cast.
 */
#include "tellan/DlgInputStatus.h"

#include "tellan/InputSignalRecord.h"
#include "vkdialog/ReportControl.h"

namespace VkControl {

namespace {

constexpr tellan::CardStatusTemplate kInputStatusTemplate{
    CDlgInputStatus::IDD, QSize(441, 367), "Input", {6132, 6133, 6134, 6135}, 6136, 6157, 6129, 6137, 6247, 6128, 6131};
constexpr int kInputColumnWidth = 80;

}  // namespace

CDlgInputStatus::CDlgInputStatus(QWidget* parent) : CardStatusDialog(kInputStatusTemplate, parent) {}

CDlgInputStatus::~CDlgInputStatus() = default;

void CDlgInputStatus::InitSignalReport(bool withSFP) {
  QRect rect = SignalReportRect();
  // The add and set methods use GetReport() without a null check, so the report has to be created
  // here before any of them is called.
  vkreport::ReportControl* report = CreateSignalReport(kReportId, rect);
  // A click on a signal box does not change it.
  report->SetAutoCheckItems(false);
  std::vector<const char*> captions = {"Board Input", "Frame Input", "Signal"};
  if (withSFP) captions.insert(captions.end(), {"SFP Power", "SFP"});
  int index = 0;
  for (const char* caption : captions) {
    auto* column = report->AddColumn(
        std::make_unique<vkreport::ReportColumn>(index++, QString::fromLatin1(caption), kInputColumnWidth));
    column->SetHeaderAlignment(Qt::AlignCenter);
    column->SetAlignment(Qt::AlignCenter);
    column->SetSortable(false);
  }
  // The report is exactly as wide as its columns.
  rect.setWidth(kInputColumnWidth * index);
  // By now index has counted the columns: three give a width of 240, five with SFP give 400.
  report->setGeometry(rect);
  report->update();
  report->Populate();
}

void CDlgInputStatus::AddSignalRecord(uint16_t id, const QString& boardInput, const QString& frameInput, int signal) {
  GetReport()->AddRecord(std::make_unique<CInputSignalRecord>(id, boardInput, frameInput, signal));
  GetReport()->Populate();
}

void CDlgInputStatus::AddSFPSignalRecord(uint16_t id, const QString& boardInput, const QString& frameInput, int signal,
                                         const QString& sfpPower, uint32_t colour, const QString& sfp) {
  GetReport()->AddRecord(
      std::make_unique<CInputSFPSignalRecord>(id, boardInput, frameInput, signal, sfpPower, colour, sfp));
  GetReport()->Populate();
}

CInputSignalRecord* CDlgInputStatus::FindRecord(uint16_t id) const {
  // The cast gives null for a missing row as well as for one of another type, and both setters
  // then change nothing.
  return dynamic_cast<CInputSignalRecord*>(GetReport()->FindRecord(id));
}

void CDlgInputStatus::SetSignal(uint16_t id, int signal) {
  if (CInputSignalRecord* record = FindRecord(id)) record->SetSignal(signal);
  GetReport()->Populate();
}

void CDlgInputStatus::SetSFPSignal(uint16_t id, int signal, const QString& sfpPower, uint32_t colour,
                                   const QString& sfp) {
  if (CInputSignalRecord* record = FindRecord(id)) {
    record->SetSignal(signal);
    // A row added without SFP values takes just the signal; its power text, colour and module text
    // are dropped.
    if (auto* withSFP = dynamic_cast<CInputSFPSignalRecord*>(record)) withSFP->SetSFP(sfpPower, colour, sfp);
  }
  GetReport()->Populate();
}

}  // namespace VkControl
