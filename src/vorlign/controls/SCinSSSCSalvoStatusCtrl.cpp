/*
 * Hosts the small-scale salvo dialog on the bound pair: InitControl() fills it from the pair's
 * maps, a shared step table answers the notifications, and messages are offered to the salvo
 * commands before the dialog sees them.
 */
#include "vorlign/controls/SCinSSSCSalvoStatusCtrl.h"

#include "vorlign/controls/SCMatrixCommands.h"
#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkHASystemcontroller.h"

namespace VkControl {

CSCinSSSCSalvoStatusCtrl::CSCinSSSCSalvoStatusCtrl(QWidget* parent) : CDlgSSSCSalvoStatus(parent) {
  setWindowFlags(Qt::Widget);
}

// No message reaches a host that is going.
CSCinSSSCSalvoStatusCtrl::~CSCinSSSCSalvoStatusCtrl() { DetachHandle(); }

void CSCinSSSCSalvoStatusCtrl::InitControl() {
  VK_TRY
    if (!m_pDevice) return;
    // Besides the level, destination and source maps, this dialog gets the salvo groups and their
    // entries.
    InitData(&m_pDevice->GetLevelMap(), &m_pDevice->GetDestinationMap(), &m_pDevice->GetSourceMap(),
             &m_pDevice->GetSalvoGroupMap(), &m_pDevice->GetSalvoEntryMap(), IsSaltor1500Pair(*m_pDevice));
  VK_CATCH_VOID("CSCinSSSCSalvoStatusCtrl::InitControl()")
}

void CSCinSSSCSalvoStatusCtrl::RefreshNotify(const P2_STATUS_NOTIFY* notify) {
  VK_TRY
    if (!notify) return;
    RunScNotifySteps<CSCinSSSCSalvoStatusCtrl>(*this, kSalvoStatusSteps<CSCinSSSCSalvoStatusCtrl>, notify->code,
                                               notify->value1, notify->value2);
  VK_CATCH_VOID("CSCinSSSCSalvoStatusCtrl::RefreshNotify()")
}

platform::LRESULT CSCinSSSCSalvoStatusCtrl::OnMessage(platform::Message& m) {
  // A true result means the command was dealt with, and the dialog must not get the message again.
  if (RunSalvoCommand(m_pDevice.get(), m)) return 0;
  return CDlgSSSCSalvoStatus::OnMessage(m);
}

}  // namespace VkControl
