/*
 * Fills the operator and threshold cells of a text parameter's alarm row, the threshold being
 * shown exactly as the base class stored it.
 */
#include "vorlign/alarms/ui/VkAlarmStringRecord.h"

#include "vkdialog/ReportRecordItem.h"
#include "vorlign/core/VkException.h"

namespace VkAlarm {

namespace {
constexpr size_t kEqualityChoices = 3;  // empty, "==", "!="
}

CVkAlarmStringRecord::CVkAlarmStringRecord(const std::string& name, const std::string& code, int32_t condition,
                                           int32_t type, const std::string& message, const std::string& value)
    : CVkAlarmFieldRecord(value) {
  // Runs once the base part is built, so a virtual call made from Init reaches the overrides
  // below, which it would not from the base constructor.
  Init(name, code, condition, type, message);
}

CVkAlarmStringRecord::~CVkAlarmStringRecord() = default;

void CVkAlarmStringRecord::InsertConditionItem(vkreport::ReportRecordItem* item) {
  VK_TRY
    if (item) AddOperatorChoices(*item, kEqualityChoices);
  VK_CATCH_VOID_IN("DlgAlarmDefine", "CVkAlarmStringRecord::InsertConditionItem()")
}

void CVkAlarmStringRecord::InsertValueItem() {
  VK_TRY
    AddItem(std::make_unique<vkreport::ReportRecordItemText>(QString::fromStdString(GetStoredValue())));
  VK_CATCH_VOID_IN("DlgAlarmDefine", "CVkAlarmStringRecord::InsertValueItem()")
}

}  // namespace VkAlarm
