#pragma once
// What device, registry and core code asks of the user interface: message
// boxes, file dialogs and progress of long work (the main frame's operations
// and the other hooks sit beside it; uiinterfaces/ProgramHooks.h lists them
// all). The shell implements it on the GUI thread; without a shell a headless
// default logs and answers with the default; tests install a scripted one.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/DialogResults.h"
#include "vorlign/core/DownloadDialog.h"

class CVkDevice;

// The caption of the program's message boxes: its name as the user knows it
// (the program file's name is in lower case).
inline constexpr const char* kProgramTitle = "Vorlign";

// Progress of one long operation, observed by a dialog.
class IProgress {
 public:
  virtual ~IProgress() = default;
  virtual void SetRange(int lower, int upper) = 0;
  virtual void SetPos(int pos) = 0;
  virtual void SetText(const std::string& text) = 0;
  // True when the user asked to stop.
  virtual bool IsCancelled() const = 0;
};

class IUiServices {
 public:
  virtual ~IUiServices() = default;

  // Shows a box; returns IDOK, IDCANCEL, IDYES or IDNO.
  virtual int MessageBox(const std::string& text, const std::string& caption, unsigned type) = 0;

  // File dialogs: filter in the "Text (*.txt)|*.txt||" form. True with a path
  // when the user chose one.
  virtual bool OpenFileDialog(const std::string& title, const std::string& filter, const std::string& initialPath,
                              std::string& chosen) = 0;
  virtual bool SaveFileDialog(const std::string& title, const std::string& filter, const std::string& initialPath,
                              std::string& chosen) = 0;

  // Starts the progress display of a long operation; it ends when the
  // returned object is destroyed.
  virtual std::unique_ptr<IProgress> BeginProgress(const std::string& title) = 0;

  // A question with Yes and No (the default) under the caller's caption;
  // IDYES or IDNO. Without a window the answer is No.
  virtual int YesNoPrompt(const std::string& question, const std::string& caption);

  // --- Bremt box downloads and consoles (headless: none made, cancelled) -----
  // A new download dialog; null when there is no window to show it in.
  virtual std::unique_ptr<IDownloadDialog> CreateDownloadDialog() { return nullptr; }
  // The port the user picks among several USB bridges: true with its text.
  virtual bool SelectSerialPort(const std::vector<uint32_t>& /*ports*/, std::string& /*chosen*/) { return false; }

  // --- system-controller configuration transfer ----------------------------
  // The save dialog that also tells which filter entry (1 the first) was
  // chosen. Default: the plain save dialog, entry 1.
  virtual bool SaveFileDialogWithFilter(const std::string& title, const std::string& filter,
                                        const std::string& initialPath, std::string& chosen, int& filterIndex);
  // The choice of one connected system-controller pair of the entity class
  // (and configuration version for class 4); true with the pair on OK.
  // Headless: cancelled.
  virtual bool SelectConfigController(int32_t /*entityClass*/, int /*version*/,
                                      std::shared_ptr<CVkDevice>& /*chosen*/) {
    return false;
  }
};

// The services in force (the headless default until one is installed).
IUiServices& UiServices();
// Installs services (null restores the headless default). Not owned.
void SetUiServices(IUiServices* services);

// Logs every request and answers with the default button.
class HeadlessUiServices : public IUiServices {
 public:
  int MessageBox(const std::string& text, const std::string& caption, unsigned type) override;
  bool OpenFileDialog(const std::string& title, const std::string& filter, const std::string& initialPath,
                      std::string& chosen) override;
  bool SaveFileDialog(const std::string& title, const std::string& filter, const std::string& initialPath,
                      std::string& chosen) override;
  std::unique_ptr<IProgress> BeginProgress(const std::string& title) override;
  int YesNoPrompt(const std::string& question, const std::string& caption) override;
};
