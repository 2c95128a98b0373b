/*
 * Keeps the pointer to the installed services and the headless answers used while it is null.
 * UiServices reads the pointer anew at each call, so a reference kept across SetUiServices still
 * leads to the earlier object. The headless methods return at once and wait for nobody.
 */
#include "vorlign/core/UiServices.h"

#include <atomic>
#include <cstdio>

#include "vorlign/core/LogFile.h"

namespace {

HeadlessUiServices g_headlessUiServices;
std::atomic<IUiServices*> g_services{nullptr};

// Gives callers a real object to report to without a window. It never asks to stop, so the work
// runs to its end.
class NullProgress : public IProgress {
 public:
  void SetRange(int, int) override {}
  void SetPos(int) override {}
  void SetText(const std::string&) override {}
  bool IsCancelled() const override { return false; }
};

}  // namespace

IUiServices& UiServices() {
  IUiServices* s = g_services.load();
  return s ? *s : g_headlessUiServices;
}

void SetUiServices(IUiServices* services) { g_services = services; }

int HeadlessUiServices::MessageBox(const std::string& text, const std::string& caption, unsigned type) {
  CLogFile* log = CLogFile::GetInstance();
  log->WriteLog(LOG_TYPE_INFO, "Message box [%s]: %s", caption.c_str(), text.c_str());
  // Without a log (its folder missing or unwritable) nobody would see the text.
  if (log->CurrentFile().empty()) std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
  // The low four bits hold the button set; icon and default-button flags lie above them and would
  // otherwise make the cases miss.
  switch (type & 0xF) {
    case MB_YESNO:
    case MB_YESNOCANCEL:
      // MB_YESNO alone answers IDYES, and with MB_DEFBUTTON2 it answers IDNO.
      return (type & MB_DEFBUTTON2) ? IDNO : IDYES;
    case MB_OKCANCEL:
      return (type & MB_DEFBUTTON2) ? IDCANCEL : IDOK;
    default:
      return IDOK;
  }
}

bool HeadlessUiServices::OpenFileDialog(const std::string&, const std::string&, const std::string&, std::string&) {
  return false;
}

bool HeadlessUiServices::SaveFileDialog(const std::string&, const std::string&, const std::string&, std::string&) {
  return false;
}

// Used by services that do not override the prompt; unlike the headless version it logs nothing.
int IUiServices::YesNoPrompt(const std::string&, const std::string&) { return IDNO; }

bool IUiServices::SaveFileDialogWithFilter(const std::string& title, const std::string& filter,
                                           const std::string& initialPath, std::string& chosen, int& filterIndex) {
  // Set before the dialog runs, so the index is 1 even when the user cancels.
  filterIndex = 1;
  return SaveFileDialog(title, filter, initialPath, chosen);
}

int HeadlessUiServices::YesNoPrompt(const std::string& question, const std::string& caption) {
  CLogFile::GetInstance()->WriteLog(LOG_TYPE_INFO, "Yes/No prompt [%s]: %s (answered No)", caption.c_str(),
                                    question.c_str());
  return IDNO;
}

std::unique_ptr<IProgress> HeadlessUiServices::BeginProgress(const std::string&) {
  return std::make_unique<NullProgress>();
}
