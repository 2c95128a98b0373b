#pragma once
// The Bremt box transfer dialog (template 240): runs one software, EDID
// download or EDID read on its worker, shows the engine's text and progress,
// and closes itself when the worker is done: OK after a finished transfer,
// Cancel otherwise. Received bytes come as UM_DOWNLOAD_RECV_DATA (serial
// link) or through the TCP link's receive callback. Escape is swallowed.
#include <memory>
#include <string>
#include <thread>

#include "vkdialog/DialogBase.h"
#include "vorlign/core/DownloadDialog.h"
#include "vorlign/maintenance/BremtTransfer.h"

class QLabel;
class QProgressBar;
class QPushButton;

class CVkDlgDownloadDnSoftware : public vkui::DialogBase, public IDownloadDialog {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 240;
  static constexpr int IDC_TEXT = 1054;
  static constexpr int IDC_PROGRESS = 1055;
  static constexpr int IDC_CANCEL = 1053;
  static constexpr int kStartTimer = 2011;
  static constexpr int kShowTimer = 2012;

  explicit CVkDlgDownloadDnSoftware(QWidget* parent = nullptr);
  ~CVkDlgDownloadDnSoftware() override;

  // --- IDownloadDialog ----------------------------------------------------------------
  void SetInputs(const DownloadDialogInputs& inputs) override;
  int DoModal() override;
  int GetResult() const override { return result_; }
  uint16_t GetPort() const override { return inputs_.port; }
  platform::HWND GetMessageHandle() const override { return GetSafeHwnd(); }

  // The waits of every transfer (tests shorten them).
  static void SetTiming(const VkSetting::BremtTransferTiming& timing);

  VkSetting::BremtTransfer* GetTransfer() const { return transfer_.get(); }
  QProgressBar* GetProgressBar() const { return progress_; }
  QLabel* GetText() const { return text_; }

 protected:
  bool OnCommand(int id) override;
  void OnOK() override {}
  void OnCancel() override {}
  void OnTimer(int id) override;
  platform::LRESULT OnMessage(platform::Message& m) override;
  void showEvent(QShowEvent* e) override;
  bool PreTranslateMessage(QKeyEvent* key) override;

 private:
  void StartWorker();
  void ShowEngine();
  void Finish();

  DownloadDialogInputs inputs_;
  std::unique_ptr<VkSetting::BremtTransfer> transfer_;
  std::thread worker_;
  int runResult_ = VkSetting::BremtTransfer::kFailure;
  std::string warning_;  // shown when the worker is done
  int result_ = 0;
  bool started_ = false;
  bool ending_ = false;
  QLabel* text_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QPushButton* cancel_ = nullptr;
};
