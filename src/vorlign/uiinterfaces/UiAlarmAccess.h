#pragma once
// What the device UI interfaces read and change of the alarm definitions,
// the event catalogue and the condition comparisons. Those sit above this
// layer in the build order: the functions are declared here and defined
// beside them (alarms/UiAlarmAccess.cpp, bdx/UiConditionAccess.cpp), so this
// layer never includes their headers.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace VkAlarm {
class CVkAlarmData;
class CVkBoardBDXAlarm;
}  // namespace VkAlarm

namespace UiAlarmAccess {

// --- one definition ------------------------------------------------------------
std::string WenName(const VkAlarm::CVkAlarmData& definition);
std::string Operator(const VkAlarm::CVkAlarmData& definition);
std::string Threshold(const VkAlarm::CVkAlarmData& definition);
std::string Message(const VkAlarm::CVkAlarmData& definition);
int32_t Type(const VkAlarm::CVkAlarmData& definition);
// The type of a definition that raises no alarm.
inline constexpr int32_t kNoAlarm = 0;

// --- a card's description definitions (never change once loaded) ---------------
// In file order; only those of the code when one is given. Empty for null.
std::vector<const VkAlarm::CVkAlarmData*> BoardDefinitions(const VkAlarm::CVkBoardBDXAlarm* board,
                                                           const std::string* code = nullptr);

// --- the user's definitions, kept per frame and card ---------------------------
// Whether the frame's record can be had (it is made when missing).
bool HasFrameAlarm(const std::string& frameId);
// The parameter codes of the card's definitions, copied out under the lock.
std::vector<std::string> UserDefinitionCodes(const std::string& frameId, const std::string& cardId);
// Calls use with the card's definition of the code while the definitions
// are locked; false when there is none.
bool UseUserDefinition(const std::string& frameId, const std::string& cardId, const std::string& code,
                       const std::function<void(const VkAlarm::CVkAlarmData&)>& use);
// Deletes the card's definitions.
void DeleteUserDefinitions(const std::string& frameId, const std::string& cardId);
// Writes every definition to its file; false when it was not written.
bool SaveDefinitions();

// --- events and conditions ---------------------------------------------------------
// The event's message format from the catalogue; empty for an unknown code.
std::string EventFormat(int32_t code);
// The value against the threshold under the operator keyword (value on the
// left): for a control content, real codes compare as numbers, integer codes
// as integers and any other code never holds; otherwise as texts.
bool IsConditionMet(bool controlContent, const std::string& code, const std::string& op, const std::string& threshold,
                    const std::string& value);

}  // namespace UiAlarmAccess
