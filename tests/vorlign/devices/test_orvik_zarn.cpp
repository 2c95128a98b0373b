// The Zarn controller's handling of replies and notifications on a built
// branch (recording protocols), the Pelto's alarms, takes, the subentity
// status, alias arbitration and records of every kind cut short.
#include <gtest/gtest.h>

#include "FakeDeviceServices.h"
#include "OrvikTestSupport.h"

using namespace vktest;

namespace {

// Builds the Pelto's own record, board 1 of type 27. The low rail byte comes before the
// temperature in the parameters, so PeltoOwnRecord(0x08, 20) means rails 0x08 and temperature 20;
// swapped arguments would still compile.
std::vector<uint8_t> PeltoOwnRecord(uint8_t railsLow, uint8_t temperature, bool enhanced = false,
                                    uint8_t railsHigh = 0) {
  auto r = BoardRecord(1, 27, 0, 0, 0, 0);
  // The block sits at 0x500 on a plain branch and at 0x100 on an enhanced one, behind 20 leading
  // bytes. The temperature lands at 20 + 0x500 + 5 = 1305, or at 281 when enhanced is set, so the
  // flag has to match the branch that gets the record.
  const size_t b = 20 + (enhanced ? 0x100 : 0x500);
  r[b + 0x05] = temperature;
  r[b + 0x06] = railsHigh;
  r[b + 0x07] = railsLow;
  return r;
}

// Alarms() hands over the texts gathered so far and empties the list, so each check sees what came
// since the call before it.
TEST(OrvikPeltoAlarms, OwnBoardRailsAndTemperature) {
  Panes panes;
  OrvikBranch b;
  auto& pelto = b.primary.pelto;
  pelto->SetBoardData(1, AsRecord<p2_present_board_data>(PeltoOwnRecord(0x00, 20)));
  EXPECT_TRUE(panes.Alarms().empty());  // VIO1 state 0 raises nothing
  // A second branch has no earlier record, so bit 3 of the low rail byte is judged on a first
  // record, as the zero state was above.
  OrvikBranch c;
  c.primary.pelto->SetBoardData(1, AsRecord<p2_present_board_data>(PeltoOwnRecord(0x08, 20)));
  EXPECT_EQ(panes.Alarms(), std::vector<std::string>{"VIO1 failed."});
  // Above 99: again each time the value changes, never while it stays.
  pelto->SetBoardData(1, AsRecord<p2_present_board_data>(PeltoOwnRecord(0x00, 120)));
  EXPECT_EQ(panes.Alarms(), std::vector<std::string>{"Over temperature."});
  // The temperature is compared with the one stored before, so a device that steadily reports 120
  // does not repeat its alarm, while 121 below raises it again.
  pelto->SetBoardData(1, AsRecord<p2_present_board_data>(PeltoOwnRecord(0x00, 120)));
  EXPECT_TRUE(panes.Alarms().empty());
  pelto->SetBoardData(1, AsRecord<p2_present_board_data>(PeltoOwnRecord(0x00, 121)));
  EXPECT_EQ(panes.Alarms(), std::vector<std::string>{"Over temperature."});
  EXPECT_EQ(pelto->GetBoardTemperature(), 121);
  EXPECT_FALSE(pelto->IsTemperatureNormal());
  // All rails good: "OK"; one going bad raises the rail and the power text.
  pelto->SetBoardData(1, AsRecord<p2_present_board_data>(PeltoOwnRecord(0xFF, 20, false, 0x07)));
  EXPECT_EQ(pelto->GetPowerStatusText(), "OK");
  panes.Alarms();
  // 0xBF is 0xFF without bit 6, the 3.3 V rail. The one cleared bit gives two texts, the general
  // one first and then the one naming the rail.
  pelto->SetBoardData(1, AsRecord<p2_present_board_data>(PeltoOwnRecord(0xBF, 20, false, 0x07)));
  EXPECT_EQ(panes.Alarms(), (std::vector<std::string>{"Power rail failed.", "Power 3.3V failed."}));
}

TEST(OrvikPeltoAlarms, EnhancedOwnBoardStatesAndSfpRefill) {
  Panes panes;
  OrvikBranch b("10.1.1.10", 0, true);
  auto& pelto = b.primary.pelto;
  auto r = PeltoOwnRecord(0, 20, true);
  // Offset 0x107 is the low rail byte that PeltoOwnRecord has already filled, so this replaces the
  // 0 passed above. Five set bits are enough for "OK" here, where the plain record in the test
  // before carries 0xFF and 0x07.
  r[20 + 0x107] = 0x1F;  // every enhanced state good
  r[20 + 0x10A] = 0x11;  // link 1 fitted and up
  const uint8_t cage0[8] = {0x34, 0x12, 0x78, 0x56, 0xBC, 0x9A, 0xF0, 0xDE};
  for (int i = 0; i < 8; ++i) r[20 + 0x120 + i] = cage0[i];
  pelto->SetBoardData(1, AsRecord<p2_present_board_data>(r));
  EXPECT_EQ(pelto->GetPowerStatusText(), "OK");
  panes.Alarms();
  p2_present_sfp_data sfp{};
  // No SFP reply was delivered: the block is filled from the board record alone. Four head bytes
  // come first, so entry 0 takes bytes 4 to 11.
  pelto->GetStatusBlock(&sfp);
  EXPECT_EQ(sfp.bytes[0], 0);  // identifier from the record's bytes 0..1
  EXPECT_EQ(sfp.bytes[1], 1);
  EXPECT_EQ(sfp.bytes[3], 4);
  // Entry 0 = {word 2, word 3, word 1, word 0}, each as stored.
  const uint8_t entry[8] = {0xBC, 0x9A, 0xF0, 0xDE, 0x78, 0x56, 0x34, 0x12};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(sfp.bytes[4 + i], entry[i]) << i;
  // 0x1F loses bit 1 and 0x11 loses bit 0. The same vector is reused, so the three texts below
  // come from these two bits and nothing else.
  r[20 + 0x107] = 0x1D;  // 2.5 V bad
  r[20 + 0x10A] = 0x10;  // link 1 down
  pelto->SetBoardData(1, AsRecord<p2_present_board_data>(r));
  EXPECT_EQ(panes.Alarms(),
            (std::vector<std::string>{"Power rail failed.", "Power 2.5V failed.", "Link1 status down."}));
  std::string version;
  EXPECT_TRUE(pelto->GetVersionInfo(version, 14));
}

// Builds a record of an I/O board with the rails as a 16-bit value, high byte first: 0x07FF is
// stored as 0x07 at 0x06 and 0xFF at 0x07. The fan bits share one byte at 0x0A, and the block
// offset follows the same rule as in PeltoOwnRecord.
std::vector<uint8_t> IoRecord(uint16_t board, uint32_t type, uint8_t fans, uint16_t rails, bool enhanced = false) {
  auto r = BoardRecord(board, type, 0, 0, 64, 64);
  const size_t b = 20 + (enhanced ? 0x100 : 0x500);
  r[b + 0x06] = static_cast<uint8_t>(rails >> 8);
  r[b + 0x07] = static_cast<uint8_t>(rails);
  r[b + 0x0A] = fans;
  return r;
}

// The texts number boards one lower than the records do: a record for board 3 speaks of "Board 2".
TEST(OrvikPeltoAlarms, IoBoardSuppliesFansAndRails) {
  Panes panes;
  OrvikBranch b;
  b.AllOnline();
  auto& pelto = b.primary.pelto;
  // The record goes straight into the Pelto and not through the Zarn's reply handling, which fills
  // the board device's fields, so the type is set by hand first.
  b.Board(3)->SetBoardType(28);
  // First record with everything good: the four "OK" events.
  pelto->SetBoardData(3, AsRecord<p2_present_board_data>(IoRecord(3, 28, 0x0F, 0x07FF)));
  EXPECT_EQ(panes.Alarms(), (std::vector<std::string>{"Power supply1 reporting fan status OK in Board 2.",
                                                      "Power supply2 reporting fan status OK in Board 2.",
                                                      "Fan 1 status OK Board 2.", "Fan 2 status OK Board 2."}));
  // 0x07 is 0x0F without bit 3, the fan of supply 1. Texts come from changes, so the three
  // unchanged bits stay silent, and setting the bit again below gives its OK text alone.
  pelto->SetBoardData(3, AsRecord<p2_present_board_data>(IoRecord(3, 28, 0x07, 0x07FF)));
  EXPECT_EQ(panes.Alarms(), std::vector<std::string>{"Power supply1 reporting fan error in Board 2."});
  pelto->SetBoardData(3, AsRecord<p2_present_board_data>(IoRecord(3, 28, 0x0F, 0x07FF)));
  EXPECT_EQ(panes.Alarms(), std::vector<std::string>{"Power supply1 reporting fan status OK in Board 2."});
  // Every rail failing on a MADI board: never VIO1, VIO2 or 24 V.
  b.Board(4)->SetBoardType(37);
  pelto->SetBoardData(4, AsRecord<p2_present_board_data>(IoRecord(4, 37, 0x0F, 0x07FF)));
  panes.Alarms();
  // The fan byte keeps its value from the good record before, so what this one raises comes from
  // the rails.
  pelto->SetBoardData(4, AsRecord<p2_present_board_data>(IoRecord(4, 37, 0x0F, 0x0000)));
  for (const auto& text : panes.Alarms()) {
    EXPECT_EQ(text.find("VIO"), std::string::npos) << text;
    EXPECT_EQ(text.find("24V"), std::string::npos) << text;
  }
  // A record in a Pelto that the pair does not choose raises nothing.
  b.AddRedundantSide();
  // Fans and rails are zero, which would raise texts in the chosen Pelto. The silence shows that
  // the pair's choice counts and not the record alone.
  b.redundant.pelto->SetBoardData(3, AsRecord<p2_present_board_data>(IoRecord(3, 28, 0x00, 0x0000)));
  EXPECT_TRUE(panes.Alarms().empty());
}

TEST(OrvikPeltoAlarms, EnhancedPeltoRaisesOnlyTheOkOfSupplyTwo) {
  Panes panes;
  OrvikBranch b("10.1.1.10", 0, true);
  b.AllOnline();
  b.Board(3)->SetBoardType(28);
  auto& pelto = b.primary.pelto;
  pelto->SetBoardData(3, AsRecord<p2_present_board_data>(IoRecord(3, 28, 0x0F, 0x07FF, true)));
  panes.Alarms();
  // 0x0D clears bit 1, the fan of supply 2. The failure gives no text but must still be
  // remembered, as the OK text below comes from the change back.
  pelto->SetBoardData(3, AsRecord<p2_present_board_data>(IoRecord(3, 28, 0x0D, 0x07FF, true)));
  EXPECT_TRUE(panes.Alarms().empty());  // supply 2 failing: no 403015
  pelto->SetBoardData(3, AsRecord<p2_present_board_data>(IoRecord(3, 28, 0x0F, 0x07FF, true)));
  EXPECT_EQ(panes.Alarms(), std::vector<std::string>{"Power supply2 reporting fan status OK in Board 2."});
}

TEST(OrvikZarnSingle, CrosspointsBoardsAndConfiguration) {
  Panes panes;
  OrvikBranch b;
  b.AllOnline();
  auto& zarn = b.primary.active;
  auto& protocol = *b.primary.activeProtocol;
  zarn->SetFetchMode(1);
  // Count 0: nothing stored, the refresh still posted.
  protocol.Deliver(PeerFrame(P2Msg::PresentMultiPhysicalRouterStat, {3, 0, 0, 0, 1}));
  EXPECT_TRUE(b.primary.pelto->GetSwitchMap().empty());
  EXPECT_EQ(panes.Refresh(b.primary.zarnPair), std::vector<uint32_t>{P2_REFRESH_CROSSPOINTS});
  // Two crosspoints from output 10; a third input beyond the payload is not read.
  protocol.Deliver(PeerFrame(P2Msg::PresentMultiPhysicalRouterStat, {3, 0, 3, 0, 10, 0, 7, 0, 8}));
  EXPECT_EQ(b.primary.pelto->GetSwitchMap(), (CVkOrvikPelto::SwitchMap{{10, 7}, {11, 8}}));
  EXPECT_EQ(b.primary.zarnPair->GetSwitchInput(11), 8);
  // A present board: stored, fields copied, online as a new device.
  protocol.Deliver(PeerFrame(P2Msg::PresentBoardData, BoardRecord(3, 28, 16, 0, 16, 0)));
  auto board = b.Board(3);
  EXPECT_TRUE(board->IsActive());
  EXPECT_EQ(board->GetFirstInput(), 17);
  EXPECT_EQ(board->GetLastInput(), 32);
  // The new-device message is posted, so the queue has to be pumped before the message can be
  // counted.
  panes.frame.PumpAll();
  EXPECT_EQ(panes.frame.Count(vkmsg::UM_NEW_DEVICE_FOUND), 1u);
  EXPECT_EQ(panes.Refresh(board), (std::vector<uint32_t>{P2_REFRESH_RECORDS, P2_REFRESH_BOARD_IDENTITY}));
  // Board 1 never touches a board device.
  protocol.Deliver(PeerFrame(P2Msg::PresentBoardData, BoardRecord(1, 27, 0, 0, 0, 0)));
  EXPECT_EQ(b.Board(2)->GetFields().type, 0u);
  // A changed configuration rescans; the same one does not.
  PeerBytes config(362, 0);
  config[1] = 1;
  config[2 + 2 + 3] = 29;  // entry 0: board type 29
  config[2 + 11 + 3] = 1;  // entry 0: marker
  protocol.sent.clear();
  protocol.Deliver(PeerFrame(P2Msg::PresentOrvikMatrixConfig, config));
  EXPECT_EQ(protocol.SentTypes(), std::vector<uint32_t>{P2Msg::RequestBoardData});
  EXPECT_EQ(b.Board(2)->GetBoardType(), 29u);
  EXPECT_EQ(panes.Refresh(b.Board(2)), (std::vector<uint32_t>{P2_REFRESH_BOARD_MARKER, P2_REFRESH_BOARD_IDENTITY}));
  EXPECT_EQ(b.primary.pelto->GetMatrixConfiguration().bytes[7], 29);
  // Back to the mode set at the top, so that it is the equality with the stored configuration that
  // prevents the second rescan.
  zarn->SetFetchMode(1);
  protocol.sent.clear();
  protocol.Deliver(PeerFrame(P2Msg::PresentOrvikMatrixConfig, config));
  EXPECT_TRUE(protocol.SentTypes().empty());
}

TEST(OrvikZarnSingle, NotificationsInTheirOrder) {
  Panes panes;
  OrvikBranch b;
  b.AllOnline();
  auto& protocol = *b.primary.activeProtocol;
  auto& standbyProtocol = *b.primary.standbyProtocol;
  b.primary.active->SetFetchMode(1);
  b.primary.standby->SetFetchMode(1);
  // One crosspoint {input, output}.
  protocol.Deliver(PeerFrame(P2Msg::StatChangeNotify, PeerWords32({5, 40, 0x4000000})));
  EXPECT_EQ(b.primary.pelto->GetSwitchInput(40), 5);
  // Ignored by the standby.
  standbyProtocol.Deliver(PeerFrame(P2Msg::StatChangeNotify, PeerWords32({6, 41, 0x4000000})));
  // Active and standby share this Pelto, so a crosspoint stored by the standby would show here. An
  // output without an entry reads as input 0.
  EXPECT_EQ(b.primary.pelto->GetSwitchInput(41), 0);
  // A board notification for board 4.
  protocol.sent.clear();
  protocol.Deliver(PeerFrame(P2Msg::StatChangeNotify, PeerWords32({4, 0, 0x400})));
  ASSERT_EQ(protocol.sent.size(), 1u);
  EXPECT_EQ(protocol.sent[0].first, P2Msg::RequestBoardData);
  EXPECT_EQ(protocol.sent[0].second, (std::vector<uint8_t>{0, 4, 0, 0, 0, 0, 0, 0}));
  // Own status; the matrix configuration.
  protocol.sent.clear();
  protocol.Deliver(PeerFrame(P2Msg::StatChangeNotify, PeerWords32({1, 0, 0x40000})));
  protocol.Deliver(PeerFrame(P2Msg::StatChangeNotify, PeerWords32({0, 0, 0x40000000})));
  EXPECT_EQ(protocol.SentTypes(),
            (std::vector<uint32_t>{P2Msg::RequestSubentityStat, P2Msg::RequestOrvikMatrixConfig}));
  // Flash replies reach the download dialog only while a download runs.
  std::vector<uint32_t> flash;
  panes.services.flashReplies = [&flash](const P2MessageHeader& m) { flash.push_back(m.Type()); };
  // No download runs yet, so this reply is dropped. Of the four deliveries here two pass: the
  // accept during the download and the Nak whose payload names FlashTransferReq. The Nak for
  // RequestAlias answers another request.
  protocol.Deliver(PeerFrame(P2Msg::FlashTransferAccept));
  b.primary.active->BeginDownload();
  protocol.Deliver(PeerFrame(P2Msg::FlashTransferAccept));
  protocol.Deliver(PeerFrame(P2Msg::Nak, PeerWords32({P2Msg::FlashTransferReq})));
  protocol.Deliver(PeerFrame(P2Msg::Nak, PeerWords32({P2Msg::RequestAlias})));
  b.primary.active->EndDownload();
  EXPECT_EQ(flash, (std::vector<uint32_t>{P2Msg::FlashTransferAccept, P2Msg::Nak}));
  // A redundancy change: the state, the posts and a full rediscovery.
  int rediscoveries = 0;
  panes.services.rediscovery = [&rediscoveries] { ++rediscoveries; };
  // 0x2000 is the standby bit, so the active controller learns of a new role. Rediscovery is
  // called before Deliver returns, while the dual-change message waits for PumpAll.
  protocol.Deliver(PeerFrame(P2Msg::StatChangeNotify, PeerWords32({0x2000, 0, 0x20000000})));
  EXPECT_EQ(rediscoveries, 1);
  panes.frame.PumpAll();
  EXPECT_EQ(panes.frame.Count(vkmsg::UM_P2_DUAL_CHANGE), 1u);
  EXPECT_EQ(panes.Refresh(b.peltoPair), std::vector<uint32_t>{P2_REFRESH_ROLE_CHANGE});
}

TEST(OrvikZarnSingle, CardChangeWaitsOnATimerNotOnTheReceiver) {
  Panes panes;
  OrvikBranch b;
  b.AllOnline();
  std::vector<std::pair<std::chrono::milliseconds, std::function<void()>>> timers;
  // The runner keeps the delay and the work instead of waiting, so the test decides when the three
  // seconds are over.
  b.primary.active->SetDelayRunner(
      [&timers](std::chrono::milliseconds d, std::function<void()> w) { timers.emplace_back(d, std::move(w)); });
  b.primary.active->SetFetchMode(1);
  auto& protocol = *b.primary.activeProtocol;
  protocol.Deliver(PeerFrame(P2Msg::PresentBoardData, BoardRecord(3, 28, 0, 0, 16, 0)));
  ASSERT_TRUE(b.Board(3)->IsActive());
  protocol.sent.clear();
  protocol.Deliver(PeerFrame(P2Msg::StatChangeNotify, PeerWords32({3, 0x1000000, 0x100000})));
  ASSERT_EQ(timers.size(), 1u);
  EXPECT_EQ(timers[0].first, std::chrono::milliseconds(3000));
  // Deliver has returned with the work still pending and no request out: the wait must not hold up
  // the thread that receives messages.
  EXPECT_TRUE(protocol.sent.empty());
  timers[0].second();
  EXPECT_FALSE(b.Board(3)->IsActive());
  p2_present_board_data record{};
  // The record is kept after the card change and can still be read, 0 meaning success; what
  // changes is bit 0x40 of its byte 14.
  ASSERT_EQ(b.primary.pelto->GetBoardData(3, &record), 0);
  EXPECT_EQ(record.bytes[14] & 0x40, 0);
  EXPECT_EQ(protocol.SentTypes(), (std::vector<uint32_t>{P2Msg::RequestBoardData, P2Msg::RequestBoardParamData,
                                                         P2Msg::RequestOrvikMatrixConfig}));
}

TEST(OrvikZarn, TakesCarryTheirLengthFields) {
  for (bool saltor : {false, true}) {
    OrvikBranch b("10.1.1.10", 0, saltor);
    b.AllOnline();
    auto& protocol = *b.primary.activeProtocol;
    b.primary.active->SetFetchGap(std::chrono::milliseconds(1));
    b.primary.active->FetchBaseData();  // copies the level strobe (0x03); nobody answers
    protocol.sent.clear();
    // The third value, 9, does not reach the wire: a list take puts the copied level strobe 0x03
    // into each entry. The single take below sends its own argument 7.
    std::vector<FcTakeSwitchData> list = {{10, 1, 9}, {11, 2, 9}, {12, 3, 9}};
    // Entries take six bytes here. Three would give 6 + 18 = 24, a multiple of four; two give 18,
    // a length at which the absence of padding shows.
    if (saltor) list.pop_back();
    b.primary.active->TakeSwitches(list);
    b.primary.active->TakeSwitch(20, 4, 7);
    ASSERT_EQ(protocol.sent.size(), 2u);
    const auto& many = protocol.sent[0];
    const auto& one = protocol.sent[1];
    if (!saltor) {
      EXPECT_EQ(many.first, P2Msg::TakePhysicalSwitch);
      // After four bytes of 0xFF and a 16-bit count, each entry takes five bytes: strobe, output,
      // input. That makes 6 + 3 x 5 = 21, filled with zeros to 24; the single take goes from 11 to
      // 12.
      EXPECT_EQ(many.second, (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, 0, 3, 3,  0, 10, 0, 1, 3,
                                                   0,    11,   0,    2,    3, 0, 12, 0, 3,  0, 0, 0}));
      EXPECT_EQ(one.second, (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, 0, 1, 7, 0, 20, 0, 4, 0}));
    } else {
      EXPECT_EQ(many.first, P2Msg::TakePhysicalSyncSwitch);
      // A zero behind the strobe puts the first output at the even offset 8 and its input at 10.
      // The 18 bytes go out without padding.
      EXPECT_EQ(many.second,
                (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, 0, 2, 3, 0, 0, 10, 0, 1, 3, 0, 0, 11, 0, 2}));
      EXPECT_EQ(one.second, (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, 0, 1, 7, 0, 0, 20, 0, 4}));
    }
  }
}

TEST(OrvikZarn, BoardNotificationOfASaltor1500AsksForBothRecords) {
  OrvikBranch b("10.1.1.10", 0, true);
  b.AllOnline();
  auto& protocol = *b.primary.activeProtocol;
  b.primary.active->SetFetchMode(1);
  protocol.Deliver(PeerFrame(P2Msg::StatChangeNotify, PeerWords32({4, 0, 0x400})));
  // A plain branch answers the same notification with the board record request alone; here the
  // parameter request follows with the same payload.
  ASSERT_EQ(protocol.sent.size(), 2u);
  EXPECT_EQ(protocol.sent[0],
            (std::pair<uint32_t, std::vector<uint8_t>>{P2Msg::RequestBoardData, {0, 4, 0, 0, 0, 0, 0, 0}}));
  EXPECT_EQ(protocol.sent[1],
            (std::pair<uint32_t, std::vector<uint8_t>>{P2Msg::RequestBoardParamData, {0, 4, 0, 0, 0, 0, 0, 0}}));
}

TEST(OrvikZarn, SubentityStatusPowerEventsAndCountBytesOfTwoFiftyFive) {
  Panes panes;
  OrvikBranch b;
  b.AllOnline();
  auto& protocol = *b.primary.activeProtocol;
  b.primary.active->SetFetchMode(1);
  PeerBytes block(259, 0);
  block[1] = 1;
  block[3] = 1;  // one supply, status word at 5 without bit 31
  protocol.Deliver(PeerFrame(P2Msg::PresentSubentityStat, block));
  EXPECT_EQ(panes.Alarms(), std::vector<std::string>{"Power supply error."});
  // Byte 5 is the top byte of the status word, so 0x80 sets bit 31 and the supply counts as good
  // again.
  block[5] = 0x80;
  protocol.Deliver(PeerFrame(P2Msg::PresentSubentityStat, block));
  EXPECT_EQ(panes.Alarms(), std::vector<std::string>{"Power supply recovered."});
  EXPECT_TRUE(b.primary.active->IsPowerSupplyOK());
  // Counts of 255 reach past the block: only entries inside it are read.
  PeerBytes wide(259, 0);
  wide[1] = 1;
  wide[3] = 255;
  // Byte 148 is the fan count, with six-byte entries from 151 on. Entry 18 would start at 151 +
  // 108 = 259, the end of the block, so the count alone must not limit the loop.
  wide[148] = 255;
  protocol.Deliver(PeerFrame(P2Msg::PresentSubentityStat, wide));
  EXPECT_FALSE(b.primary.active->IsFanOK());
  EXPECT_FALSE(b.primary.active->IsPowerSupplyOK());
  // One good entry is enough for IsFanOK, though the seventeen before it are zero.
  wide[151 + 6 * 17] = 0x80;  // the last fan entry that lies inside (253..256)
  protocol.Deliver(PeerFrame(P2Msg::PresentSubentityStat, wide));
  EXPECT_TRUE(b.primary.active->IsFanOK());
  // Short: the rest reads as zero.
  protocol.Deliver(PeerFrame(P2Msg::PresentSubentityStat, {0, 1, 0, 2}));
  EXPECT_EQ(b.primary.active->GetSubEntityStatus().bytes[3], 2);
  EXPECT_EQ(b.primary.active->GetSubEntityStatus().bytes[200], 0);
}

TEST(OrvikZarn, AliasOfTheLowerPairWins) {
  Panes panes;
  OrvikBranch b;
  b.AddRedundantSide();
  b.AllOnline();
  b.primary.zarnPair->SetAlias("System A");
  b.primary.active->SetFetchMode(1);
  b.redundant.active->SetFetchMode(1);
  // The pair at position 8 announces another alias: it takes and sends the system's.
  auto& protocol = *b.redundant.activeProtocol;
  // The announced name loses: pair and matrix keep the system's alias, and SetAlias tells the
  // device to take it as well.
  protocol.Deliver(PeerFrame(P2Msg::PresentAlias, {'N', 'e', 'w', 0}));
  EXPECT_EQ(b.redundant.zarnPair->GetAlias(), "System A");
  EXPECT_EQ(b.matrix->GetAlias(), "System A");
  ASSERT_FALSE(protocol.sent.empty());
  EXPECT_EQ(protocol.sent[0].first, P2Msg::SetAlias);
  // A pair coming up below the lead position gives the system its alias,
  // which every pair takes and sends.
  b.primary.zarnPair->SetActive(false);
  // Empties the list so that front() below is the SetAlias for the new name and not the one sent
  // for "System A".
  b.redundant.activeProtocol->sent.clear();
  b.primary.activeProtocol->Deliver(PeerFrame(P2Msg::PresentAlias, {'L', 'o', 'w'}));  // no NUL: ends at the payload
  EXPECT_EQ(panes.Refresh(b.matrix), std::vector<uint32_t>{P2_REFRESH_ALIAS});
  b.primary.zarnPair->SetActive(true);
  EXPECT_EQ(b.matrix->GetAlias(), "Low");
  EXPECT_EQ(b.redundant.zarnPair->GetAlias(), "Low");
  EXPECT_EQ(b.redundant.activeProtocol->SentTypes().front(), P2Msg::SetAlias);
  // An empty alias changes nothing.
  b.primary.activeProtocol->Deliver(PeerFrame(P2Msg::PresentAlias, {0}));
  EXPECT_EQ(b.matrix->GetAlias(), "Low");
}

TEST(OrvikZarn, ShortRecordsOfEveryKindAreReadInsideThePayload) {
  Panes panes;
  // From 12 bytes on, a notification filled with 0xFF has the redundancy bit 0x20000000 in its
  // third word, so the rediscovery hook needs a target.
  panes.services.rediscovery = [] {};
  OrvikBranch b;
  b.AllOnline();
  auto& protocol = *b.primary.activeProtocol;
  const uint32_t types[] = {P2Msg::Ack,
                            P2Msg::Nak,
                            P2Msg::PresentSubInfo,
                            P2Msg::PresentSubentityStat,
                            P2Msg::StatChangeNotify,
                            P2Msg::PresentMultiPhysicalRouterStat,
                            P2Msg::PresentNetParams,
                            P2Msg::PresentSfpStat,
                            P2Msg::PresentBoardData,
                            P2Msg::PresentBoardParamData,
                            P2Msg::PresentOrvikMatrixConfig,
                            P2Msg::PresentAlias};
  for (int mode : {1, 2})
    for (uint32_t type : types)
      for (size_t length : {0u, 1u, 3u, 5u, 13u}) {
        // Set before each delivery, as an earlier message may have changed the mode.
        b.primary.active->SetFetchMode(mode);
        PeerBytes payload(length, 0xFF);
        // In a crosspoint reply this makes the count 0x03FF = 1023, while at most (13 - 5) / 2 = 4
        // inputs follow.
        if (length >= 2) payload[1] = 0x03;
        protocol.Deliver(PeerFrame(type, payload));
      }
  // The 2 x 12 x 5 = 120 deliveries check no values. The test passes when each of them returns; a
  // memory checker makes a read beyond the payload visible.
  SUCCEED();
}

}  // namespace
