/*
 * Keeps simulated parameters in a three-level lookup of device key, slot and name. Writing creates
 * missing levels, reading never does, and both trim the name first so that they meet on the same
 * key.
 */
#include "vorlign/communication/VkSimulatorStore.h"

namespace VkCommunication {

SimulatorStore& SimulatorStore::GetInstance() {
  static SimulatorStore store;
  return store;
}

void SimulatorStore::TrimName(std::string& name) {
  while (!name.empty() && (name.back() == '\r' || name.back() == '\n')) name.pop_back();
}

void SimulatorStore::SetParam(const std::string& deviceKey, uint8_t slot, std::string name, SimulatorParam param) {
  TrimName(name);
  std::lock_guard<std::mutex> g(m_lock);
  std::unique_ptr<SimulatorDeviceStore>& device = m_devices[deviceKey];
  if (!device) device = std::make_unique<SimulatorDeviceStore>();
  device->slots[slot].params[name] = std::move(param);
}

bool SimulatorStore::GetParam(const std::string& deviceKey, uint8_t slot, std::string name,
                              SimulatorParam& param) const {
  TrimName(name);
  std::lock_guard<std::mutex> g(m_lock);
  auto device = m_devices.find(deviceKey);
  if (device == m_devices.end() || !device->second) return false;
  auto slotIt = device->second->slots.find(slot);
  if (slotIt == device->second->slots.end()) return false;
  auto it = slotIt->second.params.find(name);
  if (it == slotIt->second.params.end()) return false;
  // Copied out under the lock, so the caller holds no reference into the map; on the false paths
  // param keeps its old content.
  param = it->second;
  return true;
}

}  // namespace VkCommunication
