#include "vorlign/shell/ShellStartup.h"

#include <QCoreApplication>
#include <QThread>
#include <memory>

#include "corvane/TextBitmap.h"
#include "vorlign/communication/VkP2AnnounceProcessor.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/UiServices.h"
#include "vorlign/core/VkAuthorityInterface.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/devices/VkHASystemcontroller.h"
#include "vorlign/registry/VkDBHarnwell.h"
#include "vorlign/shell/MainFrame.h"
#include "vorlign/shell/ShellMainFrameOperations.h"
#include "vorlign/shell/ShellUiServices.h"
#include "vorlign/shell/ControllerNetwork.h"
#include "vorlign/shell/VkAuthority.h"

namespace {

struct Installed {
  CMainFrame* frame = nullptr;
  std::unique_ptr<CShellUiServices> ui;
  std::unique_ptr<CShellMainFrameOperations> operations;
  std::shared_ptr<VkDiscovery::CVkP2AnnounceProcessor> announceSink;
};

Installed& State() {
  static Installed state;
  return state;
}

void RunOnUiThread(std::function<void()> work) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || QThread::currentThread() == app->thread()) {
    work();
    return;
  }
  QMetaObject::invokeMethod(app, std::move(work), Qt::QueuedConnection);
}

void QtMessageToLog(QtMsgType type, const QMessageLogContext&, const QString& text) {
  int logType = LOG_TYPE_DEBUG;
  switch (type) {
    case QtDebugMsg: logType = LOG_TYPE_DEBUG; break;
    case QtInfoMsg: logType = LOG_TYPE_INFO; break;
    case QtWarningMsg: logType = LOG_TYPE_WARNING; break;
    case QtCriticalMsg:
    case QtFatalMsg: logType = LOG_TYPE_EVENT; break;
  }
  CLogFile::GetInstance()->WriteLog(logType, "Qt: %s", text.toUtf8().constData());
}

}  // namespace

void InstallQtMessageLog() { qInstallMessageHandler(QtMessageToLog); }

void InstallShellServices(CMainFrame& frame) {
  Installed& s = State();
  s.frame = &frame;
  InstallQtMessageLog();
  s.ui = std::make_unique<CShellUiServices>();
  SetUiServices(s.ui.get());
  s.operations = std::make_unique<CShellMainFrameOperations>(frame);
  SetMainFrameOperations(s.operations.get());
  // Built when the workspace first asks for the password mode.
  SetVkAuthorityFactory([] { return static_cast<IVkAuthority*>(CVkAuthority::GetInstance()); });
  CVkHASystemcontroller::SetUiThreadExecutor(RunOnUiThread);
  InstallControllerNetworkReader();
  corvane::InstallQtTextBitmapRenderer();
  // Before the P2 discovery first sends.
  if (!s.announceSink) s.announceSink = VkDiscovery::CVkP2AnnounceProcessor::InstallAnnounceSink();
  CVkDBHarnwell::GetInstance()->SetMainWnd(frame.GetSafeHwnd());
}

void UninstallShellServices(CMainFrame& frame) {
  Installed& s = State();
  if (s.frame != &frame) return;
  if (CVkDBHarnwell::GetInstance()->GetMainWnd() == frame.GetSafeHwnd()) CVkDBHarnwell::GetInstance()->SetMainWnd(0);
  if (CVkWorkSpace::GetInstance()->GetMainFrame() == frame.GetSafeHwnd()) CVkWorkSpace::GetInstance()->SetMainFrame(0);
  CVkHASystemcontroller::SetUiThreadExecutor(nullptr);
  SetMainFrameOperations(nullptr);
  SetUiServices(nullptr);
  s.operations.reset();
  s.ui.reset();
  s.frame = nullptr;
}
