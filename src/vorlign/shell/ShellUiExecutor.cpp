/*
 * Runs posted work inline on the GUI thread or when no application exists, and queues it otherwise
 * without waiting.
 */
#include "vorlign/shell/ShellUiExecutor.h"

#include <QCoreApplication>
#include <QThread>

#include "vkdialog/ThreadHandover.h"

void CShellUiExecutor::Post(std::function<void()> work) {
  if (!work) return;
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || QThread::currentThread() == app->thread()) {
    work();
    return;
  }
  vkui::InvokeQueued(app, std::move(work));
}
