#pragma once
// "Revert to Last Update" (template 263): per image type the last recorded
// update of each pair member, to download it again.
#include "vorlign/devices/DownloadRecords.h"
#include "vorlign/maintenance/ui/DlgRevertBase.h"

namespace VkSetting {

class CDlgRevertToLastUpdate : public CDlgRevertBase {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 263;
  static constexpr int IDC_LIST = 1104;
  static constexpr int IDC_REVERT = 1105;
  static constexpr int IDC_CANCEL = 1106;

  explicit CDlgRevertToLastUpdate(QWidget* parent = nullptr);
  void SetRecords(LastUpdateStatusArray active, LastUpdateStatusArray standby) {
    activeRecords_ = std::move(active);
    standbyRecords_ = std::move(standby);
  }

 protected:
  std::vector<Column> Columns() const override;
  void FillList() override;

 private:
  LastUpdateStatusArray activeRecords_;
  LastUpdateStatusArray standbyRecords_;
};

}  // namespace VkSetting
