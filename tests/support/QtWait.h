#pragma once
// Waits of the Qt tests that run the event loop until a condition holds and
// never give up, so a slow machine cannot fail a test: a condition that never
// holds is a hang, which the test's CTest time-out ends, and a note on stderr
// after a minute says which wait it is. They stand where QTRY_VERIFY,
// QTRY_COMPARE and QTest::qWaitForWindow* would give up after a few seconds.
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <source_location>

#include "TestSupport.h"

namespace vktest {

// Runs the event loop (posted events and deferred deletes too, as QTest::qWait
// does) until `condition` holds. Returns true, for the callers' assertions.
template <class Condition>
bool EventuallyInLoop(Condition condition, const std::source_location& at = std::source_location::current()) {
  return EventuallyWith(
      condition, [] { QTest::qWait(5); }, at);
}

// Qt's own test of activation (which falls back to exposure on a platform
// without activation), asked again until it holds.
inline bool WaitForWindowActive(QWidget* widget, const std::source_location& at = std::source_location::current()) {
  return EventuallyInLoop([widget] { return QTest::qWaitForWindowActive(widget, 50); }, at);
}

inline bool WaitForWindowExposed(QWidget* widget, const std::source_location& at = std::source_location::current()) {
  return EventuallyInLoop([widget] { return QTest::qWaitForWindowExposed(widget, 50); }, at);
}

inline bool WaitForWindowActive(QWindow* window, const std::source_location& at = std::source_location::current()) {
  return EventuallyInLoop([window] { return QTest::qWaitForWindowActive(window, 50); }, at);
}

inline bool WaitForWindowExposed(QWindow* window, const std::source_location& at = std::source_location::current()) {
  return EventuallyInLoop([window] { return QTest::qWaitForWindowExposed(window, 50); }, at);
}

}  // namespace vktest

// As QTRY_VERIFY, without the time-out.
#define VK_TRY_VERIFY(expr) QVERIFY(::vktest::EventuallyInLoop([&]() -> bool { return static_cast<bool>(expr); }))

// As QTRY_COMPARE, without the time-out: waits until the two are equal, then
// compares with QCOMPARE so a failure still prints both.
#define VK_TRY_COMPARE(actual, expected)                                          \
  do {                                                                            \
    ::vktest::EventuallyInLoop([&]() -> bool { return (actual) == (expected); }); \
    QCOMPARE(actual, expected);                                                   \
  } while (false)
