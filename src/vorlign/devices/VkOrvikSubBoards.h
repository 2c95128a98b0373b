#pragma once
// The container of one frame's audio I/O boards, a child of the Pelto pair.
#include <cstdint>
#include <memory>
#include <string>

#include "vorlign/devices/VkP2Device.h"

class CVkOrvikSubBoard;

class CVkOrvikSubBoards : public CVkP2Device {
 public:
  CVkOrvikSubBoards();
  ~CVkOrvikSubBoards() override;

  std::string GetBDXType() const override { return "OrvikSubBoards_1.0.0"; }
  // "<pair GUID>_BOARDS"; empty without a parent.
  std::string GetGUID() const override;
  // The child whose GUID equals the text exactly.
  CVkDevicePtr FindChildByGUID(const std::string& guid) const override;

  int GetBoardCount() const { return GetChildCount(); }
  std::shared_ptr<CVkOrvikSubBoard> GetBoard(uint16_t number) const;
};
