#pragma once
// A view over the 2,048-byte data block of an audio board's status record or
// of its channel-settings record: getters decode fields, setters patch a copy
// the caller owns. The view borrows the block; nothing is copied or freed.
#include <cstdint>
#include <string>

#include "platform/ByteOrder.h"
#include "vkshared/P2BoardRecords.h"

class COrvikBoardData {
 public:
  using BYTE = uint8_t;
  using WORD = uint16_t;

  static constexpr int kBlockSize = 2048;

  // (board type, block, enhanced layout, use defaults).
  COrvikBoardData(int boardType, uint8_t* block, int enhanced, int useDefaults = 0);
  COrvikBoardData(const COrvikBoardData&) = default;
  COrvikBoardData& operator=(const COrvikBoardData&) = default;
  virtual ~COrvikBoardData();

  // Header base B, status base S and serial base of the layout.
  int HeaderBase() const { return enhanced_ ? 0x100 : 0x500; }
  int StatusBase() const { return HeaderBase() - 0x100; }
  // Byte of channel c (from 1): two channels per word, the pair swapped.
  static int ChannelByte(int c) { return (c - 1) ^ 1; }
  bool Is256Channel() const;
  // The board types that keep their time-code and delay fields as 16-bit words.
  static bool Is256ChannelType(int boardType);

  // Carries a settings record's block, as far as its data length, over a
  // status record's block (an Apply, a restore), keeping the status record's
  // own fields: the per-channel status, the header with the module fields,
  // the serial number, and in the enhanced layout the SFP cages. Settings
  // change; what the board reported of its health and identity does not.
  static void CarrySettings(const p2_present_board_parameter_data& params, p2_present_board_data& board, int enhanced);

  // --- header ----------------------------------------------------------------
  BYTE GetBoardType() const;
  BYTE GetBackplaneConnType() const;
  WORD GetCPLDRevision() const;
  WORD GetPRIFPGARevision() const;
  WORD GetExpBoardRevision() const;
  WORD GetMuxDemuxStartingIO() const;
  BYTE GetBoardTemp() const;
  WORD GetMidplaneSwitchValue() const;
  WORD Get2pt5VStatus() const;
  WORD Get24VStatus() const;
  WORD Get3pt3VStatus() const;
  WORD Get1pt2VStatus() const;
  WORD GetVIO1Status() const;
  WORD GetVIO2Status() const;
  WORD GetMAC0ErrorCount() const;
  BYTE GetFanCtlr1PSStatus() const;
  BYTE GetFanCtlr1FanStatus() const;
  BYTE GetFanCtlr2PSStatus() const;
  BYTE GetFanCtlr2FanStatus() const;
  BYTE GetSyncReference() const;
  BYTE GetActiveRxPort() const;
  BYTE GetPortConnection() const;
  BYTE GetMAC1Fail() const;
  BYTE GetMAC0Fail() const;
  WORD GetMAC1ErrorCount() const;
  WORD GetPHY0Status() const;
  WORD GetPHY1Status() const;
  BYTE GetCyclone1Rev() const;
  BYTE GetCyclone0Rev() const;
  BYTE GetCyclone3Rev() const;
  BYTE GetCyclone2Rev() const;
  WORD GetTotalDelayUnits() const;
  WORD GetSamplesPerDelayUnit() const;
  WORD GetReSyncCounter() const;
  BYTE GetVirtex4Rev() const;
  BYTE GetCPLDRev() const;
  // Always 32 characters, one per byte (Latin-1); zero bytes stay in the text.
  std::string GetSerialNumber() const;

  // --- frame-controller module ------------------------------------------------
  WORD GetPeltoFiberLinkStatus(int link) const;
  BYTE GetPeltoCPLDVersion() const;
  BYTE GetPeltoV4Version() const;
  BYTE GetPeltoV2Version() const;
  BYTE GetEPeltoFPAGVersion() const;
  BYTE GetEPelto1p0Status() const;
  BYTE GetEPelto2p5Status() const;
  BYTE GetEPelto3p3Status() const;
  BYTE GetEPeltoSerdes1Status() const;
  BYTE GetEPeltoSerdes2Status() const;
  // The four little-endian words of SFP cage 0..3; 0, or 0xFF for another cage.
  BYTE GetEPeltoSFPStatus(int sfp, WORD& a, WORD& b, WORD& c, WORD& d) const;

  // --- per-channel status ---------------------------------------------------------
  BYTE GetAESInputCarrier(int c) const;
  BYTE GetChanConfidence(int c) const;
  BYTE GetMADIInputFrameErrorCount(int c) const;
  BYTE GetMADIInputInvalidDecodeCount(int c) const;
  BYTE GetMADIInputTimeSlotCount(int c) const;
  BYTE GetMADIInputCDRLOSStatus(int c) const;
  BYTE GetMADIInputCDRLockStatus(int c) const;
  BYTE GetMADIInputPortFrameRate(int c) const;

  // --- channel settings -------------------------------------------------------------
  BYTE GetInvertPhase(int c) const;
  BYTE GetStereoFix(int c) const;
  BYTE GetCoarseGain(int c, int flag) const;
  BYTE GetAESSampleRate(int c) const;
  WORD GetDelayOnOff(int c) const;
  WORD GetDelayChan(int c) const;
  BYTE GetAudioGain(int c) const;
  WORD GetDelayAmount(int k) const;
  BYTE GetMADISlotCount(int c) const;
  BYTE GetMADIInputConn(int c) const;
  BYTE GetMADIPortFrameRate(int c) const;
  BYTE GetMADIEncMode(int c) const;
  BYTE GetDelayModeValue() const;
  BYTE IsEmbGrpMute(int i) const;
  WORD IsMuxDemuxTimeCodeEnabled(int i) const;
  WORD GetMuxDemuxTCChannel(int i) const;
  BYTE MuxIsEmbGrpEnabled(int i) const;
  BYTE DemuxIsEmbGrpEnabled(int i) const;
  BYTE MuxGetEmbGrpNumber(int i) const;
  BYTE DemuxGetEmbGrpNumber(int i) const;

  void SetInvertPhase(BYTE value, int c);
  void SetStereoFix(BYTE value, int c);
  void SetCoarseGain(BYTE value, int c);
  void SetAESSampleRate(BYTE value, int c);
  void SetDelayOnOff(BYTE value, int c);
  void SetDelayChan(BYTE value, int c);
  void SetAudioGain(BYTE value, int c);
  void SetDelayAmount(WORD value, int k);
  void SetMADISlotCount(BYTE value, int c);
  void SetMADIInputConn(BYTE value, int c);
  void SetMADIPortFrameRate(BYTE value, int c);
  void SetMADIEncMode(BYTE value, int c);
  void SetDelayModeValue(BYTE value);

 private:
  platform::PayloadReader Block() const { return platform::PayloadReader(block_, kBlockSize); }
  BYTE Byte(int offset) const { return Block().U8(static_cast<size_t>(offset)); }
  WORD Word(int offset) const { return Block().BE16(static_cast<size_t>(offset)); }
  WORD HeaderWord(int offset) const { return Word(HeaderBase() + offset); }
  BYTE HeaderByte(int offset) const { return Byte(HeaderBase() + offset); }
  // Replaces the bits of mask in the byte with value (not masked: it may spill upward).
  void Patch(int offset, BYTE mask, BYTE value);
  void SetFlag(int offset, BYTE bit, BYTE value);

  uint8_t* block_;
  int enhanced_;
  int boardType_;
  int useDefaults_;
};
