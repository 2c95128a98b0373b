#pragma once
// What the UI interfaces of the Wen devices share for parameter alarms: the
// judgement of a reported value against an alarm definition, the parameter
// names a description pane wants reported, and the walk that turns a card's
// reports on or off and judges its current values.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace VkBDXData {
class CVkBDXPane;
}
namespace VkAlarm {
class CVkAlarmData;
}
class CVkFrame;
class CVkSlot;

class CVkParaAlarmTools {
 public:
  // Whether the value meets the definition's operator and threshold (value on
  // the left). A control content of the pane compares real codes (0xBxxx) as
  // numbers and integer codes (0x3xxx, 0x4xxx) as integers, and never holds
  // for any other code; without a control content the texts are compared.
  static bool IsConditionMet(VkBDXData::CVkBDXPane& pane, const VkAlarm::CVkAlarmData& definition,
                             const std::string& value);

  // The pane's parameter names: every non-empty Wen name not beginning with
  // "LOCAL", in content order, each once.
  static std::vector<std::string> GetWatchParaNames(VkBDXData::CVkBDXPane& pane);

  // Stores a value read from the device in every content of the name.
  static void StoreParaValue(VkBDXData::CVkBDXPane& pane, const std::string& name, const std::string& value);

  // How a slot's reports are switched: the judge gets a definition and the
  // value just read; stop() ends the definition walks early (program closing).
  struct SlotAlarmWalk {
    std::function<void(const VkAlarm::CVkAlarmData&, const std::string&)> judge;
    std::function<bool()> stop;
  };
  // With enable: reads and stores the pane's parameters and asks the frame to
  // report them, judges the current value of every card alarm definition of a
  // type other than 0 and asks for its reports, and asks for the reports of
  // the user's definitions of the card. Without: cancels all those reports.
  // The slot's pane is optional; without one the pane's names are skipped.
  static void SwitchSlotReports(CVkFrame& frame, CVkSlot& slot, bool enable, const SlotAlarmWalk& walk);
};
