#pragma once
// "Security Settings": shows the settings that drive the login rules. The
// workspace keeps none of them, so OK stores nothing.
#include "vkdialog/DialogBase.h"

class CDlgTimeoutSetting : public vkui::DialogBase {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 306;
  static constexpr int IDC_MAX_DAYS = 1220;
  static constexpr int IDC_FAILED_LOGINS = 1221;
  static constexpr int IDC_FAILED_MINUTES = 1222;
  static constexpr int IDC_EXPIRY_DAYS = 1223;
  static constexpr int IDC_MIN_LENGTH = 1225;
  static constexpr int IDC_REMINDER_DAYS = 1232;
  static constexpr int IDC_LOCK_MINUTES = 1227;
  static constexpr int IDC_WARNING = 1229;

  explicit CDlgTimeoutSetting(QWidget* parent = nullptr);

 protected:
  void OnOK() override;
};
