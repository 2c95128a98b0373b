#pragma once
// One I/O board of the small-scale chassis. It speaks through the active
// controller of the chassis's pair, and its texts come from the board
// records the pair keeps under the board key.
#include <string>

#include "vorlign/devices/VkSSP2Controller.h"

class CVkSSSC;

class CVkSSSCSubBoard : public CVkSSP2Controller {
 public:
  CVkSSSCSubBoard();
  ~CVkSSSCSubBoard() override;

  // The key of the board's records in the pair's board maps (the board id).
  int GetBoardKey() const { return boardKey_.load(); }
  void SetBoardKey(int key) { boardKey_ = key; }
  int GetBoardType() const { return boardType_.load(); }
  void SetBoardType(int type) { boardType_ = type; }

  std::string GetBDXType() const override;
  std::string GetGUID() const override;
  // Hands the message to the pair's active controller; negative when there
  // is none.
  int SendP2TCPMessage(std::unique_ptr<P2Message> message) override;
  void SendFlashTransferRequest(const P2FlashTransferRequest& request) override;

  // The board's input/output range text; "N/A" without its record.
  std::string GetOffsetInfo() const;
  // The FPGA version: empty when both version bytes are 0; "N/A" without the record.
  std::string GetFPGAVersionString() const;

 private:
  std::shared_ptr<CVkSSSC> GetChassis() const;

  std::atomic<int32_t> boardKey_{-1};
  std::atomic<int32_t> boardType_{0};
};
