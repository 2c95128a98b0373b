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

// A source and a destination of the id and number, named after it.
inline bool AddSourceAndDestination(CSCCommonCfg& model, uint16_t id) {
  auto src = Record<p2_com_source_data>(id);
  auto des = Record<p2_com_destination_data>(id);
  src.number = des.number = id;
  const std::string n = std::to_string(id);
  Put(src.name, "Source " + n);
  Put(src.nickName, "S" + n);
  Put(src.engName, "SRC" + n);
  Put(des.name, "Destination " + n);
  Put(des.nickName, "D" + n);
  Put(des.engName, "DST" + n);
  return model.Config_Set_SrcData(&src) != 0 && model.Config_Set_DestData(&des) != 0;
}

// The address blocks of a component or panel record: the address, its
// netmask and gateway.
inline const Bytes kAddress = {0, 192, 168, 0, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x33};
inline const Bytes kNetmask = {0, 255, 255, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
inline const Bytes kGateway = {0, 192, 168, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

inline Bytes Be16s(std::initializer_list<uint16_t> values) {
  Bytes b;
  for (uint16_t v : values) {
    b.push_back(static_cast<uint8_t>(v >> 8));
    b.push_back(static_cast<uint8_t>(v));
  }
  return b;
}

}  // namespace outest
