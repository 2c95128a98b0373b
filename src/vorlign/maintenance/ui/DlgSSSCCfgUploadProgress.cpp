/*
 * Adapts the general configuration progress dialog to a controller whose configuration model
 * belongs to its pair. Prepare checks that device, pair and model exist before anything starts,
 * Wait blocks on the transfer, and OnDone reports the outcome and closes the dialog.
 */
#include "vorlign/maintenance/ui/DlgSSSCCfgUploadProgress.h"

#include <QLabel>
#include <cstdio>

#include "corvane/model/SCCommonCfg.h"
#include "vorlign/devices/VkHASystemcontroller.h"
#include "vorlign/devices/VkSystemController.h"

CDlgSSSCCfgUploadProgress::CDlgSSSCCfgUploadProgress(std::shared_ptr<CVkSystemController> device, bool upload,
                                                     bool showResult, QWidget* parent)
    : CDlgCfgUploadProgress(IDD, std::move(device), upload, showResult, parent) {
  setObjectName("DlgSSSCCfgUploadProgress");
  BuildTextAndBar(52, IDC_TEXT, IDC_PROGRESS);
}

// The base class picks its wording by a controller type, so the variant is translated first: 5
// becomes 13, while 0 or 3 becomes 9.
std::string CDlgSSSCCfgUploadProgress::OpeningText(bool upload, int configureVersion, const std::string& alias,
                                                   const std::string& ip) {
  // Variant 5 is the Saltor1500's model, every other one the Lunet's.
  return CDlgCfgUploadProgress::OpeningText(upload, configureVersion == 5 ? 13 : 9, alias, ip);
}

bool CDlgSSSCCfgUploadProgress::Prepare() {
  auto pair = device_ ? device_->GetPair() : nullptr;
  auto model = pair ? pair->GetConfiguration() : nullptr;
  // Without a model nothing can be moved; with no buttons the dialog could
  // never close, so it ends at once.
  if (!model) return false;
  ShowOpeningText();
  return true;
}

// Dereferences device_ unchecked and so relies on Prepare's test. A missing model counts as
// version 0, which gives the text for type 9.
std::string CDlgSSSCCfgUploadProgress::CurrentOpeningText() const {
  auto pair = device_->GetPair();
  auto model = pair ? pair->GetConfiguration() : nullptr;
  const int version = model ? static_cast<int>(model->GetConfigureVersion()) : 0;
  return OpeningText(upload_, version, device_->GetAlias(), device_->GetIPAddress());
}

int CDlgSSSCCfgUploadProgress::Wait() { return device_->WaitForConfigTransfer(upload_, nullptr, true); }

void CDlgSSSCCfgUploadProgress::OnDone() {
  // Only the value 1 is success; every other value shows the error icon and ends with IDCANCEL.
  const bool ok = success_.load() == 1;
  if (showResult_)
    MessageBox(QString::fromStdString(ResultText()), QString(), MB_OK | (ok ? MB_ICONINFORMATION : MB_ICONERROR));
  finished_ = true;
  EndDialog(ok ? IDOK : IDCANCEL);
}
