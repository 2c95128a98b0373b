#pragma once
// One frame controller of a video matrix frame: a P2 controller that answers
// for the whole frame. Its start-up fetch reads its own board record and, on
// the active controller, every card, the change-over mode, the crosspoints,
// the confidence bits, the output video data and the SNMP settings; single
// fetches follow later. What it learns about the frame is stored through its
// pair into the matrix frame; it keeps only its own record, the SNMP block it
// last sent and the state of its fetch.
//
// Threads: InitializeController runs on the pair's worker and waits there;
// replies arrive on protocol workers and never take the fetch lock, so the
// only hand-over is the fetch event and the done flag. The own record and
// the SNMP block are guarded by the state lock and read as copies. Status
// notifications run their handler on the protocol worker that received them;
// a card change waits on a completion-pool timer, never on that worker.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "vkshared/FcTakeSwitchData.h"
#include "vkshared/MapIdToPtr.h"
#include "vkshared/P2BoardRecords.h"
#include "vorlign/devices/VkFrameControllerCard.h"
#include "vorlign/devices/VkP2Controller.h"

class CVkHAFrameController;
class CVkSFPVenderManager;
class CVkMatrixFrame;

// Offsets of the frame controller's own record (payload byte 20 onwards).
namespace FCOwnRecord {
inline constexpr size_t kEntityType = 2;
inline constexpr size_t kSerial = 6;
inline constexpr size_t kVersionCount = 38;
inline constexpr size_t kVersions = 40;
inline constexpr size_t kPowerSlots = 131;
inline constexpr size_t kFanCount = 276;
inline constexpr size_t kFans = 277;
inline constexpr size_t kMaxFans = 42;
inline constexpr size_t kFrameType = 387;
inline constexpr size_t kSync1Status = 423;
inline constexpr size_t kSync2Status = 427;
inline constexpr size_t kSync1Format = 431;
inline constexpr size_t kSync2Format = 435;
inline constexpr size_t kSfpThresholds = 439;  // seven u16
inline constexpr size_t kInputSlots = 453;
inline constexpr size_t kOutputSlots = 455;
inline constexpr size_t kPortsPerOutputCard = 459;
inline constexpr size_t kMatrixSlots = 461;
inline constexpr size_t kAlias = 469;
inline constexpr size_t kAliasLength = 63;
inline constexpr size_t kPayloadStart = 20;
inline constexpr size_t kPayloadEnd = 552;  // the byte kept after the record
}  // namespace FCOwnRecord

// UM_P2_REFRESH codes of the frame controller.
inline constexpr uint32_t FC_REFRESH_RECORD = 0x11111112;
inline constexpr uint32_t FC_REFRESH_CROSSPOINTS = 0x11111116;
inline constexpr uint32_t FC_REFRESH_SNMP = 0x1111111A;
inline constexpr uint32_t FC_REFRESH_FANS = 0x80000;
inline constexpr uint32_t FC_REFRESH_VIDEO = 0x400;

class CVkFrameController : public CVkP2Controller {
 public:
  static constexpr int kFetchOwnRecord = 1;
  static constexpr int kFetchSingleCard = 2;
  static constexpr int kFetchStartUp = 3;
  static constexpr int64_t kFetchGapMs = 20000;
  static constexpr uint32_t kNotifyMask = 0x2C1E1C8F;

  CVkFrameController();
  ~CVkFrameController() override;

  // --- overrides ------------------------------------------------------------------
  std::string GetBDXType() const override;
  std::string GetModelName() const override;
  int32_t GetSubInfoEntityType() const override;
  bool GetVersionInfo(std::string& text, int versionId) const override;
  uint16_t GetVersionValue(int versionId) const override;
  void HandleRecvMsg(const P2MessageHeader* message) override;
  void SendFlashTransferRequest(const P2FlashTransferRequest& request) override;
  void BeginDownload() override { downloading_ = true; }
  void EndDownload() override { downloading_ = false; }
  void RegisterNotifications() override;
  bool InitializeController() override;

  // --- fetch state ------------------------------------------------------------------
  int GetFetchKind() const { return fetchKind_.load(); }
  int GetFetchStep() const { return fetchStep_.load(); }
  bool IsFetchDone() const { return fetchDone_.load(); }
  bool IsDownloading() const { return downloading_.load(); }
  // The longest gap between two messages of the start-up fetch (20,000 ms).
  void SetFetchTimeout(std::chrono::milliseconds gap) { fetchGapMs_ = gap.count(); }

  // --- accessors ------------------------------------------------------------------------
  uint16_t GetStrobe() const { return EntityBE16(kStrobe); }
  uint16_t GetInputCount() const { return EntityBE16(kInputCount); }
  uint16_t GetOutputCount() const { return EntityBE16(kOutputCount); }
  uint16_t GetInputOffset() const { return EntityBE16(kInputOffset); }
  uint16_t GetOutputOffset() const { return EntityBE16(kOutputOffset); }
  bool IsSupportRedundantMatrix() const { return (EntityBE32(kCapability) & 0x40000) != 0; }
  bool IsNewFirmware() const { return GetVersionValue(23) > 0x0500; }
  uint32_t GetFrameType() const;
  uint16_t GetInputCardSize() const;
  uint16_t GetOutputCardSize() const;
  uint16_t GetMatrixCardSize() const;
  uint16_t GetPowerCardSize() const;
  uint16_t GetPortsPerOutputCard() const;
  uint16_t GetSFPTempHighThreshold() const;
  uint16_t GetSFPVoltageHighThreshold() const;
  uint16_t GetSFPVoltageLowThreshold() const;
  uint16_t GetSFPRxPowerLowThreshold() const;
  uint16_t GetSFPRxPowerHighThreshold() const;
  uint16_t GetSFPTxPowerLowThreshold() const;
  uint16_t GetSFPTxPowerHighThreshold() const;
  uint32_t GetSync1Status() const;
  uint32_t GetSync2Status() const;
  std::string GetSync1StatusText() const;
  std::string GetSync2StatusText() const;
  std::string GetSync1FormatText() const;
  std::string GetSync2FormatText() const;
  std::string GetSync1ReferenceText() const { return GetSync1FormatText(); }
  std::string GetSync2ReferenceText() const { return GetSync2FormatText(); }
  std::string GetVersion21Text() const { return FormatVersion(GetVersionValue(21)); }
  std::string GetVersion22Text() const { return FormatVersion(GetVersionValue(22)); }
  std::string GetVersion23Text() const { return FormatVersion(GetVersionValue(23)); }
  std::string GetBootVersionText() const { return GetVersion21Text(); }
  std::string GetInstallerVersionText() const { return GetVersion22Text(); }
  std::string GetApplicationVersionText() const { return GetVersion23Text(); }
  uint32_t GetFrameTypeCode() const { return GetFrameType(); }
  // The fan count and fan word i of the own record (0 beyond the record).
  int GetFanCount() const;
  uint32_t GetFanWord(int fan) const;
  // A copy of the own record.
  p2_frame_controller_board_data GetBoardRecord() const;
  P2FrameSnmpBlock GetSNMPBlock() const;

  // The frame's maps above the pair, as copies (empty without a frame).
  FCSwitchMap GetSwitchMap() const;
  CMapIdToBool GetConfidenceMap() const;
  CMapIdToBool GetFanStatusMap() const;
  // The frame's video-data map (it has its own lock); null without a frame.
  CMapIdToPtr<p2_video_data>* GetVideoDataMap() const;
  uint16_t GetLastOutputNumber() const;

  std::shared_ptr<CVkHAFrameController> GetPair() const;
  std::shared_ptr<CVkMatrixFrame> GetMatrixFrame() const;

  // --- requests ----------------------------------------------------------------------------
  int RequestBoardData(uint16_t boardClass, uint16_t board, uint32_t mode);
  int FetchOwnBoardData();
  int FetchOtherBoardData(uint16_t boardClass, uint16_t board);
  int RequestVideoData(uint16_t boardClass, uint16_t board, uint32_t mode);
  int RequestMultiPhysicalRouterStatus();
  int RequestSwitchStatus() { return RequestMultiPhysicalRouterStatus(); }
  int RequestConfidence(uint16_t a, uint16_t b, uint16_t c);
  int RequestChangeoverMode();
  int RequestSNMPData();

  // --- status handling ------------------------------------------------------------------------
  // "Stat change notify": {type word, value word, status bits}, big-endian;
  // the first set bit in priority order selects one handler.
  virtual void HandleStatusChangeNotify(const uint8_t* payload, uint32_t length);
  // The end of the active controller's start-up fetch: bad syncs and fans.
  virtual void CheckInitialSyncAndFans();
  // After a card record was stored: its SFP modules against the old record.
  virtual void CheckSFPBoardStatus(uint16_t boardClass, uint16_t board, const p2_present_board_data* oldRecord);
  // After an output card record was stored: the ports whose lock rate changed.
  virtual void CheckLockRateBoardStatus(uint16_t boardClass, uint16_t board, const p2_present_board_data* oldRecord);
  // One handler per status bit: (type word, value word).
  void HandleDualChgStatusChange(uint32_t type, uint32_t value);
  void HandleTemperatureChange(uint32_t type, uint32_t value);
  void HandlePowerRailChange(uint32_t type, uint32_t value);
  // Runs CardChangeAfterWait 3,000 ms later on the completion pool.
  void HandleCardChange(uint32_t type, uint32_t value);
  void HandleSignalChange(uint32_t type, uint32_t value);
  void HandleFanStatus(uint32_t type, uint32_t value);
  void HandleSFPChange(uint32_t type, uint32_t value);
  void HandleSync1Status(uint32_t type, uint32_t value);
  void HandleSync2Status(uint32_t type, uint32_t value);
  void HandlePhysicalSwitch(uint32_t type, uint32_t value);
  void HandleParameterChange(uint32_t type, uint32_t value);
  void HandleMatrixDualChange(uint32_t type, uint32_t value);
  void HandleChangeoverModeChange(uint32_t type, uint32_t value);
  // No status bit selects it.
  void HandleLockChange(uint32_t type, uint32_t value);
  static constexpr std::chrono::milliseconds kCardChangeWait{3000};

  // One alarm record each, to the alarm pane.
  void InsertFanAlarm(uint32_t bits, int fan, bool flag);
  void InsertSyncAlarm(const std::string& input, int state);
  void InsertAlarm(const CVkDevicePtr& device, const std::string& message, int32_t eventId, int32_t severity);
  void InsertAspectAlarm(const CVkFrameControllerOutput& card);
  // "Power Supply 1,3" of the set bits of a 16-bit mask; empty without one.
  static std::string GetPowerFanAlamrString(uint16_t bits);
  // The power-supply text of fan entry `fan` (0-based) of the own record.
  std::string GetPowerFanAlarmText(int fan) const;
  // "[1 - 3], [5]" of ascending numbers.
  static std::string FormatNumberRanges(const std::vector<int>& numbers);
  // The SFP vendor table the checks read (the workspace's unless set).
  void SetSFPVenderManager(const CVkSFPVenderManager* manager) { venders_ = manager; }

  // --- commands -------------------------------------------------------------------------------------
  // Output video writes of frame outputs first..last (1-based): one "Present
  // video data" per active output card; the other port word is sent as
  // 0xFFFFFFFF (left unchanged).
  void SetOutputForceLock(uint16_t boardClass, uint16_t first, uint16_t last, uint32_t word);
  void SetOutputVideoFlags(uint16_t boardClass, uint16_t first, uint16_t last, uint32_t word);
  void SetOutputReclock(uint16_t boardClass, uint16_t first, uint16_t last, uint32_t word) {
    SetOutputForceLock(boardClass, first, last, word);
  }
  void SetOutputVideoMode(uint16_t boardClass, uint16_t first, uint16_t last, uint32_t word) {
    SetOutputVideoFlags(boardClass, first, last, word);
  }
  // portWord 1 or 2: the word that changes.
  void SetOutputPortData(uint16_t boardClass, uint16_t first, uint16_t last, uint32_t word, int portWord);
  static constexpr uint16_t kMaxPortsPerOutputCard = 256;
  void TakePhysicalSyncSwitch(const std::vector<FcTakeSwitchData>& switches);
  // Copies the block into the one last sent, then sends it.
  void SetSNMPData(const P2FrameSnmpBlock& block);
  void EnableChangeoverMode();
  void DisableChangeoverMode();
  void SetAutoChangeOver() { EnableChangeoverMode(); }
  void SetManualChangeOver() { DisableChangeoverMode(); }
  void RequestBecomeActive();
  void RequestActive() { RequestBecomeActive(); }
  void SetMatrixCardActive(uint16_t card);
  void SetMatrixCardStandby(uint16_t card);
  void ForceMatrixChipPort1();
  void ForceMatrixChipPort2();
  void ListenToPortA() { ForceMatrixChipPort1(); }
  void ListenToPortB() { ForceMatrixChipPort2(); }
  void ClearBoardErrors(uint16_t boardClass, uint16_t first, uint16_t last);

 protected:
  void HandleStartUpMessage(uint32_t type, const uint8_t* p, uint32_t n);
  void HandleSingleFetchMessage(uint32_t type, const uint8_t* p, uint32_t n);
  void HandlePresentFetchOtherBoardData(const uint8_t* p, uint32_t n);
  void HandlePresentSingleVideoData(const uint8_t* p, uint32_t n);
  // Copies the payload's record part into the own record.
  void StoreOwnRecord(const uint8_t* p, uint32_t n);
  // The own-record refresh of a single fetch.
  void RefreshOwnRecord(const uint8_t* p, uint32_t n);
  void StoreCrosspoints(const uint8_t* p, uint32_t n);
  void StoreConfidence(const uint8_t* p, uint32_t n);
  // Hands a card record to the pair's store of its class.
  void StoreCardRecord(uint16_t boardClass, uint16_t board, const p2_present_board_data& record);
  void OnStartUpNak(uint32_t refused);
  void FinishFetch();
  // Whether the message goes to the open firmware-download dialog.
  static bool IsDownloadReply(uint32_t type, const uint8_t* p, uint32_t n);

 private:
  uint16_t RecordWord(size_t offset) const;
  uint32_t RecordLong(size_t offset) const;
  // Searches the own record's version table; false when absent.
  bool FindVersion(uint16_t id, uint16_t& value) const;
  std::string SyncFormatText(size_t statusOffset, size_t formatOffset) const;
  int SendPayload(uint32_t type, const uint8_t* payload, uint32_t length);
  void CardChangeAfterWait(uint32_t type, uint32_t value);
  // The "FC[ip]:<handler> type=%d, nId=%d" line.
  void LogBoardNotice(const char* handler, uint16_t boardClass, uint16_t board) const;
  void HandleSyncStatus(uint32_t type, uint32_t value, size_t offset, uint32_t code, const char* input);
  void WriteRecordLong(size_t offset, uint32_t value);
  void SetFanWord(int fan, uint32_t word);
  // The card of the class and board from the pair; null when none.
  std::shared_ptr<CVkFrameControllerSubBoard> FindCard(uint32_t boardClass, uint16_t board) const;
  const CVkSFPVenderManager* Venders() const;
  void SendSubentityRedundancy(uint16_t card, uint32_t state);

  std::atomic<int> fetchKind_{kFetchStartUp};
  std::atomic<int> fetchStep_{0};
  bool fetchEvent_ = false;  // the base's wait signal
  std::mutex fetchLock_;     // held by the start-up fetch only
  std::atomic<bool> fetchDone_{false};
  std::atomic<bool> downloading_{false};
  std::atomic<uint16_t> strobe_{0};
  p2_frame_controller_board_data record_{};  // guarded by the state lock
  P2FrameSnmpBlock snmp_{};                  // guarded by the state lock
  std::atomic<int64_t> fetchGapMs_{kFetchGapMs};
  std::atomic<const CVkSFPVenderManager*> venders_{nullptr};
};
