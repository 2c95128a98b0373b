// Button pictures by key, and the two static tables of panel models: which
// settings a model has and which key numbers each key type may use on it.
#include <array>
#include <cstring>

#include "corvane/model/SCCommonCfg.h"

namespace {

// --- panel-model field table ---------------------------------------------------------

struct FieldGroup {
  std::array<int8_t, 8> types;  // -1 ends the list
  std::array<uint16_t, 12> values;
};

// One line per group of panel types that share their settings.
constexpr FieldGroup kFieldGroups[] = {
    {{0, 1, 2, 13, 27, 28, 37, -1}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {{3, 4, 14, 15, 16, 17, 23, 24}, {5, 1, 1, 1, 1, 0, 0, 0, 0, 0, 1, 0}},
    {{5, -1}, {7, 1, 1, 1, 1, 0, 0, 1, 1, 1, 0, 0}},
    {{6, -1}, {5, 1, 1, 1, 1, 0, 0, 1, 0, 0, 0, 0}},
    {{7, 9, 10, 11, 12, 18, 19, -1}, {9, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0}},
    {{8, -1}, {7, 1, 1, 1, 1, 0, 0, 1, 1, 0, 1, 0}},
    {{20, -1}, {6, 1, 1, 1, 0, 0, 0, 1, 1, 0, 1, 0}},
    {{21, 22, -1}, {1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}},
    {{25, 26, -1}, {4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {{29, 30, 31, 32, 33, 34, 35, 36}, {4, 1, 1, 0, 1, 0, 0, 0, 0, 0, 1, 0}},
    {{38, -1}, {5, 1, 1, 1, 1, 1, 0, 0, 0, 0, 1, 1}},
};

constexpr std::array<SysConfig_PanelTypeFieldData, 39> BuildFieldTable() {
  std::array<SysConfig_PanelTypeFieldData, 39> rows{};
  for (int32_t t = 0; t < 39; ++t) rows[t].panelType = t;
  for (const FieldGroup& g : kFieldGroups) {
    for (int8_t t : g.types) {
      if (t < 0) break;
      auto& r = rows[t];
      const auto& v = g.values;
      r.settingsCount = v[0];
      r.statusLevel = v[1];
      r.statusMethod = v[2];
      r.levelList = v[3];
      r.dataKeyList = v[4];
      r.salvoKeyList = v[5];
      r.value7 = v[6];
      r.srcIncList = v[7];
      r.destIncList = v[8];
      r.salvoIncList = v[9];
      r.defaultDest = v[10];
      r.keyPages = v[11];
    }
  }
  return rows;
}

constexpr std::array<SysConfig_PanelTypeFieldData, 39> kPanelTypeFields = BuildFieldTable();

// --- key-limit table ---------------------------------------------------------------------

constexpr p2_key_limit K(uint16_t low, uint16_t high) { return {low, high}; }
constexpr p2_key_limit X = {0, 0};  // no key of that type

// Key types in column order: source, destination, category, feature, soft
// source, soft destination, soft feature, level, salvo.
constexpr SysConfig_PanelKeyLimitData Row(int32_t type, p2_key_limit src, p2_key_limit dst, p2_key_limit cat,
                                          p2_key_limit feat, p2_key_limit ssrc, p2_key_limit sdst, p2_key_limit sfeat,
                                          p2_key_limit level, p2_key_limit salvo) {
  return {type, {src, dst, cat, feat, ssrc, sdst, sfeat, level, salvo}};
}
// Source, destination, category, soft source, soft destination, level and salvo keys on 1..n.
constexpr SysConfig_PanelKeyLimitData Full(int32_t type, uint16_t n) {
  return Row(type, K(1, n), K(1, n), K(1, n), X, K(1, n), K(1, n), X, K(1, n), K(1, n));
}
// Source, destination and level keys on 1..n.
constexpr SysConfig_PanelKeyLimitData SrcDstLevel(int32_t type, uint16_t n) {
  return Row(type, K(1, n), K(1, n), X, X, X, X, X, K(1, n), X);
}
// Source, destination, category, soft source, soft destination and salvo keys on 1..n.
constexpr SysConfig_PanelKeyLimitData NoLevel(int32_t type, uint16_t n) {
  return Row(type, K(1, n), K(1, n), K(1, n), X, K(1, n), K(1, n), X, X, K(1, n));
}
// Panel-network models: levels on 1..8, then sources, then destinations.
constexpr SysConfig_PanelKeyLimitData Network(int32_t type, p2_key_limit src, p2_key_limit dst) {
  return Row(type, src, dst, X, X, X, X, X, K(1, 8), X);
}
constexpr SysConfig_PanelKeyLimitData None(int32_t type) { return Row(type, X, X, X, X, X, X, X, X, X); }
constexpr SysConfig_PanelKeyLimitData All(int32_t type, uint16_t n) {
  return Row(type, K(1, n), K(1, n), K(1, n), K(1, n), K(1, n), K(1, n), K(1, n), K(1, n), K(1, n));
}

constexpr SysConfig_PanelKeyLimitData kKeyLimits[] = {
    All(2, 999),
    Row(3, K(1, 24), X, X, X, X, X, X, X, X),
    Row(4, K(1, 48), K(1, 48), X, X, X, X, X, X, X),
    Row(5, K(1, 8), K(9, 24), X, X, K(1, 8), K(9, 24), X, X, X),
    Row(6, K(1, 8), K(9, 10), X, X, K(1, 8), X, X, X, X),
    Row(7, K(1, 44), K(1, 188), K(1, 44), X, K(1, 44), K(1, 188), X, X, K(1, 44)),
    Row(8, K(1, 48), K(1, 192), K(1, 48), X, X, X, X, X, X),
    Full(9, 72),
    Full(10, 40),
    Full(11, 24),
    Full(12, 26),
    Full(13, 24),
    SrcDstLevel(14, 134),
    SrcDstLevel(15, 134),
    SrcDstLevel(16, 66),
    SrcDstLevel(17, 134),
    NoLevel(18, 24),
    NoLevel(19, 16),
    None(20),
    SrcDstLevel(21, 66),
    SrcDstLevel(22, 134),
    SrcDstLevel(23, 150),
    SrcDstLevel(24, 150),
    None(25),
    None(26),
    None(27),
    None(28),
    Network(29, K(9, 40), K(41, 72)),
    Network(30, K(9, 24), K(25, 28)),
    Network(31, K(9, 24), K(25, 40)),
    Network(32, K(9, 40), K(41, 72)),
    Network(33, K(9, 40), K(41, 72)),
    Network(34, K(9, 72), K(73, 136)),
    Network(35, K(9, 72), K(73, 136)),
    Network(36, K(9, 72), K(73, 76)),
    None(37),
    All(38, 1152),
};
static_assert(std::size(kKeyLimits) == 37);

}  // namespace

// --- button pictures -------------------------------------------------------------------------

bool CSCCommonCfg::GetImage(p2_button_image& image) {
  auto it = db_.images.find(image.key);
  if (it == db_.images.end()) return false;
  image = it->second;
  return true;
}

void CSCCommonCfg::UpdateImage(p2_button_image& image) { db_.images[image.key] = image; }

void CSCCommonCfg::DeleteImage(_p2_data_key_com& key) { db_.images.erase(key); }

void CSCCommonCfg::RecreateImageListWithDefaultName() {}

// --- panel tables -------------------------------------------------------------------------------

int CSCCommonCfg::GetPanelTypeFieldData(SysConfig_PanelTypeFieldData* row) {
  if (!row) return 0;
  for (const auto& r : kPanelTypeFields) {
    if (r.panelType == row->panelType) {
      *row = r;
      return 1;
    }
  }
  return 0;
}

int CSCCommonCfg::GetKeyLimitRow(SysConfig_PanelKeyLimitData* row) {
  if (!row) return 0;
  for (const auto& r : kKeyLimits) {
    if (r.panelType == row->panelType) {
      *row = r;
      return 1;
    }
  }
  return 0;
}
