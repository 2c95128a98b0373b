/*
 * Default boxes and waits for a queue view that overrides none of them: each call is handed on to
 * the user-interface services.
 */
#include "vorlign/onlineupdate/OnlineUpdateQueueView.h"

#include "vorlign/core/UiServices.h"

int IOnlineUpdateQueueView::MessageBox(const std::string& text, const std::string& caption, unsigned type) {
  return UiServices().MessageBox(text, caption, type);
}

int IOnlineUpdateQueueView::YesNoPrompt(const std::string& question) {
  return UiServices().YesNoPrompt(question, "Vorlign");
}

std::unique_ptr<IProgress> IOnlineUpdateQueueView::BeginWait(const std::string& text) {
  std::unique_ptr<IProgress> wait = UiServices().BeginProgress("Online Update");
  // Without a progress object the caller gets null and has no IsCancelled to poll.
  if (wait) {
    wait->SetRange(0, 0);  // no end known: a busy bar
    wait->SetText(text);
  }
  return wait;
}
