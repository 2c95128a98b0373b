#pragma once
// A picture with a caption, one line of status text and a progress bar,
// shown while the program closes. It is drawn on the user-interface thread
// (Qt windows cannot belong to another thread): each request repaints at
// once, and the automatic progress advances by the seconds elapsed, both on
// its timer and at every request.
#include <QColor>
#include <QImage>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "platform/Clock.h"

class QProgressBar;
class QTimer;
class QWidget;

class CVkSplashScreen {
 public:
  using Clock = platform::clock::SteadySource;

  // parent: the owner window (null for the shut-down). clock: steady unless set.
  explicit CVkSplashScreen(QWidget* parent = nullptr, Clock clock = nullptr);
  ~CVkSplashScreen();
  CVkSplashScreen(const CVkSplashScreen&) = delete;
  CVkSplashScreen& operator=(const CVkSplashScreen&) = delete;

  // Keeps a copy of the first non-null picture given.
  void SetImage(const QImage* image);
  // The caption; only before Show.
  void SetTitle(const std::string& title);
  // Shows the window; without a picture nothing is shown.
  void Show();
  // Position 0 to 100 and a new status text; stops the automatic progress.
  void SetText(int position, const std::string& text);
  void SetProgress(int position);
  // Moves the bar from start to end in steps of (end - start) / seconds, one
  // a second (at least one step).
  void SetAutoProgress(int start, int end, int seconds);
  void SetBarColor(const QColor& color);
  // Ends the window.
  void Hide();

  // The automatic progress's work: the bar follows the seconds elapsed.
  void AdvanceAutoProgress();

  // What the window shows (for tests and tools).
  QWidget* Window() const;
  int GetPosition() const;
  const std::string& GetStatusText() const { return status_; }
  bool IsAutoProgressRunning() const { return autoSteps_ > 0; }
  // How often a changed status text was drawn.
  int GetTextDrawCount() const { return textDraws_; }

 private:
  class SplashWindow;
  void Request(int position, const std::string* text);
  void EnsureBar();
  void StopAuto();

  QWidget* parent_;
  Clock clock_;
  QImage image_;
  std::string title_;
  std::string status_;
  std::unique_ptr<SplashWindow> window_;
  QProgressBar* bar_ = nullptr;
  std::unique_ptr<QTimer> autoTimer_;
  std::chrono::steady_clock::time_point autoStart_;
  int autoFrom_ = 0;
  int autoStep_ = 0;
  int autoSteps_ = 0;
  int textDraws_ = 0;
};
