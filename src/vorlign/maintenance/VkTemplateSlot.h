#pragma once
// One slot of a device template: its number, the card mode and version
// fitted, and the name the user gave that card (empty: the card is named
// after its mode). A dialog may edit a slot while discovery reads it, so each
// field is read and written under the slot's own lock.
#include <cstdint>
#include <mutex>
#include <string>

namespace VkTemplate {

class CVkTemplateSlot {
 public:
  CVkTemplateSlot() = default;
  CVkTemplateSlot(int32_t slotNum, std::string mode, std::string version);

  int32_t GetSlotNum() const;
  void SetSlotNum(int32_t number);
  std::string GetMode() const;
  // Another card forgets the name of the one it replaces.
  void SetMode(const std::string& mode);
  std::string GetVersion() const;
  void SetVersion(const std::string& version);
  std::string GetName() const;
  void SetName(const std::string& name);

 private:
  mutable std::mutex lock_;
  int32_t slotNum_ = 0;
  std::string mode_;
  std::string version_;
  std::string name_;
};

}  // namespace VkTemplate
