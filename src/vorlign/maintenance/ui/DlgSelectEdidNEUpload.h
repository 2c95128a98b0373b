#pragma once
// The EDID choice of an NE box (template 285): "Default EDID" or "Custom
// EDID " only.
#include "vorlign/maintenance/ui/DlgSelectEdidUpload.h"

class CDlgSelectEdidNEUpload : public CDlgSelectEdidUpload {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 285;
  explicit CDlgSelectEdidNEUpload(QWidget* parent = nullptr);
};
