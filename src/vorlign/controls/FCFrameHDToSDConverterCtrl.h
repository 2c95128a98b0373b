#pragma once
// The frame's HD-to-SD converter page (control type 45): one video word for
// a range of outputs, sent to the output cards that hold them.
#include "tellan/DlgFrameControllerHDtoSDConverter.h"
#include "vorlign/controls/FCFrameHost.h"

namespace VkControl {

class CFCFrameHDToSDConverterCtrl : public CFCFrameHost<CDlgFrameControllerHDtoSDConverter, 45> {
 public:
  explicit CFCFrameHDToSDConverterCtrl(QWidget* parent = nullptr);
  ~CFCFrameHDToSDConverterCtrl() override;

  void InitControl() override;
  void RefreshNotify(const P2_STATUS_NOTIFY* notify) override;

 protected:
  platform::LRESULT OnMessage(platform::Message& m) override;
};

}  // namespace VkControl
