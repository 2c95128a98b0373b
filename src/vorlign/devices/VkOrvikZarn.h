#pragma once
// A controller module of the framed audio system, reached by P2 over TCP.
// It is the only object that talks to the hardware: its fetch cycle scans the
// frame's boards, parameters, crosspoints, SFP status and port configuration
// into the Pelto above it, and its notifications keep them and the I/O board
// devices up to date. The Saltor1500 is the same controller with another
// profile (constants, version ids and the shape of its scan and takes).
//
// Threads: HandleRecvMsg runs on the completion pool; FetchBaseData on the
// pair worker, waiting for the scan's replies with the base's stoppable wait.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "vkshared/P2BoardRecords.h"
#include "vorlign/devices/FcTakeSwitchData.h"
#include "vorlign/devices/VkOrvikPelto.h"
#include "vorlign/devices/VkP2Controller.h"

class CVkOrvikHAZarn;
class CVkOrvikHAPelto;
class CVkOrvikMatrix;
class CVkOrvikSubBoards;

class CVkOrvikZarn : public CVkP2Controller {
 public:
  // What tells a Saltor1500 from a Zarn.
  struct Profile {
    int bootVersionId;
    int appVersionId;
    int cpldVersionId;
    int redbootVersionId;  // 0: no redboot text
    uint32_t scanMode;      // mode of 7 and 202 in the scan, and of the first 276
    bool sfpStep;           // the scan asks for the SFP status
    bool boardUpdateParams;  // a board notification also asks for the parameters
    uint32_t takeType;      // 125 or 275
    size_t takeEntryStride;  // 5: {strobe, output, input}; 6: {strobe, 0, output, input}
    int ioBlockSize;
    int maxControllerCount;
  };
  static const Profile kZarnProfile;
  static const Profile kSaltor1500Profile;

  static constexpr int kFetchGapMs = 20000;
  static constexpr std::chrono::milliseconds kCardChangeDelay{3000};
  static constexpr uint32_t kRediscoveryMask = 0x20000000;
  static constexpr uint32_t kNotificationMask = 0x641E0500;

  CVkOrvikZarn();
  ~CVkOrvikZarn() override;

  // --- overrides --------------------------------------------------------------------
  std::string GetBDXType() const override { return "OrvikZarn_1.0.0"; }
  std::string GetModelName() const override;
  void HandleRecvMsg(const P2MessageHeader* message) override;
  void SendFlashTransferRequest(const P2FlashTransferRequest& request) override;
  void BeginDownload() override { download_ = 1; }
  void EndDownload() override { download_ = 0; }
  bool IsSingle() const override;
  void RegisterNotifications() override;
  void RegisterRediscoveryNotify() override;
  bool InitializeController() override { return FetchBaseData(); }

  // --- the fifteen operations (behaviour per profile) -------------------------------
  virtual std::string GetBootVersionText() const;
  virtual std::string GetAppVersionText() const;
  virtual std::string GetCPLDVersionText() const;
  virtual std::string GetRedbootVersionText() const;
  virtual void HandlePresentNetParams(const uint8_t* payload, size_t length);
  virtual void HandlePresentSubInfo(const uint8_t* payload, size_t length);
  virtual void HandleSubInfoNak();
  virtual void HandlePresentAlias(const uint8_t* payload, size_t length);
  virtual void HandleAliasNak();
  virtual void HandleScanRouterStatus(const uint8_t* payload, size_t length);
  virtual void RequestBoardUpdate(uint16_t board);
  virtual void TakeSwitches(const std::vector<FcTakeSwitchData>& list);
  virtual void TakeSwitch(uint16_t output, uint16_t input, uint8_t strobe);
  virtual int GetIOBlockSize() const { return GetProfile().ioBlockSize; }
  virtual int GetMAXControllerCount() const { return GetProfile().maxControllerCount; }

  const Profile& GetProfile() const { return *profile_; }

  bool FetchBaseData();

  // --- tree ---------------------------------------------------------------------------
  std::shared_ptr<CVkOrvikHAZarn> GetHAZarn() const;
  std::shared_ptr<CVkOrvikPelto> GetPelto() const;
  std::shared_ptr<CVkOrvikHAPelto> GetHAPelto() const;
  std::shared_ptr<CVkOrvikSubBoards> GetSubBoards() const;
  std::shared_ptr<CVkOrvikMatrix> GetOrvikMatrix() const;
  // A copy of the Pelto's crosspoint map.
  CVkOrvikPelto::SwitchMap GetPhysicalRouterStatus() const;

  // --- identity and position ---------------------------------------------------------
  uint16_t GetInputCount() const { return EntityBE16(kInputCount); }
  uint16_t GetOutputCount() const { return EntityBE16(kOutputCount); }
  uint16_t GetStrobe() const { return EntityBE16(70); }
  uint16_t GetInputOffset() const { return EntityBE16(kInputOffset); }
  uint16_t GetOutputOffset() const { return EntityBE16(kOutputOffset); }
  int IsRedundantPelto() const { return (EntityBE32(kCapability) & 0x20) != 0 ? 1 : 0; }
  int GetControllerOffset() const;
  std::string GetOrvikBaseIP() const;
  std::string GetPeltoBaseIP() const;
  bool IsPowerSupplyOK() const;
  bool IsFanOK() const;
  p2_present_subentity_status_data GetSubEntityStatus() const;
  bool IsSubEntityStatusValid() const { return statusValid_.load() != 0; }
  int FindDiscoverdZarn() const;

  int GetFetchMode() const { return fetchMode_.load(); }
  void SetFetchMode(int mode) { fetchMode_ = mode; }
  uint8_t GetLevelStrobe() const { return static_cast<uint8_t>(levelStrobe_.load()); }

  // --- requests --------------------------------------------------------------------------
  void SendSubInfoRequest(uint16_t entity, uint32_t mode);
  void SendSubentityStatusRequest(uint16_t entity, uint32_t mode);
  void SendBoardDataRequest(uint16_t board, uint32_t mode);
  void SendBoardParamDataRequest(uint16_t board, uint32_t mode);
  void SendMultiRouterStatusRequest(uint8_t strobe, uint16_t first, uint16_t count);
  void SendSfpStatusRequest(uint16_t entity, uint32_t mode);
  void RequestSfpStatus(uint16_t entity, uint32_t mode) { SendSfpStatusRequest(entity, mode); }
  void SendMatrixConfigRequest();
  void RequestOrvikMatrixConfiguration() { SendMatrixConfigRequest(); }
  void SendSetOrvikMatrixConfiguration(const p2_present_orvik_matrix_configuration& configuration);
  void SendSetBoardParameterData(const p2_present_board_parameter_data& record);
  void RequestAudioData(uint16_t entity, uint32_t mode);
  void RequestAudioConvData(uint16_t entity, uint32_t mode);

  void RequestBoardData(uint16_t board);
  void FetchBoardData(uint16_t board) { RequestBoardData(board); }
  void RequestBoardParamData(uint16_t board);
  void RequestOwnStatus();
  void StartBoardScan();
  void RequestAllPhysicalRouterStatus();

  // --- injections for tests ------------------------------------------------------------------
  void SetFetchGap(std::chrono::milliseconds gap) { fetchGapMs_ = gap.count(); }

 protected:
  explicit CVkOrvikZarn(const Profile& profile);

 private:
  using Bytes = const uint8_t*;
  using Step = void (CVkOrvikZarn::*)(Bytes p, size_t n);
  struct ReplyRow {
    uint32_t type;
    Step single;  // fetch mode 1
    Step scan;    // fetch mode 2
  };
  static const std::vector<ReplyRow>& Replies();
  void Dispatch(uint32_t type, Bytes p, size_t n, bool scan);
  void HandleScanRecvMsg(uint32_t type, Bytes p, size_t n);
  void HandleFetchBoardDataRecvMsg(uint32_t type, Bytes p, size_t n);
  void OnAckSingle(Bytes p, size_t n);
  void OnNakSingle(Bytes p, size_t n);
  void OnNakScan(Bytes p, size_t n);
  void ScanSubentityStatus(Bytes p, size_t n);
  void ScanSfpStatus(Bytes p, size_t n);
  void ScanBoardData(Bytes p, size_t n);
  void ScanBoardParams(Bytes p, size_t n);
  void OnMatrixConfigurationSingle(Bytes p, size_t n);
  void ScanMatrixConfiguration(Bytes p, size_t n);
  int HandleFetchDownloadDataRecvMsg(const P2MessageHeader* message);
  void HandleNak(uint32_t refused, bool scan);
  void StoreSubentityStatus(Bytes p, size_t n);
  void StoreCrosspoints(Bytes p, size_t n);
  void StoreSfpStatus(Bytes p, size_t n);
  void StoreBoardParams(Bytes p, size_t n);
  void HandleBoardDataSingle(Bytes p, size_t n);
  // Scan step: the board's fields and online state, then the record stored.
  void HandleBoardDataScan(Bytes p, size_t n);
  // True when the configuration differed from the stored one.
  bool HandleMatrixConfiguration(Bytes p, size_t n);
  void HandleStatChange(Bytes p, size_t n);
  void HandleRedundancyChange(uint32_t first);
  void HandlePhysicalSwitch(uint32_t input, uint32_t output);
  void HandleCardChange(uint32_t board, uint32_t code);
  void FinishCardChange(uint16_t board, uint32_t code);
  void ApplyAlias(const std::string& alias);
  // After the alias: the active member scans on, the standby ends its chain.
  void AfterAlias();
  void EndFetchChain();
  void RaiseEvent(int32_t code);
  void SendTake(const std::vector<FcTakeSwitchData>& list, const uint8_t* strobe, int logType, const char* format);
  void SendModeRequest(uint32_t type, uint16_t id, uint32_t mode, bool withFiller);

  const Profile* profile_;
  std::atomic<int> fetchMode_{2};
  bool fetchSignal_ = false;  // the fetch event, under the base's wait lock
  std::mutex fetchLock_;
  std::atomic<int> fetchDone_{0};
  std::atomic<int> download_{0};
  std::atomic<uint16_t> levelStrobe_{0};
  std::atomic<int64_t> fetchGapMs_{kFetchGapMs};
  mutable std::mutex statusLock_;
  p2_present_subentity_status_data status_{};
  std::atomic<int> statusValid_{0};
};
