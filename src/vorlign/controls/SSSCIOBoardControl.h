#pragma once
// The interface of the small-scale chassis's I/O board hosts: the view's
// device, bound when it is an I/O board of a chassis (any other kind binds
// none, and the host then does nothing). The board's parent is the chassis.
#include <memory>

#include "vorlign/controls/FCDeviceControl.h"
#include "vkshared/P2BoardRecords.h"
#include "vorlign/devices/VkSSSCSubBoard.h"

class CVkHASystemcontroller;
class CVkSSSC;

namespace VkControl {

class CSSSCIOBoardControl : public CFCDeviceControl<CVkSSSCSubBoard> {
 public:
  CSSSCIOBoardControl();
  ~CSSSCIOBoardControl() override;

  // Board types 56 and 57: boards that keep their own pair of records.
  static bool IsTwoBoardType(int type) { return type == 56 || type == 57; }

  // The bound board's chassis; null without a board or a parent chassis.
  std::shared_ptr<CVkSSSC> GetChassis() const;
  // The chassis's system-controller pair; null without a chassis or pair.
  std::shared_ptr<CVkHASystemcontroller> GetPair() const;

  // "Present board data" and "Present board param data" through the pair's
  // active controller; without one nothing is sent and one Event line says so.
  void SendBoardData(const p2_present_board_data& record) const;
  void SendBoardParameterData(const p2_present_board_parameter_data& record) const;
};

}  // namespace VkControl
