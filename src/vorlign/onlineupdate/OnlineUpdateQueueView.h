#pragma once
// What the online-update queue asks of the window that shows it: to hold
// still while rows change, and to show its boxes and its waits. Without a
// window they go to the user-interface services.
#include <memory>
#include <string>

#include "vorlign/core/UiServices.h"

class IOnlineUpdateQueueView {
 public:
  virtual ~IOnlineUpdateQueueView() = default;
  // Rows are about to change, and have changed; calls nest, no box is shown
  // in between.
  virtual void BeginChange() {}
  virtual void EndChange() {}
  // A box on the tree; IDYES, IDNO, IDOK...
  virtual int MessageBox(const std::string& text, const std::string& caption, unsigned type);
  // The yes/no prompt with the question; IDYES when the user answered Yes.
  virtual int YesNoPrompt(const std::string& question);
  // Shows that the queue waits, with the text, until the returned object
  // goes; the queue polls its IsCancelled, which lets the window thread run
  // what was handed to it meanwhile, and stops waiting when it says so.
  virtual std::unique_ptr<IProgress> BeginWait(const std::string& text);
};
