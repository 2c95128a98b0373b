/*
 * Shows one device's result and decides whether the run goes on. The dialog ends through the
 * timer, a tick of the check box, the cancel button or a confirmed OnCancel. The caller has to
 * look at cancelRequested, since the cancel button ends with IDOK just as going on does.
 */
#include "vorlign/maintenance/ui/DlgDownloadFinish.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <atomic>

#include "vkdialog/DialogLayout.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/VkWorkSpace.h"

namespace VkSetting {

namespace dlgdownloadfinish {
// Shared by all instances and read when a dialog is first shown, so a change does not reach a
// timer already running.
std::atomic<int> g_timerMs{5000};
}  // namespace dlgdownloadfinish

void CDlgDownloadFinish::SetTimerInterval(int ms) { dlgdownloadfinish::g_timerMs = ms; }

CDlgDownloadFinish::CDlgDownloadFinish(const std::string& result, QWidget* parent) : vkui::DialogBase(IDD, parent) {
  VK_TRY
    setObjectName("DlgDownloadFinish");
    setWindowTitle("One device download finished");
    setWindowIcon(QApplication::windowIcon());
    setFixedSize(MapDialogSize(QSize(200, 76)));
    result_ = vkui::AddLabel(*this, IDC_RESULT, QString::fromStdString(result), QRect(10, 10, 180, 14));
    autoNext_ = vkui::AddCheck(*this, IDC_AUTO_NEXT, "Auto download next device in 5 seconds?", QRect(10, 30, 180, 12));
    vkui::PlaceAt(*this, new QPushButton("Cancel Download", this), IDC_CANCEL_DOWNLOAD, QRect(65, 54, 70, 14));
  VK_CATCH_VOID("CDlgDownloadFinish::CDlgDownloadFinish()")
}

void CDlgDownloadFinish::showEvent(QShowEvent* e) {
  DialogBase::showEvent(e);
  if (started_) return;
  started_ = true;
  autoNext_->setChecked(CVkWorkSpace::GetInstance()->GetDownloadNextWithoutAsking() != 0);
  // Started even when the box is unticked; OnTimer then lets each tick pass and the dialog stays
  // open.
  SetTimer(kTimerId, dlgdownloadfinish::g_timerMs.load());
}

void CDlgDownloadFinish::OnTimer(int id) {
  if (id != kTimerId) return;
  if (autoNext_->isChecked()) {
    KillTimer(kTimerId);
    cancelRequested = false;
    EndDialog(IDOK);
  }
}

bool CDlgDownloadFinish::OnCommand(int id) {
  switch (id) {
    case IDC_AUTO_NEXT: {
      const bool checked = autoNext_->isChecked();
      // Stored for ticking and unticking alike, so the next dialog opens with the last choice.
      // Ticking by hand goes on at once, without waiting for the timer.
      CVkWorkSpace::GetInstance()->SetDownloadNextWithoutAsking(checked ? 1 : 0);
      if (checked) {
        KillTimer(kTimerId);
        EndDialog(IDOK);
      }
      return true;
    }
    case IDC_CANCEL_DOWNLOAD:
      KillTimer(kTimerId);
      cancelRequested = true;
      EndDialog(IDOK);
      return true;
    case IDOK:
      return true;  // Enter does not go on
    default:
      return DialogBase::OnCommand(id);
  }
}

void CDlgDownloadFinish::OnCancel() {
  // Any answer but Yes leaves the dialog open, its timer still running and cancelRequested
  // unchanged.
  if (MessageBox("Exit downloading process?", QString(), MB_YESNO | MB_ICONWARNING) != IDYES) return;
  KillTimer(kTimerId);
  cancelRequested = true;
  EndDialog(IDCANCEL);
}

}  // namespace VkSetting
