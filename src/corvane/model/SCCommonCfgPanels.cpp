// Control panels of the router database, keyed by their address on the panel
// bus, and the key-limit queries of the panel models. The clearing steps that
// deletions of levels and destinations run over panels live with those
// deletions.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "corvane/model/CfgRecordOps.h"
#include "corvane/model/SCCommonCfg.h"

using namespace corvane::cfgrecords;

namespace {

// Where the panel editors keep a panel's IPv4 address inside the address area.
constexpr size_t kPanelIpOffset = 1;

uint32_t PanelIp(const p2_com_panel_data& panel) {
  uint32_t ip;
  std::memcpy(&ip, panel.address + kPanelIpOffset, sizeof ip);
  return ip;
}

}  // namespace

// --- panels ------------------------------------------------------------------------------------

p2_com_panel_data* CSCCommonCfg::Config_Get_Panel(uint16_t address) { return FindById(db_.panels, address); }

int CSCCommonCfg::Config_Get_PanelData_ByPhysicalId(uint16_t address, p2_com_panel_data* out) {
  return ClearAndCopyOut(Config_Get_Panel(address), out);
}

bool CSCCommonCfg::IsIPAddressAssignedToAPanel(uint32_t ip, p2_com_panel_data** panel) {
  for (auto& p : db_.panels) {
    if (!p || PanelIp(*p) != ip) continue;
    if (panel) *panel = p.get();
    return true;
  }
  return false;
}

int CSCCommonCfg::Config_IsValid_PanelAddress(uint16_t address) {
  if (address > maxPanelAddressCount_) return 0;
  return Config_Get_Panel(address) ? 0 : 1;
}

int CSCCommonCfg::Config_Get_New_PanelID(uint16_t& address) {
  // Bounded by the number of panels, not by the highest address.
  const int last = std::min(maxPanelCount_, 0xFFFF);
  for (int candidate = 1; candidate <= last; ++candidate) {
    if (Config_IsValid_PanelAddress(static_cast<uint16_t>(candidate))) {
      address = static_cast<uint16_t>(candidate);
      return 1;
    }
  }
  return 0;
}

int CSCCommonCfg::Config_IsPanelValid(p2_com_panel_data* panel) {
  if (!panel) return 0;
  if (panel->id > maxPanelAddressCount_) return 0;
  if (panel->panelType > P2_PANEL_SUBTYPE_LAST) return 0;
  if (panel->requesterCode == 0 || panel->requesterCode == 0xFFFF) return 0;
  if (panel->lockPriority > 255) return 0;
  if (panel->statusLevel != 0 && !Config_Get_Level(panel->statusLevel)) return 0;
  if (panel->defaultDest != 0 && !Config_Get_Destination(panel->defaultDest) &&
      !Config_IsExisting_ReentryDest(panel->defaultDest, 0))
    return 0;
  if (panel->statusMethod > 2 || panel->displayType1 > 5 || panel->displayType2 > 5 || panel->justification1 > 3 ||
      panel->justification2 > 3)
    return 0;
  return 1;
}

int CSCCommonCfg::Config_Set_PanelData(p2_com_panel_data* panel) {
  if (!Config_IsPanelValid(panel)) return 0;
  // Address 0 is no record in the file: such a panel would be lost on reload.
  if (panel->id == 0) return 0;
  if (p2_com_panel_data* held = Config_Get_Panel(panel->id)) {
    if (held != panel) *held = *panel;
    held->dataKeyListIdCopy = held->dataKeyListId;
  } else {
    db_.panels.push_back(std::make_unique<p2_com_panel_data>(*panel));
  }
  SetModified(1);
  return 1;
}

int CSCCommonCfg::Config_Delete_Panel(uint16_t address) {
  if (RemoveFirst(db_.panels, address)) SetModified(1);
  return 1;
}

// --- key limits ---------------------------------------------------------------------------------

int CSCCommonCfg::GetKeyLimits(p2_panel_subtype subtype, p2_key_type keyType, uint16_t& low, uint16_t& high) {
  SysConfig_PanelKeyLimitData row{};
  row.panelType = subtype;
  if (!GetKeyLimitRow(&row)) return 0;
  if (keyType >= P2_KEY_SOURCE && keyType <= P2_KEY_SALVO) {
    low = row.limits[keyType - 1].low;
    high = row.limits[keyType - 1].high;
  } else {
    low = 0;
    high = 0;
  }
  return 1;
}

int CSCCommonCfg::IsKeyTypeValidForKey(uint16_t key, p2_key_type keyType, p2_panel_subtype subtype) {
  uint16_t low = 0;
  uint16_t high = 0;
  if (!GetKeyLimits(subtype, keyType, low, high)) return 0;
  return key >= low && key <= high ? 1 : 0;
}

int CSCCommonCfg::IsSalvoTypeValidForKey(uint16_t key, p2_panel_subtype subtype) {
  return IsKeyTypeValidForKey(key, P2_KEY_SALVO, subtype);
}

int CSCCommonCfg::IsPanelSupportKeyType(p2_panel_subtype subtype, p2_key_type keyType) {
  // Page and take keys exist only on the 72-key touch panel.
  if (keyType == P2_KEY_PAGE || keyType == P2_KEY_TAKE) return subtype == P2_PANEL_TAPFIELD72 ? 1 : 0;
  uint16_t low = 0;
  uint16_t high = 0;
  if (!GetKeyLimits(subtype, keyType, low, high)) return 0;
  return low < high ? 1 : 0;
}

int CSCCommonCfg::GetMaxPanelKeys(p2_panel_subtype subtype) {
  // The touch panel's table row spans its pages; the panel itself has 72 keys.
  if (subtype == P2_PANEL_TAPFIELD72) return 72;
  SysConfig_PanelKeyLimitData row{};
  row.panelType = subtype;
  if (!GetKeyLimitRow(&row)) return 0;
  int keys = 0;
  for (int type = P2_KEY_SOURCE; type <= P2_KEY_LEVEL; ++type) keys = std::max<int>(keys, row.limits[type - 1].high);
  return keys;
}
