#pragma once
// The parameter store of the device simulator: one per process, so every
// value set on a simulated device survives reconnection and is seen by all
// simulators with the same device key. Every access takes the store's lock:
// simulators of one device run on different threads.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace VkCommunication {

// How a stored value was written.
inline constexpr int32_t SIM_STORE_TEXT = 0;
inline constexpr int32_t SIM_STORE_REAL = 1;
inline constexpr int32_t SIM_STORE_INTEGER = 2;

struct SimulatorParam {
  int32_t kind = SIM_STORE_TEXT;
  std::string value;
};

// Parameters of one slot by name.
struct SimulatorSlotParams {
  std::map<std::string, SimulatorParam> params;
};

// Slots 0 to 255 of one simulated device.
struct SimulatorDeviceStore {
  std::map<uint8_t, SimulatorSlotParams> slots;
};

class SimulatorStore {
 public:
  // Built on first use, destroyed at process exit.
  static SimulatorStore& GetInstance();

  // Inserts or replaces. Trailing CR and LF are removed from the name.
  void SetParam(const std::string& deviceKey, uint8_t slot, std::string name, SimulatorParam param);
  // False when the parameter was never set.
  bool GetParam(const std::string& deviceKey, uint8_t slot, std::string name, SimulatorParam& param) const;

 private:
  static void TrimName(std::string& name);

  mutable std::mutex m_lock;
  std::map<std::string, std::unique_ptr<SimulatorDeviceStore>> m_devices;
};

}  // namespace VkCommunication
