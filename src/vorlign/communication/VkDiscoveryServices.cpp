/*
 * Turns a discovery event code and its argument into an alarm message and posts it to the pane's
 * window, taking window, type and text from the installed alarms or a headless default.
 */
#include "vorlign/communication/VkDiscoveryServices.h"

#include <atomic>

#include "vkshared/messages.h"
#include "vorlign/core/EventMessageTable.h"
#include "vorlign/core/EventText.h"
#include "vorlign/core/VkException.h"

namespace VkDiscovery {

namespace {

std::atomic<IDiscoveryAlarms*> g_alarms{nullptr};

}  // namespace

platform::HWND HeadlessDiscoveryAlarms::GetAlarmPaneWindow() { return 0; }

int32_t HeadlessDiscoveryAlarms::GetAlarmType(int32_t) { return 0; }

std::string HeadlessDiscoveryAlarms::GetAlarmText(int32_t code) { return std::string(GetEventMessageFormat(code)); }

IDiscoveryAlarms& DiscoveryAlarms() {
  static HeadlessDiscoveryAlarms headless;
  // Loaded once, so the null test and the dereference use the same pointer even if another thread
  // installs a different one in between.
  IDiscoveryAlarms* installed = g_alarms.load();
  return installed != nullptr ? *installed : headless;
}

void SetDiscoveryAlarms(IDiscoveryAlarms* alarms) { g_alarms = alarms; }

bool PostDiscoveryEvent(int32_t code, const std::string& argument) {
  VK_TRY
    IDiscoveryAlarms& alarms = DiscoveryAlarms();
    platform::HWND pane = alarms.GetAlarmPaneWindow();
    // With the headless default the window is 0, so the call ends here before any text is
    // formatted.
    if (pane == 0) return false;
    ALARM_NOTIFY_INFO info;
    info.type = alarms.GetAlarmType(code);
    info.code = code;
    info.message = FormatEventText(alarms.GetAlarmText(code), {argument});
    return platform::PostMessage(pane, vkmsg::UM_INSERT_ALARM, 0, 0, platform::MakePayload(std::move(info)));
  VK_CATCH_RETURN("VkDiscovery::PostDiscoveryEvent()", false)
}

}  // namespace VkDiscovery
