/*
 * Shows what a whole-system file holds against the system's devices and hands the matched frames
 * and boxes to the restore dialog. OnInitDialog and ReloadFile both fill the rows through
 * AddFrameSetting, and OnOK gathers the restore from those rows. settings_ points at the caller's
 * settings until another file is read, then at the set held by own_. Rows must be cleared before
 * the settings they point into are replaced.
 */
#include "vorlign/maintenance/ui/DlgSelSystemSetting.h"

#include "vkdialog/ReportControl.h"
#include "vorlign/core/VkException.h"
#include "vorlign/maintenance/ui/DlgOperateSetting.h"
#include "vorlign/maintenance/ui/SettingSelectionRecords.h"

namespace VkSetting {

CDlgSelSystemSetting::CDlgSelSystemSetting(const std::string& path, int operation, const CVkDeviceList& devices,
                                           const SelectionSettings* settings, QWidget* parent)
    : CDlgSelSettingBase(IDD, "Select System Configure", path, parent),
      operation_(operation),
      devices_(devices),
      settings_(settings) {
  setObjectName("DlgSelSystemSetting");
}

CDlgSelSystemSetting::~CDlgSelSystemSetting() = default;

// path goes by reference so that a file chosen during the call comes back to the caller;
// ReloadFile then stores it with SetPath.
bool CDlgSelSystemSetting::OpenRestoreFile(std::string& path, SelectionSettings& settings) {
  return OpenSystemRestoreFile(path, settings.frames, settings.boxes, settings.saveType, settings.entryNames);
}

bool CDlgSelSystemSetting::OnInitDialog() {
  VK_TRY
    AddMatchColumns();
    // Used when settings_ is null, and static so that rows built from it never point at a
    // destroyed object.
    static const SelectionSettings kNone;
    AddFrameSetting(devices_, GetPath(), settings_ ? *settings_ : kNone);
    setWindowTitle("Restore - System Configuration");
    return true;
  VK_CATCH_RETURN("CDlgSelSystemSetting::OnInitDialog()", false)
}

void CDlgSelSystemSetting::AddFrameSetting(const CVkDeviceList& devices, const std::string& path,
                                           const SelectionSettings& settings) {
  VK_TRY
    ShowPath(path);
    report_->ResetContent();
    rows_ = BuildSystemRows(devices, settings);
    AddSelectionRecords(*report_, rows_);
    report_->Populate();
  VK_CATCH_VOID("CDlgSelSystemSetting::AddFrameSetting()")
}

void CDlgSelSystemSetting::OnOK() {
  VK_TRY
    GatheredRestore gathered;
    // One answer serves the boards and the boxes.
    const bool goOn = GatherRestore(
        rows_, answeredYes_,
        [this](bool box) {
          return MessageBox(box ? "There are some unmatched Dorrines.  Do you want to continue the restore? "
                                : "There are some unmatched boards.  Do you want to continue the restore? ",
                            "Restore", MB_YESNO | MB_ICONQUESTION) == IDYES;
        },
        gathered);
    if (!goOn) return;
    // Nothing matched, so the dialog stays open for another file.
    if (gathered.count <= 0) {
      MessageBox("There are no matched boards.", QString(), MB_OK);
      return;
    }
    CDlgOperateSetting dialog(operation_, gathered.devices, &gathered.frames, &gathered.boxes, this, true);
    // Must come before DoModal, because the whole-system restore reads the controllers from this
    // file.
    dialog.SetPath(GetPath());
    dialog.DoModal();
    EndDialog(IDOK);
  VK_CATCH_VOID("CDlgSelSystemSetting::OnOK()")
}

bool CDlgSelSystemSetting::ReloadFile(std::string path) {
  VK_TRY
    auto fresh = std::make_unique<SelectionSettings>();
    if (!OpenRestoreFile(path, *fresh)) return false;
    // The old rows go before the records they point into.
    report_->ResetContent();
    rows_.clear();
    // Frees any settings loaded earlier; settings_ may still point at them until the next line
    // moves it to the new set.
    own_ = std::move(fresh);
    settings_ = own_.get();
    SetPath(path);
    AddFrameSetting(devices_, path, *own_);
    return true;
  VK_CATCH_RETURN("CDlgSelSystemSetting::ReloadFile()", false)
}

}  // namespace VkSetting
