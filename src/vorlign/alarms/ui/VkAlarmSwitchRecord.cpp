/*
 * Shows a switch parameter's threshold as a combo box and turns the user's choice back into the
 * stored form. The combo works with item indexes, while the alarm works with the item's value
 * text, so one method maps value to index and another maps index to value. Both go through the
 * same content object, which must not change its item order in between.
 */
#include "vorlign/alarms/ui/VkAlarmSwitchRecord.h"

#include "vkdialog/MessageRecordItemCombo.h"
#include "vorlign/bdx/VkBDXSwitcheContent.h"
#include "vorlign/core/VkException.h"

namespace VkAlarm {

CVkAlarmSwitchRecord::CVkAlarmSwitchRecord(const std::string& name, const std::string& code, int32_t condition,
                                           int32_t type, const std::string& message, const std::string& value,
                                           const VkBDXData::CVkBDXSwitcheContent* content)
    : CVkAlarmFieldRecord(value), content_(content) {
  Init(name, code, condition, type, message);
}

CVkAlarmSwitchRecord::~CVkAlarmSwitchRecord() = default;

void CVkAlarmSwitchRecord::InsertConditionItem(vkreport::ReportRecordItem* item) {
  VK_TRY
    if (item) AddOperatorChoices(*item, kEqualityChoices);
  VK_CATCH_VOID_IN("DlgAlarmDefine", "CVkAlarmSwitchRecord::InsertConditionItem()")
}

void CVkAlarmSwitchRecord::InsertValueItem() {
  VK_TRY
    // A stored value that no item holds shows the first item.
    int32_t chosen = 0;
    const int count = content_ ? content_->GetSwitchItemCount() : 0;
    // Compares the value, not the display text the user sees.
    for (int i = 0; i < count; ++i) {
      VkBDXData::SWITCH_ITEM entry;
      if (content_->GetSwitchItem(i, entry) && entry.value == GetStoredValue()) {
        chosen = i;
        break;
      }
    }
    auto* item = AddItem(std::make_unique<CMessageRecordItemCombo>(chosen));
    ChooseOnly(*item);
    // The key is the index in the content, not the position in the list. If item 1 of three cannot
    // be read, keys 0 and 2 remain and GetValue still finds the right entry.
    for (int i = 0; i < count; ++i) {
      VkBDXData::SWITCH_ITEM entry;
      if (content_->GetSwitchItem(i, entry))
        item->EditOptions().AddConstraint(QString::fromStdString(entry.display), i);
    }
  VK_CATCH_VOID_IN("DlgAlarmDefine", "CVkAlarmSwitchRecord::InsertValueItem()")
}

std::string CVkAlarmSwitchRecord::GetValue() {
  VK_TRY
    auto* item = dynamic_cast<CMessageRecordItemCombo*>(GetItem(kValue));
    VkBDXData::SWITCH_ITEM entry;
    if (!item || !content_ || !content_->GetSwitchItem(item->GetValue(), entry)) return {};
    return entry.value;
  VK_CATCH_RETURN_IN("DlgAlarmDefine", "CVkAlarmSwitchRecord::GetValue()", std::string())
}

}  // namespace VkAlarm
