/*
 * Builds and reads back one parameter row. Init adds the seven items in column order and leaves
 * the condition and value items to the derived class; the getters later fetch items by the same
 * positions, so the order of the AddItem calls has to match the column constants. A missing item
 * reads as an empty text or 0, and exceptions end in the same values.
 */
#include "vorlign/alarms/ui/VkAlarmFieldRecord.h"

#include <algorithm>
#include <string_view>

#include "vkdialog/MessageRecordItemCombo.h"
#include "vorlign/core/SharedConstants.h"
#include "vorlign/core/VkException.h"

namespace VkAlarm {

namespace alarmfieldrecord {
// Used both as the stored type value and as the index into AlarmLevelNames.
constexpr int32_t kMinor = 1;
constexpr int32_t kMajor = 2;

QString Text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
}  // namespace alarmfieldrecord

// Init cannot run here: it calls the pure virtual InsertConditionItem and InsertValueItem, so the
// derived constructor has to call it.
CVkAlarmFieldRecord::CVkAlarmFieldRecord(std::string value) : value_(std::move(value)) {
  SetRecordType(ALARM_RECORD_PARAMETER);
}

CVkAlarmFieldRecord::~CVkAlarmFieldRecord() = default;

bool CVkAlarmFieldRecord::Init(const std::string& name, const std::string& code, int32_t condition, int32_t type,
                               const std::string& message) {
  VK_TRY
    for (const std::string& text : {std::string(), name, code}) {
      // The device column gets an empty text, which keeps name and code at positions 1 and 2.
      auto* item = AddItem(std::make_unique<vkreport::ReportRecordItemText>(QString::fromStdString(text)));
      item->SetEditable(false);
    }
    auto* conditionItem = AddItem(std::make_unique<CMessageRecordItemCombo>(condition));
    ChooseOnly(*conditionItem);
    InsertConditionItem(conditionItem);
    InsertValueItem();
    auto* typeItem = AddItem(std::make_unique<CMessageRecordItemCombo>(type));
    ChooseOnly(*typeItem);
    InsertAlarmTypeItem(typeItem);
    InsertMessageItem(message);
    return true;
  VK_CATCH_RETURN_IN("DlgAlarmDefine", "CVkAlarmFieldRecord::Init()", false)
}

void CVkAlarmFieldRecord::InsertAlarmTypeItem(vkreport::ReportRecordItem* item) {
  VK_TRY
    if (!item) return;
    for (int32_t type : {alarmfieldrecord::kMinor, alarmfieldrecord::kMajor})
      item->EditOptions().AddConstraint(alarmfieldrecord::Text(AlarmLevelNames[static_cast<size_t>(type)]), type);
  VK_CATCH_VOID_IN("DlgAlarmDefine", "CVkAlarmFieldRecord::InsertAlarmTypeItem()")
}

void CVkAlarmFieldRecord::InsertMessageItem(const std::string& message) {
  VK_TRY
    AddItem(std::make_unique<vkreport::ReportRecordItemText>(QString::fromStdString(message)));
  VK_CATCH_VOID_IN("DlgAlarmDefine", "CVkAlarmFieldRecord::InsertMessageItem()")
}

std::string CVkAlarmFieldRecord::GetValue() {
  VK_TRY
    return ItemText(kValue);
  VK_CATCH_RETURN_IN("DlgAlarmDefine", "CVkAlarmFieldRecord::GetValue()", std::string())
}

std::string CVkAlarmFieldRecord::GetPara() {
  VK_TRY
    return ItemText(kPara);
  VK_CATCH_RETURN_IN("DlgAlarmDefine", "CVkAlarmFieldRecord::GetPara()", std::string())
}

// 0 stands for a missing item, as neither choice offered has that value.
int32_t CVkAlarmFieldRecord::GetType() {
  VK_TRY
    auto* item = dynamic_cast<CMessageRecordItemCombo*>(GetItem(kType));
    return item ? item->GetValue() : 0;
  VK_CATCH_RETURN_IN("DlgAlarmDefine", "CVkAlarmFieldRecord::GetType()", 0)
}

std::string CVkAlarmFieldRecord::GetCondition() {
  VK_TRY
    auto* item = dynamic_cast<CMessageRecordItemCombo*>(GetItem(kCondition));
    const int32_t index = item ? item->GetValue() : 0;
    // 0 is the empty choice. The combo's value serves as a table position here, so each entry's
    // index field has to equal its position.
    if (index <= 0 || index >= static_cast<int32_t>(ComparisonOperatorNames.size())) return {};
    return std::string(ComparisonOperatorNames[static_cast<size_t>(index)].keyword);
  VK_CATCH_RETURN_IN("DlgAlarmDefine", "CVkAlarmFieldRecord::GetCondition()", std::string())
}

std::string CVkAlarmFieldRecord::GetMessage() {
  VK_TRY
    return ItemText(kMessage);
  VK_CATCH_RETURN_IN("DlgAlarmDefine", "CVkAlarmFieldRecord::GetMessage()", std::string())
}

// The count is cut to the table's size, so asking for 7 from a shorter table adds what there is.
void CVkAlarmFieldRecord::AddOperatorChoices(vkreport::ReportRecordItem& item, size_t count) {
  count = std::min(count, ComparisonOperatorNames.size());
  for (size_t i = 0; i < count; ++i) {
    const auto& op = ComparisonOperatorNames[i];
    item.EditOptions().AddConstraint(alarmfieldrecord::Text(op.symbol), op.index);
  }
}

void CVkAlarmFieldRecord::ChooseOnly(vkreport::ReportRecordItem& item) {
  item.EditOptions().constraintEdit = true;
  item.EditOptions().comboButton = true;
}

// Goes through the caption, so the text is the one shown and not the stored value.
std::string CVkAlarmFieldRecord::ItemText(int index) const {
  const vkreport::ReportRecordItem* item = GetItem(index);
  return item ? item->GetCaption(nullptr).toStdString() : std::string();
}

}  // namespace VkAlarm
