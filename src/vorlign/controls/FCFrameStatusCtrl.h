#pragma once
// The frame's Status page (control type 41): controller temperatures, the
// frame's SFP thresholds and its fans.
#include "tellan/DlgFrameControllerStatus.h"
#include "vorlign/controls/FCFrameHost.h"

namespace VkControl {

class CFCFrameStatusCtrl : public CFCFrameHost<CDlgFrameControllerStatus, 41> {
 public:
  explicit CFCFrameStatusCtrl(QWidget* parent = nullptr);
  ~CFCFrameStatusCtrl() override;

  void InitControl() override;
  void RefreshNotify(const P2_STATUS_NOTIFY* notify) override;

  // The steps of its notification table.
  void FillStatus();
  void AddFans();
  void RefreshFans();
  void FillStatusAndFans();

 private:
  void WalkFans(bool add);
};

}  // namespace VkControl
