/*
 * Represents an I/O board that has no link of its own and works through its parent chassis.
 * Messages go from the board to the chassis, its pair and then the active controller, while flash
 * requests stop at the pair. The range and FPGA texts are decoded from board records fetched anew
 * under the board key, so the key and the board type must be set before those texts mean anything.
 */
#include "vorlign/devices/VkSSSCSubBoard.h"

#include <cstdio>

#include "platform/ByteOrder.h"
#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkHASystemcontroller.h"
#include "vorlign/devices/VkSSSC.h"

namespace {

// Fields of the board data record.
constexpr size_t kBoardInputOffset = 6;
constexpr size_t kBoardOutputOffset = 8;
constexpr size_t kBoardInputCount = 10;
constexpr size_t kBoardOutputCount = 12;
constexpr size_t kFpgaHigh = 278;
constexpr size_t kFpgaLow = 279;

const char* const kNotAvailable = "N/A";

// Two ints of up to 11 characters, the 4 of " to " and the terminator need 27 bytes, so the buffer
// cannot overflow.
std::string Range(int first, int last) {
  char text[48];
  std::snprintf(text, sizeof text, "%d to %d", first, last);
  return text;
}

// The record holds zero-based offsets and counts, while the text is one-based and inclusive. Input
// offset 16 with count 16 and output offset 0 with count 8 give "17 to 32 / 1 to 8".
std::string InputsAndOutputs(const p2_present_board_data& record) {
  const platform::PayloadReader r(record.bytes);
  const int in0 = r.BE16(kBoardInputOffset);
  const int out0 = r.BE16(kBoardOutputOffset);
  const int inN = r.BE16(kBoardInputCount);
  const int outN = r.BE16(kBoardOutputCount);
  return Range(in0 + 1, in0 + inN) + " / " + Range(out0 + 1, out0 + outN);
}

}  // namespace

CVkSSSCSubBoard::CVkSSSCSubBoard() { SetDeviceType(DeviceType::SSSCSubBoard); }

CVkSSSCSubBoard::~CVkSSSCSubBoard() = default;

// Null when there is no parent or the parent is not a small-scale chassis, so each caller checks
// it.
std::shared_ptr<CVkSSSC> CVkSSSCSubBoard::GetChassis() const { return std::dynamic_pointer_cast<CVkSSSC>(GetParent()); }

std::string CVkSSSCSubBoard::GetBDXType() const { return "SSSC_IOBoard_1.0.0"; }

// Built from the parent on each call, so a GUID stored by SetEntityRecord() does not show here.
// The form must keep matching the head that CVkSSSC::FindChildByGUID() cuts out and compares.
std::string CVkSSSCSubBoard::GetGUID() const {
  VK_TRY
    CVkDevicePtr parent = GetParent();
    if (!parent) return std::string();
    return parent->GetGUID() + "_" + std::to_string(GetBoardKey());
  VK_CATCH_RETURN("CVkSSSCSubBoard::GetGUID()", std::string())
}

// Takes ownership of the message in every case: it moves on to the active controller, or is
// destroyed on return when there is none.
int CVkSSSCSubBoard::SendP2TCPMessage(std::unique_ptr<P2Message> message) {
  VK_TRY
    auto chassis = GetChassis();
    auto pair = chassis ? chassis->GetHASystemController() : nullptr;
    auto active = pair ? pair->GetActiveSystemController() : nullptr;
    if (!active) return -1;
    return active->SendP2TCPMessage(std::move(message));
  VK_CATCH_RETURN("CVkSSSCSubBoard::SendP2TCPMessage()", -1)
}

void CVkSSSCSubBoard::SendFlashTransferRequest(const P2FlashTransferRequest& request) {
  auto chassis = GetChassis();
  if (auto pair = chassis ? chassis->GetHASystemController() : nullptr) pair->SendFlashTransferRequest(request);
}

std::string CVkSSSCSubBoard::GetOffsetInfo() const {
  VK_TRY
    auto chassis = GetChassis();
    if (!chassis || !chassis->GetHASystemController()) return kNotAvailable;
    const int key = GetBoardKey();
    p2_present_board_data record{};
    if (!chassis->GetBoardData(&record, static_cast<uint16_t>(key))) return kNotAvailable;
    const platform::PayloadReader r(record.bytes);
    const int in0 = r.BE16(kBoardInputOffset);
    const int out0 = r.BE16(kBoardOutputOffset);
    const int inN = r.BE16(kBoardInputCount);
    const int outN = r.BE16(kBoardOutputCount);
    // The board type decides which half of the record counts: inputs only, outputs only, or both.
    switch (GetBoardType()) {
      case 28:
      case 30:
      case 37:
      case 44:
        return Range(in0 + 1, in0 + inN);
      case 29:
      case 31:
      case 38:
      case 45:
        return Range(out0 + 1, out0 + outN);
      case 40:
      case 41:
      case 42:
      case 43:
      case 53:
        return InputsAndOutputs(record);
      // Types 32 and 33 use a fixed width of 64 instead of the recorded count: offset 64 gives "65
      // to 128".
      case 32:
        return Range(in0 + 1, in0 + 64);
      case 33:
        return Range(out0 + 1, out0 + 64);
      case 56:
      // These types take their ranges from the record under the next key, so a board with key 4
      // reads record 5. The board's own record must still exist, since its lookup comes first.
      case 57: {
        p2_present_board_data second{};
        if (!chassis->GetBoardData(&second, static_cast<uint16_t>(key + 1))) return kNotAvailable;
        return InputsAndOutputs(second);
      }
      default:
        return kNotAvailable;
    }
  VK_CATCH_RETURN("CVkSSSCSubBoard::GetOffsetInfo()", kNotAvailable)
}

std::string CVkSSSCSubBoard::GetFPGAVersionString() const {
  VK_TRY
    auto chassis = GetChassis();
    if (!chassis || !chassis->GetHASystemController()) return kNotAvailable;
    p2_present_board_data record{};
    if (!chassis->GetBoardData(&record, static_cast<uint16_t>(GetBoardKey()))) return kNotAvailable;
    if (record.bytes[kFpgaHigh] == 0 && record.bytes[kFpgaLow] == 0) return std::string();
    return std::to_string(record.bytes[kFpgaLow]);
  VK_CATCH_RETURN("CVkSSSCSubBoard::GetFPGAVersionString()", kNotAvailable)
}
