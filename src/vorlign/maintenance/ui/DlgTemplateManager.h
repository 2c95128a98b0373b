#pragma once
// "Template Manager": the device templates of the template folder, with
// New, Open, Delete and Exit. Leaving it restarts the discoveries, so that
// the simulated devices follow the templates as they now stand.
#include <functional>
#include <memory>
#include <string>

#include "vkdialog/DialogBase.h"
#include "vkdialog/ReportNotify.h"
#include "vkdialog/ReportRecord.h"
#include "vorlign/maintenance/VkDeviceTemplate.h"

namespace vkreport {
class ReportControl;
}

namespace VkTemplate {

// One template file: the template (the template manager's) and its path.
class CTemplateFileRecord : public vkreport::ReportRecord {
 public:
  CTemplateFileRecord(std::shared_ptr<CVkDeviceTemplate> deviceTemplate, std::string path);
  const std::shared_ptr<CVkDeviceTemplate>& GetTemplate() const { return template_; }
  const std::string& GetPath() const { return path_; }
  // The Name and IP items again from the template.
  void Refresh();

 private:
  std::shared_ptr<CVkDeviceTemplate> template_;
  std::string path_;
};

class CDlgTemplateManager : public vkui::DialogBase, public vkreport::ReportNotifyReceiver {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 242;
  static constexpr int IDC_REPORT = 154;
  static constexpr int IDC_OPEN = 1056;
  static constexpr int IDC_DELETE = 1057;
  static constexpr int IDC_NEW = 1058;

  explicit CDlgTemplateManager(QWidget* parent = nullptr);
  ~CDlgTemplateManager() override;

  bool OnInitDialog();
  void OnNew();
  void OnOpen();
  void OnDelete();
  void OnExit();

  // What Exit does to the discoveries (by default: start every kind again).
  void SetRestartDiscovery(std::function<void()> restart) { restartDiscovery_ = std::move(restart); }
  vkreport::ReportControl* GetReportControl() const { return report_; }
  platform::LRESULT OnReportNotify(vkreport::ReportNotify& notify) override;

 protected:
  bool OnCommand(int id) override;
  void OnCancel() override;

 private:
  CTemplateFileRecord* FirstSelected() const;

  vkreport::ReportControl* report_ = nullptr;
  std::function<void()> restartDiscovery_;
};

}  // namespace VkTemplate
