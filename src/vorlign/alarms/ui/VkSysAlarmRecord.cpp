/*
 * Lays out one system alarm definition as four cells and reads the chosen type back from the combo
 * box. The choice stays in the row: nothing here writes it to the definition.
 */
#include "vorlign/alarms/ui/VkSysAlarmRecord.h"

#include "vkdialog/MessageRecordItemCombo.h"
#include "vorlign/alarms/VkSystemAlarmData.h"
#include "vorlign/core/SharedConstants.h"
#include "vorlign/core/VkException.h"

namespace VkAlarm {

CVkSysAlarmRecord::CVkSysAlarmRecord(CVkSystemAlarmData* definition) : definition_(definition) {
  VK_TRY
    if (!definition_) return;
    // The order of the AddItem calls must match kId, kName, kType and kMessage, since GetType
    // fetches its cell by position.
    AddItem(std::make_unique<vkreport::ReportRecordItemText>(QString::number(definition_->GetAlarmNumber())));
    AddItem(std::make_unique<vkreport::ReportRecordItemText>(QString::fromStdString(definition_->GetAlarmName())));
    auto* type = AddItem(std::make_unique<CMessageRecordItemCombo>(definition_->GetAlarmType()));
    type->EditOptions().constraintEdit = true;
    type->EditOptions().comboButton = true;
    // The index doubles as the type number, so reordering the names would change what a choice
    // means.
    for (size_t i = 0; i < AlarmLevelNames.size(); ++i) {
      const std::string_view name = AlarmLevelNames[i];
      type->EditOptions().AddConstraint(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())),
                                        static_cast<intptr_t>(i));
    }
    AddItem(
        std::make_unique<vkreport::ReportRecordItemText>(QString::fromStdString(definition_->GetAlarmDescription())));
  VK_CATCH_VOID_IN("DlgSysAlarmDefine", "CVkSysAlarmRecord::CVkSysAlarmRecord()")
}

CVkSysAlarmRecord::~CVkSysAlarmRecord() = default;

// Also gives 0 when the cell is not a combo box, so 0 does not prove a choice.
int32_t CVkSysAlarmRecord::GetType() {
  VK_TRY
    auto* item = dynamic_cast<CMessageRecordItemCombo*>(GetItem(kType));
    return item ? item->GetValue() : 0;
  VK_CATCH_RETURN_IN("DlgSysAlarmDefine", "CVkSysAlarmRecord::GetType()", 0)
}

}  // namespace VkAlarm
