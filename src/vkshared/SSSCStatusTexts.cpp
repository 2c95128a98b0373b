/*
 * Turns a controller's subentity status record into short display texts. Each text picks a list in
 * the record and one of three tests: the first word good, any word good or all words good. Model
 * names come from a small code table instead.
 */
#include "vkshared/SSSCStatusTexts.h"

#include <array>
#include <utility>

#include "platform/ByteOrder.h"
#include "vkshared/SubEntityStatus.h"

namespace ssscstatus {

namespace {

using p2subentity::List;

constexpr std::array<std::pair<int, const char*>, 3> kModelNames = {{{1, "Pelto"}, {2, "Tarvo 3"}, {13, "Melko 3"}}};

// The loop ends when GetStatusWord returns false; a list that yields no words counts as not good.
bool AnyGood(const p2_present_subentity_status_data& record, List list) {
  uint32_t word = 0;
  for (size_t i = 0; p2subentity::GetStatusWord(record, list, i, &word); ++i)
    if (p2subentity::IsGood(word)) return true;
  return false;
}

// A list that yields no words passes, so ChassisPowerText then reports OK.
bool AllGood(const p2_present_subentity_status_data& record, List list) {
  uint32_t word = 0;
  for (size_t i = 0; p2subentity::GetStatusWord(record, list, i, &word); ++i)
    if (!p2subentity::IsGood(word)) return false;
  return true;
}

bool FirstGood(const p2_present_subentity_status_data& record, List list) {
  return p2subentity::IsGood(p2subentity::FirstStatusWord(record, list));
}

}  // namespace

std::string UnitPowerText(const p2_present_subentity_status_data& record) {
  return FirstGood(record, List::PowerSupplies) ? "+24V = OK" : "+24V = ERROR";
}

std::string UnitFanText(const p2_present_subentity_status_data& record) {
  return FirstGood(record, List::Fans) ? "FAN = OK" : "FAN = ERROR";
}

std::string ChassisPowerText(const p2_present_subentity_status_data& record) {
  return AllGood(record, List::Rails) ? "OK" : "ERROR";
}

std::string TemperatureText(const p2_present_subentity_status_data& record) {
  // Only the low seven bits are shown: 0xA3 becomes "35 ", with a trailing space.
  return std::to_string(p2subentity::Temperature(record) & 0x7F) + " ";
}

// One good supply is enough here, whereas UnitPowerText looks at the first alone: with only the
// second good, this says Active and that one ERROR.
std::string PowerSupplyStateText(const p2_present_subentity_status_data& record) {
  return AnyGood(record, List::PowerSupplies) ? "Active" : "Error";
}

std::string FanStateText(const p2_present_subentity_status_data& record) {
  return AnyGood(record, List::Fans) ? "Good" : "Error";
}

std::string ControllerModelText(int code) {
  for (const auto& [model, name] : kModelNames)
    if (model == code) return name;
  return std::string();
}

std::string UnitTypeText(uint32_t entityType, uint32_t subtype) {
  // For kSaltor1500 the entity type itself is the model code; for other types the subtype is.
  return ControllerModelText(static_cast<int>(entityType == kSaltor1500 ? entityType : subtype));
}

std::string UnitTypeText(const uint8_t* entityRecord) {
  // A record that is not null must have at least 8 readable bytes.
  if (!entityRecord) return std::string();
  // The record's head: entity type, then subtype.
  const platform::PayloadReader head(entityRecord, 8);
  return UnitTypeText(head.BE32(0), head.BE32(4));
}

}  // namespace ssscstatus
