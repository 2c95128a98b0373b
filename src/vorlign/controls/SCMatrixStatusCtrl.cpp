/*
 * Shows a pair's matrix status as a page and keeps it current through a table of notification
 * codes: some codes refresh one destination row, others rebuild the page through InitControl.
 * Messages take three steps: a refresh request is handled here, then RunMatrixCommand is tried,
 * and the rest goes to the dialog.
 */
#include "vorlign/controls/SCMatrixStatusCtrl.h"

#include "vkshared/messages.h"
#include "vorlign/controls/SCMatrixCommands.h"
#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkHASystemcontroller.h"

namespace VkControl {

CSCMatrixStatusCtrl::CSCMatrixStatusCtrl(QWidget* parent) : CDlgMatrixStatus(parent) { setWindowFlags(Qt::Widget); }

// No message reaches a host that is going.
CSCMatrixStatusCtrl::~CSCMatrixStatusCtrl() { DetachHandle(); }

void CSCMatrixStatusCtrl::InitControl() {
  VK_TRY
    if (m_pDevice) FillMatrixStatus(*this, *m_pDevice);
  VK_CATCH_VOID("CSCMatrixStatusCtrl::InitControl()")
}

void CSCMatrixStatusCtrl::RefreshNotify(const P2_STATUS_NOTIFY* notify) {
  VK_TRY
    if (!notify) return;
    // Codes that are not in the table do nothing. For a destination code, value2 loses bit 15 to
    // give the row's id, so 0x8005 refreshes destination 5.
    RunScNotifySteps<CSCMatrixStatusCtrl>(*this, kMatrixStatusSteps<CSCMatrixStatusCtrl>, notify->code, notify->value1,
                                          notify->value2);
  VK_CATCH_VOID("CSCMatrixStatusCtrl::RefreshNotify()")
}

void CSCMatrixStatusCtrl::MoveControl(const VkBDXData::BDX_RECT& r) {
  setGeometry(r.left, r.top, r.right - r.left, r.bottom - r.top);
  update();
}

// This only empties the grids and asks the active controller for fresh data; the rows come back
// later through RefreshNotify. With no active controller the grids stay empty and the log gets a
// line.
void CSCMatrixStatusCtrl::RefreshMatrix() {
  VK_TRY
    ClearGrids();
    if (auto active = ActiveControllerFor(m_pDevice.get(), "Refresh matrix")) {
      active->QueueStatusFetchSteps();
      active->ReloadCollections();
    }
  VK_CATCH_VOID("CSCMatrixStatusCtrl::RefreshMatrix()")
}

platform::LRESULT CSCMatrixStatusCtrl::OnMessage(platform::Message& m) {
  if (m.msg == vkmsg::WM_SC_REFRESH_MATRIX) {
    RefreshMatrix();
    return 0;
  }
  if (RunMatrixCommand(m_pDevice.get(), m)) return 0;
  return CDlgMatrixStatus::OnMessage(m);
}

}  // namespace VkControl
