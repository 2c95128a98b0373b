#include "vorlign/alarms/VkAlarmDataManager.h"

#include <mutex>
#include <utility>

#include "vorlign/alarms/VkAlarmDataLoader.h"
#include "vorlign/core/VkException.h"

namespace VkAlarm {

CVkAlarmDataManager* CVkAlarmDataManager::GetInstance() {
  static CVkAlarmDataManager instance;
  return &instance;
}

std::unique_lock<platform::CriticalSection> LockAlarmDefinitions() {
  return std::unique_lock<platform::CriticalSection>(CVkAlarmDataManager::GetInstance()->GetLock());
}

CVkAlarmDataManager::CVkAlarmDataManager() = default;

CVkAlarmDataManager::~CVkAlarmDataManager() { ClearData(); }

bool CVkAlarmDataManager::LoadAlarmDefine() {
  VK_TRY
    if (filePath_.empty()) return false;
    std::lock_guard<platform::CriticalSection> lock(lock_);
    CVkAlarmDataLoader loader;
    return loader.LoadAlarm(filePath_, *this);
  VK_CATCH_RETURN("CVkAlarmDataManager::LoadAlarmDefine()", false)
}

bool CVkAlarmDataManager::WriteAlarmDefine() {
  VK_TRY
    if (filePath_.empty()) return false;
    std::lock_guard<platform::CriticalSection> lock(lock_);
    CVkAlarmDataLoader loader;
    return loader.WriteAlarm(filePath_, *this);
  VK_CATCH_RETURN("CVkAlarmDataManager::WriteAlarmDefine()", false)
}

CVkFrameAlarm* CVkAlarmDataManager::GetFrameAlarm(const std::string& frameId) {
  VK_TRY
    std::lock_guard<platform::CriticalSection> lock(lock_);
    for (const auto& frame : frames_) {
      if (frame->GetFrameID() == frameId) return frame.get();
    }
    return nullptr;
  VK_CATCH_RETURN("CVkAlarmDataManager::GetFrameAlarm()", nullptr)
}

CVkFrameAlarm* CVkAlarmDataManager::AddFrameAlarm(const std::string& frameId) {
  VK_TRY
    std::lock_guard<platform::CriticalSection> lock(lock_);
    if (CVkFrameAlarm* found = GetFrameAlarm(frameId)) return found;
    frames_.push_back(std::make_unique<CVkFrameAlarm>(frameId));
    return frames_.back().get();
  VK_CATCH_RETURN("CVkAlarmDataManager::AddFrameAlarm()", nullptr)
}

void CVkAlarmDataManager::ClearData() {
  VK_TRY
    std::lock_guard<platform::CriticalSection> lock(lock_);
    frames_.clear();
  VK_CATCH_VOID("CVkAlarmDataManager::ClearData()")
}

int32_t CVkAlarmDataManager::GetFrameAlarmCount() {
  std::lock_guard<platform::CriticalSection> lock(lock_);
  return static_cast<int32_t>(frames_.size());
}

CVkFrameAlarm* CVkAlarmDataManager::GetFrameAlarm(int32_t index) {
  std::lock_guard<platform::CriticalSection> lock(lock_);
  if (index < 0 || index >= static_cast<int32_t>(frames_.size())) return nullptr;
  return frames_[static_cast<size_t>(index)].get();
}

void CVkAlarmDataManager::AppendFrameAlarm(std::unique_ptr<CVkFrameAlarm> frame) {
  VK_TRY
    if (!frame) return;
    std::lock_guard<platform::CriticalSection> lock(lock_);
    frames_.push_back(std::move(frame));
  VK_CATCH_VOID("CVkAlarmDataManager::AppendFrameAlarm()")
}

}  // namespace VkAlarm
