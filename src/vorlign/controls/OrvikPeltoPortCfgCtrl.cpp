/*
 * Edits a Pelto pair's port configuration while the modules go on reporting theirs. The timer and
 * the refresh command only send a request; a notification then runs InitControl, which compares
 * the configuration received with m_StoredConfig, the last one taken in, and decides whether the
 * grid is rebuilt. The source is the primary module if it is online, otherwise the redundant one.
 */
#include "vorlign/controls/OrvikPeltoPortCfgCtrl.h"

#include <algorithm>
#include <cstring>

#include "platform/ByteOrder.h"
#include "platform/DialogResults.h"
#include "vorlign/devices/VkOrvikPelto.h"
#include "vorlign/uiinterfaces/VkDeviceUIInterfaceManager.h"

namespace VkControl {

COrvikPeltoPortCfgCtrl::COrvikPeltoPortCfgCtrl(QWidget* parent) : COrvikHost(parent) {}
COrvikPeltoPortCfgCtrl::~COrvikPeltoPortCfgCtrl() = default;

bool COrvikPeltoPortCfgCtrl::SameConfiguration(const p2_present_orvik_matrix_configuration& a,
                                               const p2_present_orvik_matrix_configuration& b) {
  using namespace P2BoardRecord;
  if (std::memcmp(a.bytes, b.bytes, kMatrixFirstEntry) != 0) return false;
  // A count from the module is cut to the entries the record holds.
  const size_t count = std::min<size_t>(platform::PayloadReader(a.bytes).BE16(kMatrixCount), kMatrixEntries);
  // Only the entries within a's count are compared, so leftover bytes behind them do not pass for
  // a change. Within an entry the bytes before kMatrixEntrySettings are skipped too.
  for (size_t k = 0; k < count; ++k) {
    const size_t at = MatrixEntryAt(k) + kMatrixEntrySettings;
    if (std::memcmp(a.bytes + at, b.bytes + at, kMatrixEntrySize - kMatrixEntrySettings) != 0) return false;
  }
  return true;
}

void COrvikPeltoPortCfgCtrl::InitControl() {
  if (!m_pDevice) return;
  auto primary = m_pDevice->GetPrimaryPelto();
  auto redundant = m_pDevice->GetRedundantPelto();
  auto source = IsOrvikMemberOnline(primary) ? primary : (IsOrvikMemberOnline(redundant) ? redundant : nullptr);
  if (!source) return;
  m_nPortCount = source->GetPortCount();
  const p2_present_orvik_matrix_configuration received = source->GetMatrixConfiguration();

  const QString title =
      QString::asprintf("Configuring %s [%s]", m_pDevice->GetIPAddress().c_str(),
                        UIInterfaces().For(m_pDevice).Call(&CVkDeviceUIInterface::GetDeviceShowName).c_str());
  // The first configuration builds the grid, and an equal one leaves it with the user's edits in
  // place. A different one rebuilds it without asking if the grid is unedited; otherwise the user
  // decides.
  bool rebuild = true;
  if (!m_nConfigReceived) {
    m_nConfigReceived = 1;
  } else if (SameConfiguration(received, m_StoredConfig)) {
    rebuild = false;
  } else if (IsDataChanged()) {
    rebuild = MessageBox(QStringLiteral("Port configuration change detected, do you want to refresh the grid?"),
                         QString(), MB_YESNO | MB_ICONWARNING) == IDYES;
  }
  // Stored only after the comparisons above, which need the old value. It is stored even when the
  // user answers No, so the same configuration arriving again does not bring the question back.
  m_StoredConfig = received;

  const int block = m_pDevice->GetPeltoIOBlockSize();
  const int offset = m_pDevice->GetOutputOffset();
  // End of the block that offset falls in: block 128 and offset 130 give 128 * (1 + 1) = 256, and
  // offset 128 gives 256 as well. A block size of 0 would divide by zero, so it yields 0.
  const int endOfRange = block == 0 ? 0 : block * (offset / block + 1);
  UpdateVarsData(GetIOOffset(), title, rebuild, endOfRange);

  // Cleared first, so a module that is not online leaves its pointer null. The pointers refer to
  // member copies, which outlive this call.
  m_pPriDetected = nullptr;
  m_pRedDetected = nullptr;
  if (IsOrvikMemberOnline(primary)) {
    m_priModuleConfig = primary->GetMatrixConfiguration();
    m_pPriDetected = &m_priModuleConfig;
    UpdateActualPeltoData(0, m_pPriDetected);
  }
  if (IsOrvikMemberOnline(redundant)) {
    m_redModuleConfig = redundant->GetMatrixConfiguration();
    m_pRedDetected = &m_redModuleConfig;
    UpdateActualPeltoData(1, m_pRedDetected);
  }
  LoadImageW();
}

bool COrvikPeltoPortCfgCtrl::IsDataChanged() {
  // Reads the grid back into a zeroed record and holds it against the last configuration taken in,
  // not against the module's current one.
  p2_present_orvik_matrix_configuration grid{};
  CollectPortConfigureData(grid);
  return !SameConfiguration(grid, m_StoredConfig);
}

void COrvikPeltoPortCfgCtrl::RefreshNotify(const P2_STATUS_NOTIFY* notify) {
  if (IsRebuildCode(notify, {0x40000000})) InitControl();
}

void COrvikPeltoPortCfgCtrl::EnableControl(bool enable) { CDlgOrvikPeltoPortCfg::EnableControl(enable ? 1 : 0); }

void COrvikPeltoPortCfgCtrl::RequestConfiguration() {
  if (!m_pDevice) return;
  auto primary = m_pDevice->GetPrimaryPelto();
  auto redundant = m_pDevice->GetRedundantPelto();
  // One module is asked, in the same order of preference that InitControl uses for its source.
  if (IsOrvikMemberOnline(primary))
    primary->RequestOrvikMatrixConfiguration();
  else if (IsOrvikMemberOnline(redundant))
    redundant->RequestOrvikMatrixConfiguration();
}

void COrvikPeltoPortCfgCtrl::RefreshOnTimer() { RequestConfiguration(); }

bool COrvikPeltoPortCfgCtrl::OnCommand(int id) {
  if (id == IDC_REFRESH) {
    RequestConfiguration();
    return true;
  }
  return CDlgOrvikPeltoPortCfg::OnCommand(id);
}

// Reloads from the configuration the module object already holds, without a new request.
void COrvikPeltoPortCfgCtrl::RefreshGrid() { InitControl(); }

uint16_t COrvikPeltoPortCfgCtrl::GetIOOffset() {
  return m_pDevice ? static_cast<uint16_t>(m_pDevice->GetOutputOffset()) : 0;
}

void COrvikPeltoPortCfgCtrl::SetOrvikMatrixConfiguration(p2_present_orvik_matrix_configuration* configuration) {
  // Sends only: m_StoredConfig stays as it is until InitControl next takes in a configuration.
  if (configuration && m_pDevice) m_pDevice->SendSetOrvikMatrixConfiguration(*configuration);
}

}  // namespace VkControl
