/*
 * Hosts the small-scale preset dialog as a page and connects it with the bound pair: InitControl()
 * fills it from the pair's maps, a role change fills it again, and the dialog's messages are first
 * offered to the matrix commands.
 */
#include "vorlign/controls/SCinSSSCMatrixPresetCtrl.h"

#include "vorlign/controls/SCMatrixCommands.h"
#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkHASystemcontroller.h"

namespace VkControl {

// Qt::Widget takes away any window or dialog type, so the page sits inside its parent instead of
// opening as a window.
CSCinSSSCMatrixPresetCtrl::CSCinSSSCMatrixPresetCtrl(QWidget* parent) : CDlgSSSCMatrixPreset(parent) {
  setWindowFlags(Qt::Widget);
}

// No message reaches a host that is going.
CSCinSSSCMatrixPresetCtrl::~CSCinSSSCMatrixPresetCtrl() { DetachHandle(); }

void CSCinSSSCMatrixPresetCtrl::InitControl() {
  VK_TRY
    if (!m_pDevice) return;
    // The dialog is given the addresses of the pair's own maps, not copies made here.
    InitData(&m_pDevice->GetLevelMap(), &m_pDevice->GetDestinationMap(), &m_pDevice->GetSourceMap(),
             &m_pDevice->GetDestStatusMap(), IsSaltor1500Pair(*m_pDevice));
  VK_CATCH_VOID("CSCinSSSCMatrixPresetCtrl::InitControl()")
}

void CSCinSSSCMatrixPresetCtrl::RefreshNotify(const P2_STATUS_NOTIFY* notify) {
  VK_TRY
    // Only a change of the pair's roles rebuilds the preset page.
    if (notify && notify->code == P2_REFRESH_ROLE_CHANGE) InitControl();
  VK_CATCH_VOID("CSCinSSSCMatrixPresetCtrl::RefreshNotify()")
}

void CSCinSSSCMatrixPresetCtrl::MoveControl(const VkBDXData::BDX_RECT& r) {
  setGeometry(r.left, r.top, r.right - r.left, r.bottom - r.top);
  update();
}

platform::LRESULT CSCinSSSCMatrixPresetCtrl::OnMessage(platform::Message& m) {
  if (RunMatrixCommand(m_pDevice.get(), m)) return 0;
  return CDlgSSSCMatrixPreset::OnMessage(m);
}

}  // namespace VkControl
