#pragma once
// Turns every P2 Announce into the device objects of the system: a
// controller inside its redundant-pair object (and, where the entity needs
// one, the frame, standalone audio matrix or small-scale chassis above it), a
// panel network or a Bremt box. Each object that talks to its device gets its
// own P2 protocol and TCP transport; the top object goes to the device
// registry, which merges it with a device it knows. The standby member of a
// pair is held back until its active partner has announced.
//
// Installed as the announce sink of the P2 discovery and run on its
// processing thread; the pending pairs are touched only there and by
// ClearPendingPairs.
//
// Device kinds: which class an entity becomes is decided by the entity table
// (class, subtype, matrix size -> device type codes); how a device of a type
// code is made comes from the kind table, which the device families extend
// with RegisterDeviceKind as their classes come in. Until a kind is known the
// controller and pair types are made as the controller and pair bases, a top
// object of an unknown kind is left out (the pair goes to the registry
// itself), and panel networks and Bremt boxes are not built.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "vkshared/P2Announce.h"
#include "vorlign/communication/VkDiscoveryServices.h"
#include "vorlign/devices/VkDevice.h"

namespace VkProtocol {
class CVkProtocol;
}
namespace VkCommunication {
class CVkCommunication;
}
class CVkP2Controller;
class CVkP2HADevice;

namespace VkDiscovery {

// How a device of one type code is made and given what its announcement says.
struct P2DeviceKind {
  // A new device of the kind (its type code set).
  std::function<CVkDevicePtr()> create;
  // Class-specific part of the announcement (a pair's entity class, a
  // matrix's size flag, a panel network's record and flag, a Bremt box's
  // texts and view connection); may be empty.
  std::function<void(const CVkDevicePtr& device, const p2_announce_data& record)> apply;
  // Whether the pair of an announced standby is in place already; empty:
  // compare pair base addresses over the registry.
  std::function<bool(const CVkDevicePtr& controller)> isPairKnown;
};

// The texts of a Bremt box's announcement.
struct P2BremtAnnounce {
  std::string alias;
  std::string typeCode;  // "%02d" of the box type byte
  std::string serial;
  std::string ip;
  std::string mac;  // "%02X-..."
  std::string hardwareVersion;
  std::string applicationVersion;
  std::string bootVersion;
  int sfpPortCount = 0;
  std::string subnet;
  std::string gateway;
  int port = 0;
  std::string maximumRate;
  std::string crosspointControls;
};

class CVkP2AnnounceProcessor : public IP2AnnounceSink {
 public:
  using TransportFactory =
      std::function<std::unique_ptr<VkCommunication::CVkCommunication>(const std::string& host, int32_t port)>;
  using PendingPair = std::pair<std::shared_ptr<CVkP2Controller>, std::shared_ptr<VkProtocol::CVkProtocol>>;

  // Adds or replaces the kind of a type code for every processor made after.
  static void RegisterDeviceKind(int32_t deviceType, P2DeviceKind kind);

  // Makes a processor the announce sink of the program's P2 discovery
  // (called once at start-up); null when there is no P2 discovery.
  static std::shared_ptr<CVkP2AnnounceProcessor> InstallAnnounceSink();

  // A transport to host and port: the factory's when one is given, else TCP.
  static std::unique_ptr<VkCommunication::CVkCommunication> MakeTransport(const TransportFactory& transports,
                                                                          const std::string& host, int32_t port);

  // The kinds registered so far; transports are TCP unless a factory is given.
  explicit CVkP2AnnounceProcessor(TransportFactory transports = nullptr);
  ~CVkP2AnnounceProcessor() override;

  // This processor's kind of a type code (for tests and tools).
  void SetDeviceKind(int32_t deviceType, P2DeviceKind kind);

  // --- IP2AnnounceSink -----------------------------------------------------------
  void AddEntityToMap(const std::string& address, uint32_t networkAddress, const p2_announce_data& record) override;
  void ClearPendingPairs() override;

  // --- steps --------------------------------------------------------------------
  std::shared_ptr<CVkP2Controller> CreateController(const p2_announce_data& record, const std::string& address);
  std::shared_ptr<CVkP2HADevice> CreatePairDevice(const p2_announce_data& record);
  void CreatePartnerPlaceholder(const p2_announce_data& record, uint32_t statusBits,
                                const std::shared_ptr<CVkP2HADevice>& pair);
  void AddPairToRegistry(const p2_announce_data& record, const std::shared_ptr<CVkP2HADevice>& pair);
  static bool IsStandaloneMatrix(const p2_announce_data& record);
  static bool IsStandaloneMatrix64(const p2_announce_data& record);
  bool IsPairKnown(const std::shared_ptr<CVkP2Controller>& controller);
  // The parked entry of the key; both null when none.
  PendingPair FindPendingPair(uint32_t pairKey);
  size_t GetPendingPairCount();

  static P2BremtAnnounce ReadBremtAnnounce(const p2_announce_data& record);

 private:
  struct EntityKinds {
    int32_t controller = 0;
    int32_t pair = 0;
    int32_t top = 0;  // 0: the pair is the top object
  };
  // The type codes of an entity; all zero when it has no device kind.
  static EntityKinds FindEntityKinds(const p2_announce_data& record);
  P2DeviceKind FindKind(int32_t deviceType);
  CVkDevicePtr CreateDevice(int32_t deviceType, const p2_announce_data& record);
  std::shared_ptr<VkProtocol::CVkProtocol> CreateP2Protocol(const std::string& host, int32_t port);

  void AddController(const std::string& address, uint32_t networkAddress, const p2_announce_data& record);
  void AddPanelNetwork(const std::string& address, const p2_announce_data& record);
  void AddBremtBox(const p2_announce_data& record);
  void HandToRegistry(const CVkDevicePtr& device, std::shared_ptr<VkProtocol::CVkProtocol> protocol);

  TransportFactory transports_;
  std::mutex lock_;  // kinds and pending pairs
  std::map<int32_t, P2DeviceKind> kinds_;
  std::map<uint32_t, PendingPair> pending_;
};

}  // namespace VkDiscovery
