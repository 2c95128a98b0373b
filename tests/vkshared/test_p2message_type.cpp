// The named message types and the dump's name table are one table: each
// name reads back the dump's text of its number.
#include <gtest/gtest.h>

#include <string>

#include "vkshared/P2Records.h"

TEST(P2MessageType, NamesMatchTheDumpsNameTable) {
  struct Case {
    uint32_t type;
    uint32_t number;
    const char* dumpName;
  } cases[] = {
      {P2Msg::Unknown, 0, "Unknown"},
      {P2Msg::Ack, 1, "Ack"},
      {P2Msg::Announce, 4, "Announce"},
      {P2Msg::RequestSubInfo, 7, "Request sub info"},
      {P2Msg::RequestSig, 18, "Request sig"},
      {P2Msg::StatChangeNotify, 205, "Stat change notify"},
      {P2Msg::FlashTransferAccept, 207, "Flash transfer accept"},
      {P2Msg::FlashBurnCmpld, 209, "Flash burn cmpld"},
      {P2Msg::FlashChunkNak, 214, "Flash chunk nak"},
      {P2Msg::PresentDstSrcStat, 229, "Present dst src stat"},
      {P2Msg::PanelTakeSalvo, 331, "Panel take salvo"},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(k.type, k.number) << k.dumpName;
    ASSERT_NE(P2DefaultMessageName(k.type), nullptr) << k.dumpName;
    EXPECT_EQ(std::string(P2DefaultMessageName(k.type)), k.dumpName);
  }
  // Types past the table travel unnamed.
  for (uint32_t type : {P2Msg::UnpairControllers, P2Msg::ControllerEventReport})
    EXPECT_EQ(P2DefaultMessageName(type), nullptr) << type;
}
