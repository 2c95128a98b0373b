#pragma once
// What discovery asks of its neighbours: the alarm pane and the system-alarm
// catalogue for error events, and the announcement processing that turns a
// P2 Announce into devices for the registry. The owners install their
// implementations at start-up; until then a headless default answers (no
// alarm pane, so no event is posted).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Messages.h"
#include "vorlign/core/AlarmNotifyInfo.h"
#include "vkshared/P2Announce.h"

namespace VkDiscovery {

class IDiscoveryAlarms {
 public:
  virtual ~IDiscoveryAlarms() = default;
  // The main frame's alarm pane window; 0 while either does not exist.
  virtual platform::HWND GetAlarmPaneWindow() = 0;
  // Severity type of an event code from the loaded system-alarm definitions;
  // 0 when the code is unknown.
  virtual int32_t GetAlarmType(int32_t code) = 0;
  // The code's message format text.
  virtual std::string GetAlarmText(int32_t code) = 0;
};

// No alarm pane; texts from the event message catalogue, type 0.
class HeadlessDiscoveryAlarms : public IDiscoveryAlarms {
 public:
  platform::HWND GetAlarmPaneWindow() override;
  int32_t GetAlarmType(int32_t code) override;
  std::string GetAlarmText(int32_t code) override;
};

// The alarms in force (the headless default until one is installed).
IDiscoveryAlarms& DiscoveryAlarms();
// Installs an implementation (null restores the default). Not owned.
void SetDiscoveryAlarms(IDiscoveryAlarms* alarms);

// Posts the event with its text filled with the argument to the alarm pane;
// nothing when there is no pane. True when posted.
bool PostDiscoveryEvent(int32_t code, const std::string& argument);

// Takes every P2 Announce on the processing thread of the P2 discovery and
// builds the devices of the announced entity.
class IP2AnnounceSink {
 public:
  virtual ~IP2AnnounceSink() = default;
  // address: the sender's dotted text; networkAddress: the same as the raw
  // network-order word. Reports its own exceptions.
  virtual void AddEntityToMap(const std::string& address, uint32_t networkAddress, const p2_announce_data& record) = 0;
  // Drops the standby controllers still waiting for their partners; called
  // after both discovery threads ended.
  virtual void ClearPendingPairs() = 0;
};

}  // namespace VkDiscovery
