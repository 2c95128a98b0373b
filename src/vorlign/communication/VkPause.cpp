/*
 * Waits by calling the installed function, or by sleeping on the calling thread when none is set.
 */
#include "vorlign/communication/VkPause.h"

#include <chrono>
#include <thread>

namespace VkCommunication {

void CVkPause::Set(std::function<void(uint32_t ms)> pause) {
  std::lock_guard<std::mutex> g(lock_);
  pause_ = std::move(pause);
}

void CVkPause::operator()(uint32_t ms) {
  // Called from a copy after unlocking, so Set need not wait out a pause.
  std::function<void(uint32_t)> pause;
  {
    std::lock_guard<std::mutex> g(lock_);
    pause = pause_;
  }
  if (pause)
    pause(ms);
  else
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace VkCommunication
