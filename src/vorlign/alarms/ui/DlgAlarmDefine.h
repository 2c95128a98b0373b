#pragma once
// "Alarm Configure": every online frame with its online cards; opening a
// card lists its parameters, each with the condition, threshold, type and
// message of its alarm definition. OK and Apply store the definitions of
// the cards that were opened, and save them.
#include <memory>
#include <vector>

#include "vkdialog/DialogBase.h"
#include "vkdialog/ReportNotify.h"
#include "vorlign/devices/VkDevice.h"

namespace VkBDXData {
class CVkBDXPane;
}
namespace vkreport {
class ReportControl;
class ReportRecord;
}  // namespace vkreport

namespace VkAlarm {

class CVkAlarmRootRecord;

class CDlgAlarmDefine : public vkui::DialogBase, public vkreport::ReportNotifyReceiver {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 176;
  static constexpr int IDC_REPORT = 154;
  static constexpr int IDC_APPLY = 1034;
  // Report columns.
  static constexpr int kColumnCount = 7;

  explicit CDlgAlarmDefine(QWidget* parent = nullptr);
  ~CDlgAlarmDefine() override;

  bool OnInitDialog();
  // The frame rows and their slot rows.
  void AddFrameInfo();
  // The parameter rows of one slot; false when its description cannot be had.
  bool AddSlotInfo(const CVkDevicePtr& slot, CVkAlarmRootRecord* slotRow);
  // A slot row opened for the first time gets its parameter rows.
  void OnReportRowExpandChanged(vkreport::ReportRecord* row);
  // False (after telling the user) when a condition has no message.
  bool CheckParaValid();
  // Stores the rows of every opened slot and saves the definitions.
  void SetAlarmDefine();
  void OnButtonApply();

  vkreport::ReportControl* GetReportControl() const { return report_; }
  platform::LRESULT OnReportNotify(vkreport::ReportNotify& notify) override;

 protected:
  bool OnCommand(int id) override;
  void OnOK() override;

 private:
  vkreport::ReportControl* report_ = nullptr;
  // The descriptions the rows read (switch items): kept while the rows live.
  std::vector<std::shared_ptr<VkBDXData::CVkBDXPane>> panes_;
};

}  // namespace VkAlarm
