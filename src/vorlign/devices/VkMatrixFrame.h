#pragma once
// One video matrix frame: the top of the frame's device tree and the owner of
// everything its frame controllers report. Its children are the frame
// controller pair and four card containers; it also owns the output option
// and output monitor cards (outside its child list, itself their parent) and
// the crosspoint, confidence, video-data and fan-status maps. It has no
// connection of its own: network operations go to the pair.
//
// Threads: the maps are written on protocol workers and read by the user
// interface. They live under the frame's map lock and readers get copies;
// the video-data map has its own lock. The card tree grows through the
// device base's child lists.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "vkshared/MapIdToPtr.h"
#include "vkshared/P2BoardRecords.h"
#include "vorlign/devices/VkFrameControllerCard.h"
#include "vorlign/devices/VkP2Device.h"

class CVkHAFrameController;

class CVkMatrixFrame : public CVkP2Device {
 public:
  using OptionMap = std::map<uint16_t, std::shared_ptr<CVkFrameControllerOutputOption>>;
  using MonitorMap = std::map<uint16_t, std::shared_ptr<CVkFrameControllerOutputMonitor>>;

  CVkMatrixFrame();
  ~CVkMatrixFrame() override;

  // --- handed to the pair --------------------------------------------------------------
  int Connect() override;
  int Disconnect() override;
  int CheckActive() override;
  int IsConnectionValid() override;
  std::string GetBDXType() const override;
  std::shared_ptr<VkBDXData::CVkBDXPane> GetBDXPane() override;
  std::string GetAlias() const override;
  void SetAlias(const std::string& alias) override;
  void GetIPArray(std::vector<std::string>& addresses) const override;
  std::string GetIPAddress() const override;
  virtual int CheckActiveBySync();

  // --- its own ----------------------------------------------------------------------------
  std::string GetGUID() const override;
  std::string GetSerialNumber() const override;
  CVkDevicePtr FindChildByGUID(const std::string& guid) const override;

  // --- navigation and cards ------------------------------------------------------------------
  std::shared_ptr<CVkHAFrameController> GetHAFrameController() const;
  uint16_t GetInputCardSize() const;
  uint16_t GetOutputCardSize() const;
  uint16_t GetMatrixCardSize() const;
  uint16_t GetPowerCardSize() const;
  std::shared_ptr<CVkFrameControllerSubBoards> GetContainer(int kind) const;
  std::shared_ptr<CVkFrameControllerSubBoards> GetInputContainer() const { return GetContainer(1); }
  std::shared_ptr<CVkFrameControllerSubBoards> GetOutputContainer() const { return GetContainer(2); }
  std::shared_ptr<CVkFrameControllerSubBoards> GetMatrixContainer() const { return GetContainer(3); }
  std::shared_ptr<CVkFrameControllerSubBoards> GetPowerContainer() const { return GetContainer(4); }
  int GetInputCardCount() const { return CardCount(1); }
  int GetOutputCardCount() const { return CardCount(2); }
  int GetMatrixCardCount() const { return CardCount(3); }
  int GetPowerCardCount() const { return CardCount(4); }
  std::shared_ptr<CVkFrameControllerInput> GetInputCard(uint16_t board) const;
  std::shared_ptr<CVkFrameControllerOutput> GetOutputCard(uint16_t board) const;
  std::shared_ptr<CVkFrameControllerMatrix> GetMatrixCard(uint16_t board) const;
  std::shared_ptr<CVkFrameControllerPower> GetPowerCard(uint16_t board) const;
  void SetInputCardData(uint16_t board, const p2_present_board_data& record) { SetCardData(1, board, record); }
  void SetOutputCardData(uint16_t board, const p2_present_board_data& record) { SetCardData(2, board, record); }
  void SetMatrixCardData(uint16_t board, const p2_present_board_data& record) { SetCardData(3, board, record); }
  void SetPowerCardData(uint16_t board, const p2_present_board_data& record) { SetCardData(4, board, record); }
  // The first output card with a record whose output range holds the output.
  std::shared_ptr<CVkFrameControllerOutput> GetOutputCardOfOutput(uint16_t output) const;
  void SetOutputOptionData(uint16_t board, const p2_present_board_data& record);
  void SetOutputMonitorData(uint16_t board, const p2_present_board_data& record);
  OptionMap GetOutputOptionMap() const;
  MonitorMap GetOutputMonitorMap() const;
  // Builds the containers and cards the record announces, or re-activates them.
  void BuildCardTree(const p2_frame_controller_board_data& record);
  // Active cards report rails that are down against all-good words.
  void RaiseCardRailAlarms();

  // --- maps ------------------------------------------------------------------------------------
  FCSwitchMap GetSwitchMap() const;
  uint16_t GetSwitchInput(uint16_t output) const;
  void SetSwitchInput(uint16_t output, uint16_t input);
  CMapIdToBool GetConfidenceMap() const;
  void SetConfidenceFlag(uint16_t id, bool flag);
  CMapIdToBool GetFanStatusMap() const;
  void SetFanStatus(uint16_t fan, bool good);
  CMapIdToPtr<p2_video_data>& GetVideoDataMap() { return videoDataMap_; }
  std::string GetForceLockText(uint16_t card, int port) const;
  std::string GetAspectText(uint16_t card, int port) const;
  bool IsSafeGraticule(uint16_t card, int port) const;
  bool IsSideCrop(uint16_t card, int port) const;
  bool IsFocusMode(uint16_t card, int port) const;

 private:
  int CardCount(int kind) const;
  std::shared_ptr<CVkFrameControllerSubBoard> FindCard(int kind, uint16_t board) const;
  void SetCardData(int kind, uint16_t board, const p2_present_board_data& record);
  // The two words of a port of a card's video data; false without them.
  bool PortWords(uint16_t card, int port, uint32_t& word1, uint32_t& word2) const;

  mutable std::mutex mapLock_;  // the maps below but the video data
  std::vector<CVkDevicePtr> ownedBoards_;
  OptionMap outputOptionMap_;
  MonitorMap outputMonitorMap_;
  FCSwitchMap switchMap_;
  CMapIdToBool confidenceMap_;
  CMapIdToPtr<p2_video_data> videoDataMap_;
  CMapIdToBool fanStatusMap_;
  std::mutex treeLock_;  // BuildCardTree
};
