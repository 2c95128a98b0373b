/*
 * Turns announcements received by P2 discovery into device objects and hands them to the registry.
 * AddEntityToMap sorts a record by entity class; controllers go through AddController, which joins
 * the two members of a redundant pair, while panel networks and Bremt boxes are added directly. A
 * standby controller that arrives before its active partner waits in pending_ under a key both
 * share. Which class is built comes from kinds_, copied from a common table at construction, so
 * kinds must be registered before that. lock_ guards kinds_ and pending_ and is not held while
 * devices are built or registered.
 */
#include "vorlign/registry/VkP2AnnounceProcessor.h"

#include <cstdio>

#include "platform/ByteOrder.h"
#include "platform/Net.h"
#include "vorlign/communication/VkComEthernet.h"
#include "vorlign/communication/VkDiscoveryManager.h"
#include "vorlign/communication/VkDiscoveryP2Ethernet.h"
#include "vorlign/communication/VkProtocolP2.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/VkTool.h"
#include "vorlign/devices/VkDeviceType.h"
#include "vorlign/devices/VkP2Controller.h"
#include "vorlign/devices/VkP2HADevice.h"
#include "vorlign/devices/VkHASystemcontroller.h"
#include "vorlign/devices/VkSystemController.h"
#include "vorlign/registry/VkDBHarnwell.h"

namespace VkDiscovery {

namespace {

constexpr int8_t kAnySize = -1;
constexpr int32_t kAnySubtype = -1;

// Which device kinds an announced entity becomes: controller, pair and the
// top object above the pair (0: the pair itself is the top object).
struct EntityRow {
  uint32_t entityClass;
  int32_t subtype;          // kAnySubtype: every subtype
  int8_t standaloneMatrix;  // 1: a 64 x 64 or 128 x 128 matrix, 0: any other size, kAnySize: either
  int32_t controller;
  int32_t pair;
  int32_t top;
};

// The first matching row wins. Class 2 with subtype 7 needs the matrix size: 64 x 64 gives the
// OrvikSAMatrix row, 64 x 128 the OrvikZarn row without a top object. A class 2 record with
// subtype 5 matches nothing and is dropped.
constexpr EntityRow kEntityRows[] = {
    {4, kAnySubtype, kAnySize, DeviceType::SystemController, DeviceType::HASystemController, 0},
    {9, kAnySubtype, kAnySize, DeviceType::SystemController, DeviceType::HASystemController, DeviceType::SSSC},
    {13, kAnySubtype, kAnySize, DeviceType::SystemController, DeviceType::HASystemController, DeviceType::SSSC},
    {2, 2, kAnySize, DeviceType::FrameController, DeviceType::HAFrameController, DeviceType::MatrixFrame},
    {2, 7, 1, DeviceType::OrvikSAZarn, DeviceType::OrvikSAHAZarn, DeviceType::OrvikSAMatrix},
    {2, 7, 0, DeviceType::OrvikZarn, DeviceType::OrvikHAZarn, 0},
    {2, 9, kAnySize, DeviceType::OrvikSaltor1500, DeviceType::OrvikHAZarn, 0},
};

// Types made as the controller or pair base until their family registers.
constexpr int32_t kControllerTypes[] = {DeviceType::SystemController, DeviceType::FrameController,
                                        DeviceType::OrvikZarn, DeviceType::OrvikSAZarn, DeviceType::OrvikSaltor1500};
constexpr int32_t kPairTypes[] = {DeviceType::HASystemController, DeviceType::HAFrameController,
                                  DeviceType::OrvikHAZarn, DeviceType::OrvikSAHAZarn};

// One base class stands in for several types, so the type is captured and set on each new device;
// later lookups by GetDeviceType depend on it.
template <class T>
P2DeviceKind BaseKind(int32_t type) {
  P2DeviceKind kind;
  kind.create = [type]() -> CVkDevicePtr {
    auto device = std::make_shared<T>();
    device->SetDeviceType(type);
    return device;
  };
  return kind;
}

// Must be held for every use of the map returned by RegisteredKinds, which is handed out by
// reference.
std::mutex& RegisteredKindsLock() {
  static std::mutex lock;
  return lock;
}

// Filled on first use, so a registration at start-up finds the defaults already there and replaces
// them. Drelm, EthernetDorrin and the top objects have no default and are not built until someone
// registers them.
std::map<int32_t, P2DeviceKind>& RegisteredKinds() {
  static std::map<int32_t, P2DeviceKind> kinds = [] {
    std::map<int32_t, P2DeviceKind> k;
    for (int32_t type : kControllerTypes) k[type] = BaseKind<CVkP2Controller>(type);
    for (int32_t type : kPairTypes) k[type] = BaseKind<CVkP2HADevice>(type);
    // System controllers and their pairs, the pair knowing its entity class.
    k[DeviceType::SystemController] = BaseKind<CVkSystemController>(DeviceType::SystemController);
    k[DeviceType::HASystemController] = BaseKind<CVkHASystemcontroller>(DeviceType::HASystemController);
    // Without this step the pair would not know the entity class, because CreatePairDevice passes
    // the record on only through apply.
    k[DeviceType::HASystemController].apply = [](const CVkDevicePtr& device, const p2_announce_data& record) {
      if (auto pair = std::dynamic_pointer_cast<CVkHASystemcontroller>(device))
        pair->SetEntityClass(static_cast<int32_t>(record.EntityClass()));
    };
    return k;
  }();
  return kinds;
}

// The first pair held by a top object (frame, chassis, standalone matrix).
std::shared_ptr<CVkP2HADevice> PairBelow(const CVkDevicePtr& top) {
  CVkDeviceList children;
  top->GetChildren(children);
  for (const auto& child : children)
    if (auto pair = std::dynamic_pointer_cast<CVkP2HADevice>(child)) return pair;
  return nullptr;
}

}  // namespace

// Replaces the whole entry, apply included, so a new kind must bring any record handling it still
// needs.
void CVkP2AnnounceProcessor::RegisterDeviceKind(int32_t deviceType, P2DeviceKind kind) {
  std::lock_guard<std::mutex> g(RegisteredKindsLock());
  RegisteredKinds()[deviceType] = std::move(kind);
}

// Null when there is no P2 discovery or after an exception. The processor is shared between the
// discovery and the caller.
std::shared_ptr<CVkP2AnnounceProcessor> CVkP2AnnounceProcessor::InstallAnnounceSink() {
  VK_TRY
    CVkDiscoveryP2Ethernet* discovery = CVkDiscoveryManager::GetInstance()->GetP2EthernetDiscovery();
    if (discovery == nullptr) return nullptr;
    auto processor = std::make_shared<CVkP2AnnounceProcessor>();
    discovery->SetAnnounceSink(processor);
    return processor;
  VK_CATCH_RETURN("CVkP2AnnounceProcessor::InstallAnnounceSink()", nullptr)
}

CVkP2AnnounceProcessor::CVkP2AnnounceProcessor(TransportFactory transports) : transports_(std::move(transports)) {
  std::lock_guard<std::mutex> g(RegisteredKindsLock());
  // A copy, so SetDeviceKind changes this processor alone and lookups need only lock_.
  kinds_ = RegisteredKinds();
}

CVkP2AnnounceProcessor::~CVkP2AnnounceProcessor() { ClearPendingPairs(); }

void CVkP2AnnounceProcessor::SetDeviceKind(int32_t deviceType, P2DeviceKind kind) {
  std::lock_guard<std::mutex> g(lock_);
  kinds_[deviceType] = std::move(kind);
}

// Returns a copy so that create and apply run without the lock. An unknown type gives a kind
// without create, which callers treat as "cannot be built".
P2DeviceKind CVkP2AnnounceProcessor::FindKind(int32_t deviceType) {
  std::lock_guard<std::mutex> g(lock_);
  auto it = kinds_.find(deviceType);
  return it == kinds_.end() ? P2DeviceKind{} : it->second;
}

// apply sees the device only after it was created, and only when the kind has such a step.
CVkDevicePtr CVkP2AnnounceProcessor::CreateDevice(int32_t deviceType, const p2_announce_data& record) {
  P2DeviceKind kind = FindKind(deviceType);
  if (!kind.create) return nullptr;
  CVkDevicePtr device = kind.create();
  if (device && kind.apply) kind.apply(device, record);
  return device;
}

// Controller, pair and top are all looked up from the same record, so the objects of one
// announcement fit together. Callers read a zero controller or pair as "nothing to build".
CVkP2AnnounceProcessor::EntityKinds CVkP2AnnounceProcessor::FindEntityKinds(const p2_announce_data& record) {
  const uint32_t entityClass = record.EntityClass();
  const int32_t subtype = static_cast<int32_t>(record.EntitySubtype());
  const int8_t standalone = IsStandaloneMatrix(record) ? 1 : 0;
  for (const EntityRow& row : kEntityRows) {
    if (row.entityClass != entityClass) continue;
    if (row.subtype != kAnySubtype && row.subtype != subtype) continue;
    if (row.standaloneMatrix != kAnySize && row.standaloneMatrix != standalone) continue;
    return {row.controller, row.pair, row.top};
  }
  return {};
}

// Only these two square sizes count; 64 x 128 does not, although each number is allowed by itself.
bool CVkP2AnnounceProcessor::IsStandaloneMatrix(const p2_announce_data& record) {
  const uint16_t inputs = record.MatrixInputs(), outputs = record.MatrixOutputs();
  return (inputs == 64 && outputs == 64) || (inputs == 128 && outputs == 128);
}

bool CVkP2AnnounceProcessor::IsStandaloneMatrix64(const p2_announce_data& record) {
  return record.MatrixInputs() == 64 && record.MatrixOutputs() == 64;
}

// A factory given at construction takes the place of the TCP transport. The default only receives
// host and port; no connection is opened here.
std::unique_ptr<VkCommunication::CVkCommunication> CVkP2AnnounceProcessor::MakeTransport(
    const TransportFactory& transports, const std::string& host, int32_t port) {
  if (transports) return transports(host, port);
  auto tcp = std::make_unique<VkCommunication::CVkComEthernet>();
  tcp->SetHostAndPort(host, port);
  return tcp;
}

// The protocol takes over ownership of the transport.
std::shared_ptr<VkProtocol::CVkProtocol> CVkP2AnnounceProcessor::CreateP2Protocol(const std::string& host,
                                                                                  int32_t port) {
  std::unique_ptr<VkCommunication::CVkCommunication> transport = MakeTransport(transports_, host, port);
  auto protocol = std::make_shared<VkProtocol::CVkProtocolP2>();
  protocol->AttachCommunication(std::move(transport));
  return protocol;
}

void CVkP2AnnounceProcessor::HandToRegistry(const CVkDevicePtr& device,
                                            std::shared_ptr<VkProtocol::CVkProtocol> protocol) {
  CVkDBHarnwell::GetInstance()->AddDevice(device, std::move(protocol));
}

// --- announcements ----------------------------------------------------------------

void CVkP2AnnounceProcessor::AddEntityToMap(const std::string& address, uint32_t networkAddress,
                                            const p2_announce_data& record) {
  VK_TRY
    if (address.empty()) return;
    CLogFile::GetInstance()->WriteLog(LOG_TYPE_INFO, "Process discovery packge - IP: %s", address.c_str());
    switch (record.EntityClass()) {
      case p2_announce_data::kClassController:
      case p2_announce_data::kClassSystemController:
      case p2_announce_data::kClassSmallSystemController:
      case p2_announce_data::kClassSmallSystemController2:
        AddController(address, networkAddress, record);
        break;
      case p2_announce_data::kClassPanelNetwork:
        AddPanelNetwork(address, record);
        break;
      case p2_announce_data::kClassBremtBox:
        // No sender address is passed on, because the box is described by the address inside the
        // record.
        AddBremtBox(record);
        break;
      default:
        break;
    }
  VK_CATCH_VOID("CVkP2AnnounceProcessor::AddEntityToMap()")
}

// Three outcomes: an active controller builds and registers its pair at once, a standby of a known
// pair is registered in a pair of its own, and any other standby is parked. The registry always
// receives the pair or its top object, not the bare controller.
void CVkP2AnnounceProcessor::AddController(const std::string& address, uint32_t networkAddress,
                                           const p2_announce_data& record) {
  std::shared_ptr<CVkP2Controller> controller = CreateController(record, address);
  if (!controller) return;
  // Wired to the controller now, given to it only when it joins a pair.
  std::shared_ptr<VkProtocol::CVkProtocol> protocol = CreateP2Protocol(address, P2_TCP_PORT);
  controller->WireProtocol(*protocol);

  // Both members of a pair at consecutive addresses, primary first, share a key.
  const uint32_t ip = platform::GetBE32(reinterpret_cast<const uint8_t*>(&networkAddress));
  // A primary ending in .10 keeps its own number and a secondary ending in .11 gets 11 - 1 = 10,
  // so both reach the same slot whichever announces first.
  const uint32_t key = controller->IsPrimaryController() ? ip : ip - 1;

  if (controller->IsActiveController()) {
    // Built before the parked partner is taken out, so a failure here leaves that partner waiting.
    std::shared_ptr<CVkP2HADevice> pair = CreatePairDevice(record);
    if (!pair) return;
    pair->AddChildDevice(controller);
    controller->SetProtocol(protocol);
    PendingPair parked;
    {
      std::lock_guard<std::mutex> g(lock_);
      auto it = pending_.find(key);
      if (it != pending_.end()) {
        // Taken out in the same locked step that found it, so two announcements cannot both claim
        // one parked partner.
        parked = std::move(it->second);
        pending_.erase(it);
      }
    }
    if (parked.first) {
      // The parked protocol was wired when the standby announced; the controller receives it only
      // now that it joins a pair.
      parked.first->SetProtocol(parked.second);
      pair->AddChildDevice(parked.first);
    } else {
      // The missing partner gets the opposite role: an active primary is given a redundant
      // placeholder and the other way round, so the pair has two members from the start.
      CreatePartnerPlaceholder(record, controller->IsPrimaryController() ? P2_STATUS_REDUNDANT : P2_STATUS_PRIMARY,
                               pair);
    }
    AddPairToRegistry(record, pair);
    return;
  }

  // The active partner has been registered already, so waiting for it would be pointless. The new
  // pair holds just this controller, without a placeholder.
  if (IsPairKnown(controller)) {
    std::shared_ptr<CVkP2HADevice> pair = CreatePairDevice(record);
    if (!pair) return;
    pair->AddChildDevice(controller);
    controller->SetProtocol(protocol);
    AddPairToRegistry(record, pair);
    return;
  }

  // Parked until the active partner announces; a later standby of the same
  // key takes the place (the older objects go when released below).
  PendingPair replaced;
  {
    std::lock_guard<std::mutex> g(lock_);
    // The subscript creates an empty slot for a new key; for a known one, the older standby moves
    // to replaced, which is declared outside the lock so its objects are destroyed after the
    // release.
    PendingPair& slot = pending_[key];
    replaced = std::move(slot);
    slot = PendingPair{controller, protocol};
  }
}

// Null when no row matches, the kind cannot be built or the built device is not a P2 controller;
// AddController then drops the announcement.
std::shared_ptr<CVkP2Controller> CVkP2AnnounceProcessor::CreateController(const p2_announce_data& record,
                                                                          const std::string& address) {
  VK_TRY
    const EntityKinds kinds = FindEntityKinds(record);
    if (kinds.controller == 0) return nullptr;
    auto controller = std::dynamic_pointer_cast<CVkP2Controller>(CreateDevice(kinds.controller, record));
    if (!controller) return nullptr;
    controller->SetEntityRecord(record);
    controller->SetIPAddress(address);
    controller->SetPort(P2_TCP_PORT);
    controller->SetDiscovered(true);
    return controller;
  VK_CATCH_RETURN("CVkP2AnnounceProcessor::CreateController()", nullptr)
}

std::shared_ptr<CVkP2HADevice> CVkP2AnnounceProcessor::CreatePairDevice(const p2_announce_data& record) {
  VK_TRY
    const EntityKinds kinds = FindEntityKinds(record);
    if (kinds.pair == 0) return nullptr;
    return std::dynamic_pointer_cast<CVkP2HADevice>(CreateDevice(kinds.pair, record));
  VK_CATCH_RETURN("CVkP2AnnounceProcessor::CreatePairDevice()", nullptr)
}

// Built with create alone, leaving out apply, so the role bits are all it is given here.
void CVkP2AnnounceProcessor::CreatePartnerPlaceholder(const p2_announce_data& record, uint32_t statusBits,
                                                      const std::shared_ptr<CVkP2HADevice>& pair) {
  VK_TRY
    const EntityKinds kinds = FindEntityKinds(record);
    P2DeviceKind kind = FindKind(kinds.controller);
    if (!pair || !kind.create) return;
    // Same kind, but nothing of the announcement: no record, address or protocol.
    auto placeholder = std::dynamic_pointer_cast<CVkP2Controller>(kind.create());
    if (!placeholder) return;
    placeholder->AddStatusBits(statusBits);
    pair->AddChildDevice(placeholder);
  VK_CATCH_VOID("CVkP2AnnounceProcessor::CreatePartnerPlaceholder()")
}

void CVkP2AnnounceProcessor::AddPairToRegistry(const p2_announce_data& record,
                                               const std::shared_ptr<CVkP2HADevice>& pair) {
  VK_TRY
    if (!pair) return;
    const EntityKinds kinds = FindEntityKinds(record);
    // A top type without a registered kind also gives null, so the pair is registered by itself
    // instead of being lost.
    CVkDevicePtr top = kinds.top != 0 ? CreateDevice(kinds.top, record) : nullptr;
    if (top) {
      top->AddChildDevice(pair);
      // No protocol goes with the top object or the pair, since each announced controller holds
      // its own.
      HandToRegistry(top, nullptr);
    } else {
      HandToRegistry(pair, nullptr);
    }
  VK_CATCH_VOID("CVkP2AnnounceProcessor::AddPairToRegistry()")
}

// Compares base addresses with the pairs in the registry. An exception counts as not known, which
// parks the standby instead of dropping it.
bool CVkP2AnnounceProcessor::IsPairKnown(const std::shared_ptr<CVkP2Controller>& controller) {
  VK_TRY
    if (!controller) return false;
    P2DeviceKind kind = FindKind(controller->GetDeviceType());
    // A family's own test replaces the general search below completely.
    if (kind.isPairKnown) return kind.isPairKnown(controller);
    const std::string base = controller->GetBaseIP();
    for (const CVkDevicePtr& device : CVkDBHarnwell::GetInstance()->GetDeviceList()) {
      // Entries neither discovered nor in an address conflict, such as offline configurations, do
      // not make a pair known.
      if (!device || !(device->IsDiscovered() || device->IsIPConflict())) continue;
      std::shared_ptr<CVkP2HADevice> pair = std::dynamic_pointer_cast<CVkP2HADevice>(device);
      const int32_t type = device->GetDeviceType();
      // These three types hold their pair as a child, so the cast above finds nothing for them.
      if (!pair && (type == DeviceType::MatrixFrame || type == DeviceType::SSSC || type == DeviceType::OrvikSAMatrix))
        pair = PairBelow(device);
      if (pair && pair->GetBaseIP() == base) return true;
    }
    return false;
  VK_CATCH_RETURN("CVkP2AnnounceProcessor::IsPairKnown()", false)
}

// Returns a copy and leaves the pair parked; an unknown key gives an empty one.
CVkP2AnnounceProcessor::PendingPair CVkP2AnnounceProcessor::FindPendingPair(uint32_t pairKey) {
  std::lock_guard<std::mutex> g(lock_);
  auto it = pending_.find(pairKey);
  return it == pending_.end() ? PendingPair{} : it->second;
}

size_t CVkP2AnnounceProcessor::GetPendingPairCount() {
  std::lock_guard<std::mutex> g(lock_);
  return pending_.size();
}

// The swap empties the map in one short locked step. The destructor uses it too.
void CVkP2AnnounceProcessor::ClearPendingPairs() {
  std::map<uint32_t, PendingPair> dropped;
  {
    std::lock_guard<std::mutex> g(lock_);
    dropped.swap(pending_);
  }
  // Released here, outside the lock: controllers and protocols go together.
}

// --- panel networks and Bremt boxes ------------------------------------------------

void CVkP2AnnounceProcessor::AddPanelNetwork(const std::string& address, const p2_announce_data& record) {
  P2DeviceKind kind = FindKind(DeviceType::Drelm);
  if (!kind.create) return;
  CVkDevicePtr device = kind.create();
  if (!device) return;
  // A record that names no port, meaning 0, falls back to the usual P2 port.
  const int32_t port = record.TcpPort() != 0 ? record.TcpPort() : P2_TCP_PORT;
  device->SetIPAddress(address);
  device->SetPort(port);
  std::shared_ptr<VkProtocol::CVkProtocol> protocol = CreateP2Protocol(address, port);
  // Only P2 devices have something to wire; another class still gets the protocol below.
  if (auto p2 = std::dynamic_pointer_cast<CVkP2Device>(device)) p2->WireProtocol(*protocol);
  device->SetProtocol(protocol);
  device->SetActive(true);
  // The record and the flag of bit 22 of offset 84.
  if (kind.apply) kind.apply(device, record);
  HandToRegistry(device, protocol);
}

// Gathers the record's fields in the text forms the box uses, without changing a device, so a
// kind's apply step can read the same values.
P2BremtAnnounce CVkP2AnnounceProcessor::ReadBremtAnnounce(const p2_announce_data& record) {
  P2BremtAnnounce info;
  char text[32];
  info.alias = record.Alias();
  // Padded to two digits: type 5 becomes "05" and type 12 stays "12". The buffer is used again for
  // the MAC text, which works because each result is copied into a string first.
  std::snprintf(text, sizeof(text), "%02d", record.BoxType());
  info.typeCode = text;
  info.serial = record.Serial();
  info.ip = platform::net::AddressText(record.BoxAddress());
  const uint8_t* mac = record.Mac();
  // Six bytes give 17 characters and a terminator, for example 00-1A-2B-3C-4D-5E, well within the
  // 32 of the buffer.
  std::snprintf(text, sizeof(text), "%02X-%02X-%02X-%02X-%02X-%02X", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
  info.mac = text;
  info.hardwareVersion = record.ShortText(p2_announce_data::kHardwareVersion);
  info.applicationVersion = record.ShortText(p2_announce_data::kApplicationVersion);
  info.bootVersion = record.ShortText(p2_announce_data::kBootVersion);
  info.sfpPortCount = record.SfpPortCount();
  info.subnet = platform::net::AddressText(record.BoxMask());
  info.gateway = platform::net::AddressText(record.BoxGateway());
  info.port = record.BoxTcpPort();
  info.maximumRate = record.ShortText(p2_announce_data::kMaximumRate);
  info.crosspointControls = record.ShortText(p2_announce_data::kCrosspointControls);
  return info;
}

// Sets what every device has and leaves the rest to apply. Nothing is added until an
// EthernetDorrin kind has been registered.
void CVkP2AnnounceProcessor::AddBremtBox(const p2_announce_data& record) {
  P2DeviceKind kind = FindKind(DeviceType::EthernetDorrin);
  if (!kind.create) return;
  CVkDevicePtr box = kind.create();
  if (!box) return;
  const P2BremtAnnounce info = ReadBremtAnnounce(record);
  box->SetAlias(info.alias);
  box->SetIPAddress(info.ip);
  box->SetMACAddress(info.mac);
  box->SetSubNet(info.subnet);
  box->SetGateway(info.gateway);
  box->SetPort(info.port);
  // Each announcement makes a new object with a new GUID, so the GUID cannot be used to recognise
  // a box announced before.
  box->SetGUID(CreateGUID());
  // Type code, serial number, versions, SFP ports, rate, crosspoint controls
  // and the box's Wen view connection belong to its class.
  if (kind.apply) kind.apply(box, record);
  HandToRegistry(box, nullptr);
}

}  // namespace VkDiscovery
