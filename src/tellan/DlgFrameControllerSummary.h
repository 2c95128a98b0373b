#pragma once
// The cards of a frame in four reports (Inputs, Outputs, Matrices, Power):
// one row per card with whether it is active, its port and error count, and
// a "Reset" button that hands the row's id to the host. "Listen to Port A",
// "Listen to Port B" and "Clear All Error" are the host's commands.
#include <cstdint>

#include "vkdialog/DialogEx.h"
#include "vkdialog/ReportNotify.h"

namespace vkreport {
class ReportControl;
}

namespace VkControl {

class CSummaryRecord;

class CDlgFrameControllerSummary : public CDialogEx, public vkreport::ReportNotifyReceiver {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 1804;
  enum Section { kInputs = 0, kOutputs, kMatrices, kPowers, kSections };

  explicit CDlgFrameControllerSummary(QWidget* parent = nullptr);
  ~CDlgFrameControllerSummary() override;

  void AddInputsRecord(uint16_t id, int active, bool portA, uint16_t errors);
  void RefreshInputsRecord(uint16_t id, int active, bool portA, uint16_t errors);
  void AddOutputsRecord(uint16_t id, int active, bool portA, uint16_t errors);
  void RefreshOutputsRecord(uint16_t id, int active, bool portA, uint16_t errors);
  void AddMatricesRecord(uint16_t id, int active, bool portA, uint16_t errors);
  void RefreshMatricesRecord(uint16_t id, int active, bool portA, uint16_t errors);
  void AddPowersRecord(uint16_t id, int active, bool portA, uint16_t errors);
  void RefreshPowersRecord(uint16_t id, int active, bool portA, uint16_t errors);

  vkreport::ReportControl* GetReport(int section) const { return m_pReports[section]; }

  platform::LRESULT OnReportNotify(vkreport::ReportNotify& notify) override;

 protected:
  vkreport::ReportControl* CreatReport(int groupId, int reportId);
  void AddRecord(vkreport::ReportControl* report, uint16_t id, int active, bool portA, uint16_t errors);
  CSummaryRecord* FindRecord(vkreport::ReportControl* report, uint16_t id);

 private:
  void RefreshRecord(vkreport::ReportControl* report, uint16_t id, int active, bool portA, uint16_t errors);

  vkreport::ReportControl* m_pReports[kSections] = {};
};

}  // namespace VkControl
