#pragma once
// One alarm or event for the alarm pane, filled by any thread and posted as
// the owned payload of UM_INSERT_ALARM; the pane stores it and lets it go.
#include <cstdint>
#include <memory>
#include <string>

class CVkDevice;

struct ALARM_NOTIFY_INFO {
  std::shared_ptr<CVkDevice> device;  // may be null (discovery events)
  int32_t type = 0;                   // 0 none, 1 minor, 2 major, 3 event
  int32_t code = 0;                   // alarm or event code
  std::string message;                // the text, filled in
  std::string deviceId;               // the alarm log's device id of the device
  std::string location;               // its "Frame - Slot" text
  std::string name;                   // its "Name / Alias" text
};
