/*
 * Fills a status page for a primary and a redundant module. InitControl lays out the grids, then
 * pushes each online module's own board record into its part of the page. The Get overrides answer
 * data requests through BoardDataOf and SfpDataOf, which look the module up on every call, so no
 * module pointer is kept here. Notifications either update the link readings alone or rebuild the
 * page, while the timer asks the modules for new data.
 */
#include "vorlign/controls/OrvikPeltoStatusCtrl.h"

#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkOrvikPelto.h"

namespace VkControl {

COrvikPeltoStatusCtrl::COrvikPeltoStatusCtrl(QWidget* parent) : COrvikHost(parent) {}
COrvikPeltoStatusCtrl::~COrvikPeltoStatusCtrl() = default;

void COrvikPeltoStatusCtrl::InitControl() {
  VK_TRY
    if (!m_pDevice) return;
    InitGrids(m_pDevice->IsEnhancedMatrix());
    for (bool primary : {true, false}) {
      auto pelto = primary ? m_pDevice->GetPrimaryPelto() : m_pDevice->GetRedundantPelto();
      const bool found = IsOrvikMemberOnline(pelto);
      primary ? SetPriZoneStatus(found) : SetRedZoneStatus(found);
      // The zone status is set before this skip, so an offline module is still marked as such
      // although its record is not read.
      if (!found) continue;
      p2_present_board_data record{};
      pelto->GetBoardData(static_cast<uint16_t>(pelto->GetOwnBoardId()), &record);
      primary ? UpdatePrimaryData(&record) : UpdateRedundantData(&record);
    }
  VK_CATCH_VOID("COrvikPeltoStatusCtrl::InitControl()")
}

void COrvikPeltoStatusCtrl::DoDestroy() {
  VK_TRY
    COrvikHost::DoDestroy();
  VK_CATCH_VOID("COrvikPeltoStatusCtrl::DoDestroy()")
}

void COrvikPeltoStatusCtrl::RefreshNotify(const P2_STATUS_NOTIFY* notify) {
  // This code touches only the link readings; returning here avoids a full rebuild through
  // InitControl.
  if (notify && notify->code == 0x11111117) {
    UpdateLinkSfpData(1);
    UpdateLinkSfpData(0);
    return;
  }
  if (IsRebuildCode(notify, {0x11111112, 0x11111113, 0x11111115, 0x11111119, 0x20000000})) InitControl();
}

void COrvikPeltoStatusCtrl::RefreshOnTimer() {
  if (!m_pDevice) return;
  m_pDevice->FetchAllPeltoBoardData();
  RequestBoardSfpData();
}

// Returns 0 without a device or a target, -1 when the module is offline, and otherwise what
// GetBoardData returns. The target is cleared only once the module is known to be online, so the
// early returns leave it unchanged.
int COrvikPeltoStatusCtrl::BoardDataOf(bool primary, uint16_t board, p2_present_board_data* out) {
  if (!m_pDevice || !out) return 0;
  auto pelto = primary ? m_pDevice->GetPrimaryPelto() : m_pDevice->GetRedundantPelto();
  if (!IsOrvikMemberOnline(pelto)) return -1;
  *out = p2_present_board_data{};
  return pelto->GetBoardData(board, out);
}

int COrvikPeltoStatusCtrl::GetPriBoardData(uint16_t board, p2_present_board_data* out) {
  VK_TRY
    return BoardDataOf(true, board, out);
  VK_CATCH_RETURN("COrvikPeltoStatusCtrl::GetPriBoardData()", -1)
}

int COrvikPeltoStatusCtrl::GetRedBoardData(uint16_t board, p2_present_board_data* out) {
  VK_TRY
    return BoardDataOf(false, board, out);
  VK_CATCH_RETURN("COrvikPeltoStatusCtrl::GetRedBoardData()", -1)
}

// Returns 1 once GetStatusBlock has been given the target. An offline module gives 0 here, not the
// -1 of BoardDataOf.
int COrvikPeltoStatusCtrl::SfpDataOf(bool primary, p2_present_sfp_data* out) {
  if (!m_pDevice || !out) return 0;
  auto pelto = primary ? m_pDevice->GetPrimaryPelto() : m_pDevice->GetRedundantPelto();
  if (!IsOrvikMemberOnline(pelto)) return 0;
  pelto->GetStatusBlock(out);
  return 1;
}

int COrvikPeltoStatusCtrl::GetPriBoardSfpData(p2_present_sfp_data* out) {
  VK_TRY
    return SfpDataOf(true, out);
  VK_CATCH_RETURN("COrvikPeltoStatusCtrl::GetPriBoardSfpData()", 0)
}

int COrvikPeltoStatusCtrl::GetRedBoardSfpData(p2_present_sfp_data* out) {
  VK_TRY
    return SfpDataOf(false, out);
  VK_CATCH_RETURN("COrvikPeltoStatusCtrl::GetRedBoardSfpData()", 0)
}

int COrvikPeltoStatusCtrl::IsRedundant() {
  VK_TRY
    return m_pDevice && m_pDevice->GetPrimaryPelto() ? 1 : 0;
  VK_CATCH_RETURN("COrvikPeltoStatusCtrl::IsRedundant()", 0)
}

void COrvikPeltoStatusCtrl::RequestBoardSfpData() {
  VK_TRY
    if (!m_pDevice) return;
    for (auto pelto : {m_pDevice->GetPrimaryPelto(), m_pDevice->GetRedundantPelto()})
      if (pelto) pelto->RequestBoardSfpData(1, 0);
  VK_CATCH_VOID("COrvikPeltoStatusCtrl::RequestBoardSfpData()")
}

}  // namespace VkControl
