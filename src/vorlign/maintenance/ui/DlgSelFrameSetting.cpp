/*
 * Shows saved frame settings against the selected devices and hands the matched ones to the dialog
 * that restores them. OnInitDialog and ReloadFile both go through AddFrameSetting, which builds
 * the rows that OnOK later gathers from. frames_ points at the caller's list until another file is
 * read, and from then on at the list held by own_. The rows point into those records, so they have
 * to be dropped before the records are replaced.
 */
#include "vorlign/maintenance/ui/DlgSelFrameSetting.h"

#include "vkdialog/ReportControl.h"
#include "vorlign/core/VkException.h"
#include "vorlign/maintenance/ui/DlgOperateSetting.h"
#include "vorlign/maintenance/ui/SettingSelectionRecords.h"

namespace VkSetting {

CDlgSelFrameSetting::CDlgSelFrameSetting(const std::string& path, int operation, const CVkDeviceList& devices,
                                         const CVkFrameSettingVector* frames, int fileSaveType, QWidget* parent)
    : CDlgSelSettingBase(IDD, "Select Frame Configure", path, parent),
      operation_(operation),
      devices_(devices),
      frames_(frames),
      fileSaveType_(fileSaveType) {
  setObjectName("DlgSelFrameSetting");
}

CDlgSelFrameSetting::~CDlgSelFrameSetting() = default;

bool CDlgSelFrameSetting::OpenRestoreFile(std::string& path, CVkFrameSettingVector& out, int& saveType) {
  return OpenFrameRestoreFile(path, out, saveType);
}

bool CDlgSelFrameSetting::OnInitDialog() {
  VK_TRY
    AddMatchColumns();
    // Stands in when frames_ is null; static, so nothing built from it can outlive it while the
    // dialog is open.
    static const CVkFrameSettingVector kNone;
    AddFrameSetting(devices_, GetPath(), frames_ ? *frames_ : kNone, fileSaveType_);
    setWindowTitle(operation_ == 4 ? "Restore - System Configuration" : "Restore - Frame Configuration");
    return true;
  VK_CATCH_RETURN("CDlgSelFrameSetting::OnInitDialog()", false)
}

void CDlgSelFrameSetting::AddFrameSetting(const CVkDeviceList& devices, const std::string& path,
                                          const CVkFrameSettingVector& frames, int saveType) {
  VK_TRY
    ShowPath(path);
    // The report is emptied before rows_ is replaced, so no record of the old rows is left beside
    // the new ones.
    report_->ResetContent();
    rows_ = BuildFrameRows(devices, frames, saveType);
    AddSelectionRecords(*report_, rows_);
    report_->Populate();
  VK_CATCH_VOID("CDlgSelFrameSetting::AddFrameSetting()")
}

void CDlgSelFrameSetting::OnOK() {
  VK_TRY
    GatheredRestore gathered;
    const bool goOn = GatherRestore(
        rows_, answeredYes_,
        [this](bool) {
          return MessageBox("There are some unmatched boards.  Do you want to continue the restore? ", "Restore",
                            MB_YESNO | MB_ICONQUESTION) == IDYES;
        },
        gathered);
    if (!goOn) return;
    // As with a "No" above, the dialog stays open with its rows, and another file can still be
    // chosen.
    if (gathered.count <= 0) {
      MessageBox("There are no matched boards.", QString(), MB_OK);
      return;
    }
    // The dialog gets a pointer into the local gathered, which stays valid because DoModal returns
    // before this scope ends. Its result is not looked at: this dialog closes with IDOK either
    // way.
    CDlgOperateSetting dialog(operation_, gathered.devices, &gathered.frames, this, true);
    dialog.DoModal();
    EndDialog(IDOK);
  VK_CATCH_VOID("CDlgSelFrameSetting::OnOK()")
}

bool CDlgSelFrameSetting::ReloadFile(std::string path) {
  VK_TRY
    auto fresh = std::make_unique<CVkFrameSettingVector>();
    int saveType = -1;
    if (!OpenRestoreFile(path, *fresh, saveType)) return false;
    // The old rows go before the records they point into.
    report_->ResetContent();
    rows_.clear();
    // Frees a list loaded by an earlier call, so frames_ must be redirected at once. The caller's
    // own list is not freed here.
    own_ = std::move(fresh);
    frames_ = own_.get();
    fileSaveType_ = saveType;
    SetPath(path);
    AddFrameSetting(devices_, path, *own_, saveType);
    return true;
  VK_CATCH_RETURN("CDlgSelFrameSetting::ReloadFile()", false)
}

}  // namespace VkSetting
