#pragma once
// The row of one alarm definition that a card's description brings: shown
// read-only but for its type, which is chosen among a list of type choices.
#include <string>
#include <utility>
#include <vector>

#include "vorlign/alarms/ui/VkAlarmFieldRecord.h"

namespace VkAlarm {

class CVkBDXAlarmData;

// Type choices: value text and display text.
using AlarmTypeChoices = std::vector<std::pair<std::string, std::string>>;

class CVkAlarmBDXRecord : public CVkAlarmFieldRecord {
 public:
  // The definition and the choices are not owned and must outlive the row.
  CVkAlarmBDXRecord(const std::string& name, const std::string& code, const std::string& message,
                    const std::string& value, const CVkBDXAlarmData* definition, const AlarmTypeChoices* types,
                    const std::string& typeText);
  ~CVkAlarmBDXRecord() override;

  void InsertConditionItem(vkreport::ReportRecordItem* item) override;
  void InsertAlarmTypeItem(vkreport::ReportRecordItem* item) override;
  void InsertValueItem() override;
  void InsertMessageItem(const std::string& message) override;

  // The value text of the chosen type; empty when there is none.
  std::string GetAlarmType();
  const CVkBDXAlarmData* GetDefinition() const { return definition_; }

 private:
  const CVkBDXAlarmData* definition_;
  const AlarmTypeChoices* types_;
  std::string typeText_;
};

}  // namespace VkAlarm
