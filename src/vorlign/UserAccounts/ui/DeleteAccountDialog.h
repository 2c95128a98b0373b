#pragma once
// Deletes an account other than the logged-in user's (administrators only).
#include "vkdialog/DialogBase.h"

class CUserAccountManager;

class CDeleteAccountDialog : public vkui::DialogBase {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 300;
  static constexpr int IDC_USER_NAME = 1212;

  explicit CDeleteAccountDialog(CUserAccountManager* manager, QWidget* parent = nullptr);

 protected:
  void OnOK() override;

 private:
  CUserAccountManager* manager_;
};
