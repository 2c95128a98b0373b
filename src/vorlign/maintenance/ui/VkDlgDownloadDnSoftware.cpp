/*
 * Runs a BremtTransfer on a worker thread while a modal dialog shows its progress. SetInputs must
 * come before DoModal; the first show event then sets a short timer, which starts the worker and a
 * second timer that polls status and progress. Received bytes and the worker's messages reach the
 * dialog as posted messages on its own thread. The worker's last act is to post WM_CLOSE, upon
 * which Finish joins it and ends the dialog with the result. Cancelling only asks the transfer to
 * stop, so the closing takes the same way.
 */
#include "vorlign/maintenance/ui/VkDlgDownloadDnSoftware.h"

#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <mutex>

#include "vkdialog/DialogLayout.h"
#include "vkdialog/VkModelessMsg.h"
#include "vkshared/messages.h"
#include "vorlign/communication/VkComEthernet.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/DownloadDialog.h"
#include "vorlign/uiinterfaces/VkDeviceUIInterfaceManager.h"
#include "vorlign/uiinterfaces/VkUSBBremtUIInterface.h"

using VkSetting::BremtTransfer;

namespace vkdlgdownloaddnsoftware {

// Timing shared by all dialogs. SetInputs copies it, so a change through SetTiming reaches the
// transfers set up after it, not one that already exists.
struct Settings {
  std::mutex lock;
  VkSetting::BremtTransferTiming timing;
};

Settings& Shared() {
  static Settings settings;
  return settings;
}

}  // namespace vkdlgdownloaddnsoftware

void CVkDlgDownloadDnSoftware::SetTiming(const VkSetting::BremtTransferTiming& timing) {
  std::lock_guard<std::mutex> g(vkdlgdownloaddnsoftware::Shared().lock);
  vkdlgdownloaddnsoftware::Shared().timing = timing;
}

CVkDlgDownloadDnSoftware::CVkDlgDownloadDnSoftware(QWidget* parent) : vkui::DialogBase(IDD, parent) {
  setObjectName("VkDlgDownloadDnSoftware");
  setWindowTitle(QString());
  // No close button in the title bar, as the dialog has to stay until the worker has ended.
  setWindowFlag(Qt::WindowCloseButtonHint, false);
  setFixedSize(MapDialogSize(QSize(260, 58)));
  text_ = vkui::AddLabel(*this, IDC_TEXT, "Start to download the file...", QRect(7, 7, 246, 20));
  text_->setWordWrap(true);
  progress_ = vkui::PlaceAt(*this, new QProgressBar(this), IDC_PROGRESS, QRect(7, 30, 246, 12));
  progress_->setRange(0, BremtTransfer::kProgressMax);
  progress_->setValue(0);
  cancel_ = vkui::PlaceAt(*this, new QPushButton("Cancel", this), IDC_CANCEL, QRect(203, 44, 50, 12));
  cancel_->hide();
}

CVkDlgDownloadDnSoftware::~CVkDlgDownloadDnSoftware() {
  // After Finish the thread is already joined and this is skipped. Otherwise it must be joined
  // here: the worker uses this object, and destroying a joinable std::thread terminates the
  // program.
  if (worker_.joinable()) {
    if (transfer_) transfer_->Cancel();
    worker_.join();
  }
  // The transfer still uses its link when it goes; the link goes after it.
  transfer_.reset();
  inputs_.transport.reset();
}

void CVkDlgDownloadDnSoftware::SetInputs(const DownloadDialogInputs& inputs) {
  VK_TRY
    transfer_.reset();  // before the link it used
    // The copy in inputs_ keeps the link alive for the plain pointer that the transfer is given
    // below.
    inputs_ = inputs;
    VkSetting::BremtTransferInputs in;
    in.path = inputs.path;
    in.applicationImage = inputs.applicationImage != 0;
    in.imageType = inputs.imageType;
    // The link's kind tells the mode: the Ethernet box may carry a USB
    // standby's port while it talks TCP.
    in.serialMode = dynamic_cast<VkCommunication::CVkComEthernet*>(inputs.transport.get()) == nullptr;
    in.device = inputs.device;
    in.edid = inputs.edidData;
    // Without EDID data the capacity is forced to 0, so a null buffer never goes along with a
    // size.
    in.edidCapacity = inputs.edidData != nullptr ? inputs.edidCapacity : 0;
    in.edidLength = static_cast<int32_t>(inputs.dataLength);
    VkSetting::BremtTransferTiming timing;
    {
      // The lock covers just the copy; the transfer is built without holding it.
      std::lock_guard<std::mutex> g(vkdlgdownloaddnsoftware::Shared().lock);
      timing = vkdlgdownloaddnsoftware::Shared().timing;
    }
    transfer_ = std::make_unique<BremtTransfer>(std::move(in), inputs.transport.get(), timing);
  VK_CATCH_VOID("CVkDlgDownloadDnSoftware::SetInputs()")
}

int CVkDlgDownloadDnSoftware::DoModal() { return vkui::DialogBase::DoModal(); }

void CVkDlgDownloadDnSoftware::showEvent(QShowEvent* e) {
  DialogBase::showEvent(e);
  // Later show events must not start the transfer a second time.
  if (started_) return;
  started_ = true;
  VK_TRY
    progress_->setRange(0, BremtTransfer::kProgressMax);
    if (transfer_ && inputs_.transport != nullptr &&
        dynamic_cast<VkCommunication::CVkComEthernet*>(inputs_.transport.get()) != nullptr)
      transfer_->AttachTcp();
    // The start waits for a timer, so the show event has returned before the worker runs or the
    // dialog ends for want of a link.
    SetTimer(kStartTimer, 10);
  VK_CATCH_VOID("CVkDlgDownloadDnSoftware::OnInitDialog()")
}

bool CVkDlgDownloadDnSoftware::PreTranslateMessage(QKeyEvent* key) {
  // Escape is swallowed here, before the base class can treat it as a cancel.
  if (key && key->type() == QEvent::KeyPress && key->key() == Qt::Key_Escape) return true;
  return DialogBase::PreTranslateMessage(key);
}

bool CVkDlgDownloadDnSoftware::OnCommand(int id) {
  if (id == IDC_CANCEL) {
    // This is a request only. The dialog stays open until Execute returns and the worker posts
    // WM_CLOSE; the button is disabled as one request is enough.
    if (transfer_) transfer_->Cancel();
    cancel_->setEnabled(false);
    return true;
  }
  // The dialog closes only when its worker is done.
  if (id == IDOK || id == IDCANCEL) return true;
  return DialogBase::OnCommand(id);
}

void CVkDlgDownloadDnSoftware::OnTimer(int id) {
  VK_TRY
    if (id == kStartTimer) {
      // Stopped first so that the worker is started once: assigning to worker_ while it is still
      // joinable would terminate the program.
      KillTimer(kStartTimer);
      // Without a link nothing can run: the dialog would never close.
      if (!transfer_ || inputs_.transport == nullptr) {
        // Marks the dialog as ended, so that a WM_CLOSE arriving later makes Finish return at
        // once.
        ending_ = true;
        result_ = 0;
        EndDialog(IDCANCEL);
        return;
      }
      StartWorker();
      SetTimer(kShowTimer, 50);
      return;
    }
    if (id == kShowTimer) ShowEngine();
  VK_CATCH_VOID("CVkDlgDownloadDnSoftware::OnTimer()")
}

void CVkDlgDownloadDnSoftware::StartWorker() {
  // Handle and device are fetched on the dialog's thread and captured by value, so the worker does
  // not read them from the dialog, and the device lives as long as the thread's function.
  const platform::HWND self = GetSafeHwnd();
  std::shared_ptr<CVkDevice> device = inputs_.device;
  worker_ = std::thread([this, self, device] {
    VkSetting::BremtTransferHost host;
    // Stored without a lock: Finish reads warning_ only after the join. The same holds for
    // runResult_.
    host.showWarning = [this](const std::string& text) { warning_ = text; };
    host.showMessage = [self](const std::string& text) {
      // Posted rather than shown directly, because Qt widgets may be used only on the GUI thread.
      platform::PostMessage(self, vkmsg::UM_DN_SHOW_MESSAGE, 0, 0, platform::MakePayload(text));
    };
    host.releaseDialog = [device] {
      if (auto* usb = dynamic_cast<CVkUSBBremtUIInterface*>(UIInterfaces().ForSerialBox(device).Get()))
        usb->SetDownloadDlg(nullptr, DOWNLOAD_NO_USB_PORT);
    };
    runResult_ = transfer_->Execute(host);
    // Must stay last: by the time the dialog handles it, the result is stored and the join in
    // Finish has next to nothing to wait for.
    platform::PostMessage(self, vkmsg::WM_CLOSE);
  });
}

void CVkDlgDownloadDnSoftware::ShowEngine() {
  if (!transfer_) return;
  const std::string status = transfer_->GetStatusText();
  // An empty status keeps the text on show, at first the one set in the constructor. This runs
  // while Execute is working on the other thread.
  if (!status.empty()) text_->setText(QString::fromStdString(status));
  progress_->setValue(transfer_->GetProgress());
}

platform::LRESULT CVkDlgDownloadDnSoftware::OnMessage(platform::Message& m) {
  VK_TRY
    switch (m.msg) {
      case vkmsg::UM_DOWNLOAD_RECV_DATA:
        // A message without a string payload, or one that comes when there is no transfer, is
        // dropped.
        if (const std::string* bytes = m.PayloadAs<std::string>(); bytes != nullptr && transfer_)
          transfer_->Feed(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size());
        return 0;
      case vkmsg::UM_DN_SHOW_MESSAGE:
        // Over the window the transfer was started from: this dialog closes
        // right after and takes its own windows with it.
        if (const std::string* text = m.PayloadAs<std::string>())
          CVkModelessMsg::ShowMessageOver(parentWidget() ? parentWidget()->window() : nullptr,
                                          QString::fromStdString(*text));
        return 0;
      case vkmsg::WM_CLOSE:
        Finish();
        return 0;
      default:
        break;
    }
  VK_CATCH_VOID("CVkDlgDownloadDnSoftware::OnMessage()")
  return vkui::DialogBase::OnMessage(m);
}

void CVkDlgDownloadDnSoftware::Finish() {
  // The warning box below runs its own event loop, in which another WM_CLOSE could arrive; the
  // flag set before it stops a second pass.
  if (ending_) return;
  ending_ = true;
  KillTimer(kShowTimer);
  // From here on warning_ and runResult_ can be read, as the worker no longer writes them.
  if (worker_.joinable()) worker_.join();
  // Shows the final status and progress, which the stopped timer may have missed by up to 50 ms.
  ShowEngine();
  if (!warning_.empty()) MessageBox(QString::fromStdString(warning_), QString(), MB_OK | MB_ICONWARNING);
  // Any outcome other than kDone, a cancelled run included, gives 0 and IDCANCEL.
  result_ = runResult_ == BremtTransfer::kDone ? 1 : 0;
  EndDialog(result_ == 1 ? IDOK : IDCANCEL);
}
