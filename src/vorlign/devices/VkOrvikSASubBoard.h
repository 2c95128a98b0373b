#pragma once
// One I/O board of a standalone audio router, child of the matrix (numbered
// 2 and 3). Unlike a framed board it keeps its own records: the last board
// data (from the first one on) and its parameters. Until a record arrives its
// kind and ranges come from the fallback fields the device database sets.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "vkshared/P2BoardRecords.h"
#include "vorlign/devices/VkOrvikSubBoard.h"
#include "vorlign/devices/VkP2Device.h"

class CVkOrvikSAHAZarn;
class CVkOrvikSAZarn;

class CVkOrvikSASubBoard : public CVkP2Device {
 public:
  using Fields = CVkOrvikSubBoard::Fields;

  CVkOrvikSASubBoard();
  ~CVkOrvikSASubBoard() override;

  // --- overrides -------------------------------------------------------------------
  std::string GetBDXType() const override;
  std::string GetIPAddress() const override;
  std::string GetGUID() const override;
  bool IsSubEntity() const override { return true; }
  int32_t GetSubInfoEntityType() const override { return static_cast<int32_t>(GetBoardType()); }
  std::string GetDescriptionInfo() const override;
  bool GetVersionInfo(std::string& text, int versionId) const override;
  bool HasOwnChildren() const override { return false; }
  std::string GetSerialNumber() const override;
  int SendP2TCPMessage(std::unique_ptr<P2Message> message) override;
  void SendFlashTransferRequest(const P2FlashTransferRequest& request) override;
  void BeginDownload() override;
  void EndDownload() override;

  // --- fields (the fallbacks are the device database's) --------------------------------
  uint16_t GetBoardNumber() const { return number_.load(); }
  void SetBoardNumber(uint16_t n) { number_ = n; }
  // From the record when one is held, else the fallbacks.
  Fields GetFields() const;
  uint32_t GetBoardType() const { return GetFields().type; }
  uint16_t GetInputStart() const { return GetFields().inputStart; }
  uint16_t GetInputCount() const { return GetFields().inputCount; }
  uint16_t GetOutputStart() const { return GetFields().outputStart; }
  uint16_t GetOutputCount() const { return GetFields().outputCount; }
  uint16_t GetInputOffset() const { return GetInputStart(); }
  uint16_t GetOutputOffset() const { return GetOutputStart(); }
  void SetBoardType(uint16_t type);
  void SetInputOffset(uint16_t start);
  void SetInputCount(uint16_t count);
  void SetOutputOffset(uint16_t start);
  void SetOutputCount(uint16_t count);
  // The delay-unit selection of the board's delay views.
  int GetDelayUnit() const { return delayUnit_.load(); }
  void SetDelayUnit(int unit) { delayUnit_ = unit; }

  // --- records (copies) -------------------------------------------------------------------
  bool HasBoardData() const;
  // False (nothing copied) until a record arrived.
  bool GetBoardData(p2_present_board_data* out) const;
  bool GetBoardDataRecord(p2_present_board_data* out) const { return GetBoardData(out); }
  void SetBoardData(const p2_present_board_data& record);
  p2_present_board_parameter_data GetBoardParamData() const;
  void SetBoardParamData(const p2_present_board_parameter_data& record);

  // --- tree ---------------------------------------------------------------------------------
  std::shared_ptr<CVkOrvikSAHAZarn> GetSAHAZarn() const;
  std::shared_ptr<CVkOrvikSAZarn> GetActiveZarn() const;

  // --- texts ----------------------------------------------------------------------------------
  int GetFirstInput() const { return GetInputStart() + 1; }
  int GetLastInput() const { return GetFirstInput() + GetInputCount() - 1; }
  int GetFirstOutput() const { return GetOutputStart() + 1; }
  int GetLastOutput() const { return GetFirstOutput() + GetOutputCount() - 1; }
  std::string GetBoardTypeName() const;
  std::string GetPortNamesText() const;
  std::string GetPortRangeText() const;
  std::string GetSyncReferenceText() const;
  std::string GetCPLDVersionText() const;
  std::string GetV4VersionText() const;
  std::string GetAlteraVersionString() const;
  std::string GetDisplayName() const;
  std::string GetShowName() const { return GetDisplayName(); }

  void FetchBoardData();
  void FetchBoardParamData();

 private:
  std::atomic<uint16_t> number_{0};
  std::atomic<int> delayUnit_{0};
  mutable std::mutex lock_;
  std::unique_ptr<p2_present_board_data> record_;  // none until the first arrives
  p2_present_board_parameter_data params_{};
  Fields fallback_;
};
