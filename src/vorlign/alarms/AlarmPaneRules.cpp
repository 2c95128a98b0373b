#include "vorlign/alarms/AlarmPaneRules.h"

#include <array>
#include <cstdio>

#include "vkshared/messages.h"
#include "vorlign/core/EventCodes.h"

namespace VkAlarm {

bool IsShownByFilter(int filter, int32_t alarmType) {
  switch (filter) {
    case 1:
      return alarmType == 1 || alarmType == 2;
    case 2:
      return alarmType == 2;
    case 3:
      return alarmType == 1;
    case 4:
      return alarmType == 3;
    default:
      return true;
  }
}

std::string FormatDuration(int64_t seconds) {
  // Each part is the whole count of the remaining span, half a second added.
  double span = static_cast<double>(seconds);
  const auto whole = [&span](double unit) { return static_cast<int64_t>((span + 0.5) / unit); };
  std::string text;
  const int64_t days = whole(86400.0);
  if (days > 0) {
    text = std::to_string(days) + "Days ";
    span -= static_cast<double>(days) * 86400.0;
  }
  const int64_t hours = whole(3600.0);
  span -= static_cast<double>(hours) * 3600.0;
  const int64_t minutes = whole(60.0);
  char part[64];
  std::snprintf(part, sizeof part, "%lldh %02lldm", static_cast<long long>(hours), static_cast<long long>(minutes));
  return text + part;
}

std::string FpgaDownloadStatusText(uint16_t status) {
  switch (status) {
    case 0:
      return "Finished";
    case 2000:
      return "Failed. Error cause: TX Wait Error.";
    case 2001:
      return "Failed. Error cause: Board not ready timeout.";
    case 0xFFFF:
      return "Failed.";
    default:
      return std::string();
  }
}

std::string FillDownloadNotice(const std::string& format, const std::string& status) {
  const size_t at = format.rfind("%s");
  if (at == std::string::npos) return format;
  return format.substr(0, at) + status + format.substr(at + 2);
}

const FlagEventRow* FindFlagEvent(uint32_t msg) {
  static constexpr std::array<FlagEventRow, 4> kRows{{
      {vkmsg::UM_TEMPERATURE_CHANGE, vkevent::OverTemperature, vkevent::TemperatureOk},
      {vkmsg::UM_POWER_TEMPERATURE_CHANGE, vkevent::PowerSupplyOverTemperature, vkevent::PowerSupplyTemperatureNormal},
      {vkmsg::UM_POWER_RAIL_CHANGE, vkevent::PowerRailFailed, vkevent::PowerRailRecovered},
      {vkmsg::UM_POWER_SUPPLY_CHANGE, vkevent::PowerSupplyError, vkevent::PowerSupplyRecovered},
  }};
  for (const FlagEventRow& row : kRows)
    if (row.msg == msg) return &row;
  return nullptr;
}

}  // namespace VkAlarm
