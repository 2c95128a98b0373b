// The standalone audio router's tree: the matrix and what it forwards to its
// pair, the boards it makes, the I/O boards' kinds and texts, the pair's
// network change, and the controller's single-mode replies, notifications,
// card changes, takes and records of every kind cut short.
#include <gtest/gtest.h>

#include "FakeDeviceServices.h"
#include "OrvikSATestSupport.h"
#include "vorlign/core/VkTool.h"

using namespace vktest;

namespace {

// Exercises the standalone router's objects in memory, with a SABox holding the matrix, its pair,
// both controllers and a protocol for each that records what is sent. Tests put data in through
// setters or by delivering a frame to a protocol, then read the result from the matrix and boards,
// the sent list and the messages posted to the panes. Board records start as plain bytes from
// BoardRecord and become the packed struct here, so a test can set single bytes by offset first.
// Tests that deliver frames set a fetch mode beforehand, since the same reply is treated
// differently in a scan.
p2_present_board_data SABoardData(const std::vector<uint8_t>& bytes) { return AsRecord<p2_present_board_data>(bytes); }

// --- I/O boards ------------------------------------------------------------------------------

TEST(OrvikSASubBoard, KindsOfTheStandaloneTable) {
  struct Case {
    uint32_t type;
    uint16_t inStart, outStart, inCount, outCount;
    const char* typeName;
    const char* bdx;
    const char* ports;
    const char* range;
  };
  // Starts count from zero and texts from one: start 16 with count 16 reads 17 to 32. The
  // direction not used by a board has count 0 and leaves no trace in the text.
  const Case cases[] = {
      {28, 0, 0, 16, 0, "AES Input", "OrvikSA_Normal_Input_1.0.0", "AES Input[1-16]", "1 to 16"},
      {29, 0, 16, 0, 16, "AES Output", "OrvikSA_Normal_Output_1.0.0", "AES Output[17-32]", "17 to 32"},
      {30, 32, 0, 32, 0, "Analog Input", "OrvikSA_Normal_Input_1.0.0", "Analog Input[33-64]", "33 to 64"},
      {31, 0, 0, 0, 8, "Analog Output", "OrvikSA_Normal_Output_1.0.0", "Analog Output[1-8]", "1 to 8"},
      {40, 0, 0, 16, 16, "AES I/O", "OrvikSA_Normal_IOBoard_1.0.0", "AES In[1-16]/AES Out[1-16]", "1 to 16 / 1 to 16"},
      {41, 16, 16, 16, 16, "Analog I/O", "OrvikSA_Normal_IOBoard_1.0.0", "Analog In[17-32]/Analog Out[17-32]",
       "17 to 32 / 17 to 32"},
      {42, 0, 0, 8, 8, "Analog Input / AES Output", "OrvikSA_Normal_IOBoard_1.0.0", "Analog In[1-8]/AES Out[1-8]",
       "1 to 8 / 1 to 8"},
      {43, 0, 0, 8, 8, "AES Input / Analog Output", "OrvikSA_Normal_IOBoard_1.0.0", "AES In[1-8]/Analog Out[1-8]",
       "1 to 8 / 1 to 8"},
      // The whole range twice, not halves as in a frame.
      {44, 0, 0, 16, 0, "Analog Input / AES Input", "OrvikSA_DoubleInput_IOBoard_1.0.0",
       "Analog In[1-16] / AES In[1-16]", "1 to 16"},
      {45, 0, 0, 0, 16, "Analog Output / AES Output", "OrvikSA_DoubleOutput_IOBoard_1.0.0",
       "Analog Out[1-16]/AES Out[1-16]", "1 to 16"},
      // Framed kinds are unknown here.
      {32, 0, 0, 16, 0, "Unknown", "OrvikSA_NoCfg_IOBoard_1.0.0", "", "N/A"},
      {50, 0, 0, 16, 0, "Unknown", "OrvikSA_NoCfg_IOBoard_1.0.0", "", "N/A"},
  };
  for (const auto& c : cases) {
    auto board = std::make_shared<CVkOrvikSASubBoard>();
    board->SetBoardNumber(2);
    board->SetBoardData(SABoardData(BoardRecord(2, c.type, c.inStart, c.outStart, c.inCount, c.outCount)));
    EXPECT_EQ(board->GetBoardTypeName(), c.typeName) << c.type;
    EXPECT_EQ(board->GetBDXType(), c.bdx) << c.type;
    EXPECT_EQ(board->GetPortNamesText(), c.ports) << c.type;
    EXPECT_EQ(board->GetPortRangeText(), c.range) << c.type;
    // The entity type of a board is its board type unchanged, for unknown kinds too.
    EXPECT_EQ(board->GetSubInfoEntityType(), static_cast<int32_t>(c.type));
  }
}

TEST(OrvikSASubBoard, WithoutARecordTheFallbacksAndNeutralTexts) {
  auto board = std::make_shared<CVkOrvikSASubBoard>();
  board->SetBoardNumber(3);
  EXPECT_EQ(board->GetBoardType(), 0u);
  EXPECT_EQ(board->GetBoardTypeName(), "Unknown");
  EXPECT_EQ(board->GetPortNamesText(), "");
  EXPECT_EQ(board->GetPortRangeText(), "N/A");
  EXPECT_EQ(board->GetSerialNumber(), "");
  EXPECT_EQ(board->GetCPLDVersionText(), "N/A");
  EXPECT_EQ(board->GetV4VersionText(), "N/A");
  EXPECT_EQ(board->GetAlteraVersionString(), "N/A");
  EXPECT_EQ(board->GetSyncReferenceText(), "");
  EXPECT_EQ(board->GetGUID(), "");  // no parent
  EXPECT_EQ(board->GetIPAddress(), "");
  std::string version = "x";
  // An absent version still succeeds and overwrites the text with "0", unlike the controller,
  // which returns false and leaves the text alone.
  EXPECT_TRUE(board->GetVersionInfo(version, 14));
  EXPECT_EQ(version, "0");
  // Being offline takes precedence in the display name. Once active, the board shows its port
  // text, or "Unknown" while it has none.
  EXPECT_EQ(board->GetDisplayName(), "Offline");
  board->SetActive(true);
  EXPECT_EQ(board->GetDisplayName(), "Unknown");
  EXPECT_EQ(board->GetDelayUnit(), 0);
  board->SetDelayUnit(2);
  EXPECT_EQ(board->GetDelayUnit(), 2);
  EXPECT_FALSE(board->HasBoardData());
  p2_present_board_parameter_data params = board->GetBoardParamData();
  // Without a record the parameter block comes back zeroed, so callers may read it without asking
  // first.
  EXPECT_EQ(std::count(params.bytes, params.bytes + sizeof(params.bytes), 0), static_cast<long>(sizeof(params.bytes)));

  // The device database's fallbacks, until a record arrives.
  board->SetBoardType(28);
  // Offset 16 and count 16 give ports 17 to 32, by the same rule as a record's start and count.
  board->SetInputOffset(16);
  board->SetInputCount(16);
  EXPECT_EQ(board->GetPortNamesText(), "AES Input[17-32]");
  EXPECT_EQ(board->GetDisplayName(), "AES Input[17-32]");
  // From here the record wins over the stored fallbacks: type 29 replaces 28, and the input offset
  // reads 0 although 16 was set above.
  board->SetBoardData(SABoardData(BoardRecord(3, 29, 0, 0, 0, 8)));
  EXPECT_EQ(board->GetBoardType(), 29u);
  EXPECT_EQ(board->GetPortNamesText(), "AES Output[1-8]");
  EXPECT_EQ(board->GetInputOffset(), 0);
}

TEST(OrvikSASubBoard, TextsFromItsOwnRecord) {
  auto r = BoardRecord(2, 28, 0, 0, 16, 0);
  // Record offsets below are relative to this area, which follows 20 bytes of header. The board
  // number is at bytes 0 and 1 and the type at bytes 2 to 5, both big-endian.
  const size_t d = 20;  // data area
  r[d + 1291] = 5;      // sync reference
  r[d + 1311] = 7;      // CPLD
  r[d + 1310] = 9;      // V4
  r[d + 1283] = 0x40;   // header word 2: PRI FPGA revision 2
  // Bytes are swapped within each pair: Cyclone 0 sits at the odd offset 1301 and Cyclone 1 at
  // 1300, and likewise for 1303 and 1302. Read in plain order the version would be 2.1.4.3.
  r[d + 1301] = 1;      // Cyclone 0
  r[d + 1300] = 2;      // Cyclone 1
  r[d + 1303] = 3;      // Cyclone 2
  r[d + 1302] = 4;      // Cyclone 3
  // Serial "AB12" with each byte pair swapped, then a zero.
  r[d + 1920] = 'B';
  r[d + 1921] = 'A';
  r[d + 1922] = '2';
  r[d + 1923] = '1';
  // Reading must stop at the zero of character 4. Code that merely skipped zeros would append this
  // Z to the serial.
  r[d + 1927] = 'Z';  // character 6, after the end (character 4 is byte 1925)
  auto board = std::make_shared<CVkOrvikSASubBoard>();
  board->SetBoardData(SABoardData(r));
  EXPECT_EQ(board->GetSyncReferenceText(), GetSignalFormatName(5));
  EXPECT_EQ(board->GetCPLDVersionText(), "7");
  EXPECT_EQ(board->GetV4VersionText(), "9");
  EXPECT_EQ(board->GetAlteraVersionString(), "1.2.3.4");
  EXPECT_EQ(board->GetSerialNumber(), "AB12");
  std::string version;
  EXPECT_TRUE(board->GetVersionInfo(version, 14));
  // The leading 2 is the PRI FPGA revision set above, and 1 and 3 are the values stored for
  // Cyclone 0 and Cyclone 2.
  EXPECT_EQ(version, "2.1.3");
  EXPECT_TRUE(board->GetVersionInfo(version, 3));
  // An id the board does not know replaces the earlier "2.1.3" with "0", so no old text is left
  // behind.
  EXPECT_EQ(version, "0");
  // One-byte Altera types, and the boards without one.
  r[2 + 3] = 47;
  // The changed byte is the low one of the type. The board works on the record it was given, so
  // each edit of r needs another SetBoardData before it shows.
  board->SetBoardData(SABoardData(r));
  EXPECT_EQ(board->GetAlteraVersionString(), "1");
  r[2 + 3] = 28;
  // The type is 28 again, so it is this byte that takes the version away, although the four
  // Cyclone bytes are still set.
  r[d + 1280] = 16;
  board->SetBoardData(SABoardData(r));
  EXPECT_EQ(board->GetAlteraVersionString(), "N/A");
  // A full serial: 32 characters, no terminator needed.
  for (size_t k = 0; k < 32; ++k) r[d + 1920 + k] = static_cast<uint8_t>('a' + (k % 26));
  board->SetBoardData(SABoardData(r));
  // All 32 bytes are filled, so the length of the field has to end the reading. The swap turns the
  // stored "abcd" into "badc".
  EXPECT_EQ(board->GetSerialNumber().size(), 32u);
  EXPECT_EQ(board->GetSerialNumber().substr(0, 4), "badc");
}

// --- matrix ---------------------------------------------------------------------------------------

TEST(OrvikSAMatrix, InitSubBoardsBySize) {
  struct Case {
    bool large;
    const char* alias;
    std::vector<uint16_t> boards;
  };
  const Case cases[] = {{false, "Orvik - 64D", {2}}, {true, "Orvik - 128R", {2, 3}}};
  for (const auto& c : cases) {
    SABox box(c.large);
    // Asked before InitSubBoards, so the count comes from the size of the box and not from boards
    // already made.
    EXPECT_EQ(box.matrix->GetBoardCount(), c.large ? 2 : 1);
    box.matrix->InitSubBoards();
    box.matrix->InitSubBoards();  // boards in place are kept
    EXPECT_EQ(box.matrix->GetAlias(), c.alias);
    EXPECT_EQ(box.pair->GetAlias(), c.alias);
    EXPECT_EQ(box.active->GetAlias(), c.alias);
    EXPECT_EQ(box.standby->GetAlias(), c.alias);
    EXPECT_TRUE(box.activeProtocol->sent.empty());  // stored only
    // One child is there besides the I/O boards, and the second InitSubBoards call must not have
    // added duplicates.
    EXPECT_EQ(box.matrix->GetChildCount(), static_cast<int>(1 + c.boards.size()));
    for (uint16_t n : c.boards) {
      auto board = box.matrix->FindSubBoard(n);
      ASSERT_NE(board, nullptr) << n;
      EXPECT_EQ(board->GetParent(), box.matrix);
      EXPECT_EQ(board->GetGUID(), "10.2.1.20_" + std::to_string(n));
      EXPECT_EQ(box.matrix->GetSASubBoard(n), board);
    }
    // The number after the last board has none: 3 in the small box, 4 in the large one.
    EXPECT_EQ(box.matrix->FindSubBoard(static_cast<uint16_t>(c.boards.back() + 1)), nullptr);
  }
}

TEST(OrvikSAMatrix, AnswersThroughItsPair) {
  SABox box(true);
  box.matrix->InitSubBoards();
  EXPECT_EQ(box.matrix->GetSAHAZarn(), box.pair);
  EXPECT_EQ(box.matrix->GetGUID(), box.pair->GetBaseIP());
  EXPECT_EQ(box.matrix->GetGUID(), "10.2.1.20");
  // The suffix keeps the matrix's serial number distinct from that of the pair it is taken from.
  EXPECT_EQ(box.matrix->GetSerialNumber(), box.pair->GetSerialNumber() + "MatrixFrame");
  EXPECT_EQ(box.matrix->GetIPAddress(), box.pair->GetIPAddress());
  EXPECT_EQ(box.matrix->GetInputCount(), 128);
  EXPECT_EQ(box.matrix->GetOutputCount(), 128);
  EXPECT_EQ(box.matrix->GetBDXType(), "OrvikSAMatrix_1.0.0");
  // Exact GUID compare.
  EXPECT_EQ(box.matrix->FindChildByGUID("10.2.1.20_3"), box.matrix->FindSubBoard(3));
  // A trailing space is enough to miss, so callers must pass the GUID exactly as the board reports
  // it.
  EXPECT_EQ(box.matrix->FindChildByGUID("10.2.1.20_3 "), nullptr);
  // A new alias goes to the pair and both controllers, nothing is sent.
  box.matrix->SetAlias("Studio B");
  EXPECT_EQ(box.standby->GetAlias(), "Studio B");
  EXPECT_TRUE(box.standbyProtocol->sent.empty());
  // The board data of a board in place: online and stored; of a missing one: nothing.
  box.matrix->SetSubBoardData(3, SABoardData(BoardRecord(3, 28, 0, 0, 16, 0)));
  EXPECT_TRUE(box.matrix->FindSubBoard(3)->IsActive());
  EXPECT_TRUE(box.matrix->FindSubBoard(3)->HasBoardData());
  // The large box has boards 2 and 3. Data for board 4 must be dropped without making a board or
  // following a null pointer; getting past this call is the check.
  box.matrix->SetSubBoardData(4, SABoardData(BoardRecord(4, 28, 0, 0, 16, 0)));

  // Without the pair: neutral answers.
  auto lone = std::make_shared<CVkOrvikSAMatrix>();
  EXPECT_EQ(lone->GetAlias(), "");
  EXPECT_EQ(lone->GetGUID(), "");
  EXPECT_EQ(lone->GetSerialNumber(), "");
  EXPECT_EQ(lone->Connect(), 0);
  EXPECT_EQ(lone->CheckActive(), 0);
  EXPECT_EQ(lone->IsConnectionValid(), 0);
  EXPECT_EQ(lone->CheckActiveBySync(), 0);
  EXPECT_EQ(lone->GetInputCount(), 0);
  // The lone matrix's own GUID is also empty, yet an empty search must not return anything.
  EXPECT_EQ(lone->FindChildByGUID(""), nullptr);
  // The list starts with an entry to show that GetIPArray clears it instead of leaving the
  // caller's old content.
  std::vector<std::string> ips{"x"};
  lone->GetIPArray(ips);
  EXPECT_TRUE(ips.empty());
}

TEST(OrvikSAHAZarn, ChangeIPAddressGoesToBothControllers) {
  SABox box;
  EXPECT_EQ(box.pair->GetRedundancyKind(), 5);
  // The call returns 0 once the request has gone to both controllers. They must receive identical
  // bytes, or the pair would end up with differing network settings.
  EXPECT_EQ(box.pair->ChangeIPAddress("10.2.1.40", "255.255.0.0", "10.2.0.1", "", 0), 0);
  ASSERT_EQ(box.activeProtocol->sent.size(), 1u);
  ASSERT_EQ(box.standbyProtocol->sent.size(), 1u);
  const auto& a = box.activeProtocol->sent[0];
  EXPECT_EQ(a.first, P2Msg::SetNetParams);
  EXPECT_EQ(a.second, box.standbyProtocol->sent[0].second);
  // The slices below reach byte 39, so a shorter payload has to stop the test here.
  ASSERT_GE(a.second.size(), 39u);
  // Address, mask and gateway start at bytes 1, 18 and 35, which is 17 apart, with the IPv4 bytes
  // first in each field.
  EXPECT_EQ(std::vector<uint8_t>(a.second.begin() + 1, a.second.begin() + 5), (std::vector<uint8_t>{10, 2, 1, 40}));
  EXPECT_EQ(std::vector<uint8_t>(a.second.begin() + 18, a.second.begin() + 22), (std::vector<uint8_t>{255, 255, 0, 0}));
  EXPECT_EQ(std::vector<uint8_t>(a.second.begin() + 35, a.second.begin() + 39), (std::vector<uint8_t>{10, 2, 0, 1}));
  EXPECT_EQ(box.pair->GetPrimaryZarn(), box.active);
  EXPECT_EQ(box.pair->GetRedundantZarn(), box.standby);
  EXPECT_EQ(box.pair->GetActiveZarn(), box.active);
  EXPECT_EQ(box.pair->GetStandbyZarn(), box.standby);
}

TEST(OrvikSAHAZarn, FlashRequestsOfABoardGoToTheActiveController) {
  SABox box;
  box.matrix->InitSubBoards();
  P2FlashTransferRequest request{};
  // Byte 0 is filled to show that the board writes its own number over whatever the caller left
  // there.
  request[0] = 0x55;
  box.matrix->FindSubBoard(2)->SendFlashTransferRequest(request);
  ASSERT_EQ(box.activeProtocol->sent.size(), 1u);
  const auto& sent = box.activeProtocol->sent[0];
  EXPECT_EQ(sent.first, P2Msg::FlashTransferReq);
  // The board number goes in big-endian twice, at bytes 0 and 1 and again at 16 and 17, so board 2
  // reads 0, 2 in both places.
  EXPECT_EQ(sent.second[0], 0);
  EXPECT_EQ(sent.second[1], 2);  // the board number
  EXPECT_EQ(sent.second[16], 0);
  EXPECT_EQ(sent.second[17], 2);
  EXPECT_TRUE(box.standbyProtocol->sent.empty());
  // A board has no connection of its own, so its download state is kept on the active controller
  // that carries the transfer. Each BeginDownload needs its EndDownload, or the controller stays
  // marked as downloading.
  box.matrix->FindSubBoard(2)->BeginDownload();
  EXPECT_TRUE(box.active->IsDownloading());
  box.matrix->FindSubBoard(2)->EndDownload();
  EXPECT_FALSE(box.active->IsDownloading());
}

// --- controller -------------------------------------------------------------------------------------

TEST(OrvikSAZarn, VersionTextsReadNoFurtherThanTheCount) {
  SABox box;
  // Sub info: entity 1, version count 1 at 38, entries {id, value} from 40.
  PeerBytes info(128, 0);
  info[1] = 1;
  // The count is the big-endian word at bytes 38 and 39. Each entry takes four bytes: a two-byte
  // id, then the major and minor number.
  info[39] = 1;
  info[40] = 0, info[41] = 11, info[42] = 1, info[43] = 2;  // id 11: 1.2
  // This entry lies inside the buffer, so only the count can keep it from being found.
  info[44] = 0, info[45] = 12, info[46] = 3, info[47] = 4;  // id 12 beyond the count
  box.active->SetSubInfo(info.data(), info.size());
  std::string text = "kept";
  EXPECT_TRUE(box.active->GetVersionInfo(text, 11));
  EXPECT_EQ(text, "1.2");
  text = "kept";
  // A failed lookup returns false and must leave the caller's text untouched.
  EXPECT_FALSE(box.active->GetVersionInfo(text, 12));
  EXPECT_EQ(text, "kept");
  // The boot version is the entry with id 11. The application version has no counted entry here
  // and reads 0.0.
  EXPECT_EQ(box.active->GetBootVersionText(), "1.2");
  EXPECT_EQ(box.active->GetAppVersionText(), "0.0");
  EXPECT_EQ(box.active->GetBDXType(), "OrvikSAZarn_1.0.0");
  EXPECT_EQ(box.active->GetModelName(), "SAZARN");
  EXPECT_EQ(box.active->GetInputCount(), 64);
  // The low byte, 0x03, is the level strobe that the take and crosspoint requests carry.
  EXPECT_EQ(box.active->GetStrobe(), 0x0103);
  EXPECT_EQ(box.active->GetSAMatrix(), box.matrix);
  EXPECT_EQ(box.active->GetHAZarn(), box.pair);
  EXPECT_TRUE(box.active->IsSingle());  // the partner is offline
  box.AllOnline();
  EXPECT_FALSE(box.active->IsSingle());
}

TEST(OrvikSAZarn, TakesAndTheCrosspointRequest) {
  SABox box;
  box.AllOnline();
  auto& protocol = *box.activeProtocol;
  // With nobody answering, the fetch would otherwise wait for its full gap.
  box.active->SetFetchGap(std::chrono::milliseconds(1));
  box.active->FetchBaseData();  // copies the level strobe (0x03); nobody answers
  // The fetch has sent requests of its own, which would upset the count below.
  protocol.sent.clear();
  // Each entry is output, input and a third value, 9, that does not reach the wire.
  box.active->TakePhysicalSwitch({{10, 1, 9}, {11, 2, 9}});
  box.active->RequestAllPhysicalRouterStatus();
  ASSERT_EQ(protocol.sent.size(), 2u);
  EXPECT_EQ(protocol.sent[0].first, P2Msg::TakePhysicalSwitch);
  // {0xFF x 4, count}, then {strobe, output, input} per entry; the length counts six per entry.
  PeerBytes take = {0xFF, 0xFF, 0xFF, 0xFF, 0, 2, 3, 0, 10, 0, 1, 3, 0, 11, 0, 2, 0, 0};
  EXPECT_EQ(protocol.sent[0].second, take);
  EXPECT_EQ(protocol.sent[1].first, P2Msg::RequestMultiPhysicalRouterStat);
  EXPECT_EQ(protocol.sent[1].second, (PeerBytes{3, 0, 64, 0, 1}));  // outputs 1..64
}

TEST(OrvikSAZarnSingle, BoardsComeAndGo) {
  Panes panes;
  SABox box;
  box.AllOnline();
  box.matrix->InitSubBoards();
  std::vector<std::pair<std::chrono::milliseconds, std::function<void()>>> timers;
  // The delayed work is collected instead of run, so the test can look at the state before and
  // after the delay without waiting for it.
  box.active->SetDelayRunner(
      [&timers](std::chrono::milliseconds d, std::function<void()> w) { timers.emplace_back(d, std::move(w)); });
  box.active->SetFetchMode(1);
  auto& protocol = *box.activeProtocol;
  auto board = box.matrix->FindSubBoard(2);
  // Without the present flag: stored, still offline.
  protocol.Deliver(PeerFrame(P2Msg::PresentBoardData, BoardRecord(2, 28, 0, 0, 16, 0, 0)));
  EXPECT_FALSE(board->IsActive());
  // Keeping the record of an absent board matters later: it decides whether the board is announced
  // as new or as a reconnect.
  EXPECT_TRUE(board->HasBoardData());
  // Present: online; new the first time the board held no record before.
  SABox other(true);
  other.AllOnline();
  other.matrix->InitSubBoards();
  other.active->SetFetchMode(1);
  other.activeProtocol->Deliver(PeerFrame(P2Msg::PresentBoardData, BoardRecord(3, 29, 0, 0, 0, 16)));
  EXPECT_TRUE(other.matrix->FindSubBoard(3)->IsActive());
  EXPECT_TRUE(panes.WaitForDevice(vkmsg::UM_NEW_DEVICE_FOUND, other.matrix->FindSubBoard(3)));
  protocol.Deliver(PeerFrame(P2Msg::PresentBoardData, BoardRecord(2, 28, 0, 0, 16, 0)));
  EXPECT_TRUE(board->IsActive());
  EXPECT_TRUE(panes.WaitForDevice(vkmsg::UM_DEVICE_RECONNECT, board));
  // One refresh for each record delivered, the one without the present flag included.
  EXPECT_EQ(panes.Refresh(board), (std::vector<uint32_t>{P2_REFRESH_RECORDS, P2_REFRESH_RECORDS}));

  // Card removed: after the 3 s the board goes offline and is asked again.
  protocol.sent.clear();
  // The words are the board number, a second word and the flags. Flag 0x100000 is the card change,
  // here for board 2.
  protocol.Deliver(PeerFrame(P2Msg::StatChangeNotify, PeerWords32({2, 0x1000000, 0x100000})));
  ASSERT_EQ(timers.size(), 1u);
  EXPECT_EQ(timers[0].first, std::chrono::milliseconds(3000));
  // Nothing may be sent or changed until the delay has run out.
  EXPECT_TRUE(protocol.sent.empty());
  timers[0].second();
  EXPECT_FALSE(board->IsActive());
  EXPECT_TRUE(panes.WaitForDevice(vkmsg::UM_DEVICE_DISCONNECT, board));
  // The board is asked for again at once, so a card that was swapped and not just pulled comes
  // back through its record.
  EXPECT_EQ(protocol.SentTypes(), (std::vector<uint32_t>{P2Msg::RequestBoardData, P2Msg::RequestBoardParamData}));
  // Removed again while offline: nothing more.
  protocol.sent.clear();
  protocol.Deliver(PeerFrame(P2Msg::StatChangeNotify, PeerWords32({2, 0x1000000, 0x100000})));
  ASSERT_EQ(timers.size(), 2u);
  // The timer is started for this notification too. The work looks at the board's state when it
  // runs, finds it already offline and sends nothing.
  timers[1].second();
  EXPECT_TRUE(protocol.sent.empty());
  // Back with its record: a reconnect.
  protocol.Deliver(PeerFrame(P2Msg::PresentBoardData, BoardRecord(2, 28, 0, 0, 16, 0)));
  EXPECT_TRUE(board->IsActive());
  // The controller's own board: its record and status asked.
  protocol.sent.clear();
  protocol.Deliver(PeerFrame(P2Msg::StatChangeNotify, PeerWords32({1, 0, 0x100000})));
  ASSERT_EQ(timers.size(), 3u);
  timers[2].second();
  // Board 1 is the controller itself, so its subentity status is asked for in place of board
  // parameters.
  EXPECT_EQ(protocol.SentTypes(), (std::vector<uint32_t>{P2Msg::RequestBoardData, P2Msg::RequestSubentityStat}));
  // The standby does not follow card changes.
  box.standby->SetDelayRunner(
      [&timers](std::chrono::milliseconds d, std::function<void()> w) { timers.emplace_back(d, std::move(w)); });
  // The standby gets the same mode and delay runner as the active member, so the unchanged timer
  // count below comes from its role and not from a missing setup.
  box.standby->SetFetchMode(1);
  box.standbyProtocol->Deliver(PeerFrame(P2Msg::StatChangeNotify, PeerWords32({2, 0x1000000, 0x100000})));
  EXPECT_EQ(timers.size(), 3u);
}

TEST(OrvikSAZarnSingle, RecordsGoToTheMatrixAndTheBoards) {
  Panes panes;
  SABox box(true);
  box.AllOnline();
  box.matrix->InitSubBoards();
  box.active->SetFetchMode(1);
  auto& protocol = *box.activeProtocol;
  protocol.Deliver(PeerFrame(P2Msg::PresentBoardData, BoardRecord(1, 27, 0, 0, 128, 128)));
  // Board 1 has no I/O board object; its record belongs to the matrix. Byte 5 is the low byte of
  // the type, 27.
  EXPECT_EQ(box.matrix->GetBoardData().bytes[5], 27);
  EXPECT_EQ(panes.Refresh(box.matrix), std::vector<uint32_t>{P2_REFRESH_RECORDS});
  PeerBytes params(2057, 0);
  // Low byte of the board number, which routes the block: 1 goes to the matrix, and 3 further down
  // goes to that board.
  params[1] = 1;
  params[9] = 0x61;
  protocol.Deliver(PeerFrame(P2Msg::PresentBoardParamData, params));
  EXPECT_EQ(box.matrix->GetBoardParamData().bytes[9], 0x61);
  params[1] = 3;
  params[9] = 0x63;
  protocol.Deliver(PeerFrame(P2Msg::PresentBoardParamData, params));
  EXPECT_EQ(box.matrix->FindSubBoard(3)->GetBoardParamData().bytes[9], 0x63);
  EXPECT_EQ(panes.Refresh(box.matrix->FindSubBoard(3)), std::vector<uint32_t>{P2_REFRESH_BOARD_PARAMETERS});
  // Subentity status of entity 1 only.
  PeerBytes block(259, 0);
  block[1] = 1;
  block[10] = 0x5A;
  protocol.Deliver(PeerFrame(P2Msg::PresentSubentityStat, block));
  EXPECT_EQ(box.active->GetSubEntityStatus().bytes[10], 0x5A);
  // A block for another entity must leave the stored one alone, so 0x5A has to survive the 0x11.
  block[1] = 2;
  block[10] = 0x11;
  protocol.Deliver(PeerFrame(P2Msg::PresentSubentityStat, block));
  EXPECT_EQ(box.active->GetSubEntityStatus().bytes[10], 0x5A);
  // Crosspoints from output 1.
  protocol.Deliver(PeerFrame(P2Msg::PresentMultiPhysicalRouterStat, {3, 0, 2, 0, 1, 0, 9, 0, 8}));
  // The payload is strobe 3, count 2 and first output 1, then one two-byte input per output: 9 for
  // output 1 and 8 for output 2.
  EXPECT_EQ(box.matrix->GetSwitchMap(), (CVkOrvikSAMatrix::SwitchMap{{1, 9}, {2, 8}}));
  EXPECT_EQ(box.pair->GetSwitchInput(2), 8);
  // The matrix, the pair and the controller must agree on the crosspoints, whichever of them is
  // asked.
  EXPECT_EQ(box.active->GetSwitchMap(), box.matrix->GetSwitchMap());
  // The alias in single mode: stored in the pair and both controllers, nothing sent.
  protocol.sent.clear();
  // The text has no terminator, so its length comes from the frame.
  protocol.Deliver(PeerFrame(P2Msg::PresentAlias, {'R', 'o', 'o', 'm'}));
  EXPECT_EQ(box.matrix->GetAlias(), "Room");
  EXPECT_EQ(box.standby->GetAlias(), "Room");
  EXPECT_TRUE(protocol.sent.empty());
  // Naks and SFP status are not for single mode.
  protocol.Deliver(PeerFrame(P2Msg::Nak, PeerWords32({P2Msg::RequestBoardData})));
  // A refused board request moves a running scan on to its next step. Outside a scan there is no
  // next step, so nothing may go out.
  EXPECT_TRUE(protocol.sent.empty());
}

TEST(OrvikSAZarnSingle, NotificationsInTheirOrder) {
  Panes panes;
  int rediscoveries = 0;
  // Counts the calls in place of a real rediscovery.
  panes.services.rediscovery = [&rediscoveries] { ++rediscoveries; };
  SABox box;
  box.AllOnline();
  box.active->SetFetchMode(1);
  // The standby is in single mode as well, so the crosspoint it ignores below is dropped because
  // of its role.
  box.standby->SetFetchMode(1);
  auto& protocol = *box.activeProtocol;
  struct Case {
    std::vector<uint32_t> words;  // first, second, flags
    std::vector<std::pair<uint32_t, PeerBytes>> sent;
  };
  // Flags 0x400, 0x40000 and 0x20000 ask for the data of the board named in the first word, and
  // 0x80000 for the subentity status. Board requests carry eight bytes and the status request six,
  // with the number in the first two.
  const Case cases[] = {
      {{4, 0, 0x400}, {{P2Msg::RequestBoardData, {0, 4, 0, 0, 0, 0, 0, 0}}}},
      {{1, 0, 0x80000}, {{P2Msg::RequestSubentityStat, {0, 1, 0, 0, 0, 0}}}},
      {{2, 0, 0x40000}, {{P2Msg::RequestBoardData, {0, 2, 0, 0, 0, 0, 0, 0}}}},
      {{3, 0, 0x20000}, {{P2Msg::RequestBoardData, {0, 3, 0, 0, 0, 0, 0, 0}}}},
      // Not registered by a standalone controller: ignored.
      {{2, 0, 0x100}, {}},
      {{0, 0, 0x40000000}, {}},
      {{0, 0, 0x1}, {}},
  };
  for (const auto& c : cases) {
    // Each row is compared with the whole sent list, so requests from the row before must be gone.
    protocol.sent.clear();
    protocol.Deliver(PeerFrame(P2Msg::StatChangeNotify, PeerWords32({c.words[0], c.words[1], c.words[2]})));
    EXPECT_EQ(protocol.sent, c.sent) << std::hex << c.words[2];
  }
  // One crosspoint {input, output}; ignored by the standby.
  protocol.Deliver(PeerFrame(P2Msg::StatChangeNotify, PeerWords32({5, 40, 0x4000000})));
  // Input comes first in the notification and output second, so {5, 40} puts input 5 on output 40.
  EXPECT_EQ(box.matrix->GetSwitchInput(40), 5);
  box.standbyProtocol->Deliver(PeerFrame(P2Msg::StatChangeNotify, PeerWords32({6, 41, 0x4000000})));
  // Output 41 still reads 0, the answer for an output without a crosspoint.
  EXPECT_EQ(box.matrix->GetSwitchInput(41), 0);
  // A role change: the pair and the matrix hear of it, then a rediscovery.
  protocol.Deliver(PeerFrame(P2Msg::StatChangeNotify, PeerWords32({0x4000 | 0x2000 | 0x100, 0, 0x20000000})));
  // One role change must lead to exactly one rediscovery.
  EXPECT_EQ(rediscoveries, 1);
  EXPECT_TRUE(panes.WaitForDevice(vkmsg::UM_P2_DUAL_CHANGE, box.active));
  auto pairCodes = panes.Refresh(box.pair);
  // The pair may have been refreshed for other reasons too, so its codes are searched, whereas the
  // matrix must have received this one code and no other.
  EXPECT_NE(std::find(pairCodes.begin(), pairCodes.end(), P2_REFRESH_ROLE_CHANGE), pairCodes.end());
  EXPECT_EQ(panes.Refresh(box.matrix), std::vector<uint32_t>{P2_REFRESH_ROLE_CHANGE});
}

TEST(OrvikSAZarn, ShortPayloadsOfEveryKind) {
  const uint32_t types[] = {P2Msg::Ack,
                            P2Msg::Nak,
                            P2Msg::PresentNetParams,
                            P2Msg::PresentSubInfo,
                            P2Msg::PresentSubentityStat,
                            P2Msg::StatChangeNotify,
                            P2Msg::PresentBoardData,
                            P2Msg::PresentBoardParamData,
                            P2Msg::PresentMultiPhysicalRouterStat,
                            P2Msg::PresentSfpStat,
                            P2Msg::PresentAlias};
  // Both modes are tried because the same reply takes different paths in them. There are no
  // expectations: a handler passes by returning without reading past the payload.
  for (int mode : {1, 2}) {
    // The lengths give no data at all, half of a two-byte number, a number with one byte over, and
    // one byte less than two 32-bit words.
    for (size_t length : {0u, 1u, 3u, 7u}) {
      SABox box(true);
      box.AllOnline();
      box.matrix->InitSubBoards();
      for (uint32_t type : types) {
        // Set again before every frame, so that handling the previous one cannot decide the mode
        // for the next.
        box.active->SetFetchMode(mode);
        PeerBytes payload(length, 0x02);  // board/entity 0x0202 or 2
        box.activeProtocol->Deliver(PeerFrame(type, payload));
      }
    }
  }
}

}  // namespace
