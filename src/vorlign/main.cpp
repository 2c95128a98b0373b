// Vorlign's entry point: the Qt application, the application object and its
// main window. SIGINT and SIGTERM close the main window as the Exit command
// does, so the workspace and the device database are saved.
#include <QApplication>
#include <cstdio>

#include "vkdialog/DialogBase.h"
#include "vorlign/bdx/ui/P2ChildFrame.h"
#include "vorlign/bdx/ui/WenPChildFrame.h"
#include "vorlign/shell/ConsoleModalSeam.h"
#include "vorlign/shell/ExitSignals.h"
#include "vorlign/shell/HarnwellApp.h"

int main(int argc, char** argv) {
  QApplication qapp(argc, argv);
  QApplication::setApplicationName("Vorlign");
  QApplication::setOrganizationName("Kova Applications");
  qapp.setQuitOnLastWindowClosed(false);
  // Before any window picks a font.
  vkui::InstallFontSubstitutes();
  CConsoleModalSeam console;
  if (QGuiApplication::platformName() == "offscreen") {
    std::fprintf(stderr, "Vorlign runs on Qt's offscreen platform: its window is not shown.\n");
    vkui::SetModalSeam(&console);
  }

  CHarnwellApp app;
  // From the start: a signal that comes while the window is being built is
  // read in the first event loop that runs, a start-up box's or the program's.
  CExitSignals::Catch([&app] { app.RequestExit(); });
  // The frames of the device description views, which the shell opens by name.
  CP2ChildFrame::RegisterTemplate();
  CWenPChildFrame::RegisterTemplate();
  if (!app.InitInstance()) return 1;
  CMainFrame* frame = app.GetMainFrame();
  int rc = 0;
  // Closed already when the exit was asked while it started.
  if (!frame->IsClosed()) {
    QObject::connect(frame, &CMainFrame::frameClosed, &qapp, &QCoreApplication::quit, Qt::QueuedConnection);
    rc = qapp.exec();
  }
  app.ExitInstance();
  CExitSignals::Release();
  vkui::SetModalSeam(nullptr);
  return rc;
}
