#pragma once
// Checks a user name and password against the accounts, locks accounts after
// failures or a long absence, and tells the login sequence whether the
// password must be changed. Each outcome goes to the Event log; the password
// never does.
#include "vkdialog/DialogBase.h"

class CUserAccountManager;

class CLoginDialog : public vkui::DialogBase {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 302;
  static constexpr int IDC_USER_NAME = 1204;
  static constexpr int IDC_PASSWORD = 1205;
  static constexpr int IDC_STATUS = 1207;

  CLoginDialog(CUserAccountManager* manager, bool timedOut, QWidget* parent = nullptr);

  // After IDOK: the first login (the password must be changed), and an
  // expired password.
  bool MustChange() const { return mustChange_; }
  bool Expired() const { return expired_; }

 protected:
  void OnOK() override;
  void OnCancel() override;
  void showEvent(QShowEvent* e) override;

 private:
  bool CheckLogin();
  void SetStatus(const QString& text);

  CUserAccountManager* manager_;
  bool timedOut_;
  bool mustChange_ = false;
  bool expired_ = false;
};
