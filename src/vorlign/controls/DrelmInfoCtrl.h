#pragma once
// The panel network's Information page (control type 114): Hollin's panel
// information dialog filled from the device's records; Enter in a user field
// sends the four user texts, a changed illumination level both levels.
#include "hollin/DlgDrelmInfo.h"
#include "vorlign/controls/DrelmControl.h"

namespace VkControl {

class CDrelmInfoCtrl : public CDlgDrelmInfo, public CDrelmControl {
 public:
  // The most bytes of converted text a user field takes (then its NUL).
  static constexpr size_t kUserTextMax = 62;

  explicit CDrelmInfoCtrl(QWidget* parent = nullptr);
  ~CDrelmInfoCtrl() override;

  void InitControl() override;
  void RefreshNotify(const P2_STATUS_NOTIFY* notify) override;
  void RefreshOnTimer() override;
  void DoDestroy() override;

  // The user information record of the four texts, in the record's layout.
  static CVkDrelm::UserInfoRecord BuildUserInfo(const QString& location, const QString& station, const QString& room,
                                                const QString& user);

 protected:
  void DoSetDeviceUserInfo() override;
  void DoSetBtnLedLevel(int buttonOnLevel, int backLightLevel) override;
};

}  // namespace VkControl
