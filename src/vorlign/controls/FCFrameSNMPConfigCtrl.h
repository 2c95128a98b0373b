#pragma once
// The frame's SNMP page (control type 46): the active controller's SNMP
// settings as last reported; Apply sends the edited block, Cancel shows the
// reported settings again, Reset fills in the default communities.
#include <QString>
#include <string>

#include "tellan/DlgFrameControllerSNMPConfig.h"
#include "vorlign/controls/FCFrameHost.h"

namespace VkControl {

class CFCFrameSNMPConfigCtrl : public CFCFrameHost<CDlgFrameControllerSNMPConfig, 46> {
 public:
  explicit CFCFrameSNMPConfigCtrl(QWidget* parent = nullptr);
  ~CFCFrameSNMPConfigCtrl() override;

  void InitControl() override;
  void RefreshNotify(const P2_STATUS_NOTIFY* notify) override;

  // The default communities Reset fills in (from the settings file).
  static std::string DefaultReadCommunity();
  static std::string DefaultWriteCommunity();

 protected:
  platform::LRESULT OnMessage(platform::Message& m) override;

 private:
  void Apply();
  std::string CutDialogText(int editId, QString& member);
};

}  // namespace VkControl
