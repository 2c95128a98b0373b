/*
 * Tests parameter values against alarm definitions and switches a slot's parameter reports on or
 * off. SwitchSlotReports works through the slot's pane, its board alarm definitions and the
 * user-defined codes in that order. When enabling, it reads pane and board values before
 * requesting notification, storing the former and passing the latter to the walk's judge.
 */
#include "vorlign/uiinterfaces/VkParaAlarmTools.h"

#include <set>

#include "vorlign/devices/DeviceServices.h"
#include "vorlign/devices/VkFrame.h"
#include "vorlign/devices/VkSlot.h"
#include "vorlign/uiinterfaces/UiAlarmAccess.h"

namespace {

constexpr int32_t kControlContent = 1;
}  // namespace

bool CVkParaAlarmTools::IsConditionMet(VkBDXData::CVkBDXPane& pane, const VkAlarm::CVkAlarmData& definition,
                                       const std::string& value) {
  const std::string name = UiAlarmAccess::WenName(definition);
  BDXContentInfo content;
  // A name the pane does not contain is judged as a non-control, since kind is read only after a
  // successful lookup.
  const bool control = DeviceServices().FindContent(pane, name, content) && content.kind == kControlContent;
  return UiAlarmAccess::IsConditionMet(control, name, UiAlarmAccess::Operator(definition),
                                       UiAlarmAccess::Threshold(definition), value);
}

std::vector<std::string> CVkParaAlarmTools::GetWatchParaNames(VkBDXData::CVkBDXPane& pane) {
  std::vector<std::string> names;
  std::set<std::string> seen;
  for (const BDXContentInfo& content : DeviceServices().GetContents(pane)) {
    const std::string& name = content.wenName;
    if (name.empty() || content.local || name.rfind("LOCAL", 0) == 0) continue;
    // The set drops repeats while the vector keeps pane order: A, B, A gives A, B.
    if (seen.insert(name).second) names.push_back(name);
  }
  return names;
}

void CVkParaAlarmTools::StoreParaValue(VkBDXData::CVkBDXPane& pane, const std::string& name, const std::string& value) {
  IDeviceServices& services = DeviceServices();
  // There is no early exit, because several contents may share one name and each must get the
  // value.
  for (const BDXContentInfo& content : services.GetContents(pane))
    if (content.wenName == name) services.SetContentValue(pane, content.index, value);
}

void CVkParaAlarmTools::SwitchSlotReports(CVkFrame& frame, CVkSlot& slot, bool enable, const SlotAlarmWalk& walk) {
  // Without a stop function the walk runs to its end. Stopping does not undo requests already
  // made.
  auto stopped = [&walk] { return walk.stop && walk.stop(); };
  if (auto pane = slot.GetBDXPane()) {
    for (const std::string& name : GetWatchParaNames(*pane)) {
      if (!enable) {
        frame.CancelNotify(&slot, name);
        continue;
      }
      std::string value;
      if (frame.GetPara(&slot, name, value) >= 0) StoreParaValue(*pane, name, value);
      frame.RequestNotify(&slot, name);
    }
  }
  if (stopped()) return;
  for (const VkAlarm::CVkAlarmData* d : UiAlarmAccess::BoardDefinitions(slot.GetBaordBDXAlarm())) {
    if (stopped()) return;
    const std::string name = UiAlarmAccess::WenName(*d);
    if (!enable) {
      frame.CancelNotify(&slot, name);
      continue;
    }
    // Definitions of type kNoAlarm are not read or judged, yet their reports are still requested,
    // as they are after a failed read.
    if (UiAlarmAccess::Type(*d) != UiAlarmAccess::kNoAlarm) {
      std::string value;
      if (frame.GetPara(&slot, name, value) >= 0 && walk.judge) walk.judge(*d, value);
    }
    frame.RequestNotify(&slot, name);
  }
  if (stopped()) return;
  for (const std::string& name : UiAlarmAccess::UserDefinitionCodes(frame.GetGUID(), slot.GetGUID())) {
    if (enable)
      frame.RequestNotify(&slot, name);
    else
      frame.CancelNotify(&slot, name);
  }
}
