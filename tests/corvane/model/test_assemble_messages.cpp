// Payloads of the online update's component messages (the panel message is
// tested on the panel change item).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "ConfigFixtures.h"
#include "corvane/model/SystemCtrlConfig_V1.h"
#include "corvane/model/SystemCtrlConfig_V2.h"

namespace {

std::vector<uint8_t> PayloadOf(const P2Message& m) { return {m.Payload(), m.Payload() + m.Length()}; }

bool AllZero(const std::vector<uint8_t>& p, size_t from) {
  for (size_t i = from; i < p.size(); ++i)
    if (p[i] != 0) return false;
  return true;
}

// Reads a fixed-width text up to its first zero. With no zero in the field, find returns npos and
// substr keeps the full width.
std::string TextAt(const std::vector<uint8_t>& p, size_t offset, size_t width) {
  std::string s(reinterpret_cast<const char*>(p.data() + offset), width);
  return s.substr(0, s.find('\0'));
}

}  // namespace

// The name is set and flagged as changed, yet only the two id bytes may differ from zero: a
// deletion ignores the item's values.
TEST(AssembleComponent, DeletedItemIsTheIdFollowedByZeros) {
  TestCfg cfg;
  OnlineUpdateCompItemData item;
  item.id = 0x0102;
  item.newValues.name = "ignored";
  item.changed[COMP_ATTR_NAME] = 1;
  auto msg = P2Message::Create(33, 0);
  cfg.AssembleComponentMsg(ONLINE_UPDATE_DELETED, &item, msg.get());
  ASSERT_EQ(msg->Length(), 386u);
  EXPECT_EQ(msg->Type(), 33u) << "the caller's type stays";
  auto p = PayloadOf(*msg);
  EXPECT_EQ(p[0], 0x01);
  EXPECT_EQ(p[1], 0x02);
  EXPECT_TRUE(AllZero(p, 2));
  // Neither call has an expectation of its own; they only have to return when the item or the
  // message is null.
  cfg.AssembleComponentMsg(ONLINE_UPDATE_DELETED, nullptr, msg.get());  // nothing to do
  cfg.AssembleComponentMsg(ONLINE_UPDATE_DELETED, &item, nullptr);
}

// No changed flag is set here, so an added item must be written from its new values without
// looking at the flags.
TEST(AssembleComponent, AddedItemLaysOutEveryField) {
  TestCfg cfg;
  OnlineUpdateCompItemData item;
  item.id = 7;
  OnlineUpdateCompValues& v = item.newValues;
  // Seventeen characters for an eight-byte field at 112. The cut text fills it without a
  // terminator, and the level id follows directly at 120.
  v.nickName = "NICKNAME-TOO-LONG";
  v.name = "Router A";
  v.address = {0, 192, 168, 1, 20, 0xAA};
  v.levelId = 3;
  v.inputOffset = 16;
  v.outputOffset = 32;
  v.compType = 5;
  v.strobe = 2;
  // The last letter is two bytes in UTF-8, C3 A9, and must leave as the single byte E9.
  v.description = "Caf\xC3\xA9";
  auto msg = P2Message::Create(32, 0);
  cfg.AssembleComponentMsg(ONLINE_UPDATE_ADDED, &item, msg.get());
  auto p = PayloadOf(*msg);
  ASSERT_EQ(p.size(), 386u);
  // The id stands at 0, the component type ends at byte 5 and the address starts at 6. What the
  // address does not use, up to the name at 80, stays zero.
  const std::vector<uint8_t> head = {0x00, 0x07, 0x00, 0x00, 0x00, 0x05, 0, 192, 168, 1, 20, 0xAA};
  EXPECT_EQ(std::vector<uint8_t>(p.begin(), p.begin() + 12), head);
  EXPECT_TRUE(std::all_of(p.begin() + 12, p.begin() + 80, [](uint8_t b) { return b == 0; }));
  EXPECT_EQ(TextAt(p, 80, 32), "Router A");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(p.data() + 112), 8), "NICKNAME");
  EXPECT_EQ(v.nickName, "NICKNAME") << "the item keeps the cut text";
  const std::vector<uint8_t> numbers = {0x00, 0x03, 0x00, 0x10, 0x00, 0x20, 0x00, 0x02};
  EXPECT_EQ(std::vector<uint8_t>(p.begin() + 120, p.begin() + 128), numbers);
  EXPECT_EQ(TextAt(p, 128, 256), "Caf\xE9") << "in the code page";
  // The description ends at 128 + 256 = 384, and two zero bytes complete the 386.
  EXPECT_EQ(p[384], 0);
  EXPECT_EQ(p[385], 0);
}

// Only the strobe is flagged as changed, so each other field checked here must come from component
// 4 in the model.
TEST(AssembleComponent, UpdatedItemTakesWhatItDoesNotChangeFromTheModel) {
  TestCfg cfg;
  p2_com_component_data& c = cfgtest::Add(cfg.Components(), 4);
  c.compType = 2;
  const uint8_t block[17] = {0, 10, 0, 0, 4};
  std::memcpy(c.net.address, block, sizeof block);
  std::memcpy(c.name, "Frame", 5);
  std::memcpy(c.nickName, "FR", 2);
  c.levelId = 1;
  c.inputOffset = 8;
  c.outputOffset = 9;
  c.strobe = 1;
  std::memcpy(c.description, "main", 4);

  OnlineUpdateCompItemData item;
  item.id = 4;
  item.newValues.strobe = 6;
  item.changed[COMP_ATTR_STROBE] = 1;
  auto msg = P2Message::Create(32, 0);
  cfg.AssembleComponentMsg(ONLINE_UPDATE_UPDATED, &item, msg.get());
  auto p = PayloadOf(*msg);
  // The item's 6 wins over the model's 1 because its flag is set.
  EXPECT_EQ(p[126], 0x00);
  EXPECT_EQ(p[127], 0x06);
  const std::vector<uint8_t> head = {0x00, 0x04, 0x00, 0x00, 0x00, 0x02, 0, 10, 0, 0, 4};
  EXPECT_EQ(std::vector<uint8_t>(p.begin(), p.begin() + 11), head);
  EXPECT_EQ(TextAt(p, 80, 32), "Frame");
  EXPECT_EQ(TextAt(p, 112, 8), "FR");
  const std::vector<uint8_t> numbers = {0x00, 0x01, 0x00, 0x08, 0x00, 0x09};
  EXPECT_EQ(std::vector<uint8_t>(p.begin() + 120, p.begin() + 126), numbers);
  EXPECT_EQ(TextAt(p, 128, 256), "main");
  // Assembling also writes to the item: unflagged values are filled in from the model, while the
  // flagged strobe keeps its own. A caller must not expect the item back unchanged.
  EXPECT_EQ(item.newValues.name, "Frame") << "the item takes the model's values";
  EXPECT_EQ(item.newValues.address[1], 10);
  EXPECT_EQ(item.newValues.strobe, 6);
}
