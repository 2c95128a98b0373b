#pragma once
// "Successful Login": this login, the last successful and failed ones, and
// the reminder of an expiring password with "Now" to change it.
#include "vkdialog/DialogBase.h"

class CUserAccount;

class CLoginAlarmDlg : public vkui::DialogBase {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 307;
  static constexpr int IDC_CURRENT_LABEL = 1132;
  static constexpr int IDC_CURRENT = 1235;
  static constexpr int IDC_LAST_SUCCESS = 1233;
  static constexpr int IDC_LAST_FAILURE = 1236;
  static constexpr int IDC_REMINDER = 1237;

  CLoginAlarmDlg(const CUserAccount& account, int days, QWidget* parent = nullptr);
};
