/*
 * Builds a frameless picture window and starts a timer whose first tick closes it. Closing also
 * deletes the object, so the pointer from ShowSplashScreen must not be used after that.
 */
#include "vorlign/shell/DlgSplashScreen.h"

#include <QLabel>
#include <QPixmap>

#include "vkdialog/DialogLayout.h"

// The pictures live in the shell's library; a static library's resources
// are registered by hand.
static void InitShellResources() {
  // The local static runs the registration once, however many splash dialogs are made.
  static const bool done = [] {
    Q_INIT_RESOURCE(shell);
    return true;
  }();
  (void)done;
}

DlgSplashScreen::DlgSplashScreen(QWidget* parent) : vkui::DialogBase(IDD, parent) {
  InitShellResources();
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  setFixedSize(MapDialogSize(QSize(221, 219)));
  auto* picture = vkui::PlaceAt(*this, new QLabel(this), IDC_PICTURE, QRect(7, 7, 207, 207));
  picture->setScaledContents(true);
  picture->setPixmap(QPixmap(":/shell/splash284.png"));
  setAttribute(Qt::WA_DeleteOnClose);
}

DlgSplashScreen* DlgSplashScreen::ShowSplashScreen(int milliseconds) {
  if (milliseconds == 0) return nullptr;
  // Must come from the heap, because WA_DeleteOnClose deletes it.
  auto* dialog = new DlgSplashScreen(nullptr);
  dialog->show();
  dialog->SetTimer(kCloseTimer, milliseconds);
  return dialog;
}

void DlgSplashScreen::OnTimer(int id) {
  if (id == kCloseTimer) close();
}
