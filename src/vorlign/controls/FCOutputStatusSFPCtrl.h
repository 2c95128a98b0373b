#pragma once
// An output fiber card's SFP page (control type 55): one row per SFP module,
// out-of-range values marked, power alarms ignored per channel.
#include "tellan/DlgOutputStatusSFP.h"
#include "vorlign/controls/FCCardSfpHost.h"
#include "vorlign/controls/FCOutputControl.h"

namespace VkControl {

class CFCOutputStatusSFPCtrl : public CFCCardSfpHost<CDlgOutputStatusSFP, CFCOutputControl, false> {
 public:
  explicit CFCOutputStatusSFPCtrl(QWidget* parent = nullptr);
  ~CFCOutputStatusSFPCtrl() override;
};

}  // namespace VkControl
