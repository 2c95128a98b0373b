#pragma once
// The frame's output reclock page (control type 44): one rate for a range
// of outputs, sent to the output cards that hold them.
#include "tellan/DlgFrameControllerOutputReclock.h"
#include "vorlign/controls/FCFrameHost.h"

namespace VkControl {

class CFCFrameOutputReclockCtrl : public CFCFrameHost<CDlgFrameControllerOutputReclock, 44> {
 public:
  explicit CFCFrameOutputReclockCtrl(QWidget* parent = nullptr);
  ~CFCFrameOutputReclockCtrl() override;

  void InitControl() override;
  void RefreshNotify(const P2_STATUS_NOTIFY* notify) override;

 protected:
  platform::LRESULT OnMessage(platform::Message& m) override;
};

}  // namespace VkControl
