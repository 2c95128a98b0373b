#pragma once
// A scripted IUiServices for tests: answers come from queues (an empty queue
// gives the default button or "no file"), every box and dialog is recorded.
// Install it for one scope with ScopedUiServices.
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "vorlign/core/UiServices.h"

namespace vktest {

class ScriptedUiServices : public IUiServices {
 public:
  struct Box {
    std::string text;
    std::string caption;
    unsigned type = 0;
  };
  struct FileDialog {
    bool save = false;
    std::string title;
    std::string filter;
    std::string initialPath;
  };

  // Queue the answer of the next message box.
  void QueueAnswer(int answer) {
    std::lock_guard<std::mutex> lock(mutex_);
    answers_.push_back(answer);
  }
  // Queue the path the next file dialog returns (empty: the user cancels).
  void QueueFile(std::string path) {
    std::lock_guard<std::mutex> lock(mutex_);
    files_.push_back(std::move(path));
  }

  std::vector<Box> Boxes() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return boxes_;
  }
  std::vector<std::string> BoxTexts() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> texts;
    for (const auto& b : boxes_) texts.push_back(b.text);
    return texts;
  }
  std::vector<FileDialog> FileDialogs() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return dialogs_;
  }
  std::vector<std::string> ProgressTitles() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return progress_;
  }
  void Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    boxes_.clear();
    prompts_.clear();
    dialogs_.clear();
    progress_.clear();
    answers_.clear();
    files_.clear();
  }

  int MessageBox(const std::string& text, const std::string& caption, unsigned type) override {
    std::lock_guard<std::mutex> lock(mutex_);
    boxes_.push_back({text, caption, type});
    if (!answers_.empty()) {
      int a = answers_.front();
      answers_.pop_front();
      return a;
    }
    return DefaultAnswer(type);
  }
  bool OpenFileDialog(const std::string& title, const std::string& filter, const std::string& initialPath,
                      std::string& chosen) override {
    return File(false, title, filter, initialPath, chosen);
  }
  bool SaveFileDialog(const std::string& title, const std::string& filter, const std::string& initialPath,
                      std::string& chosen) override {
    return File(true, title, filter, initialPath, chosen);
  }
  // Recorded as a Yes/No box with No as default (and among Prompts()).
  int YesNoPrompt(const std::string& question, const std::string& caption) override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      prompts_.push_back({question, caption, MB_YESNO | MB_DEFBUTTON2});
    }
    return MessageBox(question, caption, MB_YESNO | MB_DEFBUTTON2);
  }
  std::vector<Box> Prompts() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return prompts_;
  }
  std::unique_ptr<IProgress> BeginProgress(const std::string& title) override {
    std::lock_guard<std::mutex> lock(mutex_);
    progress_.push_back(title);
    return std::make_unique<Progress>();
  }

  // The answer of a box whose queue is empty: its default button.
  static int DefaultAnswer(unsigned type) {
    switch (type & 0xF) {
      case MB_YESNO:
      case MB_YESNOCANCEL:
        return (type & MB_DEFBUTTON2) ? IDNO : IDYES;
      case MB_OKCANCEL:
        return (type & MB_DEFBUTTON2) ? IDCANCEL : IDOK;
      default:
        return IDOK;
    }
  }

 private:
  class Progress : public IProgress {
   public:
    void SetRange(int, int) override {}
    void SetPos(int) override {}
    void SetText(const std::string&) override {}
    bool IsCancelled() const override { return false; }
  };

  bool File(bool save, const std::string& title, const std::string& filter, const std::string& initialPath,
            std::string& chosen) {
    std::lock_guard<std::mutex> lock(mutex_);
    dialogs_.push_back({save, title, filter, initialPath});
    if (files_.empty()) return false;
    std::string f = files_.front();
    files_.pop_front();
    if (f.empty()) return false;
    chosen = f;
    return true;
  }

  mutable std::mutex mutex_;
  std::deque<int> answers_;
  std::deque<std::string> files_;
  std::vector<Box> boxes_;
  std::vector<Box> prompts_;
  std::vector<FileDialog> dialogs_;
  std::vector<std::string> progress_;
};

// Installs the services for one scope and restores the headless default.
class ScopedUiServices {
 public:
  explicit ScopedUiServices(IUiServices& services) { SetUiServices(&services); }
  ~ScopedUiServices() { SetUiServices(nullptr); }
  ScopedUiServices(const ScopedUiServices&) = delete;
  ScopedUiServices& operator=(const ScopedUiServices&) = delete;
};

}  // namespace vktest
