// The alarm definitions and the event catalogue as the device UI interfaces
// use them (declared in uiinterfaces/UiAlarmAccess.h).
#include "vorlign/uiinterfaces/UiAlarmAccess.h"

#include "vorlign/alarms/VkAlarmData.h"
#include "vorlign/alarms/VkAlarmDataManager.h"
#include "vorlign/alarms/VkBoardBDXAlarm.h"
#include "vorlign/alarms/VkSystemAlarmDataManager.h"

namespace UiAlarmAccess {

using VkAlarm::CVkAlarmData;

std::string WenName(const CVkAlarmData& definition) { return definition.GetWenName(); }
std::string Operator(const CVkAlarmData& definition) { return definition.GetOperator(); }
std::string Threshold(const CVkAlarmData& definition) { return definition.GetValue(); }
std::string Message(const CVkAlarmData& definition) { return definition.GetMessage(); }
int32_t Type(const CVkAlarmData& definition) { return definition.GetType(); }

std::vector<const CVkAlarmData*> BoardDefinitions(const VkAlarm::CVkBoardBDXAlarm* board, const std::string* code) {
  std::vector<const CVkAlarmData*> out;
  if (board == nullptr) return out;
  for (int32_t i = 0; i < board->GetAlarmDataCount(); ++i) {
    const CVkAlarmData* d = board->GetAlarmData(i);
    if (d != nullptr && (code == nullptr || d->GetWenName() == *code)) out.push_back(d);
  }
  return out;
}

bool HasFrameAlarm(const std::string& frameId) {
  return VkAlarm::CVkAlarmDataManager::GetInstance()->AddFrameAlarm(frameId) != nullptr;
}

std::vector<std::string> UserDefinitionCodes(const std::string& frameId, const std::string& cardId) {
  auto guard = VkAlarm::LockAlarmDefinitions();
  std::vector<std::string> codes;
  VkAlarm::CVkFrameAlarm* frame = VkAlarm::CVkAlarmDataManager::GetInstance()->AddFrameAlarm(frameId);
  VkAlarm::CVkBoardAlarm* board = frame ? frame->GetBoardAlarm(cardId) : nullptr;
  if (board == nullptr) return codes;
  for (int32_t i = 0; i < board->GetAlarmDataCount(); ++i)
    if (const CVkAlarmData* d = board->GetAlarmData(i)) codes.push_back(d->GetWenName());
  return codes;
}

bool UseUserDefinition(const std::string& frameId, const std::string& cardId, const std::string& code,
                       const std::function<void(const CVkAlarmData&)>& use) {
  auto guard = VkAlarm::LockAlarmDefinitions();
  VkAlarm::CVkFrameAlarm* frame = VkAlarm::CVkAlarmDataManager::GetInstance()->AddFrameAlarm(frameId);
  VkAlarm::CVkBoardAlarm* board = frame ? frame->GetBoardAlarm(cardId) : nullptr;
  const CVkAlarmData* d = board ? board->GetAlarmData(code) : nullptr;
  if (d == nullptr) return false;
  if (use) use(*d);
  return true;
}

void DeleteUserDefinitions(const std::string& frameId, const std::string& cardId) {
  auto guard = VkAlarm::LockAlarmDefinitions();
  if (VkAlarm::CVkFrameAlarm* frame = VkAlarm::CVkAlarmDataManager::GetInstance()->AddFrameAlarm(frameId))
    frame->DeleteBoardAlarm(cardId);
}

bool SaveDefinitions() { return VkAlarm::CVkAlarmDataManager::GetInstance()->WriteAlarmDefine(); }

std::string EventFormat(int32_t code) { return VkAlarm::CVkSystemAlarmDataManager::GetInstance()->GetAlarmText(code); }

}  // namespace UiAlarmAccess
