#pragma once
// The progress of one system-controller configuration upload or download
// (template 257). Its worker waits for the controller's finished event or
// the dialog's cancel event (the controller's WaitForConfigTransfer); a
// 10 ms timer shows the controller's progress, then the result. It ends with
// OK after a successful transfer and Cancel otherwise, by itself when "Close
// this automatically when the upload completes." is ticked. Escape is
// swallowed.
#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "platform/Sync.h"
#include "vkdialog/DialogBase.h"

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class CVkSystemController;

class CDlgCfgUploadProgress : public vkui::DialogBase {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 257;
  static constexpr int IDC_PROGRESS = 1018;
  static constexpr int IDC_TEXT = 1079;
  static constexpr int IDC_OK = 1198;
  static constexpr int IDC_CANCEL_TRANSFER = 1199;
  static constexpr int IDC_AUTO_CLOSE = 1197;
  static constexpr int kTimerId = 1;

  // upload: 1 upload, 0 download; showResult: the result is shown.
  CDlgCfgUploadProgress(std::shared_ptr<CVkSystemController> device, bool upload, bool showResult,
                        QWidget* parent = nullptr);
  ~CDlgCfgUploadProgress() override;

  // The opening text of a transfer of the controller (entity class 13, 9 or other).
  static std::string OpeningText(bool upload, int entityClass, const std::string& alias, const std::string& ip);
  // Writes the check box into the workspace's "MessageMode".
  void StoreAutoClose();

  QProgressBar* GetProgressBar() const { return progress_; }
  QLabel* GetText() const { return text_; }
  bool IsDone() const { return done_.load(); }

 protected:
  // The reduced variant: its own template and controls, no buttons.
  CDlgCfgUploadProgress(unsigned templateId, std::shared_ptr<CVkSystemController> device, bool upload, bool showResult,
                        QWidget* parent);
  // The caption, size, text and bar that both variants have.
  void BuildTextAndBar(int height, int textId, int progressId);
  bool OnCommand(int id) override;
  void OnOK() override {}
  void OnCancel() override {}
  void OnTimer(int id) override;
  void showEvent(QShowEvent* e) override;
  bool PreTranslateMessage(QKeyEvent* key) override;

  // The opening text; false when nothing can start (the dialog then ends).
  virtual bool Prepare();
  // The opening text with the controller's name as it is now.
  virtual std::string CurrentOpeningText() const;
  // Shows it, and which name it shows (a transfer may start before the
  // controller's name has arrived: the timer shows it once it is known).
  void ShowOpeningText();
  // The worker's wait; the success flag.
  virtual int Wait();
  // The end once the worker is done.
  virtual void OnDone();
  void StartWorker();
  std::string ResultText() const;

  const std::shared_ptr<CVkSystemController> device_;
  const bool upload_;
  const bool showResult_;
  QProgressBar* progress_ = nullptr;
  QLabel* text_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QCheckBox* autoClose_ = nullptr;
  std::thread worker_;
  std::atomic<bool> done_{false};
  std::atomic<int> success_{0};
  platform::Event cancelEvent_{true, false};
  std::string shownAlias_;
  bool started_ = false;
  bool finished_ = false;
};
