/*
 * Each accessor holds the slot's mutex for the length of its own call and hands strings back as
 * copies, so a caller keeps no reference into guarded data. Two calls in a row are not one atomic
 * step: a mode and a version read one after the other may straddle an edit.
 */
#include "vorlign/maintenance/VkTemplateSlot.h"

#include <utility>

namespace VkTemplate {

CVkTemplateSlot::CVkTemplateSlot(int32_t slotNum, std::string mode, std::string version)
    : slotNum_(slotNum), mode_(std::move(mode)), version_(std::move(version)) {}

int32_t CVkTemplateSlot::GetSlotNum() const {
  std::lock_guard<std::mutex> g(lock_);
  return slotNum_;
}

void CVkTemplateSlot::SetSlotNum(int32_t number) {
  std::lock_guard<std::mutex> g(lock_);
  slotNum_ = number;
}

std::string CVkTemplateSlot::GetMode() const {
  std::lock_guard<std::mutex> g(lock_);
  return mode_;
}

void CVkTemplateSlot::SetMode(const std::string& mode) {
  std::lock_guard<std::mutex> g(lock_);
  // Compared before the assignment, since afterwards the two would be equal; setting the same mode
  // again keeps the name.
  if (mode != mode_) name_.clear();
  mode_ = mode;
}

std::string CVkTemplateSlot::GetVersion() const {
  std::lock_guard<std::mutex> g(lock_);
  return version_;
}

void CVkTemplateSlot::SetVersion(const std::string& version) {
  std::lock_guard<std::mutex> g(lock_);
  version_ = version;
}

std::string CVkTemplateSlot::GetName() const {
  std::lock_guard<std::mutex> g(lock_);
  return name_;
}

void CVkTemplateSlot::SetName(const std::string& name) {
  std::lock_guard<std::mutex> g(lock_);
  name_ = name;
}

}  // namespace VkTemplate
