#pragma once
// What the three restore selections share: the file line ("Restore file:",
// edit 1017, "Select file" 1016), the report 154 and "Restore"/"Cancel".
// "Select file" and Return in the edit read another file; the rows, their
// records and the path change only once that file has been read.
#include <string>

#include "vkdialog/DialogBase.h"
#include "vkdialog/ReportNotify.h"

class QLineEdit;
class QPushButton;
namespace vkreport {
class ReportControl;
}

namespace VkSetting {

class CDlgSelSettingBase : public vkui::DialogBase, public vkreport::ReportNotifyReceiver {
  Q_OBJECT

 public:
  static constexpr int IDC_REPORT = 154;
  static constexpr int IDC_SELECT_FILE = 1016;
  static constexpr int IDC_PATH = 1017;

  CDlgSelSettingBase(unsigned templateId, const char* caption, const std::string& path, QWidget* parent);

  // Builds the rows, then runs the dialog.
  int DoModal();
  virtual bool OnInitDialog() = 0;

  vkreport::ReportControl* GetReportControl() const { return report_; }
  QLineEdit* GetPathEdit() const { return edit_; }
  const std::string& GetPath() const { return path_; }

  platform::LRESULT OnReportNotify(vkreport::ReportNotify&) override { return 0; }

 protected:
  bool OnCommand(int id) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* e) override;
  // Reads the file at `path` (asking for one when empty) into fresh lists;
  // on success takes them and rebuilds the rows, else changes nothing.
  virtual bool ReloadFile(std::string path) = 0;
  void ShowPath(const std::string& path);
  // The columns "Destination" and "Source", half the width each.
  void AddMatchColumns();
  void SetPath(const std::string& path) { path_ = path; }

  vkreport::ReportControl* report_ = nullptr;
  bool initialised_ = false;

 private:
  void OnSelectFile(bool fromEdit);
  void PlaceControls();

  std::string path_;
  QLineEdit* edit_ = nullptr;
  QPushButton* select_ = nullptr;
  QPushButton* restore_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

}  // namespace VkSetting
