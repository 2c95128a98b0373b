/*
 * Builds a dialog row of seven locked text items, with the caller's text in the first and the
 * other six blank.
 */
#include "vorlign/alarms/ui/VkAlarmRootRecord.h"

#include "vkdialog/ReportRecordItem.h"
#include "vorlign/core/VkException.h"

namespace VkAlarm {

namespace {
constexpr int kItemCount = 7;
}

CVkAlarmRootRecord::CVkAlarmRootRecord(int32_t recordType, const std::string& text) {
  VK_TRY
    SetRecordType(recordType);
    for (int i = 0; i < kItemCount; ++i) {
      // The row takes ownership of the item; the returned pointer only serves to lock it.
      auto* item =
          AddItem(std::make_unique<vkreport::ReportRecordItemText>(i == 0 ? QString::fromStdString(text) : QString()));
      item->SetEditable(false);
    }
  VK_CATCH_VOID_IN("DlgAlarmDefine", "CVkAlarmRootRecord::CVkAlarmRootRecord()")
}

CVkAlarmRootRecord::~CVkAlarmRootRecord() = default;

}  // namespace VkAlarm
