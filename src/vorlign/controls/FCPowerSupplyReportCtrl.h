#pragma once
// The power supplies' report page (control type 58): the overall power and
// one row per supply, on a container of power supplies only; a double click
// opens the supply's own view.
#include "tellan/DlgPowerSupplyReport.h"
#include "vorlign/controls/FCBoardsControl.h"
#include "vorlign/controls/FCCardHost.h"

namespace VkControl {

class CFCPowerSupplyReportCtrl : public CFCCardHost<CDlgPowerSupplyReport, CFCBoardsControl> {
 public:
  // The board kind of a container of power supplies.
  static constexpr int kPowerSupplyKind = 4;

  explicit CFCPowerSupplyReportCtrl(QWidget* parent = nullptr);
  ~CFCPowerSupplyReportCtrl() override;

  void InitControl() override;
  void RefreshNotify(const P2_STATUS_NOTIFY* notify) override;
  void RefreshOnTimer() override;

 protected:
  platform::LRESULT OnMessage(platform::Message& m) override;

 private:
  bool IsPowerContainer() const;
  void FillRecord(uint16_t board, bool add);
};

}  // namespace VkControl
