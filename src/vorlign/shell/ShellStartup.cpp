#include "vorlign/shell/ShellStartup.h"

#include <QCoreApplication>
#include <memory>

#include "corvane/TextBitmap.h"
#include "vorlign/alarms/VkSystemAlarmEventHook.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/maintenance/DeviceTemplateHooks.h"
#include "vorlign/maintenance/ui/ProgramMaintenanceDialogs.h"
#include "vorlign/registry/VkDBHarnwell.h"
#include "vorlign/shell/MainFrame.h"
#include "vorlign/shell/ShellDeviceServices.h"
#include "vorlign/shell/ShellMainFrameOperations.h"
#include "vorlign/shell/ShellUiExecutor.h"
#include "vorlign/shell/ShellUiServices.h"
#include "vorlign/shell/VkAuthority.h"
#include "vorlign/uiinterfaces/ProgramHooks.h"

namespace {

struct Installed {
  CMainFrame* frame = nullptr;
  std::unique_ptr<CShellUiServices> ui;
  std::unique_ptr<CShellUiExecutor> executor;
  std::unique_ptr<CShellMainFrameOperations> operations;
  std::unique_ptr<VkAlarm::CVkSystemAlarmEventHook> events;
  std::unique_ptr<CShellDeviceServices> devices;
  std::unique_ptr<VkSetting::CProgramMaintenanceDialogs> maintenance;
};

Installed& State() {
  static Installed state;
  return state;
}

void QtMessageToLog(QtMsgType type, const QMessageLogContext&, const QString& text) {
  int logType = LOG_TYPE_DEBUG;
  switch (type) {
    case QtDebugMsg:
      logType = LOG_TYPE_DEBUG;
      break;
    case QtInfoMsg:
      logType = LOG_TYPE_INFO;
      break;
    case QtWarningMsg:
      logType = LOG_TYPE_WARNING;
      break;
    case QtCriticalMsg:
    case QtFatalMsg:
      logType = LOG_TYPE_EVENT;
      break;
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
  CShellUiServices::ResumeHandOvers();  // a window closed before in this process ended them
  s.executor = std::make_unique<CShellUiExecutor>();
  s.operations = std::make_unique<CShellMainFrameOperations>(frame);
  ProgramHooks hooks;
  hooks.ui = s.ui.get();
  hooks.uiExecutor = s.executor.get();
  hooks.mainFrame = s.operations.get();
  s.devices = std::make_unique<CShellDeviceServices>();
  s.devices->SetDeviceViewPaneWindow([&frame] { return frame.GetDeviceViewPaneWindow(); });
  s.devices->SetAlarmPaneWindow([&frame] { return frame.GetAlarmPaneWindow(); });
  hooks.devices = s.devices.get();
  // Event types and texts from the system-alarm catalogue; the alarm pane
  // gives its window when it exists.
  s.events = std::make_unique<VkAlarm::CVkSystemAlarmEventHook>();
  hooks.discoveryAlarms = s.events.get();
  // Description panes and the device dialogs install theirs with their
  // windows; until then the headless defaults answer.
  hooks.textBitmaps = corvane::MakeQtTextBitmapRenderer();
  hooks.announceSink = true;  // before the P2 discovery first sends
  hooks.authority = [] { return static_cast<IVkAuthority*>(CVkAuthority::GetInstance()); };
  // Device templates: the addresses and devices of demonstration mode; the
  // simulated discovery registers before the hooks build the discovery manager.
  VkTemplate::InstallDeviceTemplates();
  InstallProgramHooks(hooks);
  // Settings save and restore from the device tree and the main frame.
  s.maintenance = std::make_unique<VkSetting::CProgramMaintenanceDialogs>();
  VkSetting::SetMaintenanceDialogs(s.maintenance.get());
  CVkDBHarnwell::GetInstance()->SetMainWnd(frame.GetSafeHwnd());
}

void UninstallShellServices(CMainFrame& frame) {
  Installed& s = State();
  if (s.frame != &frame) return;
  if (CVkDBHarnwell::GetInstance()->GetMainWnd() == frame.GetSafeHwnd()) CVkDBHarnwell::GetInstance()->SetMainWnd(0);
  if (CVkWorkSpace::GetInstance()->GetMainFrame() == frame.GetSafeHwnd()) CVkWorkSpace::GetInstance()->SetMainFrame(0);
  RemoveProgramHooks();
  VkSetting::SetMaintenanceDialogs(nullptr);
  s.maintenance.reset();
  VkTemplate::RemoveDeviceTemplates();
  s.operations.reset();
  s.devices.reset();
  s.events.reset();
  s.executor.reset();
  s.ui.reset();
  s.frame = nullptr;
}
