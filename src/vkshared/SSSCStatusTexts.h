#pragma once
// The texts the small-scale chassis pages show of a controller's sub-entity
// status record and entity record: plain functions over the records' bytes,
// read through the sub-entity readers, so a count the device claims never
// reads past the record.
#include <cstdint>
#include <string>

#include "vkshared/P2BoardRecords.h"

namespace ssscstatus {

// The entity type of a Saltor 1500 chassis.
inline constexpr int kSaltor1500 = 13;

// A unit of the chassis status page: "+24V = OK" when the first power-supply
// entry is good, else "+24V = ERROR"; "FAN = OK" / "FAN = ERROR" by the first
// fan entry.
std::string UnitPowerText(const p2_present_subentity_status_data& record);
std::string UnitFanText(const p2_present_subentity_status_data& record);
// The chassis power: "OK", or "ERROR" when any rail entry is not good.
std::string ChassisPowerText(const p2_present_subentity_status_data& record);
// "%d " of the temperature masked with 0x7F.
std::string TemperatureText(const p2_present_subentity_status_data& record);
// A unit of the system-information page: "Active" when any power supply is
// good, else "Error"; "Good" when any fan is good, else "Error".
std::string PowerSupplyStateText(const p2_present_subentity_status_data& record);
std::string FanStateText(const p2_present_subentity_status_data& record);

// The controller model names: 1 "Pelto", 2 "Tarvo 3", 13 "Melko 3", else empty.
std::string ControllerModelText(int code);
// A unit's type: the model name of entity type 13, else of the subtype.
std::string UnitTypeText(uint32_t entityType, uint32_t subtype);
// The same from the controller's 191-byte entity record (type at 0, subtype
// at 4, big-endian).
std::string UnitTypeText(const uint8_t* entityRecord);

}  // namespace ssscstatus
