/*
 * Turns SIGINT and SIGTERM into an ordinary callback on the Qt event loop. The signal handler only
 * writes a byte to a pipe, and a socket notifier on the other end runs the callback, which may
 * then do work forbidden inside a handler.
 */
#include "vorlign/shell/ExitSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <utility>

namespace {

int g_signalPipe[2] = {-1, -1};
QSocketNotifier* g_notifier = nullptr;

void OnTerminationSignal(int) {
  const int saved = errno;
  char byte = 1;
  ssize_t n = ::write(g_signalPipe[1], &byte, 1);
  (void)n;
  // The interrupted code may be about to read errno, which write can change.
  errno = saved;
}

void ClosePipe() {
  for (int& fd : g_signalPipe) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
}

}  // namespace

bool CExitSignals::Catch(std::function<void()> onSignal) {
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr) return false;
  Release();
  if (::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  g_notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, app);
  QObject::connect(g_notifier, &QSocketNotifier::activated, app, [onSignal = std::move(onSignal)] {
    char buffer[16];
    // Drains the pipe, so several signals waiting together lead to one callback.
    while (::read(g_signalPipe[0], buffer, sizeof buffer) > 0) {
    }
    if (onSignal) onSignal();
  });
  struct sigaction sa {};
  sa.sa_handler = OnTerminationSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  ::sigaction(SIGINT, &sa, nullptr);
  ::sigaction(SIGTERM, &sa, nullptr);
  return true;
}

void CExitSignals::Release() {
  // Default handling returns before the pipe closes, so no later signal writes to a closed
  // descriptor.
  struct sigaction sa {};
  sa.sa_handler = SIG_DFL;
  sigemptyset(&sa.sa_mask);
  ::sigaction(SIGINT, &sa, nullptr);
  ::sigaction(SIGTERM, &sa, nullptr);
  delete g_notifier;
  g_notifier = nullptr;
  ClosePipe();
}
