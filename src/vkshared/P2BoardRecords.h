#pragma once
// Status and board records of the P2 controllers, kept as received
// (big-endian inside unless a field says otherwise); the first 16-bit word is
// the id (entity or board number).
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct p2_present_subentity_status_data {
  uint8_t bytes[259];
};
// {board number, board type, four header words, flags, 2 bytes, data block}.
struct p2_present_board_data {
  uint8_t bytes[2068];
};
// {board number, board type, 1 byte, block length, parameter block}.
struct p2_present_board_parameter_data {
  uint8_t bytes[2057];
};
// {identifier, entry count, 64 x {rx power, tx power, temperature, wavelength}}.
struct p2_present_sfp_data {
  uint8_t bytes[516];
};
// {entry count, 24 x {port, board type, inputs, outputs, 8-bit, marker}}.
struct p2_present_orvik_matrix_configuration {
  uint8_t bytes[362];
};
#pragma pack(pop)
static_assert(sizeof(p2_present_subentity_status_data) == 259);
static_assert(sizeof(p2_present_board_data) == 2068);
static_assert(sizeof(p2_present_board_parameter_data) == 2057);
static_assert(sizeof(p2_present_sfp_data) == 516);
static_assert(sizeof(p2_present_orvik_matrix_configuration) == 362);

// Record layout of the board records.
namespace P2BoardRecord {
inline constexpr size_t kBoardNumber = 0;
inline constexpr size_t kBoardType = 2;
inline constexpr size_t kInputStart = 6;
inline constexpr size_t kOutputStart = 8;
inline constexpr size_t kInputCount = 10;
inline constexpr size_t kOutputCount = 12;
inline constexpr size_t kFlags = 14;
inline constexpr size_t kData = 20;
inline constexpr size_t kDataSize = 2048;
inline constexpr uint32_t kFlagPresent = 0x40000000;
// Parameter record.
inline constexpr size_t kParamLength = 7;
inline constexpr size_t kParamBlock = 9;
// Matrix configuration entries.
inline constexpr size_t kMatrixEntries = 24;
inline constexpr size_t kMatrixEntrySize = 15;
inline constexpr size_t kMatrixEntryType = 2 + 2;     // after count and port number
inline constexpr size_t kMatrixEntryMarker = 2 + 11;  // 32-bit marker
}  // namespace P2BoardRecord
