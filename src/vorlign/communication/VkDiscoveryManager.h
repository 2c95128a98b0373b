#pragma once
// Owns one discovery object per type and starts, stops and resets the
// enabled ones. A type's object comes from its factory; a type whose factory
// is not registered has no object, and calls on it are skipped.
#include <functional>
#include <map>
#include <memory>
#include <set>

#include "platform/Sync.h"
#include "vorlign/communication/VkDiscovery.h"

namespace NetworkCfg {
class CVkSubnetManager;
}

namespace VkDiscovery {

class CVkDiscoveryP2Ethernet;

class CVkDiscoveryManager {
 public:
  using DiscoveryFactory = std::function<std::unique_ptr<CVkDiscovery>()>;
  using FactoryMap = std::map<int, DiscoveryFactory>;

  static CVkDiscoveryManager* GetInstance();

  // The factories GetInstance builds its objects from: the P2 discovery, and
  // the kinds that registered themselves before the first GetInstance.
  static void RegisterDiscoveryFactory(int type, DiscoveryFactory factory);
  static FactoryMap RegisteredFactories();

  // Builds the objects of the types 0, 1, 3, 4, 2 (in that order) from the
  // factories; the subnet manager's Multicast flag decides whether type 1
  // starts with the others (null: the process's subnet manager).
  explicit CVkDiscoveryManager(const FactoryMap& factories = RegisteredFactories(),
                               NetworkCfg::CVkSubnetManager* subnets = nullptr);
  ~CVkDiscoveryManager();
  CVkDiscoveryManager(const CVkDiscoveryManager&) = delete;
  CVkDiscoveryManager& operator=(const CVkDiscoveryManager&) = delete;

  void EnableDiscovery(int type);
  // Null for a type outside 0 to 4 or one without an object.
  CVkDiscovery* GetDiscovery(int type);
  void StartDiscovery(int type);
  void StopDiscovery(int type);
  void EnableAndStartDiscovery(int type);
  // Every enabled type in ascending order; type 1 only while Multicast is on.
  void StartAllDiscovery();
  void StopAllDiscovery();
  void ResetAllDiscovery(const std::shared_ptr<CVkDevice>& device);

  CVkDiscovery* GetWenPEthernetDiscovery() { return GetDiscovery(DISCOVERY_WENP_ETHERNET); }
  CVkDiscovery* GetWenPSerialPortDiscovery() { return GetDiscovery(DISCOVERY_WENP_SERIALPORT); }
  CVkDiscoveryP2Ethernet* GetP2EthernetDiscovery();
  CVkDiscovery* GetWenPBroadcastDiscovery() { return GetDiscovery(DISCOVERY_WENP_BROADCAST); }

  // 20000 ms for types 3 and 4, 180000 ms for the others.
  static int GetDiscoveryInterval(int type);

  std::set<int> GetEnabledTypes() const;

 private:
  std::set<int> enabled_;
  std::map<int, std::unique_ptr<CVkDiscovery>> discoveries_;
  mutable platform::CriticalSection lock_;
  NetworkCfg::CVkSubnetManager* subnets_;
};

}  // namespace VkDiscovery
