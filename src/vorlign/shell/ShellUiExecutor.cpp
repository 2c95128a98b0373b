#include "vorlign/shell/ShellUiExecutor.h"

#include <QCoreApplication>
#include <QThread>

void CShellUiExecutor::Post(std::function<void()> work) {
  if (!work) return;
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || QThread::currentThread() == app->thread()) {
    work();
    return;
  }
  QMetaObject::invokeMethod(app, std::move(work), Qt::QueuedConnection);
}
