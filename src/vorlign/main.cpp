// Vorlign's entry point: the Qt application, the application object and its
// main window. SIGINT and SIGTERM close the main window as the Exit command
// does, so the workspace and the device database are saved.
#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>

#include "vkdialog/DialogBase.h"
#include "vorlign/bdx/ui/P2ChildFrame.h"
#include "vorlign/bdx/ui/WenPChildFrame.h"
#include "vorlign/shell/ConsoleModalSeam.h"
#include "vorlign/shell/HarnwellApp.h"

namespace {

int g_signalPipe[2] = {-1, -1};

void OnTerminationSignal(int) {
  char byte = 1;
  ssize_t n = ::write(g_signalPipe[1], &byte, 1);
  (void)n;
}

// From the start: a signal that comes while the window is being built waits
// in the pipe and closes the window once the program's loop runs.
bool CatchTerminationSignals() {
  if (::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  struct sigaction sa {};
  sa.sa_handler = OnTerminationSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  ::sigaction(SIGINT, &sa, nullptr);
  ::sigaction(SIGTERM, &sa, nullptr);
  return true;
}

void CloseOnSignals(CMainFrame* frame) {
  auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, frame);
  QObject::connect(notifier, &QSocketNotifier::activated, frame, [frame] {
    char buffer[16];
    while (::read(g_signalPipe[0], buffer, sizeof buffer) > 0) {
    }
    frame->close();
  });
}

}  // namespace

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

  const bool signalsCaught = CatchTerminationSignals();
  // The frames of the device description views, which the shell opens by name.
  CP2ChildFrame::RegisterTemplate();
  CWenPChildFrame::RegisterTemplate();
  CHarnwellApp app;
  if (!app.InitInstance()) return 1;
  CMainFrame* frame = app.GetMainFrame();
  QObject::connect(frame, &CMainFrame::frameClosed, &qapp, &QCoreApplication::quit, Qt::QueuedConnection);
  if (signalsCaught) CloseOnSignals(frame);
  int rc = qapp.exec();
  app.ExitInstance();
  vkui::SetModalSeam(nullptr);
  return rc;
}
