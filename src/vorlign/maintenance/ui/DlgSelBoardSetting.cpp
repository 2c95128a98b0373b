/*
 * Shows the boards of a restore file as a flat list with one check box per row and hands the
 * checked board to the operate dialog. The rows point into a frame vector, which belongs to the
 * caller at first and to own_ once ReloadFile has read another file. That vector must therefore
 * stay alive and unchanged while the rows exist. OnReportNotify keeps the check exclusive, and
 * OnOK relies on this by taking the first checked row.
 */
#include "vorlign/maintenance/ui/DlgSelBoardSetting.h"

#include "vkdialog/ReportColumn.h"
#include "vkdialog/ReportControl.h"
#include "vorlign/core/VkException.h"
#include "vorlign/maintenance/RestoreSelection.h"
#include "vorlign/maintenance/ui/DlgOperateSetting.h"
#include "vorlign/maintenance/ui/SettingSelectionRecords.h"

namespace VkSetting {

CDlgSelBoardSetting::CDlgSelBoardSetting(const std::string& path, int operation, const CVkDeviceList& devices,
                                         const CVkFrameSettingVector* frames, QWidget* parent)
    : CDlgSelSettingBase(IDD, "Select Board Configure", path, parent),
      operation_(operation),
      devices_(devices),
      frames_(frames) {
  setObjectName("DlgSelBoardSetting");
}

CDlgSelBoardSetting::~CDlgSelBoardSetting() = default;

bool CDlgSelBoardSetting::OpenRestoreFile(const std::string& bdxType, std::string& path, CVkFrameSettingVector& out,
                                          int& count) {
  return OpenBoardRestoreFile(bdxType, path, out, count);
}

bool CDlgSelBoardSetting::OnInitDialog() {
  VK_TRY
    const std::vector<QPixmap> images = SettingImageList();
    report_->AllowEdit(false);
    report_->SetMultipleSelection(false);
    // With no sort column and both columns unsortable, the rows keep the order of the frames and
    // of the boards within them.
    report_->SetSortColumn(-1, true);
    auto* check = report_->AddColumn(std::make_unique<vkreport::ReportColumn>(0, "", 20, false));
    check->SetHeaderIcon(QIcon(images[2]));
    check->SetSortable(false);
    auto* device = report_->AddColumn(std::make_unique<vkreport::ReportColumn>(1, "Device", 100, true));
    device->SetHeaderAlignment(Qt::AlignCenter);
    device->SetSortable(false);
    // A null frames_ gives an empty list. The object is static because AddBoardSetting takes a
    // reference to it.
    static const CVkFrameSettingVector kNone;
    AddBoardSetting(GetPath(), frames_ ? *frames_ : kNone);
    setWindowTitle("Restore - Card Configuration");
    return true;
  VK_CATCH_RETURN("CDlgSelBoardSetting::OnInitDialog()", false)
}

// Replaces all rows. Each record keeps the frame and board pointers that OnOK reads later, so a
// temporary vector must not be passed as `frames`.
void CDlgSelBoardSetting::AddBoardSetting(const std::string& path, const CVkFrameSettingVector& frames) {
  VK_TRY
    ShowPath(path);
    report_->ResetContent();
    for (int f = 0; f < frames.GetFrameSettingCount(); ++f) {
      const CVkFrameSetting* frame = frames.GetFrameSetting(f);
      for (int b = 0; b < frame->GetBoardSettingCount(); ++b) {
        const CVkBoardSetting* board = frame->GetBoardSetting(b);
        report_->AddRecord(std::make_unique<CVkBoardSettingRecord>(frame, board, BoardLabel(*frame, *board)));
      }
    }
    report_->Populate();
  VK_CATCH_VOID("CDlgSelBoardSetting::AddBoardSetting()")
}

platform::LRESULT CDlgSelBoardSetting::OnReportNotify(vkreport::ReportNotify& notify) {
  if (notify.idFrom != IDC_REPORT || notify.code != vkreport::REPORT_NM_CHECKED) return 0;
  auto* checked = dynamic_cast<CVkBoardSettingRecord*>(notify.record);
  // Clearing a check needs no work here, so it is possible to have no board checked; OnOK handles
  // that case.
  if (!checked || !checked->IsChecked()) return 0;
  // At most one board is checked.
  for (int i = 0; i < report_->GetRecordCount(); ++i)
    if (auto* other = dynamic_cast<CVkBoardSettingRecord*>(report_->GetRecord(i)); other && other != checked)
      other->SetChecked(false);
  report_->RedrawControl();
  return 0;
}

void CDlgSelBoardSetting::OnOK() {
  VK_TRY
    CVkBoardSettingRecord* chosen = nullptr;
    for (int i = 0; i < report_->GetRecordCount() && !chosen; ++i)
      if (auto* record = dynamic_cast<CVkBoardSettingRecord*>(report_->GetRecord(i)); record && record->IsChecked())
        chosen = record;
    // Returning here leaves the dialog open for another choice.
    if (!chosen) {
      MessageBox("Select a board to have its configuration restored.", QString(), MB_OK);
      return;
    }
    // Builds a vector of just the chosen board: a board checked in frame 3 gives one frame with ID
    // 3 holding one copy of that board. The copy leaves the listed data untouched, and the local
    // vector lives until DoModal returns.
    CVkFrameSettingVector restore;
    auto frame = std::make_unique<CVkFrameSetting>(chosen->GetFrameSetting()->GetID());
    frame->AddBoardSetting(std::make_unique<CVkBoardSetting>(*chosen->GetBoardSetting()));
    restore.AddFrameSetting(std::move(frame));
    CDlgOperateSetting dialog(operation_, devices_, &restore, this);
    dialog.DoModal();
  VK_CATCH_VOID("CDlgSelBoardSetting::OnOK()")
  EndDialog(IDOK);
}

bool CDlgSelBoardSetting::ReloadFile(std::string path) {
  VK_TRY
    const std::string bdxType = devices_.empty() || !devices_.front() ? std::string() : devices_.front()->GetBDXType();
    // The file is read into a separate vector, so a failed open returns with the old rows and
    // their data still in place.
    auto fresh = std::make_unique<CVkFrameSettingVector>();
    int count = 0;
    if (!OpenRestoreFile(bdxType, path, *fresh, count)) return false;
    // The old rows go before the records they point into.
    report_->ResetContent();
    own_ = std::move(fresh);
    // From here on frames_ refers to the dialog's own data and no longer to the caller's vector.
    frames_ = own_.get();
    SetPath(path);
    AddBoardSetting(path, *own_);
    return true;
  VK_CATCH_RETURN("CDlgSelBoardSetting::ReloadFile()", false)
}

}  // namespace VkSetting
