#pragma once
// Helpers of the small-scale item tests: a pair of entity class 9 (Tarvo
// model) or 13 (Melko model) whose member records what it is handed.
#include "OnlineUpdateTestSupport.h"

namespace outest {

struct SmallPair {
  sctest::UnitPair unit;
  explicit SmallPair(uint32_t entityClass) : unit(entityClass) {
    unit.pair->CreateConfiguration(entityClass == 13 ? SC_CONFIGURE_MELKO : SC_CONFIGURE_TARVO);
  }
  CVkHASystemcontroller* Pair() { return unit.pair.get(); }
  CSCCommonCfg& Model() { return *unit.pair->GetConfiguration(); }
  std::vector<std::pair<uint32_t, Bytes>> Sent() {
    std::lock_guard<std::mutex> g(unit.primary.protocol->m);
    return unit.primary.protocol->sent;
  }
};

inline Bytes Be16s(std::initializer_list<uint16_t> values) {
  Bytes b;
  for (uint16_t v : values) {
    b.push_back(static_cast<uint8_t>(v >> 8));
    b.push_back(static_cast<uint8_t>(v));
  }
  return b;
}

}  // namespace outest
