#pragma once
// "Revert Download" (template 261): every recorded download of a device, or
// of both members of a pair, to download one of them again.
#include "vorlign/devices/DownloadRecords.h"
#include "vorlign/maintenance/ui/DlgRevertBase.h"

namespace VkSetting {

class CDlgRevertDownload : public CDlgRevertBase {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 261;
  static constexpr int IDC_LIST = 1099;
  static constexpr int IDC_REVERT = 1100;
  static constexpr int IDC_CANCEL = 1101;

  explicit CDlgRevertDownload(QWidget* parent = nullptr);
  void SetRecords(DownloadStatusArray records) { records_ = std::move(records); }

 protected:
  std::vector<Column> Columns() const override;
  void FillList() override;

 private:
  DownloadStatusArray records_;
};

}  // namespace VkSetting
