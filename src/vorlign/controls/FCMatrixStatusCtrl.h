#pragma once
// A matrix card's Status page (control type 49): both matrix cards'
// temperature, rails, errors and identity, and their power switches.
#include "tellan/DlgFCMatrixStatus.h"
#include "vorlign/controls/FCCardHost.h"
#include "vorlign/controls/FCMatrixControl.h"

namespace VkControl {

class CFCMatrixStatusCtrl : public CFCCardHost<CFCDlgMatrixStatus, CFCMatrixControl> {
 public:
  explicit CFCMatrixStatusCtrl(QWidget* parent = nullptr);
  ~CFCMatrixStatusCtrl() override;

  void InitControl() override;
  void RefreshNotify(const P2_STATUS_NOTIFY* notify) override;
  void RefreshOnTimer() override;

 protected:
  // The page is rebuilt once the power button's handler is done.
  void RefreshDialog() override;
  platform::LRESULT OnMessage(platform::Message& m) override;

 private:
  void FillSide(int side, const MatrixCardPtr& card);
};

}  // namespace VkControl
