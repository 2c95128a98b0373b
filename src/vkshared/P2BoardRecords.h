#pragma once
// Board and video records of the P2 routers, kept as received (big-endian
// inside) and read through byte accessors at their field offsets: the board
// data of a card or controller board, its parameter block, the video data of
// one output card, a frame controller's own board record and the SNMP block
// it keeps.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/ByteOrder.h"

#pragma pack(push, 1)
// "Present board data" (277): header {board, kind, offsets, counts, flags,
// model code} and the 2,048-byte data block from byte 20.
struct p2_present_board_data {
  uint8_t bytes[2068];
};
// "Present board param data" (279): the parameter block from byte 9.
struct p2_present_board_parameter_data {
  uint8_t bytes[2057];
};
// "Present video data" (294) of one output card: {card, class, 0, port
// count, 1} and two words per port from byte 12.
struct p2_video_data {
  uint8_t bytes[2060];
};
// "Present subentity stat" (203) of a controller: the first 259 bytes.
struct p2_present_subentity_status_data {
  uint8_t bytes[259];
};
// "Present sfp stat" (262) of an audio frame: {identifier, entry count,
// 64 x {rx power, tx power, temperature, wavelength}}.
struct p2_present_sfp_data {
  uint8_t bytes[516];
};
// "Present Orvik matrix config" (281): {entry count, 24 x {port, board type,
// inputs, outputs, 8-bit, marker}}.
struct p2_present_orvik_matrix_configuration {
  uint8_t bytes[362];
};
// A frame controller's own board record: payload bytes 20 to 551 of its
// "Present board data" and the byte after them.
struct p2_frame_controller_board_data {
  uint8_t bytes[532 + 1];
};
#pragma pack(pop)
static_assert(sizeof(p2_present_board_data) == 2068);
static_assert(sizeof(p2_present_board_parameter_data) == 2057);
static_assert(sizeof(p2_video_data) == 2060);
static_assert(sizeof(p2_present_subentity_status_data) == 259);
static_assert(sizeof(p2_present_sfp_data) == 516);
static_assert(sizeof(p2_present_orvik_matrix_configuration) == 362);
static_assert(sizeof(p2_frame_controller_board_data) == 533);

// The first 266 bytes of the SNMP settings record (two words, seven texts of
// 32 and two addresses of 17 characters), which frame controllers keep and
// send unchanged.
inline constexpr size_t P2_FRAME_SNMP_BLOCK_SIZE = 266;
using P2FrameSnmpBlock = std::array<uint8_t, P2_FRAME_SNMP_BLOCK_SIZE>;

// Fills a fixed-size record from a payload of any length: reads stay inside
// the payload, and what a short one does not cover is zero.
template <class Record>
Record P2RecordFromPayload(const uint8_t* payload, size_t length, size_t offset = 0) {
  Record record{};
  platform::PayloadReader(payload, length).Copy(offset, &record, sizeof(Record));
  return record;
}

// Field offsets of the audio boards' records.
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
// Matrix configuration: the entry count u16, then the entries.
inline constexpr size_t kMatrixCount = 0;
inline constexpr size_t kMatrixFirstEntry = 2;
inline constexpr size_t kMatrixEntries = 24;
inline constexpr size_t kMatrixEntrySize = 15;
// Within an entry.
inline constexpr size_t kMatrixEntryPort = 0;         // u16 port id
inline constexpr size_t kMatrixEntryType = 2;         // u32 board type
inline constexpr size_t kMatrixEntryFirstInput = 6;   // u16
inline constexpr size_t kMatrixEntryFirstOutput = 8;  // u16
inline constexpr size_t kMatrixEntryFlag = 10;        // u8, the reserved mark
inline constexpr size_t kMatrixEntryMarker = 11;      // u32
// What follows the port number and the type.
inline constexpr size_t kMatrixEntrySettings = kMatrixEntryFirstInput;
// Port ids count the board positions from 2.
inline constexpr uint16_t kMatrixFirstPortId = 2;
// Where entry k starts.
constexpr size_t MatrixEntryAt(size_t k) { return kMatrixFirstEntry + kMatrixEntrySize * k; }

// The data length of a parameter record (its big-endian word at 7), never
// more than the board record's data block holds.
inline size_t ParamDataLength(const p2_present_board_parameter_data& params) {
  return std::min<size_t>(platform::PayloadReader(params.bytes).BE16(kParamLength), kDataSize);
}
}  // namespace P2BoardRecord
