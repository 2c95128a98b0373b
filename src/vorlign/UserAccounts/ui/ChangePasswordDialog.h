#pragma once
// Changes the password of the logged-in user, or an administrator's choice
// of user; mode 1 and 2 force the change during the login.
#include <QString>
#include <string>

#include "vkdialog/DialogBase.h"

class CUserAccountManager;
class QLabel;
class QLineEdit;

class CChangePasswordDialog : public vkui::DialogBase {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 301;
  static constexpr int IDC_USER_NAME = 1212;
  static constexpr int IDC_REASON = 1209;
  static constexpr int IDC_CURRENT = 1206;
  static constexpr int IDC_NEW = 1205;
  static constexpr int IDC_RETYPE = 1203;
  static constexpr int IDC_STATUS = 1208;

  CChangePasswordDialog(const std::string& userName, CUserAccountManager* manager, int mode, QWidget* parent = nullptr);
  ~CChangePasswordDialog() override;

  const std::string& GetSelectedUser() const { return selectedUser_; }
  bool IsVerified() const { return verified_; }

  // Leaving the boxes (focus-out).
  void OnKillFocusCurrent();
  void OnKillFocusNew();
  void OnSelectUser();

 protected:
  void OnOK() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool AdminChangingOther();
  void SetStatus(const QString& text);
  QString Text(int id) const;

  std::string userName_;
  CUserAccountManager* manager_;
  int mode_;
  std::string selectedUser_;
  bool verified_ = false;
};
