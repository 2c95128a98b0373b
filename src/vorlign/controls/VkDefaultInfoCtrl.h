#pragma once
// The information page of a device whose BDX description file is missing
// (control type 118): the device's type, alias and address and the file
// that was looked for.
#include "corvane/status/DlgDefaultDevice.h"
#include "vorlign/controls/P2Control.h"

namespace VkControl {

class CVkDefaultInfoCtrl : public CDlgDefaultDevice, public IP2Control {
 public:
  explicit CVkDefaultInfoCtrl(QWidget* parent = nullptr);
  ~CVkDefaultInfoCtrl() override;

  void InitControl() override;
  void RefreshNotify(const P2_STATUS_NOTIFY* notify) override;
  void SetDevice(const CVkDevicePtr& device) override;
  void MoveControl(const VkBDXData::BDX_RECT& rect) override;

 protected:
  CVkDevicePtr m_pDevice;
};

}  // namespace VkControl
