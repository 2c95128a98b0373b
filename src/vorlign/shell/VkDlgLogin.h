#pragma once
// Asks for a user name and password and makes that user current. A wrong
// pair keeps the dialog open with the typed texts.
#include "vkdialog/DialogBase.h"

class CVkDlgLogin : public vkui::DialogBase {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 227;
  static constexpr int IDC_USER = 1021;
  static constexpr int IDC_PASSWORD = 1024;

  explicit CVkDlgLogin(QWidget* parent = nullptr);

 protected:
  void OnOK() override;
  void showEvent(QShowEvent* e) override;
};
