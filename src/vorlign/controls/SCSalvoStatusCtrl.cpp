/*
 * Connects the salvo status dialog to the device: InitControl hands it pointers to the device's
 * maps, and RefreshNotify runs the salvo status steps with a notification's code and two values.
 * Without a device or a notification, these two do nothing.
 */
#include "vorlign/controls/SCSalvoStatusCtrl.h"

#include "vkshared/messages.h"
#include "vorlign/controls/SCMatrixCommands.h"
#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkHASystemcontroller.h"

namespace VkControl {

// Qt::Widget takes away the dialog's own window, so it lies inside its parent as a page.
CSCSalvoStatusCtrl::CSCSalvoStatusCtrl(QWidget* parent) : CDlgSalvoStatus(parent) { setWindowFlags(Qt::Widget); }

// No message reaches a host that is going.
CSCSalvoStatusCtrl::~CSCSalvoStatusCtrl() { DetachHandle(); }

void CSCSalvoStatusCtrl::InitControl() {
  VK_TRY
    if (!m_pDevice) return;
    InitData(&m_pDevice->GetLevelMap(), &m_pDevice->GetDestinationMap(), &m_pDevice->GetSourceMap(),
             &m_pDevice->GetSalvoGroupMap(), &m_pDevice->GetSalvoEntryMap());
  VK_CATCH_VOID("CSCSalvoStatusCtrl::InitControl()")
}

void CSCSalvoStatusCtrl::RefreshNotify(const P2_STATUS_NOTIFY* notify) {
  VK_TRY
    if (!notify) return;
    RunScNotifySteps<CSCSalvoStatusCtrl>(*this, kSalvoStatusSteps<CSCSalvoStatusCtrl>, notify->code, notify->value1,
                                         notify->value2);
  VK_CATCH_VOID("CSCSalvoStatusCtrl::RefreshNotify()")
}

void CSCSalvoStatusCtrl::MoveControl(const VkBDXData::BDX_RECT& r) {
  // Edges become a size: left 10 and right 210 give a width of 200.
  setGeometry(r.left, r.top, r.right - r.left, r.bottom - r.top);
  update();
}

platform::LRESULT CSCSalvoStatusCtrl::OnMessage(platform::Message& m) {
  // A message taken as a salvo command ends here with 0; the dialog sees just the rest.
  if (RunSalvoCommand(m_pDevice.get(), m)) return 0;
  return CDlgSalvoStatus::OnMessage(m);
}

}  // namespace VkControl
