#pragma once
// The type (severity) of one event code as SystemAlarm.xml gives it, with
// the name and scope written back unchanged. The type is read by any thread
// while the system-alarm dialog may change it, so it is atomic.
#include <atomic>
#include <cstdint>
#include <string>

namespace VkAlarm {

class CVkSystemAlarmData {
 public:
  CVkSystemAlarmData();
  virtual ~CVkSystemAlarmData();
  CVkSystemAlarmData(const CVkSystemAlarmData&) = delete;
  CVkSystemAlarmData& operator=(const CVkSystemAlarmData&) = delete;

  int32_t GetAlarmNumber() const { return number_; }
  // Stores the code and, when the event table lists it, its position there;
  // otherwise the position stays as it was.
  void SetAlarmNumber(int32_t code);
  std::string GetAlarmName() const { return name_; }
  void SetAlarmName(const std::string& name) { name_ = name; }
  int32_t GetAlarmType() const { return type_.load(std::memory_order_relaxed); }
  void SetAlarmType(int32_t type) { type_.store(type, std::memory_order_relaxed); }
  std::string GetScope() const { return scope_; }
  void SetScope(const std::string& scope) { scope_ = scope; }
  int32_t GetTableIndex() const { return tableIndex_; }

  // The event table's format and description of the code; empty when the
  // table does not list it.
  std::string GetAlarmText() const;
  std::string GetAlarmDescription() const;

 private:
  std::string name_;
  std::atomic<int32_t> type_{0};
  std::string scope_;
  int32_t tableIndex_ = -1;
  int32_t number_ = 0;
};

}  // namespace VkAlarm
