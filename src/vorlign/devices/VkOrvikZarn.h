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

#include "vkshared/FcTakeSwitchData.h"
#include "vkshared/P2BoardRecords.h"
#include "vorlign/devices/VkOrvikPelto.h"
#include "vorlign/devices/VkOrvikZarnBase.h"

class CVkOrvikHAZarn;
class CVkOrvikHAPelto;
class CVkOrvikMatrix;
class CVkOrvikSubBoards;

class CVkOrvikZarn : public CVkOrvikZarnBase {
 public:
  // What tells a Saltor1500 from a Zarn.
  struct Profile {
    int bootVersionId;
    int appVersionId;
    int cpldVersionId;
    int redbootVersionId;    // 0: no redboot text
    uint32_t scanMode;       // mode of 7 and 202 in the scan, and of the first 276
    bool sfpStep;            // the scan asks for the SFP status
    bool boardUpdateParams;  // a board notification also asks for the parameters
    uint32_t takeType;       // 125 or 275
    size_t takeEntryStride;  // 5: {strobe, output, input}; 6: {strobe, 0, output, input}
    int ioBlockSize;
    int maxControllerCount;
  };
  static const Profile kZarnProfile;
  static const Profile kSaltor1500Profile;

  static constexpr uint32_t kNotificationMask = 0x641E0500;

  CVkOrvikZarn();
  ~CVkOrvikZarn() override;

  // --- overrides --------------------------------------------------------------------
  std::string GetBDXType() const override { return "OrvikZarn_1.0.0"; }
  void RegisterNotifications() override;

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
  void RequestBoardUpdate(uint16_t board) override;
  virtual void TakeSwitches(const std::vector<FcTakeSwitchData>& list);
  virtual void TakeSwitch(uint16_t output, uint16_t input, uint8_t strobe);
  virtual int GetIOBlockSize() const { return GetProfile().ioBlockSize; }
  virtual int GetMAXControllerCount() const { return GetProfile().maxControllerCount; }

  const Profile& GetProfile() const { return *profile_; }

  // --- tree ---------------------------------------------------------------------------
  std::shared_ptr<CVkOrvikHAZarn> GetHAZarn() const;
  std::shared_ptr<CVkOrvikPelto> GetPelto() const;
  std::shared_ptr<CVkOrvikHAPelto> GetHAPelto() const;
  std::shared_ptr<CVkOrvikSubBoards> GetSubBoards() const;
  std::shared_ptr<CVkOrvikMatrix> GetOrvikMatrix() const;
  // A copy of the Pelto's crosspoint map.
  CVkOrvikPelto::SwitchMap GetPhysicalRouterStatus() const;

  // --- identity and position ---------------------------------------------------------
  int IsRedundantPelto() const { return (EntityBE32(kCapability) & 0x20) != 0 ? 1 : 0; }
  int GetControllerOffset() const;
  std::string GetOrvikBaseIP() const;
  std::string GetPeltoBaseIP() const;
  bool IsSubEntityStatusValid() const { return statusValid_.load() != 0; }
  int FindDiscoverdZarn() const;

  // --- requests --------------------------------------------------------------------------
  void SendMatrixConfigRequest();
  void RequestOrvikMatrixConfiguration() { SendMatrixConfigRequest(); }
  void SendSetOrvikMatrixConfiguration(const p2_present_orvik_matrix_configuration& configuration);

  void StartBoardScan();
  void RequestAllPhysicalRouterStatus();

 protected:
  explicit CVkOrvikZarn(const Profile& profile);

  std::string TraceName() const override { return "CVkOrvikZarn"; }
  void DispatchReply(uint32_t type, Bytes p, size_t n, bool scan) override;
  CVkDevicePtr GetSystemDevice() const override;
  void StoreSwitch(uint16_t output, uint16_t input) override;
  void FinishCardChange(uint16_t board, uint32_t code) override;
  bool HandleOtherNotification(uint32_t flags, uint32_t first, uint32_t second) override;
  void HandlePhysicalSwitch(uint32_t input, uint32_t output) override;

 private:
  using Step = void (CVkOrvikZarn::*)(Bytes p, size_t n);
  struct ReplyRow {
    uint32_t type;
    Step single;  // fetch mode 1
    Step scan;    // fetch mode 2
  };
  static const std::vector<ReplyRow>& Replies();
  void OnAckSingle(Bytes p, size_t n);
  void OnNakSingle(Bytes p, size_t n);
  void OnNakScan(Bytes p, size_t n);
  void ScanSubentityStatus(Bytes p, size_t n);
  void ScanSfpStatus(Bytes p, size_t n);
  void ScanBoardData(Bytes p, size_t n);
  void ScanBoardParams(Bytes p, size_t n);
  void OnMatrixConfigurationSingle(Bytes p, size_t n);
  void ScanMatrixConfiguration(Bytes p, size_t n);
  void HandleNak(uint32_t refused, bool scan);
  void StoreSubentityStatus(Bytes p, size_t n);
  void StoreSfpStatus(Bytes p, size_t n);
  void StoreBoardParams(Bytes p, size_t n);
  void HandleBoardDataSingle(Bytes p, size_t n);
  // Scan step: the board's fields and online state, then the record stored.
  void HandleBoardDataScan(Bytes p, size_t n);
  // True when the configuration differed from the stored one.
  bool HandleMatrixConfiguration(Bytes p, size_t n);
  void ApplyAlias(const std::string& alias);
  // After the alias: the active member scans on, the standby ends its chain.
  void AfterAlias();
  void RaiseEvent(int32_t code);

  const Profile* profile_;
  std::atomic<int> statusValid_{0};
  // The fetch is scanning the boards again for the port configuration it got.
  std::atomic<bool> rescanning_{false};
};
