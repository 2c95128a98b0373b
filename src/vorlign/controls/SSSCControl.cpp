/*
 * Provides two helpers for the small-scale hosts: a board type lookup and a test of notification
 * codes.
 */
#include "vorlign/controls/SSSCControl.h"

#include <algorithm>

#include "platform/ByteOrder.h"
#include "vorlign/core/VkTool.h"

namespace VkControl {

CSSSCControl::CSSSCControl() = default;
CSSSCControl::~CSSSCControl() = default;

std::string CSSSCControl::BoardOneTypeName(const CVkSSSC& chassis) {
  p2_present_board_data board{};
  if (!chassis.GetBoardData(&board, 1)) board = {};
  // The type is stored high byte first: bytes 0, 0, 1, 2 read as 258.
  return GetBoardTypeName(platform::PayloadReader(board.bytes).BE32(P2BoardRecord::kBoardType));
}

// A null notification or an empty list gives false.
bool NotifyCodeIn(const P2_STATUS_NOTIFY* notify, std::span<const uint32_t> codes) {
  return notify && std::find(codes.begin(), codes.end(), static_cast<uint32_t>(notify->code)) != codes.end();
}

}  // namespace VkControl
