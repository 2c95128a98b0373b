#pragma once
// SIGINT and SIGTERM end the program as Exit does, whenever they come: the
// handler only writes a byte to a pipe, which the window thread reads in
// whatever event loop runs, a box's shown while the program starts included.
#include <functional>

class CExitSignals {
 public:
  // From now on each of the two signals calls onSignal on the window thread
  // (the application must exist); false when they cannot be caught.
  static bool Catch(std::function<void()> onSignal);
  // Both signals' default actions again.
  static void Release();
};
