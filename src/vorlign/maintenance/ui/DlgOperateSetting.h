#pragma once
// "Setting": the one dialog through which every save, save for auto restore
// and restore of device settings runs. It shows the rows of its operation
// with check boxes, starts the operation's worker on the action button and
// follows it by posted messages; Cancel waits for a running worker with the
// event loop running, so the worker's questions are still answered.
#include <QPixmap>
#include <memory>
#include <string>
#include <vector>

#include "vkdialog/DialogBase.h"
#include "vkdialog/ReportNotify.h"
#include "vkdialog/ReportRecord.h"
#include "vorlign/devices/VkDevice.h"
#include "vorlign/maintenance/SettingOperation.h"

class QProgressBar;
class QPushButton;
namespace vkreport {
class ReportControl;
}

namespace VkSetting {

// Bitmap 134: the report's 16 x 16 images (magenta is transparent); image 2
// is the check column's header icon.
std::vector<QPixmap> SettingImageList();

// A device, slot, member or parameter row; it knows its place among the
// operation's rows.
class CVkSettingRecord : public vkreport::ReportRecord {
 public:
  CVkSettingRecord(const SettingRow& row, std::vector<size_t> path);
  std::string GetDeviceName() const;
  bool IsSelected() const;
  std::string GetPara() const;
  std::string GetValue() const;
  CVkDevicePtr GetDevice() const { return device_.lock(); }
  const std::vector<size_t>& GetPath() const { return path_; }
  // Takes the row's check state, caption and value.
  virtual void Update(const SettingRow& row);

 private:
  std::string ItemText(int index) const;
  std::vector<size_t> path_;
  std::weak_ptr<CVkDevice> device_;
};

// A parameter row of a save, with its fetch state; a failed read is red.
class CVkSettingSaveRecord : public CVkSettingRecord {
 public:
  CVkSettingSaveRecord(const SettingRow& row, std::vector<size_t> path);
  int GetFetchState() const { return fetchState_; }
  void SetValue(const std::string& value);
  void Update(const SettingRow& row) override;
  void GetItemMetrics(const vkreport::ReportDrawArgs& args, vkreport::ReportItemMetrics& metrics) override;

 private:
  int fetchState_;
};

class CDlgOperateSetting : public vkui::DialogBase, public vkreport::ReportNotifyReceiver {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 175;
  static constexpr int IDC_REPORT = 154;
  static constexpr int IDC_PROGRESS = 1015;
  static constexpr int IDC_FETCH_PARA = 1049;

  // Restore of cards and frames from loaded frame settings. From a restore
  // selection each frame's setting carries that frame's GUID.
  CDlgOperateSetting(int code, const CVkDeviceList& devices, const CVkFrameSettingVector* frames,
                     QWidget* parent = nullptr, bool fromSelection = false);
  // Restore of Bremt boxes.
  CDlgOperateSetting(int code, const CVkDeviceList& devices, const CVkBfsSettingVector* boxes,
                     QWidget* parent = nullptr);
  // Whole-system restore; the caller then sets the container path.
  CDlgOperateSetting(int code, const CVkDeviceList& devices, const CVkFrameSettingVector* frames,
                     const CVkBfsSettingVector* boxes, QWidget* parent = nullptr, bool fromSelection = false);
  // Saves (mode 1 to the path, 2 to the cards' auto-restore files) and the
  // container restores (mode 0 from the path).
  CDlgOperateSetting(int mode, int code, const CVkDeviceList& devices, const std::string& path,
                     QWidget* parent = nullptr);
  ~CDlgOperateSetting() override;

  void SetPath(const std::string& path) { op_->SetPath(path); }
  // Fills the report, then runs the dialog.
  int DoModal();
  bool OnInitDialog();

  SettingOperation& Operation() { return *op_; }
  vkreport::ReportControl* GetReportControl() const { return report_; }
  QProgressBar* GetProgressBar() const { return progress_; }
  QPushButton* GetActionButton() const { return action_; }
  QPushButton* GetFetchButton() const { return fetch_; }

  platform::LRESULT OnReportNotify(vkreport::ReportNotify& notify) override;

 protected:
  bool OnCommand(int id) override;
  void OnOK() override;
  void OnCancel() override;
  platform::LRESULT OnMessage(platform::Message& m) override;
  void resizeEvent(QResizeEvent* e) override;
  // The report's visible width decides the columns' share.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  CDlgOperateSetting(std::unique_ptr<SettingOperation> op, QWidget* parent);
  void OnItemChecked(CVkSettingRecord* record);
  void OnSettingProgress(int position);
  void OnFetchFailed();
  void OnButtonFetchPara();
  void FillReport();
  // Takes a fresh copy of the operation's rows into the records.
  void RefreshRows();
  void ScheduleRefresh();
  // Keeps the event loop running until the worker has ended.
  void WaitForRun();
  void PlaceControls();
  // The columns' template widths are their least; a column is at least as
  // wide as its longest text, and what the report has over goes to the text
  // columns in the template's proportions.
  void FitColumns();

  std::unique_ptr<SettingOperation> op_;
  vkreport::ReportControl* report_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QPushButton* action_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* fetch_ = nullptr;
  bool initialised_ = false;
  bool refreshPending_ = false;
  bool waiting_ = false;
};

}  // namespace VkSetting
