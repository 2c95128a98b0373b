#pragma once
// "Restore - Card Configuration": the saved boards of the first selected
// card's type; the checked one is restored onto the selected cards.
#include <memory>
#include <string>

#include "vorlign/devices/VkDevice.h"
#include "vorlign/maintenance/VkSettingData.h"
#include "vorlign/maintenance/ui/DlgSelSettingBase.h"

namespace VkSetting {

class CVkBoardSettingRecord;

class CDlgSelBoardSetting : public CDlgSelSettingBase {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 218;

  // `frames` (not owned) outlives the dialog.
  CDlgSelBoardSetting(const std::string& path, int operation, const CVkDeviceList& devices,
                      const CVkFrameSettingVector* frames, QWidget* parent = nullptr);
  ~CDlgSelBoardSetting() override;

  // The class operation: see OpenBoardRestoreFile.
  static bool OpenRestoreFile(const std::string& bdxType, std::string& path, CVkFrameSettingVector& out, int& count);

  bool OnInitDialog() override;
  void AddBoardSetting(const std::string& path, const CVkFrameSettingVector& frames);
  platform::LRESULT OnReportNotify(vkreport::ReportNotify& notify) override;

 protected:
  void OnOK() override;
  bool ReloadFile(std::string path) override;

 private:
  int operation_;
  CVkDeviceList devices_;
  const CVkFrameSettingVector* frames_;
  std::unique_ptr<CVkFrameSettingVector> own_;
};

}  // namespace VkSetting
