#pragma once
// A panel network: a P2 entity that connects control panels to the system
// controllers (entity class 3). After connecting it fetches, in a fixed
// sequence, its sub information, its panels' status (panel servers only),
// the controller it is connected to, its user information, its button LED
// levels and its alias, and then keeps them current from status-change
// notifications. Its heartbeat is a ping with a miss limit.
//
// Threads: HandleRecvMsg on protocol workers, FetchPanelNetworkData on the
// connecting thread, CheckActive on the ping thread, the getters and setters
// on the user interface. The records are guarded by the state lock.
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>

#include "platform/Sync.h"
#include "vkshared/P2Announce.h"
#include "vorlign/devices/IPanelDevice.h"
#include "vorlign/devices/VkP2Controller.h"
#include "vorlign/devices/VkP2Device.h"

// UM_P2_REFRESH codes of the panel network.
inline constexpr uint32_t DRELM_REFRESH_PANEL_STATUS = 32;
inline constexpr uint32_t DRELM_REFRESH_PANEL_COLLECTION = 0x11111112;
inline constexpr uint32_t DRELM_REFRESH_ALIAS = 0x1111111C;
inline constexpr uint32_t DRELM_REFRESH_CONNECTED_SC = 0x1111111D;
inline constexpr uint32_t DRELM_REFRESH_LED_LEVELS = 0x1111111E;
inline constexpr uint32_t DRELM_REFRESH_USER_INFO = 0x1111111F;

class CVkDrelm : public CVkP2Device, public IPanelDevice {
 public:
  static constexpr size_t kConnectedControllerSize = 82;
  static constexpr size_t kUserInfoSize = 256;
  static constexpr size_t kPanelStatusSize = 64;
  static constexpr uint32_t kPanelServerSubtype = 37;
  static constexpr int kMissLimit = 2;
  static constexpr std::chrono::milliseconds kFetchTimeout{20000};
  static constexpr std::chrono::milliseconds kSyncTimeout{10000};

  using ConnectedControllerRecord = std::array<uint8_t, kConnectedControllerSize>;
  using UserInfoRecord = std::array<uint8_t, kUserInfoSize>;

  // One step of the fetch: the reply awaited, the request it answers, and
  // what the reply is announced with when it comes outside its step.
  struct FetchStep {
    int step;
    uint32_t reply;
    uint32_t request;
    uint32_t refreshOutside;  // 0: not announced
    void (CVkDrelm::*store)(const uint8_t* payload, uint32_t length);
  };
  static std::span<const FetchStep> FetchSteps();

  CVkDrelm();
  ~CVkDrelm() override;

  // --- overrides ------------------------------------------------------------------
  int CheckActive() override;
  int IsConnectionValid() override;
  std::string GetBDXType() const override;
  bool IsStandaloneItem() override { return true; }
  std::string GetDescriptionInfo() const override;
  bool GetVersionInfo(std::string& text, int versionId) const override;
  void HandleRecvMsg(const P2MessageHeader* message) override;
  int SendP2TCPMessage(std::unique_ptr<P2Message> message) override;
  void SendFlashTransferRequest(const P2FlashTransferRequest& request) override;
  void EndDownload() override;

  // --- added ------------------------------------------------------------------------
  virtual int RequestSubInfo();
  // Runs the fetch and waits for it; true when it completed.
  virtual bool FetchPanelNetworkData();
  virtual int CheckActiveBySync();

  // --- IPanelDevice -----------------------------------------------------------------
  void ResetAllPanels() override;
  void RequestPanelStatusData() override;
  void ResetPanel(uint16_t panel, uint32_t value) override;
  CfgRecordArray<p2_com_panel_data>* GetPanels() override { return &panels_; }
  CMapIdToPtr<p2_com_present_panel_status_data>& GetPanelStatusMap() override { return panelStatusMap_; }

  // --- records --------------------------------------------------------------------
  // Copies the announce record; sets the MAC, GUID (serial), panel-id and model texts.
  void SetEntityRecord(const p2_announce_data& record);
  void GetEntityRecord(P2EntityRecord& record) const;
  void SetSubInfo(const P2SubInfoRecord& record);
  void GetSubInfo(P2SubInfoRecord* record) const;
  void GetConnectedController(ConnectedControllerRecord* record) const;
  void GetUserInfo(UserInfoRecord* record) const;
  // The first word of the last LED levels, as it came (network order).
  uint32_t GetLedLevels() const { return ledLevels_.load(); }
  void SetUserInfo(const UserInfoRecord& record);
  void SetLedLevels(uint32_t value);
  void SendSetAlias(const std::string& alias);
  void RefreshPanelNetwork();
  void StartFetch();
  void PostRefresh(uint32_t id, uint32_t value, uint32_t flags);

  uint32_t GetEntitySubtype() const;
  std::string GetModelText() const;
  void SetModelText(const std::string& text);
  // The panel id of the announce ("%d" of its 16-bit field at byte 60).
  std::string GetPortText() const;
  void SetPortText(const std::string& text);
  // Bit 22 of the announce's flag word.
  bool IsReducedView() const { return reducedView_.load(); }
  void SetReducedView(bool reduced) { reducedView_ = reduced; }

  // --- state, and what tests inject ---------------------------------------------------
  int GetFetchStep() const { return fetchStep_.load(); }
  bool IsFetchDone() const { return fetchDone_.load() != 0; }
  int GetMissCount() const { return missCount_.load(); }
  void SetFetchTimeout(std::chrono::milliseconds timeout) { fetchTimeoutMs_ = timeout.count(); }
  void SetSyncTimeout(std::chrono::milliseconds timeout) { syncTimeoutMs_ = timeout.count(); }

 private:
  int SendPayload(uint32_t type, const uint8_t* payload, uint32_t length);
  void CompleteFetch();
  void HandleReply(const FetchStep& row, const uint8_t* payload, uint32_t length);
  // Sends the request of the step (a request without payload).
  void RequestStep(int step);
  void HandleNak(uint32_t refused);
  void HandlePanelStatusCollection(const uint8_t* payload, uint32_t length);
  void HandleStatChange(const uint8_t* payload, uint32_t length);
  // Stores of the fetch table.
  void StoreSubInfo(const uint8_t* payload, uint32_t length);
  void StoreConnectedController(const uint8_t* payload, uint32_t length);
  void StoreUserInfo(const uint8_t* payload, uint32_t length);
  void StoreLedLevels(const uint8_t* payload, uint32_t length);
  void StoreAlias(const uint8_t* payload, uint32_t length);
  static const FetchStep* FindStep(uint32_t type, bool byRequest);

  P2EntityRecord entity_{};  // guarded by the state lock, as the records below
  P2SubInfoRecord subInfo_{};
  CfgRecordArray<p2_com_panel_data> panels_;
  CMapIdToPtr<p2_com_present_panel_status_data> panelStatusMap_;
  platform::Event fetchDoneEvent_{true, false};
  std::mutex fetchLock_;
  std::atomic<int32_t> fetchDone_{1};
  std::string modelText_;
  std::string portText_;
  ConnectedControllerRecord connectedController_{};
  UserInfoRecord userInfo_{};
  std::atomic<uint32_t> ledLevels_{0};
  std::atomic<int32_t> alive_{1};
  std::atomic<int32_t> missCount_{0};
  platform::Event aliveEvent_{true, false};
  std::mutex syncLock_;
  std::atomic<int32_t> missLimit_{kMissLimit};
  std::atomic<int32_t> fetchStep_{0};
  std::atomic<bool> reducedView_{false};
  std::atomic<int64_t> fetchTimeoutMs_{kFetchTimeout.count()};
  std::atomic<int64_t> syncTimeoutMs_{kSyncTimeout.count()};
};
