/*
 * Measures how long the program has gone without key, mouse or touch input: as an event filter on
 * the application it stamps the time of such events, and IdleTime subtracts that stamp from the
 * clock's present time.
 */
#include "vorlign/shell/InputIdleWatcher.h"

#include <QCoreApplication>
#include <QEvent>

// The start counts as input. clock_ must stay declared before lastInput_, which is initialised
// from it.
CInputIdleWatcher::CInputIdleWatcher(Clock clock)
    : clock_(std::move(clock)), lastInput_(platform::clock::SteadyNow(clock_)) {
  if (QCoreApplication::instance()) QCoreApplication::instance()->installEventFilter(this);
}

CInputIdleWatcher::~CInputIdleWatcher() {
  if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
}

std::chrono::milliseconds CInputIdleWatcher::IdleTime() const {
  auto idle = platform::clock::SteadyNow(clock_) - lastInput_;
  if (idle.count() < 0) return std::chrono::milliseconds(0);
  return std::chrono::duration_cast<std::chrono::milliseconds>(idle);
}

bool CInputIdleWatcher::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
      NoteInput();
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}
