#pragma once
// The time of the program's last key or mouse input, in place of the
// system-wide idle time that Linux desktops do not give: an event filter on
// the application.
#include <QObject>
#include <chrono>
#include <functional>

#include "platform/Clock.h"

class CInputIdleWatcher : public QObject {
  Q_OBJECT
 public:
  using Clock = platform::clock::SteadySource;
  explicit CInputIdleWatcher(Clock clock);
  ~CInputIdleWatcher() override;

  std::chrono::steady_clock::time_point LastInput() const { return lastInput_; }
  // Time since the last input (0 when the clock went back).
  std::chrono::milliseconds IdleTime() const;
  void NoteInput() { lastInput_ = platform::clock::SteadyNow(clock_); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Clock clock_;
  std::chrono::steady_clock::time_point lastInput_;
};
