/*
 * Runs one FlashTransfer behind a small dialog and polls it from a timer. The constructor builds
 * the transfer with the shared timing and lays out the controls; the first show starts the
 * transfer and then the timer. Each tick copies the status text and the progress until the
 * transfer reports that it has finished, then joins it and ends the dialog with the outcome.
 * Timing and timer period are shared by all instances under one mutex: the timing is read at
 * construction, the period at the first show, so a later SetTiming does not reach them.
 */
#include "vorlign/maintenance/ui/DlgDownloadKBNProgress.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <mutex>

#include "vkdialog/DialogLayout.h"
#include "vorlign/core/VkException.h"

namespace VkSetting {

namespace dlgdownloadkbnprogress {

struct Settings {
  std::mutex lock;
  FlashTransferTiming timing;
  int timerMs = 1000;
};

Settings& Shared() {
  // Built on first use and shared by every dialog. Callers hold lock while they touch the other
  // fields.
  static Settings settings;
  return settings;
}

}  // namespace dlgdownloadkbnprogress

using namespace dlgdownloadkbnprogress;

void CDlgDownloadKBNProgress::SetTiming(const FlashTransferTiming& timing, int timerMs) {
  std::lock_guard<std::mutex> g(Shared().lock);
  Shared().timing = timing;
  Shared().timerMs = timerMs;
}

CDlgDownloadKBNProgress::CDlgDownloadKBNProgress(std::shared_ptr<CVkP2Device> device,
                                                 const std::filesystem::path& imageFile, const FLASH_IMAGE_INFO& image,
                                                 QWidget* parent)
    : vkui::DialogBase(IDD, parent) {
  VK_TRY
    FlashTransferTiming timing;
    {
      // The timing is copied out so that the transfer is built without holding the lock.
      std::lock_guard<std::mutex> g(Shared().lock);
      timing = Shared().timing;
    }
    transfer_ = std::make_shared<FlashTransfer>(std::move(device), imageFile, image, timing);
    setObjectName("DlgDownloadKBNProgress");
    setWindowTitle("Download Flash File");
    setWindowIcon(QApplication::windowIcon());
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    setFixedSize(MapDialogSize(QSize(260, 62)));
    status_ = vkui::AddLabel(*this, IDC_STATUS, QString(), QRect(7, 7, 246, 20));
    status_->setWordWrap(true);
    progress_ = vkui::PlaceAt(*this, new QProgressBar(this), IDC_PROGRESS, QRect(7, 32, 246, 14));
    progress_->setRange(0, 100);
    progress_->setValue(0);
    cancel_ = vkui::PlaceAt(*this, new QPushButton("Cancel", this), IDC_CANCEL, QRect(203, 48, 50, 12));
    cancel_->hide();
  VK_CATCH_VOID("CDlgDownloadKBNProgress::CDlgDownloadKBNProgress()")
}

CDlgDownloadKBNProgress::~CDlgDownloadKBNProgress() = default;

void CDlgDownloadKBNProgress::showEvent(QShowEvent* e) {
  DialogBase::showEvent(e);
  if (started_) return;
  // A dialog that is hidden and shown again gets another show event; the flag keeps the transfer
  // from being started twice.
  started_ = true;
  VK_TRY
    status_->setText(QString::fromStdString(transfer_->GetStatusText()));
    transfer_->Start();
    int timerMs = 1000;
    {
      std::lock_guard<std::mutex> g(Shared().lock);
      timerMs = Shared().timerMs;
    }
    SetTimer(kTimerId, timerMs);
  VK_CATCH_VOID("CDlgDownloadKBNProgress::OnInitDialog()")
}

bool CDlgDownloadKBNProgress::PreTranslateMessage(QKeyEvent* key) {
  if (key && key->type() == QEvent::KeyPress && key->key() == Qt::Key_Escape) return true;
  return DialogBase::PreTranslateMessage(key);
}

bool CDlgDownloadKBNProgress::OnCommand(int id) {
  if (id == IDC_CANCEL) {
    transfer_->Cancel();
    return true;
  }
  // Closing happens only once the transfer ended.
  if (id == IDOK || id == IDCANCEL) return true;
  return DialogBase::OnCommand(id);
}

void CDlgDownloadKBNProgress::OnTimer(int id) {
  if (id != kTimerId || ending_) return;
  VK_TRY
    status_->setText(QString::fromStdString(transfer_->GetStatusText()));
    if (!transfer_->IsFinished()) {
      const int position = transfer_->ProgressAt(FlashTransfer::Clock::now());
      // A negative position leaves the bar at its last value.
      if (position >= 0) progress_->setValue(position);
      return;
    }
    // Set before the message boxes: a tick that still arrives while one is open returns at the top
    // and does not join and end a second time.
    ending_ = true;
    KillTimer(kTimerId);
    // This comes before the outcome is tested, so the bar is full after a failure too.
    progress_->setValue(100);
    transfer_->Join();
    if (transfer_->IsFailed()) {
      std::string cause = transfer_->GetErrorText();
      if (cause.empty()) cause = "Unknown error.";
      MessageBox(QString::fromStdString("Failed downloading flash file. Error cause: " + cause), QString(),
                 MB_OK | MB_ICONERROR);
      EndDialog(IDCANCEL);
      return;
    }
    if (showCompletion_) MessageBox("The flash file has been downloaded.", QString(), MB_OK | MB_ICONINFORMATION);
    EndDialog(IDOK);
  VK_CATCH_VOID("CDlgDownloadKBNProgress::OnTimer()")
}

}  // namespace VkSetting
