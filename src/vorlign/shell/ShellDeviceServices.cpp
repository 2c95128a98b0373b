/*
 * Carries out device requests that need the user interface: each dialog is built, filled and run
 * modally inside a work item for the GUI thread, and its outcome is passed back through captured
 * locals. During a firmware download the dialog's transfer is shared in currentFlash_, so that
 * replies arriving through ForwardFlashReply reach it. A mutex guards that pointer and is held
 * only while it is set, copied or cleared.
 */
#include "vorlign/shell/ShellDeviceServices.h"

#include <QApplication>

#include "platform/DialogResults.h"
#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkDeviceType.h"
#include "vorlign/devices/VkHASystemcontroller.h"
#include "vorlign/devices/VkSystemController.h"
#include "vorlign/maintenance/FlashTransfer.h"
#include "vorlign/maintenance/ui/DlgCfgUploadProgress.h"
#include "vorlign/maintenance/ui/DlgSSSCCfgUploadProgress.h"
#include "vorlign/maintenance/ui/DlgDownloadKBNProgress.h"
#include "vorlign/maintenance/ui/DlgRevertDownload.h"
#include "vorlign/maintenance/ui/DlgRevertToLastUpdate.h"
#include "vorlign/registry/VkDBHarnwell.h"
#include "vorlign/shell/ShellUiServices.h"

platform::HWND CShellDeviceServices::GetDeviceViewPaneWindow() { return deviceViewPane_ ? deviceViewPane_() : 0; }

void CShellDeviceServices::StopPingThread() { CVkDBHarnwell::GetInstance()->StopPingThread(); }

void CShellDeviceServices::StartPingThread() { CVkDBHarnwell::GetInstance()->StartPingThread(); }

namespace shelldeviceservices {

// Null when no window of the program is active; the dialog then has no parent. It is called inside
// the work items, so the active window is looked up on the GUI thread.
QWidget* Owner() { return QApplication::activeWindow(); }

// Dialogs are windows of the user-interface thread.
void OnGuiThread(const std::function<void()>& work) { CShellUiServices::RunOnGuiThread(work); }

}  // namespace shelldeviceservices

bool CShellDeviceServices::RunFirmwareDownload(const std::shared_ptr<CVkP2Device>& device,
                                               const std::filesystem::path& imageFile, const FLASH_IMAGE_INFO& header,
                                               bool lastInBatch) {
  // Remains false unless the dialog ends with IDOK.
  bool ok = false;
  VK_TRY
    shelldeviceservices::OnGuiThread([&] {
      VkSetting::CDlgDownloadKBNProgress dialog(device, imageFile, header, shelldeviceservices::Owner());
      dialog.SetShowCompletionMessage(lastInBatch);
      {
        // The transfer is published before DoModal, since replies come in while the dialog runs.
        // The inner scope releases the lock first; held through DoModal, it would block
        // ForwardFlashReply for the whole download.
        std::lock_guard<std::mutex> g(flashLock_);
        currentFlash_ = dialog.GetTransfer();
      }
      ok = dialog.DoModal() == IDOK;
      // Once the dialog has ended, later replies find no transfer and are dropped.
      std::lock_guard<std::mutex> g(flashLock_);
      currentFlash_.reset();
    });
  VK_CATCH_VOID("CShellDeviceServices::RunFirmwareDownload()")
  return ok;
}

int CShellDeviceServices::RunConfigTransfer(const std::shared_ptr<CVkSystemController>& controller, bool upload,
                                            bool showResult) {
  int result = IDCANCEL;
  VK_TRY
    if (!controller) return IDCANCEL;
    // The chassis is reached through the controller's pair. If either is missing, the ordinary
    // dialog is used.
    auto pair = controller->GetPair();
    auto chassis = pair ? pair->GetParent() : nullptr;
    const bool smallScale = chassis && chassis->GetDeviceType() == DeviceType::SSSC;
    // The work captures locals by reference and the result is read right after, so this relies on
    // RunOnGuiThread returning only when the work is done.
    shelldeviceservices::OnGuiThread([&] {
      if (smallScale) {
        CDlgSSSCCfgUploadProgress dialog(controller, upload, showResult, shelldeviceservices::Owner());
        result = dialog.DoModal();
      } else {
        CDlgCfgUploadProgress dialog(controller, upload, showResult, shelldeviceservices::Owner());
        result = dialog.DoModal();
      }
    });
  VK_CATCH_VOID("CShellDeviceServices::RunConfigTransfer()")
  return result == IDOK ? IDOK : IDCANCEL;
}

void CShellDeviceServices::ForwardFlashReply(const CVkP2Device* sender, const P2MessageHeader& message) {
  std::shared_ptr<VkSetting::FlashTransfer> transfer;
  {
    std::lock_guard<std::mutex> g(flashLock_);
    // The copied pointer keeps the transfer alive even if the download ends and clears
    // currentFlash_ meanwhile. The message is then handled outside the lock, so a slow handler
    // does not hold up the dialog's own access.
    transfer = currentFlash_;
  }
  if (transfer) transfer->HandleDownloadMessage(sender, message);
}

void CShellDeviceServices::ShowRevertDownload(const DownloadStatusArray& records,
                                              const std::shared_ptr<CVkDevice>& active,
                                              const std::shared_ptr<CVkDevice>& standby, bool hasOwnChildren) {
  VK_TRY
    shelldeviceservices::OnGuiThread([&] {
      VkSetting::CDlgRevertDownload dialog(shelldeviceservices::Owner());
      // Records, members and the additional type are all set before DoModal, which returns only
      // after the dialog is closed.
      dialog.SetRecords(records);
      dialog.SetMembers(active, standby);
      dialog.SetShowAdditionalType(hasOwnChildren);
      dialog.DoModal();
    });
  VK_CATCH_VOID("CShellDeviceServices::ShowRevertDownload()")
}

void CShellDeviceServices::ShowRevertToLastUpdate(const LastUpdateStatusArray& activeRecords,
                                                  const LastUpdateStatusArray& standbyRecords,
                                                  const std::shared_ptr<CVkDevice>& active,
                                                  const std::shared_ptr<CVkDevice>& standby, bool hasOwnChildren) {
  VK_TRY
    shelldeviceservices::OnGuiThread([&] {
      VkSetting::CDlgRevertToLastUpdate dialog(shelldeviceservices::Owner());
      // Active and standby records stay separate here, in the same order as the two members below.
      dialog.SetRecords(activeRecords, standbyRecords);
      dialog.SetMembers(active, standby);
      dialog.SetShowAdditionalType(hasOwnChildren);
      dialog.DoModal();
    });
  VK_CATCH_VOID("CShellDeviceServices::ShowRevertToLastUpdate()")
}
