#pragma once
// "Restore - System Configuration": every frame, box pair and controller pair
// against what a whole-system file holds for it; the matched ones go to the
// whole-system restore, which reads the controllers from the same file.
#include <memory>
#include <string>
#include <vector>

#include "vorlign/devices/VkDevice.h"
#include "vorlign/maintenance/RestoreSelection.h"
#include "vorlign/maintenance/ui/DlgSelSettingBase.h"

namespace VkSetting {

class CDlgSelSystemSetting : public CDlgSelSettingBase {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 247;

  // `settings` (not owned) outlives the dialog.
  CDlgSelSystemSetting(const std::string& path, int operation, const CVkDeviceList& devices,
                       const SelectionSettings* settings, QWidget* parent = nullptr);
  ~CDlgSelSystemSetting() override;

  // The class operation: see OpenSystemRestoreFile.
  static bool OpenRestoreFile(std::string& path, SelectionSettings& settings);

  bool OnInitDialog() override;
  void AddFrameSetting(const CVkDeviceList& devices, const std::string& path, const SelectionSettings& settings);
  const std::vector<SelectionRow>& GetRows() const { return rows_; }

 protected:
  void OnOK() override;
  bool ReloadFile(std::string path) override;

 private:
  int operation_;
  CVkDeviceList devices_;
  const SelectionSettings* settings_;
  std::unique_ptr<SelectionSettings> own_;
  std::vector<SelectionRow> rows_;
  bool answeredYes_ = false;
};

}  // namespace VkSetting
