#pragma once
// A system controller's Salvo Status page (control type 20): the pair's
// router maps, salvo groups and entries in the salvo status dialog; the
// entries of a group are asked of the active controller and shown when they
// arrive; "Fire Salvo" has the active controller take the salvo.
#include "corvane/status/DlgSalvoStatus.h"
#include "vorlign/bdx/BDXRect.h"
#include "vorlign/controls/SCControl.h"

namespace VkControl {

class CSCSalvoStatusCtrl : public CDlgSalvoStatus, public CSCControl {
 public:
  explicit CSCSalvoStatusCtrl(QWidget* parent = nullptr);
  ~CSCSalvoStatusCtrl() override;

  void InitControl() override;
  void RefreshNotify(const P2_STATUS_NOTIFY* notify) override;
  void MoveControl(const VkBDXData::BDX_RECT& rect) override;

 protected:
  platform::LRESULT OnMessage(platform::Message& m) override;
};

}  // namespace VkControl
