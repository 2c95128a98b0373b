/*
 * Supplies the two parts CVkAlarmFieldRecord leaves open, for a numeric parameter: the condition
 * item gets the operator choices and the threshold becomes a number item built from the stored
 * text and the format.
 */
#include "vorlign/alarms/ui/VkAlarmNumberRecord.h"

#include "vkdialog/ReportRecordItem.h"
#include "vorlign/bdx/VkConditionTool.h"
#include "vorlign/core/VkException.h"

namespace VkAlarm {

CVkAlarmNumberRecord::CVkAlarmNumberRecord(const std::string& name, const std::string& code, int32_t condition,
                                           int32_t type, const std::string& message, const std::string& value,
                                           const std::string& format)
    : CVkAlarmFieldRecord(value), format_(format) {
  // format_ and the stored value are already set here, which InsertValueItem needs. Virtual calls
  // made during construction reach this class's versions and not those of a class derived from it.
  Init(name, code, condition, type, message);
}

CVkAlarmNumberRecord::~CVkAlarmNumberRecord() = default;

void CVkAlarmNumberRecord::InsertConditionItem(vkreport::ReportRecordItem* item) {
  VK_TRY
    if (item) AddOperatorChoices(*item, kAllOperatorChoices);
  VK_CATCH_VOID_IN("DlgAlarmDefine", "CVkAlarmNumberRecord::InsertConditionItem()")
}

void CVkAlarmNumberRecord::InsertValueItem() {
  VK_TRY
    // The kit's number item keeps a format from a description file from reading missing arguments.
    AddItem(std::make_unique<vkreport::ReportRecordItemNumber>(
        VkBDXData::CVkConditionTool::StringToDouble(GetStoredValue()), QString::fromStdString(format_)));
  VK_CATCH_VOID_IN("DlgAlarmDefine", "CVkAlarmNumberRecord::InsertValueItem()")
}

std::string CVkAlarmNumberRecord::GetValue() {
  VK_TRY
    const vkreport::ReportRecordItem* item = GetItem(kValue);
    // A format with a field width can pad the number with blanks, so they are cut off.
    return item ? item->GetCaption(nullptr).trimmed().toStdString() : std::string();
  VK_CATCH_RETURN_IN("DlgAlarmDefine", "CVkAlarmNumberRecord::GetValue()", std::string())
}

}  // namespace VkAlarm
