/*
 * Waits for a configuration transfer on a worker thread while the dialog's thread polls by timer.
 * The first showEvent runs Prepare, starts the worker and then the timer; the worker leaves its
 * outcome in two atomics, and OnTimer joins it and calls OnDone. Cancel only sets an event, so a
 * cancelled transfer ends along the same path as a finished one. Widgets are touched on the
 * dialog's side only, never by the worker's own code here.
 */
#include "vorlign/maintenance/ui/DlgCfgUploadProgress.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <cstdio>

#include "vkdialog/DialogLayout.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/devices/VkHASystemcontroller.h"
#include "vorlign/devices/VkSystemController.h"

namespace dlgcfguploadprogress {

// The format must hold exactly two %s, alias first and address second. Text beyond 511 bytes is
// cut.
std::string Bracketed(const char* format, const std::string& alias, const std::string& ip) {
  char text[512];
  std::snprintf(text, sizeof text, format, alias.c_str(), ip.c_str());
  return text;
}

}  // namespace dlgcfguploadprogress

CDlgCfgUploadProgress::CDlgCfgUploadProgress(std::shared_ptr<CVkSystemController> device, bool upload, bool showResult,
                                             QWidget* parent)
    : vkui::DialogBase(IDD, parent), device_(std::move(device)), upload_(upload), showResult_(showResult) {
  setObjectName("DlgCfgUploadProgress");
  BuildTextAndBar(84, IDC_TEXT, IDC_PROGRESS);
  autoClose_ = vkui::AddCheck(*this, IDC_AUTO_CLOSE, "Close this automatically when the upload completes.",
                              QRect(7, 48, 258, 10));
  ok_ = vkui::PlaceAt(*this, new QPushButton("OK", this), IDC_OK, QRect(158, 64, 50, 14));
  cancel_ = vkui::PlaceAt(*this, new QPushButton("Cancel", this), IDC_CANCEL_TRANSFER, QRect(215, 64, 50, 14));
}

// Builds no controls, so ok_, cancel_ and autoClose_ stay null. A derived class has to create the
// text and the bar, for instance with BuildTextAndBar, before the dialog is shown, and must
// override Prepare and OnDone, whose versions here use the button and the check box without a null
// test.
CDlgCfgUploadProgress::CDlgCfgUploadProgress(unsigned templateId, std::shared_ptr<CVkSystemController> device,
                                             bool upload, bool showResult, QWidget* parent)
    : vkui::DialogBase(templateId, parent), device_(std::move(device)), upload_(upload), showResult_(showResult) {}

void CDlgCfgUploadProgress::BuildTextAndBar(int height, int textId, int progressId) {
  setWindowTitle(upload_ ? "Upload Configuration" : "Download Configuration");
  setWindowIcon(QApplication::windowIcon());
  setWindowFlag(Qt::WindowCloseButtonHint, false);
  setFixedSize(MapDialogSize(QSize(272, height)));
  text_ = vkui::AddLabel(*this, textId, "Updating...", QRect(7, 7, 258, 22));
  text_->setWordWrap(true);
  progress_ = vkui::PlaceAt(*this, new QProgressBar(this), progressId, QRect(7, 32, 258, 12));
}

// Destroying a std::thread that is still joinable ends the program, so the worker is joined here
// if OnTimer has not done it. Setting the event first lets the wait end early instead of holding
// the destructor for the whole transfer.
CDlgCfgUploadProgress::~CDlgCfgUploadProgress() {
  if (worker_.joinable()) {
    cancelEvent_.Set();
    worker_.join();
  }
}

std::string CDlgCfgUploadProgress::OpeningText(bool upload, int entityClass, const std::string& alias,
                                               const std::string& ip) {
  struct Texts {
    int entityClass;
    const char* upload;
    const char* download;
  };
  static constexpr Texts kTexts[] = {
      {13, "Uploading configuration from Saltor1500: [%s - %s]. Please wait...",
       "Downloading configuration to Saltor1500 [%s - %s]. Please wait..."},
      {9, "Uploading configuration from Lunet: [%s - %s]. Please wait...",
       "Downloading configuration to Lunet [%s - %s]. Please wait..."},
      {-1, "Uploading configuration from SC: [%s - %s]. Please wait...",
       "Downloading configuration to SC: [%s - %s]. Please wait..."},
  };
  // The last row is the fallback: class 9 selects the Lunet texts, while class 0, which
  // CurrentOpeningText passes when there is no pair, matches no row and keeps the SC texts.
  const Texts* chosen = &kTexts[2];
  for (const Texts& t : kTexts)
    if (t.entityClass == entityClass) chosen = &t;
  return dlgcfguploadprogress::Bracketed(upload ? chosen->upload : chosen->download, alias, ip);
}

void CDlgCfgUploadProgress::StoreAutoClose() {
  if (autoClose_ != nullptr) CVkWorkSpace::GetInstance()->SetMessageMode(autoClose_->isChecked() ? 1 : 0);
}

bool CDlgCfgUploadProgress::Prepare() {
  ok_->setEnabled(false);
  autoClose_->setChecked(CVkWorkSpace::GetInstance()->GetMessageMode() == 1);
  if (device_) ShowOpeningText();
  return true;
}

std::string CDlgCfgUploadProgress::CurrentOpeningText() const {
  auto pair = device_->GetPair();
  const int entityClass = pair ? pair->GetEntityClass() : 0;
  return OpeningText(upload_, entityClass, device_->GetAlias(), device_->GetIPAddress());
}

void CDlgCfgUploadProgress::ShowOpeningText() {
  // Remembered before the text is built, which reads the alias again. If the name changes between
  // the two reads, the next tick sees a difference and redraws; in the reverse order an outdated
  // text could stay.
  shownAlias_ = device_->GetAlias();
  text_->setText(QString::fromStdString(CurrentOpeningText()));
}

int CDlgCfgUploadProgress::Wait() { return device_->WaitForConfigTransfer(upload_, &cancelEvent_); }

void CDlgCfgUploadProgress::showEvent(QShowEvent* e) {
  DialogBase::showEvent(e);
  // A dialog hidden and shown again gets another show event; a second start would assign to a
  // worker_ that may still be joinable, which ends the program.
  if (started_) return;
  started_ = true;
  VK_TRY
    if (!Prepare()) {
      finished_ = true;
      EndDialog(IDCANCEL);
      return;
    }
    StartWorker();
    progress_->setRange(0, 100);
    SetTimer(kTimerId, 10);
  VK_CATCH_VOID("CDlgCfgUploadProgress::OnInitDialog()")
}

void CDlgCfgUploadProgress::StartWorker() {
  // The cancel event is reset before the worker can look at it.
  cancelEvent_.Reset();
  worker_ = std::thread([this] {
    CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "CheckInitEvent started, thread id: 0x%04x",
                                      platform::CurrentThreadId());
    // The result is stored before done_ is raised, so whoever sees done_ also sees the final
    // result. Without a device success_ stays 0 and the dialog ends as failed.
    if (device_) success_ = Wait();
    done_ = true;
  });
}

bool CDlgCfgUploadProgress::PreTranslateMessage(QKeyEvent* key) {
  if (key && key->type() == QEvent::KeyPress && key->key() == Qt::Key_Escape) return true;
  return DialogBase::PreTranslateMessage(key);
}

bool CDlgCfgUploadProgress::OnCommand(int id) {
  VK_TRY
    if (id == IDC_OK && ok_ != nullptr) {
      // Prepare disables OK and OnDone enables it, so the command does nothing while the transfer
      // runs.
      if (!ok_->isEnabled()) return true;
      StoreAutoClose();
      finished_ = true;
      // Only the value 1 counts as success; any other result gives IDCANCEL.
      EndDialog(success_.load() == 1 ? IDOK : IDCANCEL);
      return true;
    }
    if (id == IDC_CANCEL_TRANSFER && cancel_ != nullptr) {
      // The worker's wait sees the event and clears the result flag.
      cancelEvent_.Set();
      return true;
    }
  VK_CATCH_VOID("CDlgCfgUploadProgress::OnCommand()")
  // Only the dialog's own buttons close it.
  if (id == IDOK || id == IDCANCEL) return true;
  return DialogBase::OnCommand(id);
}

std::string CDlgCfgUploadProgress::ResultText() const {
  if (success_.load() == 1)
    return upload_ ? "The configuration has been uploaded." : "The configuration has been downloaded.";
  return upload_ ? "The upload failed." : "The download failed.";
}

void CDlgCfgUploadProgress::OnTimer(int id) {
  // finished_ keeps a late tick from working on a dialog that has already ended.
  if (id != kTimerId || finished_) return;
  VK_TRY
    if (!done_.load()) {
      if (device_) {
        progress_->setValue(device_->GetTransferProgress());
        if (device_->GetAlias() != shownAlias_) ShowOpeningText();
      }
      return;
    }
    // Stopped before the join and OnDone, so the end is handled once. The join hardly blocks,
    // because raising done_ is the worker's last statement.
    KillTimer(kTimerId);
    progress_->setValue(100);
    if (worker_.joinable()) worker_.join();
    OnDone();
  VK_CATCH_VOID("CDlgCfgUploadProgress::OnTimer()")
}

// Without showResult_ the text stays as it was and the dialog waits for OK even if the box is
// ticked. With it, a ticked box closes the dialog after a failure too, then with IDCANCEL.
void CDlgCfgUploadProgress::OnDone() {
  ok_->setEnabled(true);
  if (!showResult_) return;
  text_->setText(QString::fromStdString(ResultText()));
  if (autoClose_->isChecked()) {
    StoreAutoClose();
    finished_ = true;
    EndDialog(success_.load() == 1 ? IDOK : IDCANCEL);
  }
}
