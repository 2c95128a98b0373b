/*
 * Offers the locked accounts in a dialog and passes the chosen name to the manager.
 */
#pragma once
// Unlocks a locked account (administrators only).
#include "vkdialog/DialogBase.h"

class CUserAccountManager;

class CUnlockAccountDialog : public vkui::DialogBase {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 299;
  static constexpr int IDC_USER_NAME = 1212;

  explicit CUnlockAccountDialog(CUserAccountManager* manager, QWidget* parent = nullptr);

 protected:
  void OnOK() override;

 private:
  // Not owned; may be null, which leaves the list empty.
  CUserAccountManager* manager_;
};
