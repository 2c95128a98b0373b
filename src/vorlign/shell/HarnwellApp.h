#pragma once
// The application object: single instance per user, log, settings, fonts,
// the device-view templates and the main frame.
#include <QFont>
#include <memory>

#include "platform/InstanceLock.h"
#include "vorlign/shell/MainFrame.h"

class CHarnwellApp {
 public:
  static constexpr const char* kInstanceName = "KOVA-VORLIGN-SINGLEINSTANCE";

  CHarnwellApp();
  ~CHarnwellApp();
  CHarnwellApp(const CHarnwellApp&) = delete;
  CHarnwellApp& operator=(const CHarnwellApp&) = delete;

  // The running application object (null outside its lifetime).
  static CHarnwellApp* Instance();

  // True when the main window was made; false ends the program. The window
  // is closed already when the exit was asked while it was being made.
  bool InitInstance();
  bool InitInstance(CMainFrame::Options options);
  // Writes the settings back and lets the single-instance guard go.
  int ExitInstance();
  // Ctrl-C or SIGTERM: closes the main window as Exit does, asking nothing
  // (CMainFrame::CloseOnSignal). Asked while the program starts, every box
  // open or shown later takes its default answer, and the window closes as
  // soon as it is made.
  void RequestExit();
  bool IsExitAsked() const { return exitAsked_; }

  CMainFrame* GetMainFrame() const { return frame_.get(); }
  const QFont& GetControlFont() const { return controlFont_; }
  // The control font as the application builds it (also without one).
  static QFont MakeControlFont();
  const QFont& GetGridFont() const { return gridFont_; }

 private:
  void BuildFonts();

  platform::InstanceLock instance_;
  QFont controlFont_;
  QFont gridFont_;
  std::unique_ptr<CMainFrame> frame_;
  bool started_ = false;
  bool exitAsked_ = false;
};

// The settings value [State] Online-Update-Remind, read at start (default 1)
// and written back at exit.
int& OnlineUpdateRemind();
