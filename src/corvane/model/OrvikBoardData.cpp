/*
 * Decodes and patches the fields of an audio board's block at fixed offsets. Reads go through
 * Byte() and Word(), with header, status and serial offsets counted from the base that enhanced_
 * selects; writes go straight into the borrowed block. Byte-wide channel fields are found with
 * ChannelByte(), while 16-bit fields are indexed directly. The board type moves some delay and
 * time-code fields to words, and useDefaults_ makes some getters return fixed values.
 * CarrySettings() needs no view: it merges a settings record into a status record.
 */
#include "corvane/model/OrvikBoardData.h"

#include <cstring>
#include <span>

namespace {
// The boards that keep their time-code and delay fields as 16-bit words.
constexpr int k256ChannelTypes[] = {59, 60, 65, 66};
}  // namespace

// No check is made here: block must outlive the view and hold kBlockSize bytes, the length Block()
// hands to its reader.
COrvikBoardData::COrvikBoardData(int boardType, uint8_t* block, int enhanced, int useDefaults)
    : block_(block), enhanced_(enhanced), boardType_(boardType), useDefaults_(useDefaults) {}

COrvikBoardData::~COrvikBoardData() = default;

bool COrvikBoardData::Is256ChannelType(int boardType) {
  for (int t : k256ChannelTypes)
    if (t == boardType) return true;
  return false;
}

bool COrvikBoardData::Is256Channel() const { return Is256ChannelType(boardType_); }

// Saves the status block, lays the settings over it, then copies the saved ranges back. Bytes
// beyond the settings' data length keep their old values. The enhanced argument must match the
// board's layout, or the wrong ranges are put back.
void COrvikBoardData::CarrySettings(const p2_present_board_parameter_data& params, p2_present_board_data& board,
                                    int enhanced) {
  struct Span {
    int from, to;  // block offsets, to excluded
  };
  // The status record's own fields, by layout (bases as the getters read them).
  static constexpr Span kStandard[] = {{0x400, 0x48A}, {0x500, 0x520}, {0x53D, 0x540}, {0x780, 0x7A0}};
  // 0x000-0x089 is the per-channel status, 0x100-0x13F the header and the four 8-byte SFP cages
  // from 0x120, 0x380-0x39F the 32 serial bytes. A new status field outside these ranges needs its
  // range added here, or the settings overwrite it.
  static constexpr Span kEnhanced[] = {{0x000, 0x08A}, {0x100, 0x140}, {0x380, 0x3A0}};
  uint8_t* block = board.bytes + P2BoardRecord::kData;
  uint8_t reported[kBlockSize];
  std::memcpy(reported, block, sizeof(reported));
  std::memcpy(block, params.bytes + P2BoardRecord::kParamBlock, P2BoardRecord::ParamDataLength(params));
  for (const Span& s : enhanced ? std::span<const Span>(kEnhanced) : std::span<const Span>(kStandard))
    std::memcpy(block + s.from, reported + s.from, static_cast<size_t>(s.to - s.from));
}

// Clears the mask bits, then ORs in value. With mask 0x30 and value 0x20, a byte of 0xB1 becomes
// 0x81 and then 0xA1; the bits outside the mask survive as long as value stays inside it.
void COrvikBoardData::Patch(int offset, BYTE mask, BYTE value) {
  block_[offset] = static_cast<uint8_t>((block_[offset] & ~mask) | value);
}

// Any nonzero value sets the bit, so a value cannot spill here: 2 with bit 0x80 still writes 0x80.
void COrvikBoardData::SetFlag(int offset, BYTE bit, BYTE value) { Patch(offset, bit, value ? bit : 0); }

// --- header ----------------------------------------------------------------------

COrvikBoardData::BYTE COrvikBoardData::GetBoardType() const { return HeaderByte(0x00); }
COrvikBoardData::BYTE COrvikBoardData::GetBackplaneConnType() const { return HeaderByte(0x01); }
// Three 5-bit revisions share this word, at bits 14-10, 9-5 and 4-0: 0x0C41 gives 3, 2 and 1.
COrvikBoardData::WORD COrvikBoardData::GetCPLDRevision() const { return (HeaderWord(0x02) >> 10) & 0x1F; }
COrvikBoardData::WORD COrvikBoardData::GetPRIFPGARevision() const { return (HeaderWord(0x02) >> 5) & 0x1F; }
COrvikBoardData::WORD COrvikBoardData::GetExpBoardRevision() const { return HeaderWord(0x02) & 0x1F; }
COrvikBoardData::WORD COrvikBoardData::GetMuxDemuxStartingIO() const {
  return static_cast<WORD>(HeaderByte(0x04) * 16);
}
COrvikBoardData::BYTE COrvikBoardData::GetBoardTemp() const { return HeaderByte(0x05); }
// The word at 0x06 packs seven fields. 0xA7E4 gives switch value 10, 3 for 24 V, and 3, 2, 1 and 0
// for the four fields after it.
COrvikBoardData::WORD COrvikBoardData::GetMidplaneSwitchValue() const { return (HeaderWord(0x06) >> 12) & 0x0F; }
// The bit is not shifted down, so the result is 0 or 0x0400; compare it with zero, not with 1.
COrvikBoardData::WORD COrvikBoardData::Get2pt5VStatus() const { return HeaderWord(0x06) & 0x0400; }
COrvikBoardData::WORD COrvikBoardData::Get24VStatus() const { return (HeaderWord(0x06) >> 8) & 0x03; }
COrvikBoardData::WORD COrvikBoardData::Get3pt3VStatus() const { return (HeaderWord(0x06) >> 6) & 0x03; }
COrvikBoardData::WORD COrvikBoardData::Get1pt2VStatus() const { return (HeaderWord(0x06) >> 4) & 0x03; }
COrvikBoardData::WORD COrvikBoardData::GetVIO1Status() const { return (HeaderWord(0x06) >> 2) & 0x03; }
COrvikBoardData::WORD COrvikBoardData::GetVIO2Status() const { return HeaderWord(0x06) & 0x03; }
COrvikBoardData::WORD COrvikBoardData::GetMAC0ErrorCount() const { return HeaderWord(0x08); }
COrvikBoardData::BYTE COrvikBoardData::GetFanCtlr1PSStatus() const { return HeaderByte(0x0A) & 0x08; }
COrvikBoardData::BYTE COrvikBoardData::GetFanCtlr1FanStatus() const { return HeaderByte(0x0A) & 0x04; }
COrvikBoardData::BYTE COrvikBoardData::GetFanCtlr2PSStatus() const { return HeaderByte(0x0A) & 0x02; }
COrvikBoardData::BYTE COrvikBoardData::GetFanCtlr2FanStatus() const { return HeaderByte(0x0A) & 0x01; }
COrvikBoardData::BYTE COrvikBoardData::GetSyncReference() const { return HeaderByte(0x0B); }
COrvikBoardData::BYTE COrvikBoardData::GetActiveRxPort() const { return HeaderByte(0x0D) & 0x08; }
COrvikBoardData::BYTE COrvikBoardData::GetPortConnection() const { return HeaderByte(0x0D) & 0x04; }
COrvikBoardData::BYTE COrvikBoardData::GetMAC1Fail() const { return HeaderByte(0x0D) & 0x02; }
COrvikBoardData::BYTE COrvikBoardData::GetMAC0Fail() const { return HeaderByte(0x0D) & 0x01; }
COrvikBoardData::WORD COrvikBoardData::GetMAC1ErrorCount() const { return HeaderWord(0x0E); }
COrvikBoardData::WORD COrvikBoardData::GetPHY0Status() const { return HeaderWord(0x10); }
COrvikBoardData::WORD COrvikBoardData::GetPHY1Status() const { return HeaderWord(0x12); }
COrvikBoardData::BYTE COrvikBoardData::GetCyclone1Rev() const { return HeaderByte(0x14); }
COrvikBoardData::BYTE COrvikBoardData::GetCyclone0Rev() const { return HeaderByte(0x15); }
COrvikBoardData::BYTE COrvikBoardData::GetCyclone3Rev() const { return HeaderByte(0x16); }
COrvikBoardData::BYTE COrvikBoardData::GetCyclone2Rev() const { return HeaderByte(0x17); }
COrvikBoardData::WORD COrvikBoardData::GetTotalDelayUnits() const { return HeaderWord(0x18); }
COrvikBoardData::WORD COrvikBoardData::GetSamplesPerDelayUnit() const { return HeaderWord(0x1A); }
COrvikBoardData::WORD COrvikBoardData::GetReSyncCounter() const { return HeaderWord(0x1C); }
COrvikBoardData::BYTE COrvikBoardData::GetVirtex4Rev() const { return HeaderByte(0x1E); }
COrvikBoardData::BYTE COrvikBoardData::GetCPLDRev() const { return HeaderByte(0x1F); }

// Takes the 32 bytes with each pair swapped (i ^ 1 gives offsets 1, 0, 3, 2 and so on) and returns
// them as UTF-8. A byte from 0x80 up becomes two, 0xE9 for example 0xC3 0xA9, so the string can be
// up to 64 bytes long.
std::string COrvikBoardData::GetSerialNumber() const {
  const int base = HeaderBase() + 0x280;
  std::string text;
  for (int i = 0; i < 32; ++i) {
    // Latin-1: the byte is the code point.
    const unsigned ch = Byte(base + (i ^ 1));
    if (ch < 0x80) {
      text += static_cast<char>(ch);
    } else {
      text += static_cast<char>(0xC0 | (ch >> 6));
      text += static_cast<char>(0x80 | (ch & 0x3F));
    }
  }
  return text;
}

// --- frame-controller module ---------------------------------------------------------

COrvikBoardData::WORD COrvikBoardData::GetPeltoFiberLinkStatus(int link) const {
  if (!enhanced_) {
    if (link < 1 || link > 3) return 0xFFFF;
    return (Byte(0x509) >> (link + 3)) & 1;
  }
  if (link < 1 || link > 4) return 0xFFFF;
  const BYTE b = Byte(0x10A);
  // The high nibble tells whether a link has a status to return, the low nibble holds it. With
  // 0x21, link 2 returns 0 (bit 5 set, bit 1 clear) and link 1 returns 0xFFFF because bit 4 is
  // clear.
  if (!(b & (1 << (link + 3)))) return 0xFFFF;
  return (b >> (link - 1)) & 1;
}

// The version and status getters from here on use absolute offsets and do not look at enhanced_:
// 0x53D-0x53F go with the standard layout, 0x103 and 0x107 with the enhanced one, so the caller
// must choose.
COrvikBoardData::BYTE COrvikBoardData::GetPeltoCPLDVersion() const { return Byte(0x53D); }
COrvikBoardData::BYTE COrvikBoardData::GetPeltoV4Version() const { return Byte(0x53E); }
COrvikBoardData::BYTE COrvikBoardData::GetPeltoV2Version() const { return Byte(0x53F); }
COrvikBoardData::BYTE COrvikBoardData::GetEPeltoFPAGVersion() const { return Byte(0x103); }
COrvikBoardData::BYTE COrvikBoardData::GetEPelto1p0Status() const { return Byte(0x107) & 1; }
COrvikBoardData::BYTE COrvikBoardData::GetEPelto2p5Status() const { return (Byte(0x107) >> 1) & 1; }
COrvikBoardData::BYTE COrvikBoardData::GetEPelto3p3Status() const { return (Byte(0x107) >> 2) & 1; }
COrvikBoardData::BYTE COrvikBoardData::GetEPeltoSerdes1Status() const { return (Byte(0x107) >> 3) & 1; }
COrvikBoardData::BYTE COrvikBoardData::GetEPeltoSerdes2Status() const { return (Byte(0x107) >> 4) & 1; }

COrvikBoardData::BYTE COrvikBoardData::GetEPeltoSFPStatus(int sfp, WORD& a, WORD& b, WORD& c, WORD& d) const {
  // On this return a to d are left unassigned, so callers must check the result before using them.
  if (sfp < 0 || sfp > 3) return 0xFF;
  const int base = 0x120 + 8 * sfp;
  // Little-endian, unlike the rest of the block.
  auto le = [this](int o) { return Block().LE16(static_cast<size_t>(o)); };
  a = le(base);
  b = le(base + 2);
  c = le(base + 4);
  d = le(base + 6);
  return 0;
}

// --- per-channel status -----------------------------------------------------------------

COrvikBoardData::BYTE COrvikBoardData::GetAESInputCarrier(int c) const {
  return (Byte(StatusBase() + ChannelByte(c)) >> 4) & 0x0F;
}
COrvikBoardData::BYTE COrvikBoardData::GetChanConfidence(int c) const {
  return Byte(StatusBase() + ChannelByte(c)) & 0x04;
}
COrvikBoardData::BYTE COrvikBoardData::GetMADIInputFrameErrorCount(int c) const {
  // The MADI status fields are two bytes each, from 0x80 to 0x89, so c must be 1 or 2: channel 3
  // would land on 0x83, inside the invalid-decode pair.
  return Byte(StatusBase() + 0x80 + ChannelByte(c));
}
COrvikBoardData::BYTE COrvikBoardData::GetMADIInputInvalidDecodeCount(int c) const {
  return Byte(StatusBase() + 0x82 + ChannelByte(c));
}
COrvikBoardData::BYTE COrvikBoardData::GetMADIInputTimeSlotCount(int c) const {
  return Byte(StatusBase() + 0x84 + ChannelByte(c));
}
COrvikBoardData::BYTE COrvikBoardData::GetMADIInputCDRLOSStatus(int c) const {
  return Byte(StatusBase() + 0x86 + ChannelByte(c)) & 0x02;
}
COrvikBoardData::BYTE COrvikBoardData::GetMADIInputCDRLockStatus(int c) const {
  return Byte(StatusBase() + 0x86 + ChannelByte(c)) & 0x01;
}
COrvikBoardData::BYTE COrvikBoardData::GetMADIInputPortFrameRate(int c) const {
  return Byte(StatusBase() + 0x88 + ChannelByte(c)) & 0x01;
}

// --- channel settings ----------------------------------------------------------------------

COrvikBoardData::BYTE COrvikBoardData::GetInvertPhase(int c) const {
  const BYTE v = Byte(ChannelByte(c)) & 0x80;
  return useDefaults_ ? 0 : v;
}
COrvikBoardData::BYTE COrvikBoardData::GetStereoFix(int c) const {
  const BYTE v = (Byte(ChannelByte(c)) >> 4) & 0x03;
  return useDefaults_ ? 0 : v;
}
COrvikBoardData::BYTE COrvikBoardData::GetCoarseGain(int c, int flag) const {
  const BYTE v = Byte(ChannelByte(c)) & 0x03;
  if (useDefaults_) return flag ? 2 : 0;
  return v;
}
COrvikBoardData::BYTE COrvikBoardData::GetAESSampleRate(int c) const {
  if (useDefaults_) return 0;
  // These are the same two bits GetCoarseGain() reads, so setting either one changes what the
  // other returns.
  return Byte(ChannelByte(c)) & 0x03;
}
COrvikBoardData::WORD COrvikBoardData::GetDelayOnOff(int c) const {
  // On is 1 for the 256-channel types and 0x80 for the others, so test against zero. The words
  // start at 0x400 for channel 1, without the pair swap, and channel 256 ends at 0x5FF, just below
  // the delay amounts.
  const WORD v = Is256Channel() ? ((Word(0x3FE + 2 * c) >> 15) & 1) : (Byte(0x80 + ChannelByte(c)) & 0x80);
  return useDefaults_ ? 0 : v;
}
COrvikBoardData::WORD COrvikBoardData::GetDelayChan(int c) const {
  // useDefaults_ is not consulted: the stored channel comes back even where GetDelayOnOff()
  // returns its default of 0.
  return Is256Channel() ? (Word(0x3FE + 2 * c) & 0xFF) : (Byte(0x80 + ChannelByte(c)) & 0x7F);
}
COrvikBoardData::BYTE COrvikBoardData::GetAudioGain(int c) const {
  const BYTE v = Byte(0x100 + ChannelByte(c));
  return useDefaults_ ? 60 : v;
}
COrvikBoardData::WORD COrvikBoardData::GetDelayAmount(int k) const {
  const WORD v = Is256Channel() ? Word(0x600 + 2 * k) : Word(0x180 + 2 * k);
  return useDefaults_ ? 0 : v;
}
COrvikBoardData::BYTE COrvikBoardData::GetMADISlotCount(int c) const {
  return (Byte(0x280 + ChannelByte(c)) >> 2) & 0x3F;
}
COrvikBoardData::BYTE COrvikBoardData::GetMADIInputConn(int c) const {
  return (Byte(0x280 + ChannelByte(c)) >> 2) & 0x03;
}
COrvikBoardData::BYTE COrvikBoardData::GetMADIPortFrameRate(int c) const { return Byte(0x280 + ChannelByte(c)) & 0x02; }
COrvikBoardData::BYTE COrvikBoardData::GetMADIEncMode(int c) const { return Byte(0x280 + ChannelByte(c)) & 0x01; }
COrvikBoardData::BYTE COrvikBoardData::GetDelayModeValue() const { return Byte(0x282); }
COrvikBoardData::BYTE COrvikBoardData::IsEmbGrpMute(int i) const { return Byte(0x288 + i); }

COrvikBoardData::WORD COrvikBoardData::IsMuxDemuxTimeCodeEnabled(int i) const {
  if (useDefaults_) return 0;
  // Words for i = 0 to 15 fill 0x2A0-0x2BF, right up to the group bytes at 0x2C0. On is 1 in the
  // word form and 0x80 in the byte form.
  return Is256Channel() ? ((Word(0x2A0 + 2 * i) >> 15) & 1) : (Byte(0x2A0 + i) & 0x80);
}
COrvikBoardData::WORD COrvikBoardData::GetMuxDemuxTCChannel(int i) const {
  if (useDefaults_) return 0;
  return Is256Channel() ? (Word(0x2A0 + 2 * i) & 0xFF) : (Byte(0x2A0 + i) & 0x7F);
}
// Mux and demux read the same byte and differ in the width of the number: 0xA5 is enabled (0x80)
// for both, with group 5 for mux but 37 for demux.
COrvikBoardData::BYTE COrvikBoardData::MuxIsEmbGrpEnabled(int i) const { return Byte(0x2C0 + i) & 0x80; }
COrvikBoardData::BYTE COrvikBoardData::DemuxIsEmbGrpEnabled(int i) const { return Byte(0x2C0 + i) & 0x80; }
COrvikBoardData::BYTE COrvikBoardData::MuxGetEmbGrpNumber(int i) const { return Byte(0x2C0 + i) & 0x1F; }
COrvikBoardData::BYTE COrvikBoardData::DemuxGetEmbGrpNumber(int i) const { return Byte(0x2C0 + i) & 0x3F; }

// Setters write the byte fields whatever the board type; a value wider than
// its field spills into the bits above, as the boards' tools expect.
void COrvikBoardData::SetInvertPhase(BYTE value, int c) { SetFlag(ChannelByte(c), 0x80, value); }
void COrvikBoardData::SetStereoFix(BYTE value, int c) { Patch(ChannelByte(c), 0x30, static_cast<BYTE>(value << 4)); }
void COrvikBoardData::SetCoarseGain(BYTE value, int c) { Patch(ChannelByte(c), 0x03, value); }
void COrvikBoardData::SetAESSampleRate(BYTE value, int c) { Patch(ChannelByte(c), 0x03, value); }
void COrvikBoardData::SetDelayOnOff(BYTE value, int c) { SetFlag(0x80 + ChannelByte(c), 0x80, value); }
// Keep value within 0 to 127: bit 7 is the on/off flag, so 128 would switch the delay on.
void COrvikBoardData::SetDelayChan(BYTE value, int c) { Patch(0x80 + ChannelByte(c), 0x7F, value); }
void COrvikBoardData::SetAudioGain(BYTE value, int c) { block_[0x100 + ChannelByte(c)] = value; }
void COrvikBoardData::SetDelayAmount(WORD value, int k) {
  block_[0x180 + 2 * k] = static_cast<uint8_t>(value >> 8);
  block_[0x180 + 2 * k + 1] = static_cast<uint8_t>(value);
}
void COrvikBoardData::SetMADISlotCount(BYTE value, int c) {
  const int o = 0x280 + ChannelByte(c);
  // Bits 1-0 hold the frame rate and encoding mode and are kept. Values 0 to 63 fit; 64 is shifted
  // out of the byte and stores 0. The input connection shares bits 3-2, so writing one changes the
  // other.
  block_[o] = static_cast<uint8_t>((block_[o] & 0x03) | (value << 2));
}
void COrvikBoardData::SetMADIInputConn(BYTE value, int c) {
  Patch(0x280 + ChannelByte(c), 0x0C, static_cast<BYTE>(value << 2));
}
void COrvikBoardData::SetMADIPortFrameRate(BYTE value, int c) { SetFlag(0x280 + ChannelByte(c), 0x02, value); }
// Patch() takes value as it is, so 2 would set the frame-rate bit; pass 0 or 1.
void COrvikBoardData::SetMADIEncMode(BYTE value, int c) { Patch(0x280 + ChannelByte(c), 0x01, value); }
void COrvikBoardData::SetDelayModeValue(BYTE value) { block_[0x282] = value; }
