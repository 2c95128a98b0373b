#pragma once
// A plain picture dialog shown for a given time; it closes and frees itself.
#include "vkdialog/DialogBase.h"

class DlgSplashScreen : public vkui::DialogBase {
  Q_OBJECT
 public:
  static constexpr unsigned IDD = 281;
  static constexpr int IDC_PICTURE = 1125;
  static constexpr int kCloseTimer = 10;

  explicit DlgSplashScreen(QWidget* parent = nullptr);

  // Shows a new dialog for that many milliseconds (0: nothing); the dialog
  // frees itself when it closes. Returns it (null for 0).
  static DlgSplashScreen* ShowSplashScreen(int milliseconds);

 protected:
  void OnTimer(int id) override;
};
