/*
 * Keeps a process-wide table of factories and a manager that builds its discovery objects from a
 * copy of it, then forwards start, stop and reset to them by type. Enabling a type only records
 * its number in a set; the calls for all types walk a copy of that set. The manager's lock guards
 * the set and the object map, not the calls into the discoveries.
 */
#include "vorlign/communication/VkDiscoveryManager.h"

#include <mutex>
#include <vector>

#include "vorlign/communication/VkDiscoveryP2Ethernet.h"
#include "vorlign/communication/VkSubnetManager.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/VkException.h"

namespace VkDiscovery {

namespace {

// The order in which the constructor builds the objects.
constexpr int kCreationOrder[] = {DISCOVERY_WENP_SIMULATE, DISCOVERY_WENP_ETHERNET, DISCOVERY_P2_ETHERNET,
                                  DISCOVERY_WENP_BROADCAST, DISCOVERY_WENP_SERIALPORT};

struct Registry {
  std::mutex lock;
  CVkDiscoveryManager::FactoryMap factories{
      {DISCOVERY_P2_ETHERNET, [] { return std::unique_ptr<CVkDiscovery>(new CVkDiscoveryP2Ethernet()); }},
  };
};

// Built on first use, so code that registers a factory during static initialisation finds the
// table ready whatever the order of initialisation.
Registry& FactoryRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

CVkDiscoveryManager* CVkDiscoveryManager::GetInstance() {
  static CVkDiscoveryManager instance;
  return &instance;
}

void CVkDiscoveryManager::RegisterDiscoveryFactory(int type, DiscoveryFactory factory) {
  Registry& r = FactoryRegistry();
  std::lock_guard<std::mutex> g(r.lock);
  // Replaces an earlier factory of the same type; a manager already built keeps the objects it
  // has.
  r.factories[type] = std::move(factory);
}

CVkDiscoveryManager::FactoryMap CVkDiscoveryManager::RegisteredFactories() {
  Registry& r = FactoryRegistry();
  std::lock_guard<std::mutex> g(r.lock);
  return r.factories;
}

CVkDiscoveryManager::CVkDiscoveryManager(const FactoryMap& factories, NetworkCfg::CVkSubnetManager* subnets)
    : subnets_(subnets) {
  VK_TRY
    std::lock_guard<platform::CriticalSection> g(lock_);
    for (int type : kCreationOrder) {
      auto it = factories.find(type);
      // A missing or empty factory, or one that returns null, leaves the type without a map entry,
      // and GetDiscovery then answers null.
      if (it == factories.end() || !it->second) continue;
      if (std::unique_ptr<CVkDiscovery> object = it->second()) discoveries_[type] = std::move(object);
    }
  VK_CATCH_VOID("CVkDiscoveryManager::CVkDiscoveryManager()")
}

CVkDiscoveryManager::~CVkDiscoveryManager() {
  VK_TRY
    std::lock_guard<platform::CriticalSection> g(lock_);
    discoveries_.clear();  // each object stops its own threads
  VK_CATCH_VOID("CVkDiscoveryManager::~CVkDiscoveryManager()")
}

void CVkDiscoveryManager::EnableDiscovery(int type) {
  std::lock_guard<platform::CriticalSection> g(lock_);
  enabled_.insert(type);
}

std::set<int> CVkDiscoveryManager::GetEnabledTypes() const {
  std::lock_guard<platform::CriticalSection> g(lock_);
  return enabled_;
}

CVkDiscovery* CVkDiscoveryManager::GetDiscovery(int type) {
  std::lock_guard<platform::CriticalSection> g(lock_);
  auto it = discoveries_.find(type);
  // The manager keeps ownership; the pointer holds until the manager is destroyed, as entries are
  // not removed earlier.
  return it == discoveries_.end() ? nullptr : it->second.get();
}

CVkDiscoveryP2Ethernet* CVkDiscoveryManager::GetP2EthernetDiscovery() {
  // Also null when the factory registered for this type built an object of another class.
  return dynamic_cast<CVkDiscoveryP2Ethernet*>(GetDiscovery(DISCOVERY_P2_ETHERNET));
}

void CVkDiscoveryManager::StartDiscovery(int type) {
  // The lock is free again when the discovery runs, so a slow start does not hold up other callers
  // of the manager.
  if (CVkDiscovery* discovery = GetDiscovery(type)) discovery->StartDiscovery();
}

void CVkDiscoveryManager::StopDiscovery(int type) {
  CVkDiscovery* discovery = GetDiscovery(type);
  if (discovery == nullptr) return;
  CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "_stopDiscovery type=%d", type);
  discovery->StopDiscoveryThread();
  CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "_stopDiscovery type=%d", type);
}

void CVkDiscoveryManager::EnableAndStartDiscovery(int type) {
  EnableDiscovery(type);
  StartDiscovery(type);
}

void CVkDiscoveryManager::StartAllDiscovery() {
  NetworkCfg::CVkSubnetManager* subnets = subnets_ ? subnets_ : NetworkCfg::CVkSubnetManager::GetInstance();
  for (int type : GetEnabledTypes()) {
    // Multicast is asked only here: StartDiscovery called directly with this type starts it
    // regardless of the flag.
    if (type == DISCOVERY_WENP_ETHERNET && !subnets->GetMulticast()) continue;
    StartDiscovery(type);
  }
}

void CVkDiscoveryManager::StopAllDiscovery() {
  // No Multicast check here, so type 1 is also stopped when the flag was switched off after its
  // start.
  for (int type : GetEnabledTypes()) StopDiscovery(type);
}

void CVkDiscoveryManager::ResetAllDiscovery(const std::shared_ptr<CVkDevice>& device) {
  if (!device) return;
  for (int type : GetEnabledTypes()) {
    if (CVkDiscovery* discovery = GetDiscovery(type)) discovery->ResetDiscovery(device);
  }
}

int CVkDiscoveryManager::GetDiscoveryInterval(int type) {
  return type == DISCOVERY_P2_ETHERNET || type == DISCOVERY_WENP_BROADCAST ? 20000 : 180000;
}

}  // namespace VkDiscovery
