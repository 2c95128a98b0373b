#pragma once
// The wait cursor for the length of a scope.
#include <QApplication>

namespace vkui {

// Shows the wait cursor while it lives: when asked to and an application runs.
class WaitCursor {
 public:
  explicit WaitCursor(bool show = true) : shown_(show && QCoreApplication::instance() != nullptr) {
    if (shown_) QApplication::setOverrideCursor(Qt::WaitCursor);
  }
  ~WaitCursor() {
    if (shown_) QApplication::restoreOverrideCursor();
  }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  bool shown_;
};

}  // namespace vkui
