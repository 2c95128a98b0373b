#pragma once
// "General Settings": the alarm colouring, the old panel interface, the work
// mode, loading the device database, the log level, the password mode and
// the auto-logout. The password mode changes at once (Cancel keeps it);
// everything else is written on OK into the workspace, the log and the
// authority in memory.
#include <functional>

#include "vkdialog/DialogBase.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

class CVkDlgInit : public vkui::DialogBase {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 147;
  static constexpr int IDC_LOG_LEVEL = 1020;
  static constexpr int IDC_MINUTES = 1023;
  static constexpr int IDC_PASSWORD_MODE = 1026;
  static constexpr int IDC_EDIT_SYSTEM_ALARMS = 1028;
  static constexpr int IDC_DEMO_MODE = 1029;
  static constexpr int IDC_AUTO_LOGOUT = 1030;
  static constexpr int IDC_MINUTES_SPIN = 1031;
  static constexpr int IDC_AUTO_LOGOUT_LABEL = 1032;
  static constexpr int IDC_MINUTES_LABEL = 1033;
  static constexpr int IDC_ALARMS_IN_RED = 1034;
  static constexpr int IDC_ALARMED_DEVICE_IN_RED = 1035;
  static constexpr int IDC_LOAD_DEVICES = 1036;
  static constexpr int IDC_BLINKING_INDICATOR = 1037;
  static constexpr int IDC_OLD_INTERFACE = 1040;
  static constexpr int IDC_OPERATIONAL_MODE = 1108;
  static constexpr int IDC_SYSTEM_LOG = 1110;
  static constexpr int IDC_SECURITY = 1111;
  static constexpr int IDC_LOG_LEVEL_LABEL = 1112;

  explicit CVkDlgInit(QWidget* parent = nullptr);

  // Rebuilds the device tree when "Show alarmed device in red" changed on OK.
  void SetDeviceTreeReload(std::function<void()> reload) { reloadDeviceTree_ = std::move(reload); }
  int GetMinutes() const { return minutes_; }

 protected:
  bool OnCommand(int id) override;
  void OnOK() override;

 private:
  QCheckBox* Box(int id) const;
  void OnInitDialog();
  void RefreshSecurityControls();
  void EnableMinutes(bool enable);
  void OnPasswordMode();
  void OnMinutesChanged();

  QComboBox* logLevel_ = nullptr;
  // The item shown at opening: the stored level is written back only when
  // the user picked another.
  int shownLogLevel_ = -1;
  QLineEdit* minutesEdit_ = nullptr;
  int minutes_ = 5;
  bool correcting_ = false;
  std::function<void()> reloadDeviceTree_;
};
