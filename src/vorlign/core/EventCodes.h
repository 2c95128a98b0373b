#pragma once
// Named codes of the events the program raises about devices and alarms; each
// has its row in EventMessageTable (checked there).
#include "vorlign/core/EventMessageTable.h"

namespace vkevent {

enum Code : VK_SYSTEM_ALARM_ID {
  IpConflict = 200001,               // "IP conflict detected [%s]."
  IpChanged = 200002,                // "Device IP changed from [%s] to [%s]."
  AlarmsBlocked = 200003,            // "Alarms blocked."
  AlarmsUnblocked = 200004,          // "Alarms un-blocked."
  MenuParameterUnreadable = 200005,  // "Can not read [%s] in menu [%s]."
  NoConfigurationFile = 200006,      // "No configuration file [%s]."
  Disconnected = 200007,             // "%s Disconnected."
  Connected = 200008,                // "%s connected."
};

}  // namespace vkevent
