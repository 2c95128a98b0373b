#include "vorlign/uiinterfaces/VkParaAlarmTools.h"

#include <set>

#include "vorlign/alarms/VkAlarmData.h"
#include "vorlign/alarms/VkAlarmDataManager.h"
#include "vorlign/alarms/VkBoardBDXAlarm.h"
#include "vorlign/bdx/VkConditionTool.h"
#include "vorlign/devices/DeviceServices.h"
#include "vorlign/devices/VkFrame.h"
#include "vorlign/devices/VkSlot.h"

using VkBDXData::CVkConditionTool;

namespace {

constexpr int32_t kControlContent = 1;
constexpr int32_t kNoAlarm = 0;

// The user's definitions of the card, copied out under the definition lock
// so that no request to the device runs while the lock is held.
std::vector<std::string> UserDefinitionNames(const std::string& frameId, const std::string& cardId) {
  auto guard = VkAlarm::LockAlarmDefinitions();
  std::vector<std::string> names;
  VkAlarm::CVkFrameAlarm* frameAlarm = VkAlarm::CVkAlarmDataManager::GetInstance()->AddFrameAlarm(frameId);
  if (frameAlarm == nullptr) return names;
  VkAlarm::CVkBoardAlarm* board = frameAlarm->GetBoardAlarm(cardId);
  if (board == nullptr) return names;
  for (int32_t i = 0; i < board->GetAlarmDataCount(); ++i)
    if (const VkAlarm::CVkAlarmData* d = board->GetAlarmData(i)) names.push_back(d->GetWenName());
  return names;
}

}  // namespace

bool CVkParaAlarmTools::IsConditionMet(VkBDXData::CVkBDXPane& pane, const VkAlarm::CVkAlarmData& definition,
                                       const std::string& value) {
  const std::string name = definition.GetWenName();
  const std::string op = definition.GetOperator();
  const std::string threshold = definition.GetValue();
  BDXContentInfo content;
  if (DeviceServices().FindContent(pane, name, content) && content.kind == kControlContent) {
    const uint32_t code = CVkConditionTool::HexStringToInt(name);
    if (CVkConditionTool::IsFloatParaCode(code))
      return CVkConditionTool::CompareDouble(CVkConditionTool::StringToDouble(value), op,
                                             CVkConditionTool::StringToDouble(threshold));
    if (CVkConditionTool::IsParaCodeGroup3(code) || CVkConditionTool::IsParaCodeGroup4(code))
      return CVkConditionTool::CompareInt(CVkConditionTool::StringToInt(value), op,
                                          CVkConditionTool::StringToInt(threshold));
    return false;
  }
  return CVkConditionTool::CompareString(value, op, threshold);
}

std::vector<std::string> CVkParaAlarmTools::GetWatchParaNames(VkBDXData::CVkBDXPane& pane) {
  std::vector<std::string> names;
  std::set<std::string> seen;
  for (const BDXContentInfo& content : DeviceServices().GetContents(pane)) {
    const std::string& name = content.wenName;
    if (name.empty() || content.local || name.rfind("LOCAL", 0) == 0) continue;
    if (seen.insert(name).second) names.push_back(name);
  }
  return names;
}

void CVkParaAlarmTools::StoreParaValue(VkBDXData::CVkBDXPane& pane, const std::string& name,
                                       const std::string& value) {
  IDeviceServices& services = DeviceServices();
  for (const BDXContentInfo& content : services.GetContents(pane))
    if (content.wenName == name) services.SetContentValue(pane, content.index, value);
}

void CVkParaAlarmTools::SwitchSlotReports(CVkFrame& frame, CVkSlot& slot, bool enable, const SlotAlarmWalk& walk) {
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
  if (VkAlarm::CVkBoardBDXAlarm* bdx = slot.GetBaordBDXAlarm()) {
    for (int32_t i = 0; i < bdx->GetAlarmDataCount() && !stopped(); ++i) {
      const VkAlarm::CVkAlarmData* d = bdx->GetAlarmData(i);
      if (d == nullptr) continue;
      if (!enable) {
        frame.CancelNotify(&slot, d->GetWenName());
        continue;
      }
      if (d->GetType() != kNoAlarm) {
        std::string value;
        if (frame.GetPara(&slot, d->GetWenName(), value) >= 0 && walk.judge) walk.judge(*d, value);
      }
      frame.RequestNotify(&slot, d->GetWenName());
    }
  }
  for (const std::string& name : UserDefinitionNames(frame.GetGUID(), slot.GetGUID())) {
    if (enable)
      frame.RequestNotify(&slot, name);
    else
      frame.CancelNotify(&slot, name);
  }
}
