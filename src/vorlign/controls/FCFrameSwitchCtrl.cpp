/*
 * Lists the crosspoint map one row per output and turns the page's take buttons into requests to
 * the active frame controller. InitControl sets the matrix bounds and adds the rows; after that
 * RefreshNotify rewrites one row or all of them. OnMessage and OnCommand only send requests and
 * write no rows themselves, so a new route shows once its notification arrives.
 */
#include "vorlign/controls/FCFrameSwitchCtrl.h"

#include "vkshared/FcDialogMessages.h"
#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkFrameController.h"

namespace VkControl {

namespace {

constexpr int kGetStatus = 6192;
constexpr uint32_t kCrosspointChanged = 0x4000000;
constexpr uint32_t kCrosspointMapRefreshed = 0x11111116;

}  // namespace

CFCFrameSwitchCtrl::CFCFrameSwitchCtrl(QWidget* parent) : CFCFrameHost(parent) {
  // The frame's inputs run from 1 to its input count.
  m_bFixedInputRange = true;
}

CFCFrameSwitchCtrl::~CFCFrameSwitchCtrl() = default;

void CFCFrameSwitchCtrl::InitControl() {
  VK_TRY
    if (!m_pDevice) return;
    const uint16_t outputs = m_pDevice->GetOutputCount();
    InitMatrixPara(1, m_pDevice->GetInputCount(), 1, outputs);
    const FCSwitchMap map = m_pDevice->GetSwitchMap();
    // Outputs count from 1 and the last one is included. The counter is an int because a uint16_t
    // would wrap at 65535 and never end the loop.
    for (int output = 1; output <= outputs; ++output)
      AddRecord(static_cast<uint16_t>(output), GetSwitchInput(map, static_cast<uint16_t>(output)));
  VK_CATCH_VOID("CFCFrameSwitchCtrl::InitControl()")
}

// Rewrites the rows InitControl added and adds none. The caller must have checked m_pDevice.
void CFCFrameSwitchCtrl::RefreshAll() {
  const uint16_t outputs = m_pDevice->GetOutputCount();
  const FCSwitchMap map = m_pDevice->GetSwitchMap();
  for (int output = 1; output <= outputs; ++output)
    RefreshRecord(static_cast<uint16_t>(output), GetSwitchInput(map, static_cast<uint16_t>(output)));
}

void CFCFrameSwitchCtrl::RefreshNotify(const P2_STATUS_NOTIFY* notify) {
  VK_TRY
    if (!notify || !m_pDevice) return;
    if (notify->code == kCrosspointChanged) {
      // value1 is the output and value2 its new input.
      RefreshRecord(static_cast<uint16_t>(notify->value1), static_cast<uint16_t>(notify->value2));
    } else if (notify->code == kCrosspointMapRefreshed) {
      RefreshAll();
    }
  VK_CATCH_VOID("CFCFrameSwitchCtrl::RefreshNotify()")
}

platform::LRESULT CFCFrameSwitchCtrl::OnMessage(platform::Message& m) {
  VK_TRY
    if (!m_pDevice) return 0;
    std::vector<FcTakeSwitchData> list;
    switch (m.msg) {
      case vkmsg::WM_FCDLG_ALL_CALL:
        GetCallAllSwitchData(list);
        break;
      case vkmsg::WM_FCDLG_DIAGONAL:
        GetDiangonalSwitchData(list);
        break;
      case vkmsg::WM_FCDLG_TAKE_ALL:
        GetTakeAllSwitchData(list);
        break;
      case vkmsg::WM_FCDLG_TAKE_SELECTED:
        GetTakeSelSwitchData(list);
        break;
      default:
        // Leaves before the send below, so an unrelated message cannot go out as an empty take.
        return 0;
    }
    // An empty list is sent too: the controller answers it like any take.
    if (auto active = m_pDevice->GetActiveFrameController()) active->TakePhysicalSyncSwitch(list);
  VK_CATCH_VOID("CFCFrameSwitchCtrl::OnMessage()")
  return 0;
}

bool CFCFrameSwitchCtrl::OnCommand(int id) {
  // Get Status counts as handled even when there is no device or active controller to ask.
  if (id != kGetStatus) return CDlgFrameControllerSwitch::OnCommand(id);
  VK_TRY
    if (!m_pDevice) return true;
    if (auto active = m_pDevice->GetActiveFrameController()) active->RequestSwitchStatus();
  VK_CATCH_VOID("CFCFrameSwitchCtrl::OnCommand()")
  return true;
}

}  // namespace VkControl
