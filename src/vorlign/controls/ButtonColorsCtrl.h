#pragma once
// The button colours page of a system controller (control type 120): the
// page previews its own colours; it is given no model, ignores the device's
// notifications and keeps the place it was created at.
#include "corvane/panelconfig/DlgButtonColors.h"
#include "vorlign/controls/SCConfigControl.h"

namespace VkControl {

class CButtonColorsCtrl : public CDlgButtonColors, public CSCConfigControl {
  Q_OBJECT

 public:
  explicit CButtonColorsCtrl(QWidget* parent = nullptr);
  ~CButtonColorsCtrl() override;

  void InitControl() override;
  void RefreshNotify(const P2_STATUS_NOTIFY* notify) override;
  void MoveControl(const VkBDXData::BDX_RECT& rect) override;
};

}  // namespace VkControl
