#pragma once
// The Pelto pair: the node of one frame of the audio system. It holds the
// primary and redundant Pelto and the board container, gives the frame its
// number, range and addresses, and chooses from which Pelto a board's record
// is read.
#include <cstdint>
#include <memory>
#include <string>

#include "vkshared/P2BoardRecords.h"
#include "vorlign/devices/VkP2HADevice.h"

namespace corvane {
class Archive;
}
class CVkOrvikMatrix;
class CVkOrvikPelto;
class CVkOrvikHAZarn;
class CVkOrvikSubBoards;

class CVkOrvikHAPelto : public CVkP2HADevice {
 public:
  using PeltoPtr = std::shared_ptr<CVkOrvikPelto>;

  CVkOrvikHAPelto();
  ~CVkOrvikHAPelto() override;

  // --- overrides -------------------------------------------------------------------
  int CheckActive() override;
  std::string GetBDXType() const override { return "HAPelto_1.0.0"; }
  void GetIPArray(std::vector<std::string>& addresses) const override;
  std::string GetIPAddress() const override;
  CVkDevicePtr FindChildByGUID(const std::string& guid) const override;
  std::string GetGUID() const override;
  ControllerPtr GetPrimaryController() const override;
  ControllerPtr GetRedundantController() const override;
  ControllerPtr GetActiveController() const override;
  ControllerPtr GetStandbyController() const override;

  PeltoPtr GetPrimaryPelto() const;
  PeltoPtr GetRedundantPelto() const;
  PeltoPtr GetActivePelto() const;
  PeltoPtr GetStandbyPelto() const;

  int GetBoardCount() const { return boardCount_.load(); }
  void SetBoardCount(int count) { boardCount_ = count; }

  // --- derived quantities (0 / empty without a Pelto member) ------------------------------
  int GetMAXControllerCount() const;
  int GetPeltoIOBlockSize() const;
  int GetOutputOffset() const;
  int GetFrameNumber() const;
  std::string GetIORangeText() const;
  std::string GetOutputRangeText() const { return GetIORangeText(); }
  std::string GetBaseIPText() const;

  std::shared_ptr<CVkOrvikMatrix> GetOrvikMatrix() const;
  int IsEnhancedMatrix() const;
  std::shared_ptr<CVkOrvikSubBoards> GetSubBoards() const;
  std::shared_ptr<CVkOrvikHAZarn> GetHAZarn(int controllerIndex) const;

  // --- board records ------------------------------------------------------------------------
  PeltoPtr GetPeltoForBoard(uint16_t board) const;
  int GetBoardData(uint16_t board, p2_present_board_data* out) const;
  int GetBoardParamData(uint16_t board, p2_present_board_parameter_data* out) const;
  void SetAllPeltoBoardData(uint16_t board, const p2_present_board_data& record);
  void SetAllPeltoBoardParamData(uint16_t board, const p2_present_board_parameter_data& record);
  void FetchAllPeltoBoardData();
  void SendSetOrvikMatrixConfiguration(const p2_present_orvik_matrix_configuration& configuration);
  void SendSetBoardParameterData(const p2_present_board_parameter_data& record);
  void FetchOrvikMtxConfiguration(int redundant);

  void InitSubBoards();
  int Serialize(corvane::Archive& archive);

 private:
  // Online members in order primary, redundant.
  std::vector<PeltoPtr> OnlineMembers() const;
  std::vector<PeltoPtr> Peltos() const;

  std::atomic<int> boardCount_{0};
};
