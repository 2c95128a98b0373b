/*
 * The constructor builds the report from a template, and derived dialogs add a row per module and
 * refresh it by module id. Ignore settings reach SetIgnoreAlarm by two paths, a single check box
 * or the menu for all rows, and both update the row as well as calling the hook. Each module owns
 * two consecutive channels, so module 3 has channels 6 and 7.
 */
#include "tellan/DlgCardSfp.h"

#include "vkdialog/ModalSeam.h"
#include "vkdialog/ReportColumn.h"
#include "vkdialog/ReportControl.h"

namespace tellan {

// Only a reference to the template is kept, and OnItemChecked reads it later, so the template must
// outlive the dialog.
CardSfpDialog::CardSfpDialog(const SfpDialogTemplate& t, QWidget* parent) : CDialogEx(t.idd, parent), m_template(t) {
  setFixedSize(MapDialogSize(t.size));
  m_pReport = new vkreport::ReportControl(this);
  vkui::SetCtrlId(m_pReport, t.reportId);
  // Leaves 10 pixels at each side and 20 above and below: a 400 by 300 dialog gets a 380 by 260
  // report.
  m_pReport->setGeometry(rect().adjusted(10, 20, -10, -20));
  m_pReport->setFrameShape(QFrame::StyledPanel);
  m_pReport->SetMultipleSelection(false);
  m_pReport->AllowEdit(false);
  int index = 0;
  for (const SfpColumn& c : t.columns) {
    // Hidden columns take an index too, so a column's index equals its position in the template,
    // which the ignore columns rely on.
    auto* column = m_pReport->AddColumn(
        std::make_unique<vkreport::ReportColumn>(index++, QString::fromLatin1(c.caption), c.width));
    column->SetHeaderAlignment(Qt::AlignCenter);
    column->SetAlignment(Qt::AlignCenter);
    column->SetSortable(false);
    column->SetVisible(!c.hidden);
  }
  m_pReport->SetNotifyReceiver(this);
  m_pReport->Populate();
  m_pReport->show();
}

CardSfpDialog::~CardSfpDialog() = default;

// The base remembers no ignore state and answers false; a derived dialog that stores the state
// overrides this together with SetIgnoreAlarm.
bool CardSfpDialog::IsIgnoreAlarm(uint16_t) { return false; }

void CardSfpDialog::SetIgnoreAlarm(uint16_t, bool) {}

void CardSfpDialog::AddModule(std::unique_ptr<SfpModuleRecord> record) {
  m_pReport->AddRecord(std::move(record));
  m_pReport->Populate();
}

// Null when no row has the id or the row is of another record type.
SfpModuleRecord* CardSfpDialog::FindModule(uint16_t id) const {
  return dynamic_cast<SfpModuleRecord*>(m_pReport->FindRecord(id));
}

void CardSfpDialog::RefreshModule(const SfpModuleValues& values) {
  SfpModuleRecord* record = FindModule(values.id);
  if (!record) return;
  record->Refresh(values);
  m_pReport->UpdateRecord(record);
}

void CardSfpDialog::HandleIgnoreAll() { SetEveryIgnore(1); }

void CardSfpDialog::HandleAttentionAll() { SetEveryIgnore(0); }

// Sets both channels of each module row, row first and hook second, and calls the hook even for
// channels already in that state. The report is repopulated once, after the loop.
void CardSfpDialog::SetEveryIgnore(int value) {
  for (int i = 0; i < m_pReport->GetRecordCount(); ++i) {
    auto* record = dynamic_cast<SfpModuleRecord*>(m_pReport->GetRecord(i));
    if (!record) continue;
    record->SetIgnore(0, value);
    record->SetIgnore(1, value);
    const uint16_t id = record->GetModuleId();
    SetIgnoreAlarm(static_cast<uint16_t>(2 * id), value != 0);
    SetIgnoreAlarm(static_cast<uint16_t>(2 * id + 1), value != 0);
  }
  m_pReport->Populate();
}

platform::LRESULT CardSfpDialog::OnReportNotify(vkreport::ReportNotify& notify) {
  if (notify.code == vkreport::REPORT_NM_RCLICK) OnReportItemRClick(notify);
  if (notify.code == vkreport::REPORT_NM_CHECKED) OnItemChecked(notify);
  return 0;
}

void CardSfpDialog::OnReportItemRClick(const vkreport::ReportNotify& notify) {
  // Menu 1820, its popup "IgnoreAlarm".
  const std::vector<vkui::MenuItem> items = {{ID_IGNORE_ALL, QStringLiteral("Ignore all SFP module"), true},
                                             {ID_ATTENTION_ALL, QStringLiteral("Attention all SFP module"), true}};
  const int chosen = vkui::Modal().TrackPopupMenu(this, items, notify.point);
  // A menu closed without a choice matches neither command, so nothing changes.
  if (chosen == ID_IGNORE_ALL) HandleIgnoreAll();
  if (chosen == ID_ATTENTION_ALL) HandleAttentionAll();
}

void CardSfpDialog::OnItemChecked(const vkreport::ReportNotify& notify) {
  auto* record = dynamic_cast<SfpModuleRecord*>(notify.record);
  if (!record || !notify.item) return;
  const int column = notify.item->GetIndex();
  const bool checked = notify.item->IsChecked();
  const uint16_t id = record->GetModuleId();
  // The first ignore column is the same for every template, while the second comes from the
  // template's row layout. Checks in other columns are ignored.
  if (column == kSfpIgnore1Column) {
    record->SetIgnore(0, checked ? 1 : 0);
    SetIgnoreAlarm(static_cast<uint16_t>(2 * id), checked);
  } else if (column == m_template.row.ignore2) {
    record->SetIgnore(1, checked ? 1 : 0);
    SetIgnoreAlarm(static_cast<uint16_t>(2 * id + 1), checked);
  }
}

}  // namespace tellan
