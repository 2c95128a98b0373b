#pragma once
// The Information page of an audio frame's Pelto pair (control type 61): both
// modules' identity and the controllers below each.
#include "corvane/audio/DlgOrvikPeltoInfo.h"
#include "vorlign/controls/OrvikHost.h"
#include "vorlign/controls/OrvikPeltoControl.h"

namespace VkControl {

class COrvikPeltoInfoCtrl : public COrvikHost<CDlgOrvikPeltoInfo, COrvikPeltoControl> {
 public:
  explicit COrvikPeltoInfoCtrl(QWidget* parent = nullptr);
  ~COrvikPeltoInfoCtrl() override;

  void InitControl() override;
  void DoDestroy() override;
  void RefreshNotify(const P2_STATUS_NOTIFY* notify) override;
  void RefreshOnTimer() override;

 private:
  void FillModule(bool primary, const std::string& range);
};

}  // namespace VkControl
