#pragma once
// What the online-update queue asks of the window that shows it: to hold
// still while rows change, and to show its boxes. Without a window the
// boxes go to the user-interface services.
#include <string>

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
};
