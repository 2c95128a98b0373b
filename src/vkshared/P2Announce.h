#pragma once
// The entity record of a P2 Announce: 191 bytes describing the device that
// answered the discovery inquiry. The fields lie at fixed offsets and overlap
// between entity classes, so the record is kept as bytes and read through
// accessors. Integers are big-endian except the Bremt box's TCP port.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/Ansi.h"
#include "platform/ByteOrder.h"

#pragma pack(push, 1)
struct p2_announce_data {
  static constexpr size_t kSize = 191;

  // Field offsets.
  static constexpr size_t kEntityClass = 0;    // 4
  static constexpr size_t kEntitySubtype = 4;  // 4
  static constexpr size_t kSerial = 8;         // kSerialSize, NUL-terminated
  static constexpr size_t kSerialSize = 32;
  static constexpr size_t kMac = 40;            // 6
  static constexpr size_t kStatus = 46;         // 4
  static constexpr size_t kAlias = 60;          // 32, not necessarily terminated (class 10)
  static constexpr size_t kPanelId = 60;        // 2 (a panel's)
  static constexpr size_t kMatrixInputs = 66;   // 2 (class 2)
  static constexpr size_t kMatrixOutputs = 68;  // 2 (class 2)
  static constexpr size_t kFlags = 84;          // 4 (class 3)
  static constexpr size_t kHardwareVersion = 92;
  static constexpr size_t kBootVersion = 100;
  static constexpr size_t kApplicationVersion = 108;
  static constexpr size_t kMaximumRate = 116;
  static constexpr size_t kCrosspointControls = 124;
  static constexpr size_t kShortTextSize = 8;
  static constexpr size_t kBoxType = 132;       // 1
  static constexpr size_t kSfpPortCount = 133;  // 1
  static constexpr size_t kBoxAddress = 135;    // 4, network byte order
  static constexpr size_t kTcpPort = 143;       // 2 (class 3); 0 means 18002
  static constexpr size_t kBoxMask = 152;       // 4, network byte order
  static constexpr size_t kBoxGateway = 169;    // 4, network byte order
  static constexpr size_t kBoxTcpPort = 189;    // 2, little-endian

  // Entity classes.
  static constexpr uint32_t kClassController = 2;
  static constexpr uint32_t kClassPanelNetwork = 3;
  static constexpr uint32_t kClassSystemController = 4;
  static constexpr uint32_t kClassSmallSystemController = 9;
  static constexpr uint32_t kClassBremtBox = 10;
  static constexpr uint32_t kClassSmallSystemController2 = 13;

  uint8_t bytes[kSize];

  // The status word of a record, big-endian like the other fields; every
  // reader and writer of offset 46 goes through these two.
  static uint32_t ReadStatusWord(const uint8_t* record) { return platform::PayloadReader(record, kSize).BE32(kStatus); }
  static void WriteStatusWord(uint8_t* record, uint32_t word) { platform::PutBE32(record + kStatus, word); }

  // A record from received bytes: copies at most kSize of them; whatever the
  // datagram did not carry reads as zero.
  static p2_announce_data FromBytes(const uint8_t* data, size_t length) {
    p2_announce_data r{};
    platform::PayloadReader(data, length).Copy(0, r.bytes, kSize);
    return r;
  }

  uint32_t EntityClass() const { return Reader().BE32(kEntityClass); }
  uint32_t EntitySubtype() const { return Reader().BE32(kEntitySubtype); }
  std::string Serial() const { return platform::ansi::ReadField(bytes + kSerial, kSerialSize); }
  const uint8_t* Mac() const { return bytes + kMac; }
  uint32_t Status() const { return ReadStatusWord(bytes); }
  std::string Alias() const { return platform::ansi::ReadField(bytes + kAlias, 32); }
  uint16_t MatrixInputs() const { return Reader().BE16(kMatrixInputs); }
  uint16_t MatrixOutputs() const { return Reader().BE16(kMatrixOutputs); }
  uint32_t Flags() const { return Reader().BE32(kFlags); }
  // One of the 8-byte texts (kHardwareVersion ... kCrosspointControls).
  std::string ShortText(size_t offset) const {
    return offset + kShortTextSize <= kSize ? platform::ansi::ReadField(bytes + offset, kShortTextSize) : std::string();
  }
  uint8_t BoxType() const { return Reader().U8(kBoxType); }
  uint8_t SfpPortCount() const { return Reader().U8(kSfpPortCount); }
  // Addresses as they travel: network byte order, ready for an in_addr.
  uint32_t BoxAddress() const { return RawWord(kBoxAddress); }
  uint32_t BoxMask() const { return RawWord(kBoxMask); }
  uint32_t BoxGateway() const { return RawWord(kBoxGateway); }
  uint16_t TcpPort() const { return Reader().BE16(kTcpPort); }
  uint16_t BoxTcpPort() const { return Reader().LE16(kBoxTcpPort); }

 private:
  platform::PayloadReader Reader() const { return platform::PayloadReader(bytes, kSize); }
  uint32_t RawWord(size_t offset) const {
    uint32_t v;
    std::memcpy(&v, bytes + offset, sizeof(v));
    return v;
  }
};
#pragma pack(pop)
static_assert(sizeof(p2_announce_data) == 191);
