#pragma once
// "Template Information": the type, address, name and slot cards of one
// device template. Mode 1 fills a new template, mode 0 edits an existing one
// (its type then stays). The template changes only on "Save".
#include <memory>
#include <string>

#include "vkdialog/DialogBase.h"
#include "vkdialog/ReportRecord.h"
#include "vorlign/maintenance/TemplateTypes.h"

class QComboBox;
class QLineEdit;
namespace vkreport {
class ReportControl;
}
namespace vkui {
class IPAddressCtrl;
}
class CMessageRecordItemCombo;

namespace VkTemplate {

// One slot row: the label and the slot's card, chosen among the row's choices.
class CSlotRecord : public vkreport::ReportRecord {
 public:
  // start: the position of the choice shown first, -1 for none.
  CSlotRecord(int32_t slotNum, const std::string& label, const std::vector<std::string>& choices, int start);
  int32_t GetSlotNum() const { return slotNum_; }
  // The chosen text; empty when no choice is made.
  std::string GetChoice() const;
  CMessageRecordItemCombo* GetCombo() const { return combo_; }

 private:
  int32_t slotNum_;
  CMessageRecordItemCombo* combo_ = nullptr;
};

class CDlgTemplateInformation : public vkui::DialogBase {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 243;
  static constexpr int IDC_REPORT = 154;
  static constexpr int IDC_SAVE = 1059;
  static constexpr int IDC_DEVICE_TYPE = 1060;
  static constexpr int IDC_DEVICE_IP = 1061;
  static constexpr int IDC_DEVICE_NAME = 1062;

  explicit CDlgTemplateInformation(QWidget* parent = nullptr);
  ~CDlgTemplateInformation() override;

  void SetMode(int mode, std::shared_ptr<CVkDeviceTemplate> deviceTemplate);
  void SetTemplate(std::shared_ptr<CVkDeviceTemplate> deviceTemplate) { template_ = std::move(deviceTemplate); }
  // Reads the type file of the template folder: 1 when read, else 0.
  int LoadDeviceInfo();
  // Fills the controls, then runs the dialog.
  int DoModal();
  bool OnInitDialog();

  void OnSelchangeDeviceType();
  void OnSave();
  void ClearMap();

  QComboBox* GetTypeCombo() const { return type_; }
  vkui::IPAddressCtrl* GetIPCtrl() const { return ip_; }
  QLineEdit* GetNameEdit() const { return name_; }
  vkreport::ReportControl* GetReportControl() const { return report_; }
  const CTemplateTypeTable& GetTypes() const { return types_; }

 protected:
  bool OnCommand(int id) override;

 private:
  // The rows of the type; in mode 0 they start at the template's cards.
  void BuildSlotRows(const std::string& typeName);
  void Refuse(const QString& text, QWidget* focus);

  int mode_ = 1;
  std::shared_ptr<CVkDeviceTemplate> template_;
  CTemplateTypeTable types_;
  bool initialised_ = false;
  QComboBox* type_ = nullptr;
  vkui::IPAddressCtrl* ip_ = nullptr;
  QLineEdit* name_ = nullptr;
  vkreport::ReportControl* report_ = nullptr;
};

}  // namespace VkTemplate
