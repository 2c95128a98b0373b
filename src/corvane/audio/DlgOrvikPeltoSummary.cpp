/*
 * Turns loose module values into report rows and keeps the columns fitted to them. Adding and
 * refreshing both pack their arguments through RowOf; adding hands the report a new CPeltoRecord
 * and repopulates it, while refreshing changes the record found by module id and passes it to
 * UpdateRecord. The constructor adds the group box before it calls OnInitDialog, because the
 * report is created from that group's id. The other methods use m_pReport unchecked and rely on
 * that order.
 */
#include "corvane/audio/DlgOrvikPeltoSummary.h"

#include <array>

#include "corvane/audio/AudioPageKit.h"
#include "vkdialog/DialogLayout.h"
#include "vkdialog/ReportControl.h"

namespace VkControl {

namespace dlgorvikpeltosummary {

// The length comes from CPeltoRecord::kColumns: an entry too many does not compile, but a missing
// one would go unnoticed as a value-initialised column.
constexpr std::array<audiokit::SummaryColumn, CPeltoRecord::kColumns> kColumns = {{{"Pelto", 60},
                                                                                   {"Slot", 80},
                                                                                   {"Active", 60},
                                                                                   {"IP Address", 100},
                                                                                   {"Output Range", 100},
                                                                                   {"Serial Num", 160},
                                                                                   {"Sync Reference", 100},
                                                                                   {"Temperature", 70},
                                                                                   {"Power", 70}}};

// Name and slot are not part of the row. They go to the CPeltoRecord when it is created, so a
// refresh cannot change them.
PeltoRow RowOf(int present, const QString& ip, const QString& range, const QString& serial, const QString& sync,
               bool temperatureGood, uint16_t temperature, const QString& power) {
  PeltoRow row;
  row.present = present;
  row.ip = ip;
  row.range = range;
  row.serial = serial;
  row.sync = sync;
  row.temperatureGood = temperatureGood;
  row.temperature = temperature;
  row.power = power;
  return row;
}

}  // namespace dlgorvikpeltosummary

CDlgOrvikPeltoSummary::CDlgOrvikPeltoSummary(QWidget* parent) : CDialogEx(IDD, parent) {
  setFixedSize(MapDialogSize(QSize(482, 159)));
  vkui::AddGroup(*this, IDC_GROUP, QStringLiteral("Pelto Summary"), QRect(1, 0, 479, 157));
  OnInitDialog();
}

CDlgOrvikPeltoSummary::~CDlgOrvikPeltoSummary() = default;

bool CDlgOrvikPeltoSummary::OnInitDialog() {
  m_pReport = audiokit::CreateSummaryReport(this, IDC_GROUP, IDC_REPORT, dlgorvikpeltosummary::kColumns,
                                            audiokit::SummaryWidths::kShared);
  return true;
}

void CDlgOrvikPeltoSummary::AddRecord(uint16_t moduleId, const QString& name, const QString& slot, int present,
                                      const QString& ip, const QString& range, const QString& serial,
                                      const QString& sync, bool temperatureGood, uint16_t temperature,
                                      const QString& power) {
  // The report takes ownership of the record. An id that already has a row is not detected here,
  // and RefreshRecord would then reach only the first of the two.
  m_pReport->AddRecord(std::make_unique<CPeltoRecord>(
      moduleId, name, slot,
      dlgorvikpeltosummary::RowOf(present, ip, range, serial, sync, temperatureGood, temperature, power)));
  m_pReport->Populate();
  audiokit::FitSummaryColumns(this, IDC_GROUP, *m_pReport, audiokit::SummaryWidths::kShared);
}

void CDlgOrvikPeltoSummary::RefreshRecord(uint16_t moduleId, int present, const QString& ip, const QString& range,
                                          const QString& serial, const QString& sync, bool temperatureGood,
                                          uint16_t temperature, const QString& power) {
  CPeltoRecord* record = FindRecord(moduleId);
  // An unknown module id is ignored; a refresh does not create a row.
  if (!record) return;
  record->Refresh(dlgorvikpeltosummary::RowOf(present, ip, range, serial, sync, temperatureGood, temperature, power));
  m_pReport->UpdateRecord(record);
  // New texts may need other widths than the old ones, so the columns are fitted after a refresh
  // as well as after an add.
  audiokit::FitSummaryColumns(this, IDC_GROUP, *m_pReport, audiokit::SummaryWidths::kShared);
}

// Null means either that no row has this id or that the row found is not a CPeltoRecord.
CPeltoRecord* CDlgOrvikPeltoSummary::FindRecord(uint16_t moduleId) const {
  // The report finds the first row of the key in report order.
  return dynamic_cast<CPeltoRecord*>(m_pReport->FindRecord(moduleId));
}

}  // namespace VkControl
