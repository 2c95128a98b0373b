#pragma once
// An input fiber card's SFP page (control type 52): one row per SFP module,
// out-of-range values marked, power alarms ignored per channel.
#include "tellan/DlgInputStatusSFP.h"
#include "vorlign/controls/FCCardSfpHost.h"
#include "vorlign/controls/FCInputControl.h"

namespace VkControl {

class CFCInputStatusSFPCtrl : public CFCCardSfpHost<CDlgInputStatusSFP, CFCInputControl, true> {
 public:
  explicit CFCInputStatusSFPCtrl(QWidget* parent = nullptr);
  ~CFCInputStatusSFPCtrl() override;
};

}  // namespace VkControl
