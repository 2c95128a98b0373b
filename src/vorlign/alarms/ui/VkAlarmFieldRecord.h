#pragma once
// A parameter row of the alarm-define dialog: the parameter's name and code,
// and the editable condition, threshold, type and message of its alarm
// definition. The kinds of parameter differ in their condition choices and
// in how the threshold is shown and edited.
#include <cstddef>
#include <cstdint>
#include <string>

#include "vorlign/alarms/ui/VkAlarmConfigureRecord.h"

namespace vkreport {
class ReportRecordItem;
}

namespace VkAlarm {

class CVkAlarmFieldRecord : public CVkAlarmConfigureRecord {
 public:
  // Item (column) positions.
  static constexpr int kDevice = 0;
  static constexpr int kParaName = 1;
  static constexpr int kPara = 2;
  static constexpr int kCondition = 3;
  static constexpr int kValue = 4;
  static constexpr int kType = 5;
  static constexpr int kMessage = 6;

  // The threshold as stored; Init builds the items.
  explicit CVkAlarmFieldRecord(std::string value);
  ~CVkAlarmFieldRecord() override;

  // The seven items in column order; false after an exception.
  bool Init(const std::string& name, const std::string& code, int32_t condition, int32_t type,
            const std::string& message);

  // Adds the operator choices to the Condition item.
  virtual void InsertConditionItem(vkreport::ReportRecordItem* item) = 0;
  // "Minor" (1) and "Major" (2).
  virtual void InsertAlarmTypeItem(vkreport::ReportRecordItem* item);
  virtual void InsertValueItem() = 0;
  virtual void InsertMessageItem(const std::string& message);
  // The threshold as edited.
  virtual std::string GetValue();

  std::string GetPara();
  int32_t GetType();
  // The operator's keyword ("Equal", ...); empty for the empty choice.
  std::string GetCondition();
  std::string GetMessage();

 protected:
  const std::string& GetStoredValue() const { return value_; }
  // The first count entries of the operator table: symbol shown, position as value.
  static void AddOperatorChoices(vkreport::ReportRecordItem& item, size_t count);
  static constexpr size_t kAllOperatorChoices = 7;
  static constexpr size_t kEqualityChoices = 3;  // empty, "==", "!="
  // The item is edited only by choosing, with a combo button.
  static void ChooseOnly(vkreport::ReportRecordItem& item);
  std::string ItemText(int index) const;

 private:
  std::string value_;
};

}  // namespace VkAlarm
