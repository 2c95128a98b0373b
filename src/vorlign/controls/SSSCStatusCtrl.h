#pragma once
// A small-scale chassis's Status page (control type 88): each controller
// unit's mode, +24 V and fan, the chassis's name (with the Saltor 1500
// captions for a chassis of entity type 13), its size, power and temperature.
#include "corvane/status/DlgSSSCInfo.h"
#include "vorlign/controls/SSSCControl.h"

namespace VkControl {

class CSSSCStatusCtrl : public CDlgSSSCStatus, public CSSSCControl {
 public:
  explicit CSSSCStatusCtrl(QWidget* parent = nullptr);
  ~CSSSCStatusCtrl() override;

  void InitControl() override;
  void RefreshNotify(const P2_STATUS_NOTIFY* notify) override;
  void DoDestroy() override;
  // The chassis's status arrives with the sub-entity notification.
  void RefreshOnTimer() override {}
};

}  // namespace VkControl
