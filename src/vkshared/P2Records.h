#pragma once
// The P2 frame: an 8-byte header {type, payload length}, both big-endian,
// followed by the payload. Also the message-type name table and the owned
// form of one message.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/ByteOrder.h"
#include "vkshared/P2MessageType.h"

inline constexpr uint32_t P2_HEADER_SIZE = 8;
// One message as the protocol holds it: header and payload.
inline constexpr uint32_t P2_MESSAGE_BUFFER_SIZE = 0x400000;
inline constexpr uint32_t P2_MAX_PAYLOAD = P2_MESSAGE_BUFFER_SIZE - P2_HEADER_SIZE;  // 4,194,296
inline constexpr uint16_t P2_TCP_PORT = 18002;
// Types 0 to 331 have a slot in the name table; higher types travel unnamed.
inline constexpr uint32_t P2_LAST_NAMED_TYPE = 331;
inline constexpr size_t P2_MESSAGE_NAME_MAX = 31;

// Wire layout of the header; read and written through the accessors only.
#pragma pack(push, 1)
struct P2MessageHeader {
  uint8_t type[4];    // big-endian
  uint8_t length[4];  // big-endian, payload bytes, header not counted

  uint32_t Type() const { return platform::PayloadReader(type).BE32(0); }
  uint32_t Length() const { return platform::PayloadReader(length).BE32(0); }
  void SetType(uint32_t v) { platform::PutBE32(type, v); }
  void SetLength(uint32_t v) { platform::PutBE32(length, v); }
};
#pragma pack(pop)
static_assert(sizeof(P2MessageHeader) == P2_HEADER_SIZE);

// Name of a message type as the traffic dump shows it: at most 31
// characters; empty for a type without a name; null above 331.
const char* P2DefaultMessageName(uint32_t type);

// One P2 message owned by its holder, allocated at its real size (header and
// payload). A sender fills it and hands it to its protocol, which frees it
// after writing it.
class P2Message {
 public:
  // A message of the type with a zeroed payload of the given length.
  static std::unique_ptr<P2Message> Create(uint32_t type, uint32_t payloadLength);
  static std::unique_ptr<P2Message> Create(uint32_t type, const void* payload, uint32_t payloadLength);

  uint8_t* Data() { return bytes_.data(); }
  const uint8_t* Data() const { return bytes_.data(); }
  // Header and payload bytes held.
  size_t Size() const { return bytes_.size(); }

  uint32_t Type() const { return platform::PayloadReader(bytes_).BE32(0); }
  uint32_t Length() const { return platform::PayloadReader(bytes_).BE32(4); }
  void SetType(uint32_t type) { platform::PutBE32(bytes_.data(), type); }
  // Changes the payload length: the header and the allocation follow, new
  // bytes are zero.
  void SetLength(uint32_t payloadLength);

  uint8_t* Payload() { return bytes_.data() + P2_HEADER_SIZE; }
  const uint8_t* Payload() const { return bytes_.data() + P2_HEADER_SIZE; }

 private:
  P2Message() = default;
  std::vector<uint8_t> bytes_;
};
