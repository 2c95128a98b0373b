#pragma once
// The frame's Information page (control type 39): both frame controllers'
// identity and versions and the frame's sync references.
#include "tellan/DlgFrameControllerInfo.h"
#include "vorlign/controls/FCFrameHost.h"

namespace VkControl {

class CFCFrameInfoCtrl : public CFCFrameHost<CDlgFrameControllerInfo, 39> {
 public:
  explicit CFCFrameInfoCtrl(QWidget* parent = nullptr);
  ~CFCFrameInfoCtrl() override;

  void InitControl() override;
  void RefreshNotify(const P2_STATUS_NOTIFY* notify) override;

  // The steps of its notification table.
  void FillSyncData();
};

}  // namespace VkControl
