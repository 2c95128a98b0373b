#pragma once
// A system controller's Panel Status page (control type 19): the panels of
// the pair (or of a panel network shown on it) in the panel status dialog.
#include "vorlign/controls/PanelStatusHost.h"

namespace VkControl {

class CSCPanelStatusCtrl : public CPanelStatusHost<CDlgPanelStatus> {
 public:
  explicit CSCPanelStatusCtrl(QWidget* parent = nullptr);
  ~CSCPanelStatusCtrl() override;
};

}  // namespace VkControl
