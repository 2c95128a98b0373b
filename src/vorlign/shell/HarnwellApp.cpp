#include "vorlign/shell/HarnwellApp.h"

#include <QApplication>
#include <QFontMetrics>
#include <QThread>

#include <filesystem>
#include <string>

#include "platform/AtomicFile.h"
#include "platform/DialogResults.h"
#include "platform/Settings.h"
#include "vkdialog/DialogBase.h"
#include "vkdialog/ModalSeam.h"
#include "vkdialog/ThreadHandover.h"
#include "vorlign/core/CrashLog.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/shell/DocTemplateTable.h"

namespace {
CHarnwellApp* g_app = nullptr;

// A settings file that is there but cannot be read is left as it is (the
// run uses the defaults): logged and told once, on the window thread.
void TellUnreadableSettings(const std::filesystem::path& file, const std::string& reason) {
  CLogFile::GetInstance()->WriteLog(
      LOG_TYPE_EVENT, "Settings file [%s] could not be read (%s): the defaults are used and the file is not changed.",
      file.string().c_str(), reason.c_str());
  const std::string text = "The settings file [" + file.string() + "] could not be read: " + reason +
                           ".\n\nVorlign starts with the default window layout and settings and leaves the file "
                           "as it is. Make it readable and start Vorlign again to use it.";
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr) return;
  const auto show = [text] {
    vkui::MessageBox(nullptr, QString::fromStdString(text), "Vorlign", MB_OK | MB_ICONWARNING);
  };
  if (QThread::currentThread() == app->thread())
    show();
  else
    vkui::InvokeQueued(app, show);
}
}  // namespace

int& OnlineUpdateRemind() {
  static int value = 1;
  return value;
}

CHarnwellApp::CHarnwellApp() { g_app = this; }

CHarnwellApp::~CHarnwellApp() {
  frame_.reset();
  if (g_app == this) g_app = nullptr;
}

CHarnwellApp* CHarnwellApp::Instance() { return g_app; }

QFont CHarnwellApp::MakeControlFont() {
  // Tahoma, normal weight, 13 pixels high, where the height is the font's
  // line (ascent and descent), not its em: the titles, units and rows of the
  // pages are sized in pixels for that. Qt substitutes a font the system has
  // when Tahoma is missing; the size is taken from the face actually used.
  constexpr int kLineHeight = 13;
  vkui::InstallFontSubstitutes();
  QFont font("Tahoma");
  font.setWeight(QFont::Normal);
  int size = kLineHeight;
  font.setPixelSize(size);
  while (size > 6 && QFontMetrics(font).height() > kLineHeight) font.setPixelSize(--size);
  return font;
}

void CHarnwellApp::BuildFonts() {
  controlFont_ = MakeControlFont();
  gridFont_ = controlFont_;
}

bool CHarnwellApp::InitInstance() { return InitInstance(CMainFrame::Options()); }

bool CHarnwellApp::InitInstance(CMainFrame::Options options) {
  VK_TRY
    InstallExceptionFilter();
    if (!instance_.Acquire(kInstanceName)) {
      vkui::MessageBox(nullptr, "Vorlign is Already Running.", "Vorlign", MB_OK);
      return false;
    }
    CVkWorkSpace* ws = CVkWorkSpace::GetInstance();
    // Saves killed halfway in an earlier run left their temporaries; no other
    // instance writes now.
    for (const std::filesystem::path& folder : {ws->GetWorkSpaceFolder(), ws->GetTempPath(), ws->GetSavedConfigsPath(),
                                                platform::settings::SettingsFile().parent_path()})
      platform::AtomicFile::RemoveStaleTempsIn(folder);
    CLogFile::GetInstance()->SetLogFile(ws->GetLogPath(), "VlgLog");
    platform::settings::SetReadFailureHandler(TellUnreadableSettings);
    OnlineUpdateRemind() = platform::settings::GetInt("State", "Online-Update-Remind", 1);
    BuildFonts();
    QApplication::setFont(controlFont_, "QDockWidget");
    QApplication::setFont(controlFont_, "QTabBar");
    // The device description views' frames were registered by the program's
    // main: they live above the shell.
    CDocTemplateTable::Instance().AddStandardTemplates();

    frame_ = std::make_unique<CMainFrame>(std::move(options));
    if (frame_->OnCreate() != 0) {
      frame_.reset();
      return false;
    }
    frame_->ShowWithSavedPlacement();
    if (exitAsked_) {
      // The window is whole: its close saves what Exit saves.
      CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "Vorlign was asked to exit while it started: it closes.");
      if (!frame_->close()) vkui::ResumeModals();  // it stays: the user answers its boxes again
    }
    started_ = true;
    return true;
  VK_CATCH_RETURN("CHarnwellApp::InitInstance()", false)
}

void CHarnwellApp::RequestExit() {
  if (started_) {
    if (frame_) frame_->CloseOnSignal();
    return;
  }
  // No event loop of the program's own runs yet, only a box's: nobody would
  // end it but its user.
  if (!exitAsked_)
    CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT,
                                      "Vorlign was asked to exit while it started: its boxes take their default "
                                      "answers.");
  exitAsked_ = true;
  vkui::EndModals();
}

int CHarnwellApp::ExitInstance() {
  platform::settings::SetInt("State", "Online-Update-Remind", OnlineUpdateRemind());
  platform::settings::SetReadFailureHandler(nullptr);
  instance_.Release();
  return 0;
}
