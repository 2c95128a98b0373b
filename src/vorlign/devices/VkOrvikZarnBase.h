#pragma once
// What the audio router controllers share, framed and standalone alike: the
// fetch cycle and its watchdog, the request encodings, the take encoding, the
// crosspoint and status-block storage, the notification table and the flash
// hand-off. Each family says where its data lives and how its scan runs.
//
// Threads: HandleRecvMsg runs on the completion pool; FetchBaseData on the
// pair worker, waiting for the scan's replies with the base's stoppable wait.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "vkshared/FcTakeSwitchData.h"
#include "vkshared/P2BoardRecords.h"
#include "vorlign/devices/VkP2Controller.h"

class CVkOrvikZarnBase : public CVkP2Controller {
 public:
  static constexpr int kFetchGapMs = 20000;
  static constexpr std::chrono::milliseconds kCardChangeDelay{3000};
  static constexpr uint32_t kRediscoveryMask = 0x20000000;

  CVkOrvikZarnBase();
  ~CVkOrvikZarnBase() override;

  // --- overrides --------------------------------------------------------------------
  std::string GetModelName() const override;
  void HandleRecvMsg(const P2MessageHeader* message) override;
  void SendFlashTransferRequest(const P2FlashTransferRequest& request) override;
  void BeginDownload() override { download_ = 1; }
  void EndDownload() override { download_ = 0; }
  bool IsSingle() const override;
  void RegisterRediscoveryNotify() override;
  bool InitializeController() override { return FetchBaseData(); }

  // Registers the rediscovery mask, asks the network parameters and waits
  // until the scan chain ends; false on the watchdog or a stop.
  bool FetchBaseData();

  uint16_t GetInputCount() const { return EntityBE16(kInputCount); }
  uint16_t GetOutputCount() const { return EntityBE16(kOutputCount); }
  uint16_t GetStrobe() const { return EntityBE16(kStrobe); }
  uint16_t GetInputOffset() const { return EntityBE16(kInputOffset); }
  uint16_t GetOutputOffset() const { return EntityBE16(kOutputOffset); }
  p2_present_subentity_status_data GetSubEntityStatus() const;
  // Whether an entry of the supply (fan) list of the status has bit 31 set.
  bool IsPowerSupplyOK() const;
  bool IsFanOK() const;
  // The pages' names of the two.
  bool IsPowerSupplyActive() const { return IsPowerSupplyOK(); }
  bool IsFanGood() const { return IsFanOK(); }
  // The description of the controller's entity class.
  std::string GetEntityClassText() const;

  int GetFetchMode() const { return fetchMode_.load(); }
  void SetFetchMode(int mode) { fetchMode_ = mode; }
  uint8_t GetLevelStrobe() const { return static_cast<uint8_t>(levelStrobe_.load()); }
  bool IsDownloading() const { return download_.load() != 0; }

  // --- requests --------------------------------------------------------------------------
  void SendSubInfoRequest(uint16_t entity, uint32_t mode);
  void SendSubentityStatusRequest(uint16_t entity, uint32_t mode);
  void SendBoardDataRequest(uint16_t board, uint32_t mode);
  void SendBoardParamDataRequest(uint16_t board, uint32_t mode);
  void SendMultiRouterStatusRequest(uint8_t strobe, uint16_t first, uint16_t count);
  void SendSfpStatusRequest(uint16_t entity, uint32_t mode);
  void RequestSfpStatus(uint16_t entity, uint32_t mode) { SendSfpStatusRequest(entity, mode); }
  void SendSetBoardParameterData(const p2_present_board_parameter_data& record);
  void RequestAudioData(uint16_t entity, uint32_t mode);
  void RequestAudioConvData(uint16_t entity, uint32_t mode);

  // Single mode, then 276, 278 or 202 with mode 0.
  void RequestBoardData(uint16_t board);
  void FetchBoardData(uint16_t board) { RequestBoardData(board); }
  void RequestBoardParamData(uint16_t board);
  void FetchBoardParamData(uint16_t board) { RequestBoardParamData(board); }
  void RequestOwnStatus();

  // --- injections for tests ------------------------------------------------------------------
  void SetFetchGap(std::chrono::milliseconds gap) { fetchGapMs_ = gap.count(); }

 protected:
  using Bytes = const uint8_t*;

  // The class name exceptions are reported under.
  virtual std::string TraceName() const = 0;
  // The family's reply handling (scan: fetch mode 2, the fetch event already set).
  virtual void DispatchReply(uint32_t type, Bytes p, size_t n, bool scan) = 0;
  // The device above the pair that hears of role changes (Pelto pair or matrix).
  virtual CVkDevicePtr GetSystemDevice() const = 0;
  // Where a crosspoint goes (Pelto or matrix map).
  virtual void StoreSwitch(uint16_t output, uint16_t input) = 0;
  // The card-change code of a board taken out of its slot.
  static constexpr uint32_t kBoardRemoved = 0x1000000;
  // The board is in its slot: its record holds the board's data.
  static bool IsBoardPresent(const p2_present_board_data& record) {
    return (platform::PayloadReader(record.bytes).BE32(P2BoardRecord::kFlags) & P2BoardRecord::kFlagPresent) != 0;
  }
  // After the 3 s a card change waits, for an I/O board (2 and up).
  virtual void FinishCardChange(uint16_t board, uint32_t code) = 0;
  // Notification 0x400.
  virtual void RequestBoardUpdate(uint16_t board) { RequestBoardData(board); }
  // Flags the shared table does not know; false: ignored.
  virtual bool HandleOtherNotification(uint32_t flags, uint32_t first, uint32_t second);
  virtual void HandlePhysicalSwitch(uint32_t input, uint32_t output);

  void EndFetchChain();
  // Entries {strobe, ..., output, input} of the stride; the length counts six bytes each.
  void SendTake(const std::vector<FcTakeSwitchData>& list, const uint8_t* strobe, uint32_t takeType, size_t stride,
                int logType, const char* format);
  void SendModeRequest(uint32_t type, uint16_t id, uint32_t mode, bool withFiller);
  // 227: {strobe, count, first, inputs...}; entries past the payload are not read.
  void StoreCrosspoints(Bytes p, size_t n);
  // 203 of entity 1: true when stored (what the payload lacks reads as zero).
  bool StoreStatusBlock(Bytes p, size_t n);
  // 205: the table both families share, first match decides.
  void HandleStatChange(Bytes p, size_t n);
  void HandleRedundancyChange(uint32_t first);
  void HandleCardChange(uint32_t board, uint32_t code);

 private:
  int HandleFetchDownloadDataRecvMsg(const P2MessageHeader* message);

  std::atomic<int> fetchMode_{2};
  bool fetchSignal_ = false;  // the fetch event, under the base's wait lock
  std::mutex fetchLock_;
  std::atomic<int> fetchDone_{0};
  std::atomic<int> download_{0};
  std::atomic<uint16_t> levelStrobe_{0};
  std::atomic<int64_t> fetchGapMs_{kFetchGapMs};
  mutable std::mutex statusLock_;
  p2_present_subentity_status_data status_{};
};
