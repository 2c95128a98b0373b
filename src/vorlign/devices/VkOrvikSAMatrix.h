#pragma once
// The root of a standalone audio router: one box with its controller pair and
// one (64D) or two (128R) I/O boards. It has no connection of its own: the
// pair answers for it. It keeps what the active controller scans: its own
// board data and parameters, the SFP status and the crosspoints.
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "vkshared/P2BoardRecords.h"
#include "vorlign/devices/VkP2Device.h"

class CVkOrvikSAHAZarn;
class CVkOrvikSASubBoard;

class CVkOrvikSAMatrix : public CVkP2Device {
 public:
  using SwitchMap = std::map<uint16_t, uint16_t>;

  CVkOrvikSAMatrix();
  ~CVkOrvikSAMatrix() override;

  // --- overrides (the pair's) ----------------------------------------------------------
  int Connect() override;
  int Disconnect() override;
  int CheckActive() override;
  int IsConnectionValid() override;
  std::string GetBDXType() const override { return "OrvikSAMatrix_1.0.0"; }
  std::string GetAlias() const override;
  void SetAlias(const std::string& alias) override;
  void GetIPArray(std::vector<std::string>& addresses) const override;
  std::string GetIPAddress() const override;
  CVkDevicePtr FindChildByGUID(const std::string& guid) const override;
  std::string GetGUID() const override;
  std::string GetSerialNumber() const override;

  virtual int CheckActiveBySync();

  // --- size ------------------------------------------------------------------------------
  // 0: the 64D box with one board; nonzero: the 128R box with two.
  int GetMatrixType() const { return matrixType_.load(); }
  void SetMatrixType(int flag) { matrixType_ = flag; }
  int GetBoardCount() const { return GetMatrixType() != 0 ? 2 : 1; }

  // --- tree --------------------------------------------------------------------------------
  std::shared_ptr<CVkOrvikSAHAZarn> GetSAHAZarn() const;
  std::shared_ptr<CVkOrvikSASubBoard> FindSubBoard(uint16_t number) const;
  std::shared_ptr<CVkOrvikSASubBoard> GetSASubBoard(uint16_t number) const { return FindSubBoard(number); }
  int GetInputCount() const;
  int GetOutputCount() const;
  // The stored alias, then a board for each number 2 .. count + 1 that has none.
  void InitSubBoards();
  // The board, when found, goes online and stores the record.
  void SetSubBoardData(uint16_t number, const p2_present_board_data& record);

  // --- records (copies) ----------------------------------------------------------------------
  p2_present_board_data GetBoardData() const;
  void SetBoardData(const p2_present_board_data& record);
  p2_present_board_parameter_data GetBoardParamData() const;
  void SetBoardParamData(const p2_present_board_parameter_data& record);
  p2_present_sfp_data GetSfpStatus() const;
  void SetSfpStatus(const p2_present_sfp_data& block);
  SwitchMap GetSwitchMap() const;
  uint16_t GetSwitchInput(uint16_t output) const;
  void SetSwitch(uint16_t output, uint16_t input);

 private:
  std::atomic<int> matrixType_{0};
  mutable std::mutex dataLock_;
  p2_present_board_data boardData_{};
  p2_present_board_parameter_data boardParams_{};
  p2_present_sfp_data sfp_{};
  SwitchMap switches_;
};
