#pragma once
// The Information page of the standalone controller pair (control type 75):
// each controller's identity, supply and fan state and versions, rebuilt on
// board data, redundancy, lost pings and rediscovery.
#include "corvane/audio/DlgOrvikZarnInfo.h"
#include "vorlign/controls/OrvikHost.h"
#include "vorlign/controls/OrvikSAZarnControl.h"

namespace VkControl {

class COrvikSAZarnInfoCtrl : public COrvikHost<CDlgOrvikZarnInfo, COrvikSAZarnControl> {
 public:
  explicit COrvikSAZarnInfoCtrl(QWidget* parent = nullptr);
  ~COrvikSAZarnInfoCtrl() override;

  void InitControl() override;
  void RefreshNotify(const P2_STATUS_NOTIFY* notify) override;
  // The page stays with the view.
  void DoDestroy() override {}

 private:
  void FillController(bool primary);
};

}  // namespace VkControl
