#pragma once
// The Redundancy page of a redundant pair (control type 15): both units with
// their address and mode in the redundancy dialog; a confirmed change has
// the pair's standby unit take over.
#include <memory>

#include "corvane/status/DlgRedundancy.h"
#include "vorlign/controls/P2Control.h"

class CVkP2HADevice;

namespace VkControl {

class CHADeviceDuleChgCtrl : public CDlgRedundancy, public IP2Control {
 public:
  explicit CHADeviceDuleChgCtrl(QWidget* parent = nullptr);
  ~CHADeviceDuleChgCtrl() override;

  void InitControl() override;
  void RefreshNotify(const P2_STATUS_NOTIFY* notify) override;
  // Binds a redundant pair; any other kind binds none.
  void SetDevice(const CVkDevicePtr& device) override;
  void EnableControl(bool enable) override;
  const std::shared_ptr<CVkP2HADevice>& GetDevice() const { return m_pDevice; }

 protected:
  bool IsPrimatyActive() const override;
  bool IsRedauntActive() const override;
  platform::LRESULT OnMessage(platform::Message& m) override;

  std::shared_ptr<CVkP2HADevice> m_pDevice;
};

}  // namespace VkControl
