#pragma once
// The frame's Controls page (control type 40): each controller's mode with
// the radios that make the other one active, and the matrix boards'
// take-over mode.
#include "tellan/DlgFrameControllerControl.h"
#include "vorlign/controls/FCFrameHost.h"

namespace VkControl {

class CFCFrameControlCtrl : public CFCFrameHost<CDlgFrameControllerControl, 40> {
 public:
  explicit CFCFrameControlCtrl(QWidget* parent = nullptr);
  ~CFCFrameControlCtrl() override;

  void InitControl() override;
  void RefreshNotify(const P2_STATUS_NOTIFY* notify) override;

  virtual void FillModeData();
  virtual void FillTakeOverData();
  // InitControl, then the take-over text again.
  void RebuildModes();

 protected:
  bool IsPrimatyActive() const override;
  bool IsRedauntActive() const override;
  bool IsAutoOfMatrix() const override;
  platform::LRESULT OnMessage(platform::Message& m) override;
};

}  // namespace VkControl
