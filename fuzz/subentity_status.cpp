// The sub-entity status readers over any record: every entry of every list
// that they report is read whole, and the chassis pages' texts over it.
// Reaches: p2subentity::Temperature p2subentity::LayoutOf p2subentity::Entry p2subentity::GetRail
// Reaches: p2subentity::GetStatusWord p2subentity::FirstStatusWord ssscstatus::UnitPowerText ssscstatus::UnitFanText
// Reaches: ssscstatus::ChassisPowerText ssscstatus::TemperatureText ssscstatus::PowerSupplyStateText
// Reaches: ssscstatus::FanStateText
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "vkshared/SSSCStatusTexts.h"
#include "vkshared/SubEntityStatus.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  p2_present_subentity_status_data record{};
  if (data && size) std::memcpy(record.bytes, data, std::min(size, sizeof(record.bytes)));
  unsigned sink = p2subentity::Temperature(record);
  for (auto list : {p2subentity::List::Rails, p2subentity::List::PowerSupplies, p2subentity::List::Fans}) {
    const auto layout = p2subentity::LayoutOf(list);
    for (size_t i = 0; i < 256; ++i) {
      const uint8_t* e = p2subentity::Entry(record, list, i);
      if (!e) break;
      for (size_t b = 0; b < layout.stride; ++b) sink += e[b];
    }
  }
  p2subentity::RailEntry rail;
  for (size_t i = 0; p2subentity::GetRail(record, i, &rail); ++i) sink += rail.rails ^ rail.state;
  uint32_t word = 0;
  for (auto list : {p2subentity::List::Rails, p2subentity::List::PowerSupplies, p2subentity::List::Fans}) {
    for (size_t i = 0; p2subentity::GetStatusWord(record, list, i, &word); ++i) sink += word;
    sink += p2subentity::FirstStatusWord(record, list);
  }
  for (const auto& text : {ssscstatus::UnitPowerText(record), ssscstatus::UnitFanText(record),
                           ssscstatus::ChassisPowerText(record), ssscstatus::TemperatureText(record),
                           ssscstatus::PowerSupplyStateText(record), ssscstatus::FanStateText(record)})
    sink += static_cast<unsigned>(text.size());
  return static_cast<int>(sink & 0);
}
