#pragma once
// Runs work on the user-interface thread, the owner of the router database
// model and of every window: workers build their results off to the side
// and hand them over here. The shell installs its executor at start-up
// (InstallProgramHooks); until then the headless default runs the work at
// once on the calling thread. Tests install one they pump.
#include <functional>

class IUiExecutor {
 public:
  virtual ~IUiExecutor() = default;
  // Runs the work on the UI thread: at once when called there, else queued.
  virtual void Post(std::function<void()> work) = 0;
};

// The executor in force (the headless default until one is installed).
IUiExecutor& UiExecutor();
// Installs an executor (null restores the headless default). Not owned.
void SetUiExecutor(IUiExecutor* executor);

class HeadlessUiExecutor : public IUiExecutor {
 public:
  void Post(std::function<void()> work) override {
    if (work) work();
  }
};
