#pragma once
// A pause that tests can replace (they record it instead of sleeping).
#include <cstdint>
#include <functional>
#include <mutex>

namespace VkCommunication {

class CVkPause {
 public:
  // Null restores sleeping.
  void Set(std::function<void(uint32_t ms)> pause);
  void operator()(uint32_t ms);

 private:
  std::mutex lock_;
  std::function<void(uint32_t ms)> pause_;
};

}  // namespace VkCommunication
