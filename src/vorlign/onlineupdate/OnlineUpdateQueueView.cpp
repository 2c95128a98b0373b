#include "vorlign/onlineupdate/OnlineUpdateQueueView.h"

#include "vorlign/core/UiServices.h"

int IOnlineUpdateQueueView::MessageBox(const std::string& text, const std::string& caption, unsigned type) {
  return UiServices().MessageBox(text, caption, type);
}

int IOnlineUpdateQueueView::YesNoPrompt(const std::string& question) {
  return UiServices().YesNoPrompt(question, "Vorlign");
}
