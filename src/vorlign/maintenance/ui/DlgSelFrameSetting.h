#pragma once
// "Restore - Frame Configuration": each selected frame's cards against the
// saved boards of its slots (mismatches in red); the matched ones go to the
// save/restore dialog.
#include <memory>
#include <string>
#include <vector>

#include "vorlign/devices/VkDevice.h"
#include "vorlign/maintenance/RestoreSelection.h"
#include "vorlign/maintenance/ui/DlgSelSettingBase.h"

namespace VkSetting {

class CDlgSelFrameSetting : public CDlgSelSettingBase {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 219;

  // `frames` (not owned) outlives the dialog.
  CDlgSelFrameSetting(const std::string& path, int operation, const CVkDeviceList& devices,
                      const CVkFrameSettingVector* frames, int fileSaveType, QWidget* parent = nullptr);
  ~CDlgSelFrameSetting() override;

  // The class operation: see OpenFrameRestoreFile.
  static bool OpenRestoreFile(std::string& path, CVkFrameSettingVector& out, int& saveType);

  bool OnInitDialog() override;
  void AddFrameSetting(const CVkDeviceList& devices, const std::string& path, const CVkFrameSettingVector& frames,
                       int saveType);
  const std::vector<SelectionRow>& GetRows() const { return rows_; }

 protected:
  void OnOK() override;
  bool ReloadFile(std::string path) override;

 private:
  int operation_;
  CVkDeviceList devices_;
  const CVkFrameSettingVector* frames_;
  int fileSaveType_;
  std::unique_ptr<CVkFrameSettingVector> own_;
  std::vector<SelectionRow> rows_;
  bool answeredYes_ = false;
};

}  // namespace VkSetting
