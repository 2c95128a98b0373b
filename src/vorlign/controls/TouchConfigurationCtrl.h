#pragma once
// The touch-panel page of a system controller (control type 119): the key
// pictures of the controller's configuration, written into the model by the
// page itself; nothing is queued for the controller.
#include "corvane/panelconfig/DlgTouchConfiguration.h"
#include "vorlign/controls/SCEditorHost.h"

namespace VkControl {

class CTouchConfigurationCtrl : public CSCEditorHost<CDlgTouchConfiguration> {
  Q_OBJECT

 public:
  explicit CTouchConfigurationCtrl(QWidget* parent = nullptr);
  ~CTouchConfigurationCtrl() override;
};

}  // namespace VkControl
