#pragma once
// Creates an account (administrators only); its first login asks for a new
// password.
#include "vkdialog/DialogBase.h"

class CUserAccountManager;

class CCreateAccountDialog : public vkui::DialogBase {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 303;
  static constexpr int IDC_USER_NAME = 1204;
  static constexpr int IDC_PASSWORD = 1205;
  static constexpr int IDC_RETYPE = 1203;
  static constexpr int IDC_ADMIN = 1209;
  static constexpr int IDC_STATUS = 1215;

  explicit CCreateAccountDialog(CUserAccountManager* manager, QWidget* parent = nullptr);
  ~CCreateAccountDialog() override;

  // Entering and leaving the password boxes.
  void OnSetFocusPassword();
  void OnKillFocusPassword();

 protected:
  void OnOK() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  CUserAccountManager* manager_;
};
