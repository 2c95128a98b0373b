#pragma once
// A matrix card's Controls page (control type 48): which matrix card is
// active or standby on a picture of the frame, and the change of the active
// card.
#include "tellan/DlgMatrixControl.h"
#include "vorlign/controls/FCCardHost.h"
#include "vorlign/controls/FCMatrixControl.h"

namespace VkControl {

class CFCMatrixControlCtrl : public CFCCardHost<CDlgMatrixControl, CFCMatrixControl> {
 public:
  explicit CFCMatrixControlCtrl(QWidget* parent = nullptr);
  ~CFCMatrixControlCtrl() override;

  void InitControl() override;
  void RefreshNotify(const P2_STATUS_NOTIFY* notify) override;
  void RefreshOnTimer() override;
  void EnableControl(bool enable) override;

  void LoadCardPicture();
  void FillModes();

 protected:
  platform::LRESULT OnMessage(platform::Message& m) override;
};

}  // namespace VkControl
