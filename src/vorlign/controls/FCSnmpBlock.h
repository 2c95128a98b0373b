#pragma once
// The fields of a frame controller's 266-byte SNMP block that the SNMP page
// reads and writes (plain C++); every other byte stays as the controller
// reported it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "vkshared/P2BoardRecords.h"

namespace VkControl {

namespace FcSnmp {
inline constexpr size_t kFlags = 4;  // u32: bit 31 traps, bit 30 authentication traps
inline constexpr uint32_t kTrapBit = 0x80000000u;
inline constexpr uint32_t kAuthTrapBit = 0x40000000u;
inline constexpr size_t kReadCommunity = 72;
inline constexpr size_t kWriteCommunity = 104;
inline constexpr size_t kTrapCommunity = 136;
inline constexpr size_t kCommunitySize = 32;  // NUL-terminated
inline constexpr size_t kCommunityChars = 31;
inline constexpr size_t kTargetPad = 232;   // set to 0 on every write
inline constexpr size_t kTrapTarget = 233;  // IPv4, network order
}  // namespace FcSnmp

// What the page shows of a block (communities as UTF-8).
struct FcSnmpSettings {
  std::string readCommunity;
  std::string writeCommunity;
  std::string trapCommunity;
  bool trapEnabled = false;
  bool authTrapEnabled = false;
  uint32_t trapTarget = 0;  // first field in the most significant byte
};

FcSnmpSettings ReadSnmpSettings(const P2FrameSnmpBlock& block);
// The communities are cut to 31 characters before they are converted;
// returns the block with the settings written over a copy of `block`.
P2FrameSnmpBlock WriteSnmpSettings(const P2FrameSnmpBlock& block, const FcSnmpSettings& settings);
// The first 31 characters of a UTF-8 text (whole characters).
std::string CutCommunity(const std::string& text);

}  // namespace VkControl
