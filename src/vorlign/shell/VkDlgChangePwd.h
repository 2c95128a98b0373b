#pragma once
// Changes the current user's password: the old one must be right and the new
// one confirmed (letter case aside); the new hash goes to the workspace.
#include "vkdialog/DialogBase.h"

class CVkDlgChangePwd : public vkui::DialogBase {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 228;
  static constexpr int IDC_OLD_PASSWORD = 1022;
  static constexpr int IDC_NEW_PASSWORD = 1025;
  static constexpr int IDC_CONFIRM = 1027;

  explicit CVkDlgChangePwd(QWidget* parent = nullptr);

 protected:
  void OnOK() override;
};
