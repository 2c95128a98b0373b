#pragma once
// Small device subclasses for tests, and a check that a device's lock is free.
#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <string>

#include "MainFrameScope.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/devices/VkDevice.h"

namespace vktest {

// True when another thread can take the device's state lock right now.
template <class Device>
bool StateLockIsFree(const Device& d) {
  return std::async(std::launch::async,
                    [&d] {
                      auto& m = d.Lock();
                      if (!m.try_lock()) return false;
                      m.unlock();
                      return true;
                    })
      .get();
}

class TestDevice : public CVkDevice {
 public:
  explicit TestDevice(std::string guid = {}, std::string bdxType = "TestCard_1.0.0") : bdxType_(std::move(bdxType)) {
    SetGUID(guid);
  }
  std::recursive_mutex& Lock() const { return StateLock(); }

  std::string GetBDXType() const override { return bdxType_; }
  int Disconnect() override {
    ++disconnects;
    return 0;
  }
  int64_t SetActive(bool flag) override {
    NoteParentLock();
    return CVkDevice::SetActive(flag);
  }
  std::string GetGUID() const override {
    NoteParentLock();
    return CVkDevice::GetGUID();
  }
  int32_t GetSubInfoEntityType() const override { return subInfoType; }

  // Records whether the parent held its lock while calling this device.
  void NoteParentLock() const {
    if (!checkParentLock) return;
    auto parent = std::dynamic_pointer_cast<TestDevice>(GetParent());
    if (parent && !StateLockIsFree(*parent)) parentLockHeld = true;
  }

  std::atomic<int> disconnects{0};
  std::atomic<bool> checkParentLock{false};
  mutable std::atomic<bool> parentLockHeld{false};
  int32_t subInfoType = 0;

 private:
  std::string bdxType_;
};

// A tree root -> controller -> container -> card, all TestDevice.
struct SmallTree {
  std::shared_ptr<TestDevice> root = std::make_shared<TestDevice>("R");
  std::shared_ptr<TestDevice> controller = std::make_shared<TestDevice>("R_0");
  std::shared_ptr<TestDevice> container = std::make_shared<TestDevice>("R_0_IN");
  std::shared_ptr<TestDevice> card = std::make_shared<TestDevice>("R_0_IN_3");
  std::shared_ptr<TestDevice> sibling = std::make_shared<TestDevice>("R_1");
  SmallTree() {
    root->AddChildDevice(controller);
    root->AddChildDevice(sibling);
    controller->AddChildDevice(container);
    container->AddChildDevice(card);
  }
  std::vector<std::shared_ptr<TestDevice>> All() const { return {root, controller, container, card, sibling}; }
};

}  // namespace vktest
