/*
 * Converts between a frame controller's raw SNMP block and the settings the page edits. Reading
 * and writing use the same FcSnmp offsets, so a change there moves both directions together.
 */
#include "vorlign/controls/FCSnmpBlock.h"

#include "platform/Ansi.h"
#include "platform/ByteOrder.h"

namespace VkControl {

FcSnmpSettings ReadSnmpSettings(const P2FrameSnmpBlock& block) {
  FcSnmpSettings s;
  s.readCommunity = platform::ansi::ReadField(block.data() + FcSnmp::kReadCommunity, FcSnmp::kCommunitySize);
  s.writeCommunity = platform::ansi::ReadField(block.data() + FcSnmp::kWriteCommunity, FcSnmp::kCommunitySize);
  s.trapCommunity = platform::ansi::ReadField(block.data() + FcSnmp::kTrapCommunity, FcSnmp::kCommunitySize);
  const platform::PayloadReader read(block);
  const uint32_t flags = read.BE32(FcSnmp::kFlags);
  s.trapEnabled = (flags & FcSnmp::kTrapBit) != 0;
  s.authTrapEnabled = (flags & FcSnmp::kAuthTrapBit) != 0;
  s.trapTarget = read.BE32(FcSnmp::kTrapTarget);
  return s;
}

std::string CutCommunity(const std::string& text) {
  // The count is compared before it is raised, so 31 characters pass and the 32nd cuts: 40 ASCII
  // letters keep 31, and a shorter text comes back whole.
  size_t chars = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // A UTF-8 lead byte starts a character.
    if ((static_cast<uint8_t>(text[i]) & 0xC0) != 0x80 && chars++ == FcSnmp::kCommunityChars) return text.substr(0, i);
  }
  return text;
}

P2FrameSnmpBlock WriteSnmpSettings(const P2FrameSnmpBlock& block, const FcSnmpSettings& s) {
  P2FrameSnmpBlock out = block;
  const struct {
    size_t at;
    const std::string* text;
  } fields[3] = {{FcSnmp::kReadCommunity, &s.readCommunity},
                 {FcSnmp::kWriteCommunity, &s.writeCommunity},
                 {FcSnmp::kTrapCommunity, &s.trapCommunity}};
  for (const auto& f : fields)
    platform::ansi::FillField(out.data() + f.at, FcSnmp::kCommunitySize, CutCommunity(*f.text), true);
  // Clears only the two trap bits and keeps the other flags: 0xC0000005 with just traps enabled
  // becomes 0x80000005.
  uint32_t flags = platform::PayloadReader(block).BE32(FcSnmp::kFlags) & ~(FcSnmp::kTrapBit | FcSnmp::kAuthTrapBit);
  if (s.trapEnabled) flags |= FcSnmp::kTrapBit;
  if (s.authTrapEnabled) flags |= FcSnmp::kAuthTrapBit;
  platform::PutBE32(out.data() + FcSnmp::kFlags, flags);
  out[FcSnmp::kTargetPad] = 0;
  // Most significant byte first: 0x01020304 puts 01 at offset 233 and 04 at 236.
  platform::PutBE32(out.data() + FcSnmp::kTrapTarget, s.trapTarget);
  return out;
}

}  // namespace VkControl
