#pragma once
// The progress of one flash transfer (template 262): the transfer runs in
// its engine; this dialog shows its status and progress every second and
// closes once it ended: OK when the device wrote the image, Cancel on any
// failure (after saying why). Escape does not close it.
#include <filesystem>
#include <memory>

#include "vkdialog/DialogBase.h"
#include "vorlign/maintenance/FlashTransfer.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace VkSetting {

class CDlgDownloadKBNProgress : public vkui::DialogBase {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 262;
  static constexpr int IDC_STATUS = 1101;
  static constexpr int IDC_PROGRESS = 1102;
  static constexpr int IDC_CANCEL = 1103;
  static constexpr int kTimerId = 1;

  CDlgDownloadKBNProgress(std::shared_ptr<CVkP2Device> device, const std::filesystem::path& imageFile,
                          const FLASH_IMAGE_INFO& image, QWidget* parent = nullptr);
  ~CDlgDownloadKBNProgress() override;

  void SetShowCompletionMessage(bool show) { showCompletion_ = show; }
  const std::shared_ptr<FlashTransfer>& GetTransfer() const { return transfer_; }
  QProgressBar* GetProgressBar() const { return progress_; }
  QLabel* GetStatusText() const { return status_; }

  // The waits of every transfer and the timer's period (tests shorten them).
  static void SetTiming(const FlashTransferTiming& timing, int timerMs = 1000);

 protected:
  bool OnCommand(int id) override;
  void OnOK() override {}
  void OnCancel() override {}
  void OnTimer(int id) override;
  void showEvent(QShowEvent* e) override;
  bool PreTranslateMessage(QKeyEvent* key) override;

 private:
  std::shared_ptr<FlashTransfer> transfer_;
  bool showCompletion_ = true;
  bool started_ = false;
  bool ending_ = false;
  QLabel* status_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

}  // namespace VkSetting
