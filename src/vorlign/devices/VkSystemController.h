#pragma once
// One controller module of a router's system-controller pair. Its parent is
// always the pair (CVkHASystemcontroller), which owns the router database
// model and the record maps; the controller reaches them only through its
// parent and does nothing where it needs them and has none.
//
// On top of the P2 controller: the initialisation handshake with its silence
// time-out, the queue of status requests run one reply at a time, the
// handling of every message a system controller sends (one dispatch table),
// and the transfer state that the configuration transfer uses.
//
// Threads: HandleRecvMsg runs on protocol workers; InitializeController on
// the pair's worker, where it only waits; commands on the user interface.
// While the pair's new model is on its way to the user-interface thread, the
// messages that fill it and the request after the sub information wait for
// it and run there, in order, once it is in place.
// The request queue, the pending status queues, the transfer marker and the
// status records each have a lock of their own; flags are atomics.
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "corvane/model/ConfigHost.h"
#include "corvane/model/P2StatusRecords.h"
#include "platform/Clock.h"
#include "platform/Sync.h"
#include "vkshared/MapIdToPtr.h"
#include "vkshared/P2BoardRecords.h"
#include "vorlign/devices/VkP2Controller.h"

class CSCCommonCfg;
class CVkHASystemcontroller;

// The message types under the name the system-controller tests know them by.
namespace SCMsg = P2Msg;

// UM_P2_REFRESH codes the system controller posts.
inline constexpr uint32_t SC_REFRESH_GENERAL = 0x11111112;
inline constexpr uint32_t SC_REFRESH_SUB_ENTITY = 0x1111111B;
inline constexpr uint32_t SC_REFRESH_DEST_STATUS = 0x8000000;
inline constexpr uint32_t SC_REFRESH_DST_SRC_STATUS = 0x4000;
inline constexpr uint32_t SC_REFRESH_SALVO_ENTRIES = 0x2000;
inline constexpr uint32_t SC_REFRESH_PANEL_STATUS = 32;

// Take request of the router commands: 4 bytes passed through, the
// destination and one source per level 1 to 17 (host order).
struct P2TakeRequest {
  std::array<uint8_t, 4> head{};
  uint16_t destination = 0;
  std::array<uint16_t, 17> sources{};
};
// Salvo request: the same 4 bytes and the salvo number (host order).
struct P2SalvoRequest {
  std::array<uint8_t, 4> head{};
  uint16_t salvo = 0;
};
// A controller's network-parameter record as the pairing commands carry it;
// bytes 1 to 4 hold its IPv4 address in network order.
using P2PairControllerRecord = std::array<uint8_t, 57>;
using P2MacAddress = std::array<uint8_t, 6>;

class CVkSystemController : public CVkP2Controller, public IConfigStatusDevice {
 public:
  using TickSource = platform::clock::SteadySource;
  // One entry of the dispatch table: the message type and its handler.
  using Handler = void (CVkSystemController::*)(const P2MessageHeader& message, const uint8_t* payload,
                                                uint32_t length);
  struct DispatchEntry {
    uint32_t type;
    Handler handler;
    const char* name;
  };

  static constexpr int64_t kInitSilenceMs = 30000;
  static constexpr uint32_t kSubInfoRetryMs = 59999;
  static constexpr int kSubInfoRetryLimit = 5;
  static constexpr size_t kPairStatusSize = 127;
  static constexpr size_t kAutoSwitchByte = 126;  // of the pair status
  static constexpr size_t kSfpStatusSize = 516;
  static constexpr uint32_t kNotifyMask =
      P2StatChange::ConfigChange | P2StatChange::DualChange | P2StatChange::DestChange | P2StatChange::DestLockChange |
      P2StatChange::EmbeddedStatus | P2StatChange::DstSrcChange | P2StatChange::PanelStatus;
  static constexpr uint32_t kNotifyMaskSmall = kNotifyMask | P2StatChange::CardChange | P2StatChange::SubentityChanges |
                                               P2StatChange::BoardDataAndParams | P2StatChange::SubInfo |
                                               P2StatChange::BoardData | P2StatChange::SubentityStatus;
  static_assert(kNotifyMask == 0x79004020 && kNotifyMaskSmall == 0x791E45B0);

  CVkSystemController();
  ~CVkSystemController() override;

  // The message types handled and their handlers, in type order.
  static const std::vector<DispatchEntry>& DispatchTable();

  // --- overrides ----------------------------------------------------------------
  int CheckActive() override;
  std::string GetBDXType() const override;
  std::string GetModelName() const override;
  bool IsSubEntity() const override { return true; }
  bool GetVersionInfo(std::string& text, int versionId) const override;
  void HandleRecvMsg(const P2MessageHeader* message) override;
  void SendFlashTransferRequest(const P2FlashTransferRequest& request) override;
  bool IsSingle() const override;
  void RegisterNotifications() override;
  bool InitializeController() override;

  // --- added ----------------------------------------------------------------------
  void PresentAnnounce();
  // Ends the handshake; on success the active controller takes the next request.
  void FinishInitialization(bool succeeded);

  // --- queries --------------------------------------------------------------------
  std::shared_ptr<CVkHASystemcontroller> GetPair() const;
  std::shared_ptr<CSCCommonCfg> GetConfiguration() const;
  int IsConfigurationModified() const;
  bool IsLunet() const { return GetP2EntityType() == 9; }
  bool IsLunetOrSaltor1500() const;
  bool IsSaltor1500() const { return GetP2EntityType() == 13; }
  bool IsModel62Controller() const;
  bool SupportsExtendedFetch() const;
  int GetMaxLevelNumber() const { return EntityBE16(kMaxLevelCount); }
  int GetMaxSourceNumber() const { return EntityBE16(kMaxSourceCount); }
  int GetMaxDestinationNumber() const { return EntityBE16(kMaxDestinationCount); }
  int GetMaxPanelNumber() const { return EntityBE16(kMaxPanelCount); }
  std::string GetPartnerMACText() const;
  int GetAutoSwitchOver() const;
  std::string GetCPLDVersionString() const;
  // The configuration version Present sub info asks the pair for: 4 for
  // class 9, 5 for class 13, for class 4 by version entry 45; 0 otherwise.
  int GetConfigureVersionForModel() const;

  // --- records --------------------------------------------------------------------
  bool GetBoardData(uint16_t key, p2_present_board_data* out) const;
  bool GetBoardParameterData(uint16_t key, p2_present_board_parameter_data* out) const;
  int GetBoardSfpData(uint8_t* out) const;  // 516 bytes; 1, or 0 for null
  int GetSubStatusData(uint16_t subEntity, p2_present_subentity_status_data* out) const;
  std::array<uint8_t, kPairStatusSize> GetPairStatus() const;
  // The 8-character nickname of a level, source or destination of the
  // pair's maps; empty when there is none.
  std::string GetLevelName(uint16_t id) const;
  std::string GetSourceName(uint16_t id) const;
  std::string GetDestinationName(uint16_t id) const;
  // Sends the record as Present board param data and keeps it in the pair's map.
  int SendBoardParamData(const p2_present_board_parameter_data& record);

  // --- request queue ----------------------------------------------------------------
  void ResetRequestQueue();
  // Queues the status fetch steps 11 to 18 (17 not for the small classes)
  // behind the waiting ones, each only when it is not waiting already, and
  // takes a waiting step 10 out: ReloadCollections sends it at once. So a
  // fetch asked for again sends no request twice.
  void QueueStatusFetchSteps();
  // Empties the pair's router maps and asks for the level collection (242).
  void ReloadCollections();
  void RunNextRequest();
  void FetchParamData();
  // The 60-second refresh of a chassis's board status page: the board fetch
  // of FetchParamData.
  void RefreshBoardStatus() { FetchParamData(); }
  std::deque<uint32_t> GetRequestQueue() const;
  int GetFetchState() const { return fetchState_.load(); }
  bool AreNotificationsRegistered() const { return notificationsRegistered_.load() != 0; }

  // --- requests ---------------------------------------------------------------------
  int RequestSubInfo(uint16_t entity, uint32_t flag);
  int RequestBoardData(uint16_t board, uint16_t subtype, uint32_t mode);
  int RequestBoardParameterData(uint16_t board, uint16_t subtype, uint32_t mode);
  int RequestBoardSfpData(uint16_t board, uint32_t value);
  int RequestSubStatusData(uint16_t subEntity, uint32_t value);
  int RequestCollection(uint32_t type, uint16_t start, uint16_t count, uint32_t mode);
  int RequestAllDstSrcStatus();
  int RequestAllDestStatus();
  int RequestDstSrcStatus(uint16_t destination);
  int RequestDestStatus(uint16_t destination, uint32_t value);
  int RequestSortNamesState();
  int SetSortNamesState(uint32_t value);
  int RequestPairControllerStatus();
  int RequestSalvoEntries(uint16_t group);
  int ResetPanel(uint16_t panel, uint32_t value);

  // --- router commands and redundancy (VkSystemControllerCommands.cpp) ---------------
  // Each sends one message; the result is the send's (negative: not sent).
  int TakeSwitch(const P2TakeRequest& request);
  int TakeSalvo(const P2SalvoRequest& request, const std::string& salvoName);
  int LockDestination(uint16_t destination, uint32_t owner);
  int UnlockDestination(uint16_t destination, uint32_t owner);
  // Nothing is sent when a record or address is missing (-1). Pairing this
  // controller as the second one takes it out of its present pair.
  int PairControllers(const P2PairControllerRecord* first, const P2MacAddress* firstMac,
                      const P2PairControllerRecord* second, const P2MacAddress* secondMac, bool autoSwitch);
  int UnpairControllers(const P2PairControllerRecord& primary, const P2PairControllerRecord& redundant);
  int SetAutoSwitchOver(uint8_t enable);
  // The inverse of the last pair status's auto switch-over byte.
  int ToggleAutoSwitchOver();
  int RequestAutoSwitchOver();
  int PowerOffController();
  void StartBoardDataRequest(int n);
  void StartBoardParamDataRequest(int n);
  void StartBoardSfpDataRequest();
  void StartSubStatusDataRequest();

  // --- configuration transfer ------------------------------------------------------
  // Upload with the progress dialog; 1 when it ended with OK.
  virtual int RequestConfiguration(int mode);
  // Sends Request bulk config; 1 when sent.
  virtual int RequestConfigNoDlg();
  // Download with the progress dialog; 1 when it ended with OK.
  virtual int DownloadConfiguration();
  // 1 when StartConfigurationDownload succeeded.
  virtual int DownloadConfigurationNoDlg();
  // Serialises the model and sends Init bulk config; 1 when sent.
  virtual int StartConfigurationDownload();
  // Loads a configuration file into the model; 1 when loaded.
  virtual int LoadConfiguration();
  intptr_t IsUploadingConfigure() const;
  void SetUploadingConfigure(intptr_t marker);
  int GetTransferProgress() const { return transferProgress_.load(); }
  void SetTransferProgress(int value) { transferProgress_ = value; }
  int GetTransferResult() const { return transferResult_.load(); }
  void SetTransferResult(int value) { transferResult_ = value; }
  platform::Event& UploadDoneEvent() { return uploadDoneEvent_; }
  platform::Event& DownloadDoneEvent() { return downloadDoneEvent_; }
  // The wait of a prepared transfer, on the progress dialog's worker (or
  // without a window): a download is started first; then the finished event
  // or the cancel event (may be null) is awaited, at most the transfer's
  // time-out (logged; uploadWait: the upload's in both directions). 1 when
  // the controller reported success.
  // A cancelled upload, and one past its time-out, installs nothing: the
  // controller's answer that comes afterwards is dropped (logged), until the
  // next request; an answer already being read finishes first.
  int WaitForConfigTransfer(bool upload, platform::Event* cancel, bool uploadWait = false);
  // Waits of the transfer dialog (300,000 ms upload, 600,000 ms download).
  void SetTransferTimeouts(std::chrono::milliseconds upload, std::chrono::milliseconds download) {
    uploadTimeoutMs_ = upload.count();
    downloadTimeoutMs_ = download.count();
  }
  // --- delivery of an online update -------------------------------------------------
  // An Ack or Nak of a change message, in the order the controller sent them.
  struct UpdateAnswer {
    uint32_t type = 0;  // the answered message type
    bool refused = false;
    uint32_t cause = 0;
  };
  // The outcome of a commit: whether the controller showed that it read the
  // commit, whether it refused the commit, and the answers it gave to other
  // messages since BeginUpdateBatch (those of a read commit only). `late`
  // marks no outcome but the notice that the time-out passed without an
  // answer: the commit is still awaited and its outcome follows.
  struct CommitOutcome {
    bool delivered = false;
    bool commitRefused = false;
    bool late = false;
    std::vector<UpdateAnswer> answers;
  };
  // On the user-interface thread.
  using DeliveryDone = std::function<void(const CommitOutcome& outcome)>;
  // Starts keeping the Acks and Naks that arrive, for the change messages
  // about to be written; an awaited commit is lost. A ping written first
  // parts late answers to earlier messages from them. The answers go to the
  // outcome of the next commit, or are dropped by CancelUpdateBatch.
  void BeginUpdateBatch();
  void CancelUpdateBatch();
  // How long an unanswered commit is waited for (the protocol's response time-out).
  static constexpr uint32_t kDeliveryTimeoutMs = kDefaultResponseTimeoutMs;
  // Writes Commit config, then Request ping on the same connection. The
  // commit counts as read once the controller answers that ping (earlier
  // pings answered first) or answers the commit; it counts as lost when
  // the connection closes or is made anew first. A controller that answers
  // neither within kDeliveryTimeoutMs of the tick source may still answer:
  // `done` then hears once that it is late (CommitOutcome::late), and the
  // commit stays awaited. `done` runs through the UI executor, once with the
  // outcome; never when this returns a negative result (nothing written). A
  // commit still awaited when another one is sent is lost.
  int SendCommitAwaitingDelivery(DeliveryDone done);
  // Whether a commit is awaited.
  bool IsDeliveryAwaited() const;
  // Looks at the awaited commit now: read, lost when the connection is
  // gone, or late when the time is over. Runs by itself every kDeliveryCheckMs while one
  // is awaited, and when a ping is answered.
  void CheckDelivery();
  static constexpr std::chrono::milliseconds kDeliveryCheckMs{200};

  // --- status queues of the configuration model ----------------------------------
  // Status records that arrive before the all-destination snapshot: the
  // latest of each destination, applied by the model after the snapshot.
  int GetAllDestStatusReceived() const { return allDestStatusReceived_.load(); }
  void SetAllDestStatusReceived(int value) { allDestStatusReceived_ = value; }

  // --- IConfigStatusDevice (VkSystemControllerModelHost.cpp) -----------------------
  CPendingStatusQueue<p2_com_present_dst_src_status>& PendingDstSrcStatus() override;
  CPendingStatusQueue<p2_com_present_dest_status_data>& PendingDestStatus() override;
  int GetInitialStatusFlag() const override;
  void SetInitialStatusFlag(int value) override;
  void SetFetchState(int state) override;
  CVkSystemController* GetStatusDeviceObject() override;

  // --- state of the handshake -------------------------------------------------------
  bool IsInitializing() const { return initializing_.load() != 0; }
  bool IsInitEnded() const { return initEnded_.load() != 0; }

  // --- what tests and the shell inject --------------------------------------------------
  // Silence that ends the initialisation (30,000 ms).
  void SetInitTimeout(std::chrono::milliseconds timeout) { initTimeoutMs_ = timeout.count(); }
  // Milliseconds of the sub-info re-request rule (the tick count unless set).
  void SetTickSource(TickSource ticks);
  // The delayed start of a status sweep after a configuration change goes
  // through the base's SetDelayRunner.

  // Text of a fixed narrow field: up to the first zero byte, at most
  // maxLength bytes; bytes outside 32 to 127 become '?'.
  static std::string CStringFromFixedText(const uint8_t* text, size_t maxLength);
  // The controller model name of a code.
  static std::string GetSystemControllerModelName(int code, bool isModel3000);

 protected:
  // --- handlers of the dispatch table -------------------------------------------------
  virtual void HandleAck(const P2MessageHeader& m, const uint8_t* p, uint32_t n);
  virtual void HandleNak(const P2MessageHeader& m, const uint8_t* p, uint32_t n);
  virtual void HandlePresentSubInfo(const P2MessageHeader& m, const uint8_t* p, uint32_t n);
  virtual void HandlePresentSignature(const P2MessageHeader& m, const uint8_t* p, uint32_t n);
  virtual void HandleInitBulkConfig(const P2MessageHeader& m, const uint8_t* p, uint32_t n);
  virtual void HandleTransmitBulkConfig(const P2MessageHeader& m, const uint8_t* p, uint32_t n);
  virtual void HandlePresentAllDestStatus(const P2MessageHeader& m, const uint8_t* p, uint32_t n);
  virtual void HandlePresentDestStatus(const P2MessageHeader& m, const uint8_t* p, uint32_t n);
  virtual void HandleSubStatusDataPresent(const P2MessageHeader& m, const uint8_t* p, uint32_t n);
  virtual void HandleStatChangeNotify(const P2MessageHeader& m, const uint8_t* p, uint32_t n);
  virtual void ForwardFlashReply(const P2MessageHeader& m, const uint8_t* p, uint32_t n);
  virtual void HandleRequestPing(const P2MessageHeader& m, const uint8_t* p, uint32_t n);
  virtual void HandlePresentDstSrcStatus(const P2MessageHeader& m, const uint8_t* p, uint32_t n);
  virtual void HandlePresentAllDstSrcStatus(const P2MessageHeader& m, const uint8_t* p, uint32_t n);
  virtual void HandlePresentDestCollection(const P2MessageHeader& m, const uint8_t* p, uint32_t n);
  virtual void HandlePresentSrcCollection(const P2MessageHeader& m, const uint8_t* p, uint32_t n);
  virtual void HandlePresentLevelCollection(const P2MessageHeader& m, const uint8_t* p, uint32_t n);
  virtual void HandlePresentReentryCollection(const P2MessageHeader& m, const uint8_t* p, uint32_t n);
  virtual void HandlePresentPanelStatusCollection(const P2MessageHeader& m, const uint8_t* p, uint32_t n);
  virtual void HandlePresentNetParamsReply(const P2MessageHeader& m, const uint8_t* p, uint32_t n);
  virtual void HandlePresentSalvoGroupCollection(const P2MessageHeader& m, const uint8_t* p, uint32_t n);
  virtual void HandlePresentSalvoEntries(const P2MessageHeader& m, const uint8_t* p, uint32_t n);
  virtual void HandleBoardSfpDataPresent(const P2MessageHeader& m, const uint8_t* p, uint32_t n);
  virtual void HandleBoardDataPresent(const P2MessageHeader& m, const uint8_t* p, uint32_t n);
  virtual void HandleBoardParamDataPresent(const P2MessageHeader& m, const uint8_t* p, uint32_t n);
  virtual void HandleRequestAnnounce(const P2MessageHeader& m, const uint8_t* p, uint32_t n);
  virtual void HandlePresentAlias(const P2MessageHeader& m, const uint8_t* p, uint32_t n);
  virtual void HandlePresentSortNamesState(const P2MessageHeader& m, const uint8_t* p, uint32_t n);
  virtual void HandlePresentPairControllerStatus(const P2MessageHeader& m, const uint8_t* p, uint32_t n);
  virtual void HandlePresentAutoSwitchOver(const P2MessageHeader& m, const uint8_t* p, uint32_t n);
  virtual void HandleControllerEventReport(const P2MessageHeader& m, const uint8_t* p, uint32_t n);

  // --- steps of the transfer that the Ack and Nak rules start -----------------------
  // Ack of Init bulk config: sends the prepared block.
  virtual void TransmitConfiguration();
  // Ack of Transmit bulk config: the download ended.
  virtual void OnConfigurationDownloaded();
  // Shows the modal transfer dialog (the maintenance tools'); 1 when OK.
  virtual int RunTransferDialog(bool upload, int mode);
  // Ends an upload or a download as failed.
  void FailUpload();
  void FailDownload();

 private:
  // The message types whose handlers fill the pair's model.
  static bool FillsModel(uint32_t type);
  // Hands the message to its handler of the dispatch table.
  void Dispatch(const P2MessageHeader& message);
  // Ends the handshake without taking the next request.
  void EndInitialization(bool succeeded);
  // The next request once the pair's model is in place (at once when no
  // model is on its way to the UI thread).
  void RunNextRequestWhenModelInPlace();
  // The embedded destination status of a status-change notification.
  void ApplyEmbeddedStatus(const uint8_t* record, uint16_t destination);
  // Hands a received body to the pair's model under its worker lock; false
  // without a model.
  bool ApplyToModel(const uint8_t* payload, uint32_t length,
                    const std::function<void(CSCCommonCfg&, protocol2_com_data*)>& apply);
  // Hands a status body to the model's handlers; false without a model.
  bool ApplyConfigParams(uint32_t type, const uint8_t* payload, uint32_t length);
  // One page of a paged collection as the model read it: how many records it
  // held, the last id (and the salvo group of salvo entries).
  struct CollectionPage {
    int count = 0;
    int lastId = 0;
    int group = 0;
  };
  // Reads a page of the collection the message presents; none without a model.
  std::optional<CollectionPage> ReadCollectionPage(uint32_t type, const uint8_t* p, uint32_t n);
  // A full page (1,024 records): asks for the next one from its last id.
  bool RequestNextPage(uint32_t request, const CollectionPage& page);
  // Records a panel notification in the pair's panel status table.
  void RecordPanelStatus(uint32_t word0, uint32_t word1);
  void StoreBoardRecord(bool parameters, const uint8_t* record);
  void RunRequestCode(uint32_t code);
  void SignalInit(bool& flag);
  uint32_t Ticks() const;
  // Ends the awaited commit with the outcome (once); a read commit takes the
  // batch's answers, and unless `keepBatch` the batch ends.
  void EndDelivery(bool delivered, bool keepBatch = false);
  void ScheduleDeliveryCheck();
  // An Ack or Nak of Commit config: the oldest unanswered commit was read.
  void OnCommitAnswered(bool refused);
  // Keeps an Ack or Nak of another message while a batch is open.
  void RecordUpdateAnswer(uint32_t type, bool refused, uint32_t cause);
  // Notes where the answers after the fence ping begin (deliveryLock_ held).
  void NoteFence();
  int SendPayload(uint32_t type, const uint8_t* payload, uint32_t length);

  // Status queues of the model (see above).
  CPendingStatusQueue<p2_com_present_dst_src_status> pendingDstSrcStatus_;
  CPendingStatusQueue<p2_com_present_dest_status_data> pendingDestStatus_;
  std::atomic<int32_t> allDestStatusReceived_{0};
  std::atomic<int32_t> fetchState_{0};
  mutable std::mutex queueLock_;
  std::deque<uint32_t> requestQueue_;
  // Handshake: three manual-reset flags, waited for through the base's wait
  // (which also ends when the pair's worker is told to stop).
  std::mutex initLock_;
  bool initSucceeded_ = false;
  bool initFailed_ = false;
  bool messageSeen_ = false;
  bool initAny_ = false;
  mutable std::mutex recordLock_;  // pairStatus and sfpStatus
  std::array<uint8_t, kPairStatusSize> pairStatus_{};
  std::atomic<int32_t> initEnded_{0};
  std::atomic<int32_t> transferProgress_{0};
  platform::Event uploadDoneEvent_{true, false};
  platform::Event downloadDoneEvent_{true, false};
  std::atomic<int32_t> transferResult_{1};
  // The block of the running download, this controller's own (guarded by
  // the transfer lock).
  std::vector<uint8_t> downloadBlock_;
  std::atomic<int64_t> uploadTimeoutMs_{300000};
  std::atomic<int64_t> downloadTimeoutMs_{600000};
  std::atomic<int32_t> initializing_{0};
  std::array<uint8_t, kSfpStatusSize> sfpStatus_{};
  CMapIdToPtr<p2_present_subentity_status_data> subStatusMap_;
  intptr_t uploadingMarker_ = 0;  // guarded by the transfer lock
  // Where the answer to the last Request bulk config stands: awaited, being
  // read into the model, or given up by its wait (cancelled or past the
  // time-out), which drops it when it comes.
  enum class UploadAnswer : int32_t { None, Awaited, Reading, GivenUp };
  std::atomic<UploadAnswer> uploadAnswer_{UploadAnswer::None};
  // The wait gives the awaited answer up; false when it is being read (or
  // read already): the wait goes on until that ends.
  bool GiveUpUpload();
  // True (and logged) when the bulk message must be dropped: its upload was given up.
  bool DropsGivenUpAnswer(const char* message);
  mutable std::mutex transferLock_;
  std::atomic<int32_t> notificationsRegistered_{0};
  std::atomic<int32_t> subInfoRetryCount_{0};
  std::atomic<uint32_t> subInfoRetryTick_{0};

  // The commit awaited: its outcome's receiver, the number of the ping
  // written behind it, the connection and the tick it was written at.
  struct AwaitedCommit {
    DeliveryDone done;
    uint64_t ping = 0;
    uint64_t commit = 0;  // its number among the commits of the connection
    uint64_t epoch = 0;
    uint32_t start = 0;
    bool refused = false;   // the controller answered it with a Nak
    bool lateTold = false;  // its receiver heard that the time-out passed
  };
  mutable std::mutex deliveryLock_;
  std::optional<AwaitedCommit> awaited_;
  // Commits written and answered on the connection of commitEpoch_.
  uint64_t commitEpoch_ = 0;
  uint64_t commitsWritten_ = 0;
  uint64_t commitAcks_ = 0;
  uint64_t refusedCommit_ = 0;  // the number of the last commit answered with a Nak
  // The answers of the open batch (guarded by deliveryLock_).
  bool batchOpen_ = false;
  std::vector<UpdateAnswer> batchAnswers_;
  // The ping written before the batch; once it is answered, the answers
  // before batchAnswers_[firstAfterFence_] are older messages'.
  uint64_t fencePing_ = 0;
  bool fenceSeen_ = false;
  size_t firstAfterFence_ = 0;
  std::atomic<bool> deliveryCheckScheduled_{false};

  std::atomic<int64_t> initTimeoutMs_{kInitSilenceMs};
  mutable std::mutex injectLock_;
  TickSource ticks_;
};
