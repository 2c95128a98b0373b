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
// A frame controller's own board record: payload bytes 20 to 551 of its
// "Present board data" and the byte after them.
struct p2_frame_controller_board_data {
  uint8_t bytes[532 + 1];
};
#pragma pack(pop)
static_assert(sizeof(p2_present_board_data) == 2068);
static_assert(sizeof(p2_present_board_parameter_data) == 2057);
static_assert(sizeof(p2_video_data) == 2060);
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
  if (payload != nullptr && length > offset)
    std::memcpy(&record, payload + offset, std::min(length - offset, sizeof(Record)));
  return record;
}
