/*
 * Hosts the matrix status dialog as a page of the bound pair. Filling, notification handling and
 * commands are done by shared helpers, which get this page or its device as an argument.
 */
#include "vorlign/controls/SCinSSSCMatrixStatusCtrl.h"

#include "vorlign/controls/SCMatrixCommands.h"
#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkHASystemcontroller.h"

namespace VkControl {

CSCinSSSCMatrixStatusCtrl::CSCinSSSCMatrixStatusCtrl(QWidget* parent) : CDlgMatrixStatus(parent) {
  setWindowFlags(Qt::Widget);
}

// No message reaches a host that is going.
CSCinSSSCMatrixStatusCtrl::~CSCinSSSCMatrixStatusCtrl() { DetachHandle(); }

void CSCinSSSCMatrixStatusCtrl::InitControl() {
  VK_TRY
    if (m_pDevice) FillMatrixStatus(*this, *m_pDevice);
  VK_CATCH_VOID("CSCinSSSCMatrixStatusCtrl::InitControl()")
}

void CSCinSSSCMatrixStatusCtrl::RefreshNotify(const P2_STATUS_NOTIFY* notify) {
  VK_TRY
    if (!notify) return;
    // The step table, instantiated for this class, decides what a notification code leads to, so a
    // new code belongs in the table and not here.
    RunScNotifySteps<CSCinSSSCMatrixStatusCtrl>(*this, kMatrixStatusSteps<CSCinSSSCMatrixStatusCtrl>, notify->code,
                                                notify->value1, notify->value2);
  VK_CATCH_VOID("CSCinSSSCMatrixStatusCtrl::RefreshNotify()")
}

void CSCinSSSCMatrixStatusCtrl::MoveControl(const VkBDXData::BDX_RECT& r) {
  // The rectangle holds edges while Qt wants a size: left 10 and right 110 give a width of 100.
  setGeometry(r.left, r.top, r.right - r.left, r.bottom - r.top);
  update();
}

// "Refresh" is hidden for these pairs: its message has no handler here.
platform::LRESULT CSCinSSSCMatrixStatusCtrl::OnMessage(platform::Message& m) {
  if (RunMatrixCommand(m_pDevice.get(), m)) return 0;
  return CDlgMatrixStatus::OnMessage(m);
}

}  // namespace VkControl
