#pragma once
// Base of every P2 device with its own TCP connection and network identity:
// keeps the device's entity record (its announce record) and sub-information
// record, interprets the redundancy bits of the status word, connects through
// a P2 protocol, answers the registry's heartbeat with the P2 ping and reads
// and sets the network parameters. A controller of a redundant pair is a child
// of its pair (CVkP2HADevice).
//
// Threads: HandleRecvMsg runs on protocol workers, CheckActive on the ping
// thread, CheckActiveBySync and the network-parameter wait on whoever asks.
// The records are guarded by the device's state lock; alive flag and miss
// count are atomics; the waits wake on their signal, on their time-out, or
// when the pair worker that waits is told to stop.
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "vkshared/P2Announce.h"
#include "vkshared/P2MessageType.h"
#include "vkshared/P2Records.h"
#include "vkshared/P2SubInfo.h"
#include "vorlign/devices/VkP2Device.h"

// Payload of UM_P2_REFRESH: the device the change is meant for and the
// record {code, argument 1, argument 2}; a signal change (0x80) also names
// the input port whose signal changed, which the arguments do not carry.
struct P2RefreshNotice {
  CVkDevicePtr device;
  uint32_t code = 0;
  uint32_t value = 0;
  uint32_t flags = 0;
  int32_t port = -1;  // -1: no port named
};

// Posts UM_P2_REFRESH to the main frame; nothing when there is none. True when posted.
bool PostP2Refresh(const CVkDevicePtr& device, uint32_t code, uint32_t value, uint32_t flags, int32_t port = -1);
// Posts a device message to the main frame; nothing when there is none.
bool PostToMainFrame(uint32_t msg, const CVkDevicePtr& device);

// Status word bits (entity record offset 46).
inline constexpr uint32_t P2_STATUS_PAIRED = 0x0100;
inline constexpr uint32_t P2_STATUS_ACTIVE = 0x1000;
inline constexpr uint32_t P2_STATUS_STANDBY = 0x2000;
inline constexpr uint32_t P2_STATUS_REDUNDANT = 0x4000;
inline constexpr uint32_t P2_STATUS_PRIMARY = 0x8000;
inline constexpr uint32_t P2_STATUS_ROLE_BITS = P2_STATUS_ACTIVE | P2_STATUS_STANDBY;
inline constexpr uint32_t P2_STATUS_POSITION_BITS = P2_STATUS_PRIMARY | P2_STATUS_REDUNDANT;

// Program's own UM_P2_REFRESH codes used by the controller bases.
inline constexpr uint32_t P2_REFRESH_ROLE_CHANGE = 0x20000000;
inline constexpr uint32_t P2_REFRESH_MEMBER_STATE = 0x11111113;
inline constexpr uint32_t P2_REFRESH_RECONNECTED = 0x11111115;
// The audio system's UM_P2_REFRESH codes.
inline constexpr uint32_t P2_REFRESH_RECORDS = 0x11111112;
inline constexpr uint32_t P2_REFRESH_CROSSPOINTS = 0x11111116;
inline constexpr uint32_t P2_REFRESH_SFP_STATUS = 0x11111117;
inline constexpr uint32_t P2_REFRESH_BOARD_PARAMETERS = 0x11111118;
inline constexpr uint32_t P2_REFRESH_AUDIO_SUBENTITY = 0x11111119;
inline constexpr uint32_t P2_REFRESH_ALIAS = 0x1111111C;
inline constexpr uint32_t P2_REFRESH_BOARD_IDENTITY = 0x11111120;
inline constexpr uint32_t P2_REFRESH_BOARD_MARKER = 0x11111121;
inline constexpr uint32_t P2_REFRESH_MATRIX_CONFIGURATION = 0x40000000;
inline constexpr uint32_t P2_REFRESH_ONE_CROSSPOINT = 0x4000000;

using P2EntityRecord = std::array<uint8_t, p2_announce_data::kSize>;
using P2SubInfoRecord = std::array<uint8_t, P2SubInfo::kSize>;
using P2CtlRedundancyRecord = std::array<uint8_t, 25>;
inline constexpr size_t P2_NET_PARAMS_SIZE = 59;

class CVkP2Controller : public CVkP2Device {
 public:
  // Entity record fields: the announced ones are the announce record's, the
  // rest are the controller family's.
  static constexpr size_t kEntityType = p2_announce_data::kEntityClass;
  static constexpr size_t kEntitySubtype = p2_announce_data::kEntitySubtype;
  static constexpr size_t kSerial = p2_announce_data::kSerial;
  static constexpr size_t kSerialWidth = p2_announce_data::kSerialSize;
  static constexpr size_t kMac = p2_announce_data::kMac;
  static constexpr size_t kStatus = p2_announce_data::kStatus;
  static constexpr size_t kProtocols = 50;         // u32
  static constexpr size_t kMaxMessageLength = 54;  // u32
  static constexpr size_t kSubEntityCount = 58;    // u16
  // The class-specific part of the router family (class 2).
  static constexpr size_t kInputCount = p2_announce_data::kMatrixInputs;    // u16
  static constexpr size_t kOutputCount = p2_announce_data::kMatrixOutputs;  // u16
  static constexpr size_t kStrobe = 70;                                     // u16
  static constexpr size_t kInputOffset = 72;                                // u16
  static constexpr size_t kOutputOffset = 74;                               // u16
  static constexpr size_t kCapability = 76;                                 // u32
  // The same bytes of the system controllers (classes 4, 9 and 13).
  static constexpr size_t kControllerMac = 60;
  static constexpr size_t kControllerMacSize = 6;
  static constexpr size_t kMaxConfigMemory = 66;      // u32
  static constexpr size_t kMaxLevelCount = 70;        // u16
  static constexpr size_t kMaxSourceCount = 72;       // u16
  static constexpr size_t kMaxDestinationCount = 74;  // u16
  static constexpr size_t kMaxPanelCount = 76;        // u16
  static constexpr size_t kChassisInputCount = 78;    // u16, small-scale chassis
  static constexpr size_t kChassisOutputCount = 80;   // u16, small-scale chassis
  // Sub-information record fields.
  static constexpr size_t kSubInfoBoardNumber = P2SubInfo::kBoardNumber;
  static constexpr size_t kSubInfoEntityType = P2SubInfo::kEntityType;

  static constexpr int kDefaultResponseTimeoutMs = 10000;

  CVkP2Controller();
  ~CVkP2Controller() override;

  // --- overrides --------------------------------------------------------------
  int Connect() override;
  int Disconnect() override;
  int CheckActive() override;
  int IsConnectionValid() override;
  int ChangeIPAddress(const std::string& ip, const std::string& subnet, const std::string& gateway,
                      const std::string& dhcp, int option) override;
  CVkDevicePtr GetMainDevice() override;
  std::string GetGUID() const override;
  int32_t GetSubInfoEntityType() const override;
  bool GetVersionInfo(std::string& text, int versionId) const override;
  std::string GetSerialNumber() const override;
  void HandleRecvMsg(const P2MessageHeader* message) override;
  int SendP2TCPMessage(std::unique_ptr<P2Message> message) override;

  // --- virtual operations added ----------------------------------------------
  virtual CVkDevicePtr GetPairDevice();
  virtual std::shared_ptr<CVkP2Controller> GetPartnerController();
  virtual int CheckActiveBySync();
  virtual int GetP2EntityType() const;
  virtual int GetP2EntitySubtype() const;
  virtual void AddStatusBits(uint32_t bits);
  virtual uint32_t GetStatusWord() const;
  virtual void SetStatusWord(uint32_t word);
  virtual int GetEntityField50() const;
  virtual int GetEntityField54() const;
  virtual uint16_t GetEntityField58() const;
  virtual uint16_t GetVersionValue(int versionId) const;
  virtual bool IsSingle() const;
  virtual std::string GetRedundancyStateText() const;
  virtual void RegisterNotifications();
  virtual void RegisterRediscoveryNotify();
  virtual void SetRedundancyStatus(uint32_t word);
  // Families fetch the controller's initial state here; runs on the pair worker.
  virtual bool InitializeController();
  virtual void SetCtlRedundancy(const P2CtlRedundancyRecord& record);

  // --- records ----------------------------------------------------------------
  // "%02X-%02X-%02X-%02X-%02X-%02X" of six MAC bytes.
  static std::string MacText(const uint8_t* mac);
  // Copies the record and sets the MAC text from bytes 40-45.
  void SetEntityRecord(const p2_announce_data& record);
  // From received bytes: what the bytes do not cover reads as zero.
  void SetEntityRecord(const uint8_t* data, size_t length);
  void GetEntityRecord(P2EntityRecord& record) const;
  void SetSubInfo(const uint8_t* data, size_t length);
  void SetSubInfo(const P2SubInfoRecord& record) { SetSubInfo(record.data(), record.size()); }
  void GetSubInfo(P2SubInfoRecord* record) const;
  // Searches a sub-information record's version table; false when absent.
  static bool FindVersionEntry(const P2SubInfoRecord& info, uint16_t id, uint16_t& value);

  // --- status word --------------------------------------------------------------
  void SetActiveStandbyBits(uint32_t bits);
  void SetPositionBits(uint32_t bits);
  bool IsPrimaryController() const { return (GetStatusWord() & P2_STATUS_PRIMARY) != 0; }
  bool IsRedundantController() const { return (GetStatusWord() & P2_STATUS_REDUNDANT) != 0; }
  bool IsActiveController() const { return (GetStatusWord() & P2_STATUS_ACTIVE) != 0; }
  bool IsStandbyController() const { return (GetStatusWord() & P2_STATUS_STANDBY) != 0; }
  std::string GetPositionText() const;

  // --- version texts (sub-information entries) ---------------------------------
  static std::string FormatVersion(uint16_t value);
  // Entries 3, 4 and 6.
  std::string GetVersionText(int versionId) const;
  // Entries 7 to 10: empty when the value is 0.
  std::string GetOptionalVersionText(int versionId) const;
  // Entry 5, or 51 when the sub-information entity type is 62.
  std::string GetFirmwareVersionText() const;
  // "%d.%d.%d" of entry 56's high and low byte and entry 57's high byte.
  std::string GetExtendedVersionText() const;

  // --- addresses -------------------------------------------------------------
  // The pair's base address: the IP, lowered by one in the redundant position.
  std::string GetBaseIP() const;
  int GetSystemBaseIP(std::string& text) const;
  // The router's base address, as the network-correction page sends it. TRUE.
  bool GetRouterBaseAddress(std::string& text) const { return GetSystemBaseIP(text) != 0; }

  // --- requests ----------------------------------------------------------------
  void RegisterStatusNotify(uint32_t mask);
  void RequestAlias();
  void SendSetAlias(const std::string& alias);
  void RequestPing();
  // Sends Request ping on the current connection and gives its place among
  // the pings written on it (1: the first); 0 when it was not written. The
  // controller answers every ping in turn, so ping n is answered once n
  // answers have arrived on the same connection.
  uint64_t SendCountedPing();
  // Present ping answers read on the current connection.
  uint64_t GetPingAnswers() const { return pingAnswers_.load(); }
  // Changes with every connection made, so counts of an earlier one are told apart.
  uint64_t GetConnectionEpoch() const { return connectionEpoch_.load(); }
  // The start-up ran to its end on the connection of the epoch given.
  void NoteStartUpDone(uint64_t epoch) { startUpEpoch_ = epoch; }
  // True while the connection the start-up last ran on is still open.
  bool IsStartedConnectionOpen();
  void RequestNetParams();
  // The reply's payload (length bytes held; the rest reads as zero).
  void HandlePresentNetParams(const uint8_t* payload, size_t length);
  int WaitNetParams();
  // Addresses as host-order numbers.
  void SetNetParams(uint32_t ip, uint32_t mask, uint32_t gateway);
  uint32_t GetNetParamWord() const { return netParamWord_.load(); }

  // Gives the controller a new P2 protocol over TCP to the IP text (port
  // 18002), optionally with an announce record; the old protocol is only let go.
  void AttachProtocol(const p2_announce_data* record, const std::string& ip);
  // The TCP port AttachProtocol uses (18002; tests point it elsewhere).
  void SetAttachPort(uint16_t port) { attachPort_ = port; }

  void PostStatChangeNotify(const CVkDevicePtr& device, uint32_t id, uint32_t value, uint32_t flags);
  void PostStatChangeNotifyToPair(uint32_t id, uint32_t value, uint32_t flags);

  // --- heartbeat state ---------------------------------------------------------
  int GetMissLimit() const { return missLimit_.load(); }
  void SetMissLimit(int limit) { missLimit_ = limit; }
  int GetMissCount() const { return missCount_.load(); }
  bool IsAlive() const { return alive_.load() != 0; }
  // Time-out of CheckActiveBySync and WaitNetParams (10,000 ms).
  void SetResponseTimeout(std::chrono::milliseconds timeout) { responseTimeoutMs_ = timeout.count(); }

  // --- stopping waits -----------------------------------------------------------
  // Marks the calling thread as a worker whose waits end when the flag is set
  // (the pair worker sets its stop flag here for its run).
  class WaitStopScope {
   public:
    explicit WaitStopScope(const std::atomic<bool>* stop);
    ~WaitStopScope();
    WaitStopScope(const WaitStopScope&) = delete;
    WaitStopScope& operator=(const WaitStopScope&) = delete;

   private:
    const std::atomic<bool>* previous_;
  };
  // True when the calling thread's worker has been told to stop.
  static bool IsWaitStopRequested();
  // Makes running waits look at their stop flag again (after it was set).
  void WakeWaits();

 protected:
  // Waits for the signal up to the time-out; ends early when the calling
  // worker is told to stop. True when the signal came.
  bool WaitForSignal(bool& signal, int64_t timeoutMs);
  void Signal(bool& signal);
  void ResetSignal(bool& signal);
  // The entity record's 32-bit big-endian field at the offset (copied out).
  uint32_t EntityBE32(size_t offset) const;
  uint16_t EntityBE16(size_t offset) const;
  // Searches the own sub-information record's version table; false when absent.
  bool FindVersionEntry(uint16_t id, uint16_t& value) const;
  // Sends a request of the type with the payload (may be empty).
  int SendRequest(uint32_t type, const uint8_t* payload, uint32_t length);
  // A switch-over in a pair: the P2 discovery runs a full discovery.
  static void StartRediscovery();

 private:
  uint32_t ReadStatusWordLocked() const;
  void WriteStatusWordLocked(uint32_t word);

  P2EntityRecord entity_{};    // network byte order; guarded by the state lock
  P2SubInfoRecord subInfo_{};  // guarded by the state lock
  std::atomic<uint32_t> netParamWord_{0};
  std::atomic<int32_t> alive_{1};
  std::atomic<int32_t> missCount_{0};
  std::atomic<int32_t> missLimit_{2};
  std::atomic<int32_t> netParamWait_{0};
  std::atomic<int64_t> responseTimeoutMs_{kDefaultResponseTimeoutMs};
  std::atomic<uint16_t> attachPort_{P2_TCP_PORT};
  // Pings written and answered on the current connection; a ping is counted
  // and written under the lock, so the numbers follow the stream's order.
  std::mutex pingLock_;
  uint64_t pingsWritten_ = 0;
  std::atomic<uint64_t> pingAnswers_{0};
  std::atomic<uint64_t> connectionEpoch_{0};
  std::atomic<uint64_t> startUpEpoch_{UINT64_MAX};  // none yet
  // Starts the counts of a new connection.
  void StartPingCount();

  // The alive and network-parameter events (manual reset) share one lock.
  std::mutex waitLock_;
  std::condition_variable waitCv_;
  bool aliveSignal_ = false;
  bool netParamSignal_ = false;
  // Serialises CheckActiveBySync.
  std::mutex syncCheckLock_;
};
