#pragma once
// The small-scale system: one chassis holding a system-controller pair of
// entity class 9 or 13 and its I/O boards. The chassis has no connection of
// its own; it answers almost everything through its pair, its first child of
// type 6. The boards are its children of type 37.
#include <memory>
#include <string>
#include <vector>

#include "vorlign/devices/VkP2Device.h"
#include "vorlign/devices/VkSystemController.h"

class CVkHASystemcontroller;
class CVkSSSCSubBoard;

class CVkSSSC : public CVkP2Device {
 public:
  static constexpr size_t kCPLDVersionSize = 259;

  CVkSSSC();
  ~CVkSSSC() override;

  // --- overrides ----------------------------------------------------------------
  int CheckActive() override;
  int IsConnectionValid() override { return 1; }
  std::string GetBDXType() const override;
  // An empty alias first becomes the model name of the pair's entity.
  std::string GetAlias() const override;
  void GetIPArray(std::vector<std::string>& addresses) const override;
  CVkDevicePtr FindChildByGUID(const std::string& guid) const override;
  std::string GetGUID() const override;
  bool GetVersionInfo(std::string& text, int versionId) const override;
  std::string GetSerialNumber() const override;
  void SendFlashTransferRequest(const P2FlashTransferRequest& request) override;
  virtual int CheckActiveBySync();

  // --- the pair and its active controller ------------------------------------------
  std::shared_ptr<CVkHASystemcontroller> GetHASystemController() const;
  int GetSCEntityType() const;
  int GetSCEntitySubtype() const;
  int GetMaxInputs() const;
  int GetMaxOutputs() const;
  int GetBoardCount() const;
  std::string GetControllerCPLDVersionString() const;
  // The pair's sub-entity status record 1 into the 259 bytes (zeroed first).
  bool GetCPLDVersionString(uint8_t* out) const;
  bool GetBoardData(p2_present_board_data* out, uint16_t key) const;
  bool GetBoardParameterData(p2_present_board_parameter_data* out, uint16_t key) const;
  static std::string GetControllerModelText(int model);

  // --- boards -----------------------------------------------------------------------
  int CountSubBoards() const;
  int GetSubBoardCount() const { return CountSubBoards(); }
  std::shared_ptr<CVkSSSCSubBoard> GetSubBoard(int index) const;
  std::shared_ptr<CVkSSSCSubBoard> GetFirstSubBoard() const { return GetSubBoard(0); }
  std::shared_ptr<CVkSSSCSubBoard> FindSubBoard(int key) const;
  // The first board's offset text; "N/A" without a board.
  std::string GetOffsetInfo() const;

 private:
  std::shared_ptr<CVkSystemController> ActiveController() const;
  // A 16-bit field of the active controller's entity record; 0 without one.
  int ActiveEntityBE16(size_t offset) const;
  std::vector<std::shared_ptr<CVkSSSCSubBoard>> SubBoards() const;
};
