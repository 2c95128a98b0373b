#pragma once
// The redundant pair of frame controllers of a matrix frame: the frame's only
// child that talks to the network. Cards, the user interface and the dialogs
// reach the active frame controller and the matrix frame through it. It keeps
// the slot counts for offline use, the frame's SNMP block and change-over word.
//
// Threads: UpdateMemberState runs on the pair's worker; everything else on
// the caller's thread. The SNMP block is guarded by the state lock and read
// as a copy; counts and the change-over word are atomics.
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "vkshared/MapIdToPtr.h"
#include "vkshared/P2BoardRecords.h"
#include "vorlign/devices/VkFrameControllerCard.h"
#include "vorlign/devices/VkP2HADevice.h"

class CVkFrameController;
class CVkMatrixFrame;

class CVkHAFrameController : public CVkP2HADevice {
 public:
  using FrameControllerPtr = std::shared_ptr<CVkFrameController>;

  CVkHAFrameController();
  ~CVkHAFrameController() override;

  FrameControllerPtr GetPrimaryFrameController() const;
  FrameControllerPtr GetRedundantFrameController() const;
  FrameControllerPtr GetActiveFrameController() const;
  FrameControllerPtr GetStandbyFrameController() const;
  std::shared_ptr<CVkMatrixFrame> GetMatrixFrame() const;

  // --- overrides ---------------------------------------------------------------------
  void SendFlashTransferRequest(const P2FlashTransferRequest& request) override;
  int UpdateMemberState(const ControllerPtr& member, bool newDevice) override;
  int GetRedundancyKind() const override { return 5; }

  // --- values of the active controller, else the stored ones ---------------------------
  uint16_t GetStrobe() const;
  uint16_t GetInputOffset() const;
  uint16_t GetOutputOffset() const;
  uint16_t GetInputCount() const;
  uint16_t GetOutputCount() const;
  uint32_t GetFrameType() const;
  // The active controller's frame type code; -1 without an active controller.
  int GetFrameTypeCode() const;
  bool IsSupportRedundantMatrix() const;
  uint16_t GetInputCardSize() const;
  uint16_t GetOutputCardSize() const;
  uint16_t GetMatrixCardSize() const;
  uint16_t GetPowerCardSize() const;
  // Set by the device database.
  void SetInputCardSize(uint16_t n) { inputCardSize_ = n; }
  void SetOutputCardSize(uint16_t n) { outputCardSize_ = n; }
  void SetMatrixCardSize(uint16_t n) { matrixCardSize_ = n; }
  void SetPowerCardSize(uint16_t n) { powerCardSize_ = n; }
  // The counts the device database stored, whatever the active member reports.
  uint16_t GetStoredInputCardSize() const { return inputCardSize_.load(); }
  uint16_t GetStoredOutputCardSize() const { return outputCardSize_.load(); }
  uint16_t GetStoredMatrixCardSize() const { return matrixCardSize_.load(); }
  uint16_t GetStoredPowerCardSize() const { return powerCardSize_.load(); }
  // Output offset + output count of the last output card with a record.
  uint16_t GetLastOutputNumber() const;

  // --- the matrix frame's containers, cards and maps -----------------------------------
  std::shared_ptr<CVkFrameControllerSubBoards> GetInputContainer() const;
  std::shared_ptr<CVkFrameControllerSubBoards> GetOutputContainer() const;
  std::shared_ptr<CVkFrameControllerSubBoards> GetMatrixContainer() const;
  std::shared_ptr<CVkFrameControllerSubBoards> GetPowerContainer() const;
  std::shared_ptr<CVkFrameControllerSubBoards> GetSubBoards(int kind) const;
  std::shared_ptr<CVkFrameControllerSubBoards> GetInputSubBoards() const { return GetInputContainer(); }
  std::shared_ptr<CVkFrameControllerSubBoards> GetOutputSubBoards() const { return GetOutputContainer(); }
  std::shared_ptr<CVkFrameControllerSubBoards> GetMatrixSubBoards() const { return GetMatrixContainer(); }
  std::shared_ptr<CVkFrameControllerSubBoards> GetPowerSubBoards() const { return GetPowerContainer(); }
  int GetInputCardCount() const;
  int GetOutputCardCount() const;
  int GetMatrixCardCount() const;
  int GetPowerCardCount() const;
  std::shared_ptr<CVkFrameControllerInput> GetInputCard(uint16_t board) const;
  std::shared_ptr<CVkFrameControllerOutput> GetOutputCard(uint16_t board) const;
  std::shared_ptr<CVkFrameControllerMatrix> GetMatrixCard(uint16_t board) const;
  std::shared_ptr<CVkFrameControllerPower> GetPowerCard(uint16_t board) const;
  std::shared_ptr<CVkFrameControllerOutput> GetOutputCardOfOutput(uint16_t output) const;
  void SetInputCardData(uint16_t board, const p2_present_board_data& record);
  void SetOutputCardData(uint16_t board, const p2_present_board_data& record);
  void SetMatrixCardData(uint16_t board, const p2_present_board_data& record);
  void SetPowerCardData(uint16_t board, const p2_present_board_data& record);
  void SetOutputOptionData(uint16_t board, const p2_present_board_data& record);
  void SetOutputMonitorData(uint16_t board, const p2_present_board_data& record);
  void SetFrameBoardData(const p2_frame_controller_board_data& record);
  std::map<uint16_t, std::shared_ptr<CVkFrameControllerOutputOption>> GetOutputOptionMap() const;
  int GetOutputOptionCount() const;
  std::map<uint16_t, std::shared_ptr<CVkFrameControllerOutputMonitor>> GetOutputMonitorMap() const;
  int GetOutputMonitorCount() const;
  FCSwitchMap GetSwitchMap() const;
  uint16_t GetSwitchInput(uint16_t output) const;
  CMapIdToBool GetFanStatusMap() const;
  std::string GetForceLockText(uint16_t card, int port) const;
  std::string GetAspectText(uint16_t card, int port) const;
  bool IsSafeGraticule(uint16_t card, int port) const;
  bool IsSideCrop(uint16_t card, int port) const;
  bool IsFocusMode(uint16_t card, int port) const;
  // With redundant matrices: card n - m/2 when m/2 < n, else n + m/2 (m the
  // number of matrix cards); null otherwise.
  std::shared_ptr<CVkFrameControllerMatrix> GetPartnerMatrixCard(uint16_t board) const;

  // --- commands to the members ------------------------------------------------------------
  void FetchFrameBoardData();
  void FetchOtherBoardData(uint16_t boardClass, uint16_t board);

  // "Set ctl redundancy" to the member that is to become active, when online.
  void MakePrimaryActive();
  void MakeRedundantActive();
  // Forwarded to the active frame controller.
  void SetMatrixCardActive(uint16_t card);
  void SetMatrixCardStandby(uint16_t card);

  // Zeroed until the controller first reports its settings.
  P2FrameSnmpBlock GetSNMPConfig() const;
  void SetSNMPConfig(const P2FrameSnmpBlock& block);
  bool HasSNMPConfig() const { return snmpReceived_.load(); }
  bool IsChangeoverModeEnabled() const { return (changeoverWord_.load() & 0x80000000u) != 0; }
  uint32_t GetChangeoverWord() const { return changeoverWord_.load(); }
  void SetChangeoverWord(uint32_t word) { changeoverWord_ = word; }

 private:
  std::atomic<uint16_t> inputCardSize_{0};
  std::atomic<uint16_t> outputCardSize_{0};
  std::atomic<uint16_t> matrixCardSize_{0};
  std::atomic<uint16_t> powerCardSize_{0};
  P2FrameSnmpBlock snmp_{};  // guarded by the state lock
  std::atomic<bool> snmpReceived_{false};
  std::atomic<uint32_t> changeoverWord_{0};
};
