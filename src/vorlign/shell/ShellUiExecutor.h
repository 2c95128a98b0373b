#pragma once
// Runs work on the GUI thread, the owner of the configuration model and of
// every window: at once when called there, else queued to it.
#include "vorlign/core/UiExecutor.h"

class CShellUiExecutor : public IUiExecutor {
 public:
  void Post(std::function<void()> work) override;
};
