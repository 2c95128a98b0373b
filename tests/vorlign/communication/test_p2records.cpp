/*
 * Pins down the layout of a P2 message and the table of message names. A message is an 8-byte
 * header, type and payload length, followed by the payload, and its size follows the length. Names
 * come from a default table that each protocol object can change for itself and restore.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "vkshared/P2Records.h"
#include "vorlign/communication/VkProtocolP2.h"

TEST(P2Records, HeaderIsEightBigEndianBytes) {
  auto m = P2Message::Create(23, 2);
  ASSERT_EQ(m->Size(), 10u);
  // Type 23, then length 2, highest byte first, then two payload bytes that Create leaves at zero.
  const uint8_t expected[] = {0, 0, 0, 23, 0, 0, 0, 2, 0, 0};
  EXPECT_EQ(std::memcmp(m->Data(), expected, sizeof(expected)), 0);
  auto* header = reinterpret_cast<const P2MessageHeader*>(m->Data());
  EXPECT_EQ(header->Type(), 23u);
  EXPECT_EQ(header->Length(), 2u);
}

TEST(P2Records, MessageIsAllocatedAtItsRealSizeAndFollowsItsLength) {
  const uint8_t payload[] = {1, 2, 3};
  auto m = P2Message::Create(0x01020304, payload, 3);
  EXPECT_EQ(m->Size(), 11u);
  EXPECT_EQ(m->Type(), 0x01020304u);
  // Growing keeps the three old bytes and zeroes the two new ones; the size goes from 8 + 3 to 8 +
  // 5.
  m->SetLength(5);
  EXPECT_EQ(m->Size(), 13u);
  EXPECT_EQ(m->Length(), 5u);
  const uint8_t tail[] = {1, 2, 3, 0, 0};
  EXPECT_EQ(std::memcmp(m->Payload(), tail, 5), 0);
}

TEST(P2Records, NameTable) {
  struct Case {
    uint32_t type;
    const char* name;
  };
  const Case cases[] = {
      {0, "Unknown"},
      {4, "Announce"},
      {23, "Request sys parms"},
      {187, "Present all dest stat"},
      {205, "Stat change notify"},
      {255, "Present net params"},
      {316, ""},  // unnamed slots
      {318, ""},
      {319, "Stat change notif ex"},
      {329, "Disconnect switch"},
      {330, "Set power management"},
      {331, "Panel take salvo"},
      // a slot holds 31 characters
      {226, "Request multi physical router s"},
      {284, "Request bulk sys Orvik matrix c"},
  };
  VkProtocol::CVkProtocolP2 protocol;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // An unnamed slot gives an empty string; null is the answer for a type past the table, such as
    // 332.
    ASSERT_NE(P2DefaultMessageName(c.type), nullptr);
    EXPECT_STREQ(P2DefaultMessageName(c.type), c.name);
    EXPECT_STREQ(protocol.GetMessageName(c.type), c.name);
  }
  EXPECT_EQ(P2DefaultMessageName(332), nullptr);
  EXPECT_EQ(protocol.GetMessageName(400), nullptr);
}

TEST(P2Records, SetMessageNameCutsTo31AndInitRestores) {
  VkProtocol::CVkProtocolP2 protocol;
  protocol.SetMessageName(23, "A name that is much longer than thirty-one characters");
  EXPECT_EQ(std::string(protocol.GetMessageName(23)), std::string("A name that is much longer than"));
  EXPECT_STREQ(protocol.GetMessageName(24), "Present sys parms");
  // Type 400 has no slot, so the name is dropped and the lookup still gives null.
  protocol.SetMessageName(400, "ignored");
  EXPECT_EQ(protocol.GetMessageName(400), nullptr);
  protocol.InitMessageNames();
  EXPECT_STREQ(protocol.GetMessageName(23), "Request sys parms");
}
