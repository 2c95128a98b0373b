/*
 * Fills the report row of an alarm definition that comes with a card, locking its condition, value
 * and message and leaving the type to be chosen. The type is handled as text: the combo holds a
 * position in the shared list of choices, and GetAlarmType turns that position back into the value
 * text.
 */
#include "vorlign/alarms/ui/VkAlarmBDXRecord.h"

#include "vkdialog/MessageRecordItemCombo.h"
#include "vorlign/alarms/VkBDXAlarmData.h"
#include "vorlign/bdx/VkConditionTool.h"
#include "vorlign/core/VkException.h"

namespace VkAlarm {

namespace {
constexpr size_t kAllChoices = 7;

// A row without a definition gets operator index 0.
int32_t OperatorIndexOf(const CVkBDXAlarmData* definition) {
  return definition ? VkBDXData::CVkConditionTool::GetOperatorIndex(definition->GetOperator()) : 0;
}
}  // namespace

CVkAlarmBDXRecord::CVkAlarmBDXRecord(const std::string& name, const std::string& code, const std::string& message,
                                     const std::string& value, const CVkBDXAlarmData* definition,
                                     const AlarmTypeChoices* types, const std::string& typeText)
    : CVkAlarmFieldRecord(value), definition_(definition), types_(types), typeText_(typeText) {
  SetRecordType(ALARM_RECORD_BDX_ALARM);
  // Called in the constructor body, when the members are set and the overrides of this class are
  // in force. The type is passed as 0, since InsertAlarmTypeItem selects by typeText_.
  Init(name, code, OperatorIndexOf(definition), 0, message);
}

CVkAlarmBDXRecord::~CVkAlarmBDXRecord() = default;

void CVkAlarmBDXRecord::InsertConditionItem(vkreport::ReportRecordItem* item) {
  VK_TRY
    if (!item) return;
    AddOperatorChoices(*item, kAllChoices);
    item->SetEditable(false);
  VK_CATCH_VOID_IN("DlgAlarmDefine", "CVkAlarmBDXRecord::InsertConditionItem()")
}

void CVkAlarmBDXRecord::InsertAlarmTypeItem(vkreport::ReportRecordItem* item) {
  VK_TRY
    auto* combo = dynamic_cast<CMessageRecordItemCombo*>(item);
    if (!combo || !types_) return;
    int32_t chosen = 0;
    // If typeText_ equals the value text of the second pair, the combo is set to 1 and
    // GetAlarmType returns that same text. Without a match the first choice is shown.
    for (size_t i = 0; i < types_->size(); ++i) {
      const auto& [valueText, display] = (*types_)[i];
      combo->EditOptions().AddConstraint(QString::fromStdString(display), static_cast<intptr_t>(i));
      if (chosen == 0 && valueText == typeText_) chosen = static_cast<int32_t>(i);
    }
    combo->SetValue(chosen);
  VK_CATCH_VOID_IN("DlgAlarmDefine", "CVkAlarmBDXRecord::InsertAlarmTypeItem()")
}

void CVkAlarmBDXRecord::InsertValueItem() {
  VK_TRY
    AddItem(std::make_unique<vkreport::ReportRecordItemText>(QString::fromStdString(GetStoredValue())))
        ->SetEditable(false);
  VK_CATCH_VOID_IN("DlgAlarmDefine", "CVkAlarmBDXRecord::InsertValueItem()")
}

void CVkAlarmBDXRecord::InsertMessageItem(const std::string& message) {
  VK_TRY
    AddItem(std::make_unique<vkreport::ReportRecordItemText>(QString::fromStdString(message)))->SetEditable(false);
  VK_CATCH_VOID_IN("DlgAlarmDefine", "CVkAlarmBDXRecord::InsertMessageItem()")
}

std::string CVkAlarmBDXRecord::GetAlarmType() {
  VK_TRY
    auto* item = dynamic_cast<CMessageRecordItemCombo*>(GetItem(kType));
    // With an empty list the combo is still set to 0, but 0 is not below the size 0, so the result
    // is empty text.
    if (!item || !types_ || item->GetValue() < 0 || static_cast<size_t>(item->GetValue()) >= types_->size()) return {};
    return (*types_)[static_cast<size_t>(item->GetValue())].first;
  VK_CATCH_RETURN_IN("DlgAlarmDefine", "CVkAlarmBDXRecord::GetAlarmType()", std::string())
}

}  // namespace VkAlarm
