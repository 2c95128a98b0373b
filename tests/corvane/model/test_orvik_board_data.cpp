// The audio board data view: header bases by layout, the channel-to-byte
// rule, the 256-channel words, use defaults, setters that keep the other bits
// of their byte, the little-endian SFP words and the serial number.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "corvane/model/OrvikBoardData.h"

namespace {

using Block = std::array<uint8_t, 2048>;

// One block holding a distinct header at both bases (0x500 standard, 0x100
// enhanced), written byte by byte from the layout tables.
Block HeaderFixture() {
  Block b{};
  auto header = [&b](int base, uint8_t seed) {
    b[base + 0x00] = seed;      // board type
    b[base + 0x01] = seed + 1;  // backplane
    b[base + 0x02] = 0x5D;      // 0101 1101 0110 0011: CPLD 23, FPGA 11, expansion 3
    b[base + 0x03] = 0x63;
    b[base + 0x04] = 3;         // starting I/O 48
    b[base + 0x05] = seed + 5;  // temperature
    b[base + 0x06] = 0xA7;      // midplane 10, 2.5 V good, 24 V 3
    b[base + 0x07] = 0xE6;      // 3.3 V 3, 1.2 V 2, VIO1 1, VIO2 2
    b[base + 0x08] = 0x01;      // MAC 0 errors 0x0102
    b[base + 0x09] = 0x02;
    b[base + 0x0A] = 0x0A;       // fan ctlr 1 PS, fan ctlr 2 PS
    b[base + 0x0B] = seed + 11;  // sync reference
    b[base + 0x0D] = 0x09;       // active rx port, MAC 0 failed
    b[base + 0x0E] = 0x03;       // MAC 1 errors 0x0304
    b[base + 0x0F] = 0x04;
    b[base + 0x10] = 0x05;  // PHY 0 0x0506
    b[base + 0x11] = 0x06;
    b[base + 0x12] = 0x07;  // PHY 1 0x0708
    b[base + 0x13] = 0x08;
    b[base + 0x14] = 21;  // Cyclone 1
    b[base + 0x15] = 20;  // Cyclone 0
    b[base + 0x16] = 23;  // Cyclone 3
    b[base + 0x17] = 22;  // Cyclone 2
    b[base + 0x18] = 0x00;
    b[base + 0x19] = 0x40;  // delay units 64
    b[base + 0x1A] = 0x00;
    b[base + 0x1B] = 0x30;  // samples per unit 48
    b[base + 0x1C] = 0x12;
    b[base + 0x1D] = 0x34;  // re-sync 0x1234
    b[base + 0x1E] = 44;    // Virtex-4
    b[base + 0x1F] = 45;    // CPLD byte
  };
  header(0x500, 0x10);
  header(0x100, 0x60);
  b[0x100 + 0x06] = 0x00;  // the enhanced header's high rail byte
  b[0x509] = 0x50;         // links 1 and 3 up
  b[0x53D] = 7;
  b[0x53E] = 8;
  b[0x53F] = 9;
  // The module fields overlap the enhanced header: 0x103 is the revision
  // word's low byte, 0x107 the rail word's, 0x10A the fan byte.
  b[0x103] = 0x2A;  // EPelto FPGA version
  b[0x107] = 0x15;  // 1.0 V, 3.3 V, SerDes 2 good
  b[0x10A] = 0xA2;  // links 2 and 4 fitted, link 2 up
  // SFP cage 1: little-endian words 0x1310, 0x0025, 0x0150, 0x0180.
  const uint8_t sfp1[8] = {0x10, 0x13, 0x25, 0x00, 0x50, 0x01, 0x80, 0x01};
  for (int i = 0; i < 8; ++i) b[0x128 + i] = sfp1[i];
  return b;
}

struct HeaderCase {
  const char* name;
  std::function<int(const COrvikBoardData&)> get;
  int standard;
  int enhanced;
};

TEST(OrvikBoardData, EveryHeaderGetterReadsItsLayoutsBase) {
  Block b = HeaderFixture();
  const COrvikBoardData standard(28, b.data(), 0);
  const COrvikBoardData enhanced(28, b.data(), 1);
  const HeaderCase cases[] = {
      {"GetBoardType", [](auto& v) { return v.GetBoardType(); }, 0x10, 0x60},
      {"GetBackplaneConnType", [](auto& v) { return v.GetBackplaneConnType(); }, 0x11, 0x61},
      {"GetCPLDRevision", [](auto& v) { return v.GetCPLDRevision(); }, 23, 23},
      {"GetPRIFPGARevision", [](auto& v) { return v.GetPRIFPGARevision(); }, 11, 9},
      {"GetExpBoardRevision", [](auto& v) { return v.GetExpBoardRevision(); }, 3, 10},
      {"GetMuxDemuxStartingIO", [](auto& v) { return v.GetMuxDemuxStartingIO(); }, 48, 48},
      {"GetBoardTemp", [](auto& v) { return v.GetBoardTemp(); }, 0x15, 0x65},
      {"GetMidplaneSwitchValue", [](auto& v) { return v.GetMidplaneSwitchValue(); }, 10, 0},
      {"Get2pt5VStatus", [](auto& v) { return v.Get2pt5VStatus(); }, 0x400, 0},
      {"Get24VStatus", [](auto& v) { return v.Get24VStatus(); }, 3, 0},
      {"Get3pt3VStatus", [](auto& v) { return v.Get3pt3VStatus(); }, 3, 0},
      {"Get1pt2VStatus", [](auto& v) { return v.Get1pt2VStatus(); }, 2, 1},
      {"GetVIO1Status", [](auto& v) { return v.GetVIO1Status(); }, 1, 1},
      {"GetVIO2Status", [](auto& v) { return v.GetVIO2Status(); }, 2, 1},
      {"GetMAC0ErrorCount", [](auto& v) { return v.GetMAC0ErrorCount(); }, 0x0150, 0x0102},  // 0x509 is the link byte
      {"GetFanCtlr1PSStatus", [](auto& v) { return v.GetFanCtlr1PSStatus(); }, 0x08, 0},
      {"GetFanCtlr1FanStatus", [](auto& v) { return v.GetFanCtlr1FanStatus(); }, 0, 0},
      {"GetFanCtlr2PSStatus", [](auto& v) { return v.GetFanCtlr2PSStatus(); }, 0x02, 0x02},
      {"GetFanCtlr2FanStatus", [](auto& v) { return v.GetFanCtlr2FanStatus(); }, 0, 0},
      {"GetSyncReference", [](auto& v) { return v.GetSyncReference(); }, 0x1B, 0x6B},
      {"GetActiveRxPort", [](auto& v) { return v.GetActiveRxPort(); }, 0x08, 0x08},
      {"GetPortConnection", [](auto& v) { return v.GetPortConnection(); }, 0, 0},
      {"GetMAC1Fail", [](auto& v) { return v.GetMAC1Fail(); }, 0, 0},
      {"GetMAC0Fail", [](auto& v) { return v.GetMAC0Fail(); }, 0x01, 0x01},
      {"GetMAC1ErrorCount", [](auto& v) { return v.GetMAC1ErrorCount(); }, 0x0304, 0x0304},
      {"GetPHY0Status", [](auto& v) { return v.GetPHY0Status(); }, 0x0506, 0x0506},
      {"GetPHY1Status", [](auto& v) { return v.GetPHY1Status(); }, 0x0708, 0x0708},
      {"GetCyclone1Rev", [](auto& v) { return v.GetCyclone1Rev(); }, 21, 21},
      {"GetCyclone0Rev", [](auto& v) { return v.GetCyclone0Rev(); }, 20, 20},
      {"GetCyclone3Rev", [](auto& v) { return v.GetCyclone3Rev(); }, 23, 23},
      {"GetCyclone2Rev", [](auto& v) { return v.GetCyclone2Rev(); }, 22, 22},
      {"GetTotalDelayUnits", [](auto& v) { return v.GetTotalDelayUnits(); }, 64, 64},
      {"GetSamplesPerDelayUnit", [](auto& v) { return v.GetSamplesPerDelayUnit(); }, 48, 48},
      {"GetReSyncCounter", [](auto& v) { return v.GetReSyncCounter(); }, 0x1234, 0x1234},
      {"GetVirtex4Rev", [](auto& v) { return v.GetVirtex4Rev(); }, 44, 44},
      {"GetCPLDRev", [](auto& v) { return v.GetCPLDRev(); }, 45, 45},
      // Module fields ignore the layout flag, except the fibre links.
      {"GetPeltoCPLDVersion", [](auto& v) { return v.GetPeltoCPLDVersion(); }, 7, 7},
      {"GetPeltoV4Version", [](auto& v) { return v.GetPeltoV4Version(); }, 8, 8},
      {"GetPeltoV2Version", [](auto& v) { return v.GetPeltoV2Version(); }, 9, 9},
      {"GetEPeltoFPAGVersion", [](auto& v) { return v.GetEPeltoFPAGVersion(); }, 0x2A, 0x2A},
      {"GetEPelto1p0Status", [](auto& v) { return v.GetEPelto1p0Status(); }, 1, 1},
      {"GetEPelto2p5Status", [](auto& v) { return v.GetEPelto2p5Status(); }, 0, 0},
      {"GetEPelto3p3Status", [](auto& v) { return v.GetEPelto3p3Status(); }, 1, 1},
      {"GetEPeltoSerdes1Status", [](auto& v) { return v.GetEPeltoSerdes1Status(); }, 0, 0},
      {"GetEPeltoSerdes2Status", [](auto& v) { return v.GetEPeltoSerdes2Status(); }, 1, 1},
      {"link 1", [](auto& v) { return v.GetPeltoFiberLinkStatus(1); }, 1, 0xFFFF},
      {"link 2", [](auto& v) { return v.GetPeltoFiberLinkStatus(2); }, 0, 1},
      {"link 3", [](auto& v) { return v.GetPeltoFiberLinkStatus(3); }, 1, 0xFFFF},
      {"link 4", [](auto& v) { return v.GetPeltoFiberLinkStatus(4); }, 0xFFFF, 0},
      {"link 0", [](auto& v) { return v.GetPeltoFiberLinkStatus(0); }, 0xFFFF, 0xFFFF},
      {"link 5", [](auto& v) { return v.GetPeltoFiberLinkStatus(5); }, 0xFFFF, 0xFFFF},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.get(standard), c.standard) << c.name << " standard";
    EXPECT_EQ(c.get(enhanced), c.enhanced) << c.name << " enhanced";
  }
}

TEST(OrvikBoardData, SfpWordsAreLittleEndianAndOtherCagesAreRefused) {
  Block b = HeaderFixture();
  const COrvikBoardData v(28, b.data(), 1);
  uint16_t w[4] = {1, 2, 3, 4};
  EXPECT_EQ(v.GetEPeltoSFPStatus(1, w[0], w[1], w[2], w[3]), 0);
  EXPECT_EQ(w[0], 0x1310);
  EXPECT_EQ(w[1], 0x0025);
  EXPECT_EQ(w[2], 0x0150);
  EXPECT_EQ(w[3], 0x0180);
  for (int cage : {-1, 4}) {
    uint16_t x[4] = {7, 7, 7, 7};
    EXPECT_EQ(v.GetEPeltoSFPStatus(cage, x[0], x[1], x[2], x[3]), 0xFF);
    EXPECT_EQ(x[0], 7);  // untouched
  }
}

TEST(OrvikBoardData, SerialNumberIsAlways32CharactersWithPairsSwapped) {
  Block b{};
  b[0x780] = 'B';
  b[0x781] = 'A';
  const COrvikBoardData standard(28, b.data(), 0);
  const std::string s = standard.GetSerialNumber();
  ASSERT_EQ(s.size(), 32u);
  EXPECT_EQ(s.substr(0, 2), "AB");
  EXPECT_EQ(s.find_first_not_of('\0', 2), std::string::npos);
  // Enhanced base 0x380; a byte above 127 is one Latin-1 character.
  b[0x380] = 0xE9;
  b[0x381] = 'x';
  const std::string e = COrvikBoardData(28, b.data(), 1).GetSerialNumber();
  EXPECT_EQ(e.substr(0, 3), "x\xC3\xA9");
  EXPECT_EQ(e.size(), 33u);  // 32 characters, one of two bytes
}

TEST(OrvikBoardData, ChannelSettingsUseTheSwappedPairRule) {
  Block b{};
  b[1] = 0x80 | 0x30 | 0x02;  // channel 1: invert, stereo fix 3, coarse gain 2
  b[0] = 0x01;                // channel 2: coarse gain 1
  b[0x100 + 62] = 55;         // channel 64's gain
  b[0x80 + 1] = 0x85;         // channel 1: delay on, delay channel 5
  b[0x180 + 2 * 3] = 0x01;    // delay amount k = 3
  b[0x180 + 2 * 3 + 1] = 0x02;
  b[0x280 + 1] = 0xB7;  // channel 1 MADI: slot count 45, conn 1, frame rate, enc mode
  b[0x282] = 9;
  b[0x288 + 2] = 0x33;
  b[0x2A0 + 1] = 0x85;  // time code enabled, channel 5 (index 1, no swap)
  b[0x2C0 + 4] = 0xBF;
  b[0x400 + 1] = 0xA4;  // status of channel 1 (standard S = 0x400): carrier 10, confidence
  b[0x480 + 0] = 17;    // MADI frame errors of channel 2
  b[0x486 + 1] = 0x03;  // CDR LOS and lock of channel 1
  const COrvikBoardData v(28, b.data(), 0);
  EXPECT_EQ(COrvikBoardData::ChannelByte(1), 1);
  EXPECT_EQ(COrvikBoardData::ChannelByte(2), 0);
  EXPECT_EQ(COrvikBoardData::ChannelByte(4), 2);
  EXPECT_EQ(v.GetInvertPhase(1), 0x80);
  EXPECT_EQ(v.GetStereoFix(1), 3);
  EXPECT_EQ(v.GetCoarseGain(1, 0), 2);
  EXPECT_EQ(v.GetCoarseGain(2, 1), 1);
  EXPECT_EQ(v.GetAESSampleRate(1), 2);
  EXPECT_EQ(v.GetAudioGain(64), 55);
  EXPECT_EQ(v.GetDelayOnOff(1), 0x80);
  EXPECT_EQ(v.GetDelayChan(1), 5);
  EXPECT_EQ(v.GetDelayAmount(3), 0x0102);
  EXPECT_EQ(v.GetMADISlotCount(1), 45);
  EXPECT_EQ(v.GetMADIInputConn(1), 1);
  EXPECT_EQ(v.GetMADIPortFrameRate(1), 0x02);
  EXPECT_EQ(v.GetMADIEncMode(1), 1);
  EXPECT_EQ(v.GetDelayModeValue(), 9);
  EXPECT_EQ(v.IsEmbGrpMute(2), 0x33);
  EXPECT_EQ(v.IsMuxDemuxTimeCodeEnabled(1), 0x80);
  EXPECT_EQ(v.GetMuxDemuxTCChannel(1), 5);
  EXPECT_EQ(v.MuxIsEmbGrpEnabled(4), 0x80);
  EXPECT_EQ(v.DemuxIsEmbGrpEnabled(4), 0x80);
  EXPECT_EQ(v.MuxGetEmbGrpNumber(4), 0x1F);
  EXPECT_EQ(v.DemuxGetEmbGrpNumber(4), 0x3F);
  EXPECT_EQ(v.GetAESInputCarrier(1), 10);
  EXPECT_EQ(v.GetChanConfidence(1), 0x04);
  EXPECT_EQ(v.GetMADIInputFrameErrorCount(2), 17);
  EXPECT_EQ(v.GetMADIInputCDRLOSStatus(1), 0x02);
  EXPECT_EQ(v.GetMADIInputCDRLockStatus(1), 1);
  // The enhanced layout's status base is 0.
  Block e{};
  e[1] = 0x30;
  EXPECT_EQ(COrvikBoardData(28, e.data(), 1).GetAESInputCarrier(1), 3);
}

TEST(OrvikBoardData, UseDefaultsReplacesOnlyTheNamedGetters) {
  Block b{};
  for (auto& x : b) x = 0xFF;
  const COrvikBoardData v(28, b.data(), 0, 1);
  for (int c : {1, 2, 64, 128}) {
    EXPECT_EQ(v.GetAudioGain(c), 60) << c;
    EXPECT_EQ(v.GetCoarseGain(c, 1), 2);
    EXPECT_EQ(v.GetCoarseGain(c, 0), 0);
    EXPECT_EQ(v.GetInvertPhase(c), 0);
    EXPECT_EQ(v.GetStereoFix(c), 0);
    EXPECT_EQ(v.GetDelayOnOff(c), 0);
    EXPECT_EQ(v.GetAESSampleRate(c), 0);
    EXPECT_EQ(v.GetDelayChan(c), 0x7F);  // the flag is ignored
    EXPECT_EQ(v.GetMADISlotCount(c), 0x3F);
  }
  EXPECT_EQ(v.GetMuxDemuxTCChannel(0), 0);
  EXPECT_EQ(v.IsMuxDemuxTimeCodeEnabled(0), 0);
  EXPECT_EQ(v.GetDelayAmount(0), 0);
  EXPECT_EQ(v.GetDelayModeValue(), 0xFF);
}

TEST(OrvikBoardData, TwoHundredFiftySixChannelBoardsReadWords) {
  Block b{};
  b[0x400] = 0x80;  // channel 1 delay word: on, channel 0x21
  b[0x401] = 0x21;
  b[0x80 + 1] = 0x00;
  b[0x2A0 + 2] = 0x80;  // index 1: enabled, channel 0xC8
  b[0x2A0 + 3] = 0xC8;
  b[0x600 + 2 * 200] = 0x0A;  // delay amount of k = 200
  b[0x600 + 2 * 200 + 1] = 0x0B;
  for (int type : {59, 60, 65, 66}) {
    const COrvikBoardData v(type, b.data(), 0);
    EXPECT_EQ(v.GetDelayOnOff(1), 1) << type;
    EXPECT_EQ(v.GetDelayChan(1), 0x21);
    EXPECT_EQ(v.IsMuxDemuxTimeCodeEnabled(1), 1);
    EXPECT_EQ(v.GetMuxDemuxTCChannel(1), 0xC8);
    EXPECT_EQ(v.GetDelayAmount(200), 0x0A0B);
  }
  b[0x80 + 1] = 0x80;
  EXPECT_EQ(COrvikBoardData(28, b.data(), 0).GetDelayOnOff(1), 0x80);
}

TEST(OrvikBoardData, SettersKeepTheOtherBitsOfTheirByte) {
  struct Case {
    const char* name;
    std::function<void(COrvikBoardData&)> set;
    int offset;
    uint8_t before;
    uint8_t after;
  };
  const Case cases[] = {
      {"stereo fix", [](auto& v) { v.SetStereoFix(3, 1); }, 1, 0x83, 0xB3},
      {"invert phase on", [](auto& v) { v.SetInvertPhase(5, 1); }, 1, 0x03, 0x83},
      {"invert phase off", [](auto& v) { v.SetInvertPhase(0, 1); }, 1, 0xB3, 0x33},
      {"coarse gain", [](auto& v) { v.SetCoarseGain(1, 2); }, 0, 0xB2, 0xB1},
      {"AES rate spills", [](auto& v) { v.SetAESSampleRate(5, 2); }, 0, 0x80, 0x85},
      {"delay on", [](auto& v) { v.SetDelayOnOff(1, 1); }, 0x81, 0x05, 0x85},
      {"delay channel", [](auto& v) { v.SetDelayChan(9, 1); }, 0x81, 0x85, 0x89},
      {"gain", [](auto& v) { v.SetAudioGain(42, 64); }, 0x100 + 62, 0, 42},
      {"MADI slot count", [](auto& v) { v.SetMADISlotCount(10, 1); }, 0x281, 0xFF, 0x2B},
      {"MADI input conn", [](auto& v) { v.SetMADIInputConn(2, 1); }, 0x281, 0xF3, 0xFB},
      {"MADI frame rate", [](auto& v) { v.SetMADIPortFrameRate(7, 1); }, 0x281, 0xF0, 0xF2},
      {"MADI enc mode", [](auto& v) { v.SetMADIEncMode(1, 1); }, 0x281, 0xF0, 0xF1},
      {"delay mode", [](auto& v) { v.SetDelayModeValue(0x44); }, 0x282, 0x11, 0x44},
  };
  for (const auto& c : cases) {
    Block b{};
    b[c.offset] = c.before;
    COrvikBoardData v(60, b.data(), 1, 1);  // setters ignore type, layout and defaults
    c.set(v);
    EXPECT_EQ(b[c.offset], c.after) << c.name;
  }
  Block b{};
  COrvikBoardData v(59, b.data(), 0);
  v.SetDelayAmount(0x1234, 5);  // always the standard words
  EXPECT_EQ(b[0x180 + 10], 0x12);
  EXPECT_EQ(b[0x180 + 11], 0x34);
  v.SetStereoFix(3, 7);
  EXPECT_EQ(COrvikBoardData(28, b.data(), 0).GetStereoFix(7), 3);
}

TEST(OrvikBoardData, CopiesShareTheBlock) {
  Block a{}, b{};
  a[0x505] = 40;
  b[0x105] = 70;
  COrvikBoardData first(28, a.data(), 0);
  COrvikBoardData second(first);
  a[0x505] = 41;
  EXPECT_EQ(second.GetBoardTemp(), 41);
  second = COrvikBoardData(29, b.data(), 1, 1);
  EXPECT_EQ(second.GetBoardTemp(), 70);
  EXPECT_EQ(second.GetAudioGain(1), 60);
  EXPECT_EQ(first.GetBoardTemp(), 41);
}

}  // namespace
