#pragma once
// Base of every device that stands for a redundant pair of P2 controllers.
// Its children are the members (normally one in the primary and one in the
// redundant position, one active and one standby); most operations go to the
// active member. A worker thread of the pair connects the members and brings
// them online whenever discovery announces the pair (QueuePairCheck).
//
// Worker: started by the first QueuePairCheck, stopped by Disconnect and by
// the destructor. It holds the pair only while it reconciles a batch, so the
// pair can go at any time; its queue and stop flag live apart from the pair.
// The start test and the stop run under the queue lock; every wait of the
// worker (its own and its members') wakes on the stop flag; the join has no
// limit and never happens on a protocol I/O thread or on the worker itself.
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "vorlign/devices/VkP2Controller.h"

// Selects the second SetAlias form, which sends the alias to the members.
struct SendAliasNotice {};
inline constexpr SendAliasNotice kSendAlias{};

class CVkP2HADevice : public CVkP2Device {
 public:
  using ControllerPtr = std::shared_ptr<CVkP2Controller>;

  static constexpr int kWorkerWaitMs = 1000;
  // A standby that stopped answering is looked for this long.
  static constexpr std::chrono::seconds kRediscoveryWindow{600};

  CVkP2HADevice();
  ~CVkP2HADevice() override;

  // --- member lookups -----------------------------------------------------------
  virtual ControllerPtr GetPrimaryController() const;
  virtual ControllerPtr GetRedundantController() const;
  virtual ControllerPtr GetActiveController() const;
  virtual ControllerPtr GetStandbyController() const;

  // --- virtual operations added -----------------------------------------------
  virtual int CheckActiveBySync();
  virtual int GetP2EntityType() const;
  virtual int GetP2EntitySubtype() const;
  // Brings the members online; announced is the re-announced pair, or null
  // for a new pair. 1.
  virtual int ReconcilePair(const std::shared_ptr<CVkP2HADevice>& announced);
  // 1 when nothing was to be done or the member came online, 0 when it failed.
  // The start-up runs once per connection: a member whose start-up ran on the
  // connection still open comes online without another.
  virtual int UpdateMemberState(const ControllerPtr& member, bool newDevice);
  virtual int GetRedundancyKind() const { return 0; }

  // --- overrides ------------------------------------------------------------------
  int Connect() override;
  int Disconnect() override;
  int CheckActive() override;
  int IsConnectionValid() override;
  int ChangeIPAddress(const std::string& ip, const std::string& subnet, const std::string& gateway,
                      const std::string& dhcp, int option) override;
  std::string GetBDXType() const override;
  std::shared_ptr<VkBDXData::CVkBDXPane> GetBDXPane() override;
  std::string GetAlias() const override;
  void SetAlias(const std::string& alias) override;
  void GetIPArray(std::vector<std::string>& addresses) const override;
  std::string GetIPAddress() const override;
  std::string GetSubNet() const override;
  std::string GetGateway() const override;
  std::string GetMACAddress() const override;
  std::string GetGUID() const override;
  bool IsSubEntity() const override { return true; }
  CVkDevicePtr GetActiveMember() override;
  CVkDevicePtr GetStandbyMember() override;
  int32_t GetSubInfoEntityType() const override;
  bool GetVersionInfo(std::string& text, int versionId) const override;
  std::string GetSerialNumber() const override;
  int SendP2TCPMessage(std::unique_ptr<P2Message> message) override;

  // --- non-virtual -----------------------------------------------------------------
  std::string GetActiveIPAddress() const;
  std::string GetStandbyIPAddress() const;
  std::string GetBaseIP() const;
  // Copies the active member's entity record; the member, or null (nothing copied).
  ControllerPtr GetEntityRecord(P2EntityRecord& record) const;
  void SetNetParams(uint32_t ip, uint32_t mask, uint32_t gateway);
  // Sends the alias to the active and the standby member, each while it is active.
  void SetAlias(const std::string& alias, SendAliasNotice);
  void RequestSwitchOver();
  void QueuePairCheck(const std::shared_ptr<CVkP2HADevice>& announced);
  void StopPairWorker();

  // True while a worker thread is started and not told to stop.
  bool IsPairWorkerRunning() const;
  // Entries waiting for the worker.
  size_t GetQueuedPairCheckCount() const;
  // Waits until nothing is queued and the worker holds no batch (true), or
  // until the bound passes or the worker is stopped with entries left (false).
  bool WaitPairWorkerIdle(std::chrono::milliseconds bound) const;
  // The clock of the disconnect times: the program's wall clock.
  TimePoint Now() const;

 protected:
  // Connects and initialises a member for a family's UpdateMemberState; false
  // (disconnected again) on a failure or a stop.
  static bool ConnectMember(const ControllerPtr& member);

 private:
  struct WorkerQueue;
  struct WorkerToken;
  static void RunWorker(std::shared_ptr<WorkerQueue> queue, std::shared_ptr<WorkerToken> token,
                        std::weak_ptr<CVkP2HADevice> pair);
  // Joins a worker handed over, or lets it run out on its own when the
  // calling thread must not wait for it (the worker itself, an I/O thread).
  static void RetireWorker(std::thread worker);
  std::vector<ControllerPtr> Members() const;
  // Brings a member online for an announced counterpart (ReconcilePair).
  void BringOnline(const ControllerPtr& member, const ControllerPtr& announced);

  std::shared_ptr<WorkerQueue> queue_;
};
