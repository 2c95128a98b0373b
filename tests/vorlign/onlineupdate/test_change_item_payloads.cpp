// The P2 message of the block, salvo, list, key-list, panel and
// system-parameter change items, class by operation, checked byte by byte
// against payloads written from the message tables.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "ChangeItemFixtures.h"
#include "OnlineUpdateTestSupport.h"

using namespace outest;

namespace {

// One row of the table. The test loop builds the item with `make`, sends it and compares the
// message's type and its whole payload. `version` picks the ModelPair, and `make` gets that pair's
// model, so a row can put values into the model before the item is sent, as SysParams does. The
// other rows ignore the model.
struct ChangeItemPayloadCase {
  const char* name;
  int version;
  std::function<std::unique_ptr<COnlineUpdateItem>(CSCCommonCfg&)> make;
  uint32_t type;
  Bytes payload;
};

// Seventeen pairs of 0x03 and the level's index, 34 bytes in all. Placed at offset 6 they cover
// bytes 6 to 39, the rest of a 40-byte salvo entry message.
Piece Levels(size_t offset) {
  Bytes b;
  for (uint8_t l = 0; l < 17; ++l) {
    b.push_back(0x03);
    b.push_back(l);
  }
  return {offset, b};
}

// The panel's numbers from `words`, the texts from `texts` (both versions).
Bytes PanelPayload(size_t size, size_t words) {
  // The block at `words` holds 15 two-byte numbers, 30 bytes, and the one at `dwords` five
  // four-byte numbers, 20 bytes. With words = 71 the dwords start at 101 and the texts at 121;
  // with words = 31 they start at 61 and 81. A number added to either block has to change these
  // sums too.
  const size_t dwords = words + 30;
  const size_t texts = dwords + 20;
  // The address piece ends at byte 30, so the first version's words follow it directly, while the
  // second version has 40 more bytes before them, which also accounts for 393 against 353. The 15
  // words all differ, so two swapped fields cannot compare equal; their order is the message's and
  // does not ascend.
  return Payload(
      size,
      {{0, {0x00, 0x0C}},
       {2, Text("Desk 1")},
       {10, {0, 0, 0, 7}},
       {14, {0x00, 10, 1, 1, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x44}},
       {words, {0x01, 0x01, 0, 2, 0, 3, 0, 4, 0, 9, 0, 10, 0, 7, 0, 8, 0, 5, 0, 6, 0, 11, 0, 14, 0, 15, 0, 12, 0, 13}},
       {dwords, {0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0, 3}},
       {texts, Text("Hello")},
       {texts + 8, Text("World")},
       {texts + 16, Text("Studio desk")}});
}

std::unique_ptr<COnlineUpdateItem> SysParams(CSCCommonCfg& model) {
  // Clears the model's record first, because attributes the item does not change are sent from it
  // and would otherwise hold unknown bytes.
  std::memset(static_cast<void*>(model.GetSystemParamData()), 0, sizeof(p2_com_system_parms_data));
  // The item never sets the chop rate, so 0x01, 0x02 at bytes 32 and 33 of the expected payload
  // can only come from here.
  model.GetSystemParamData()->chopRate = 0x0102;  // unchanged: taken from the model
  auto i = std::make_unique<COnlineUpdateSysParamItem>();
  i->SetOperation(ONLINE_UPDATE_UPDATED);
  // The name fills bytes 0 to 31 completely and the chop rate starts at byte 32, so a name that is
  // not cut at 32 characters would run into it.
  i->SetText(SYS_ATTR_NAME, "", kLongName);
  i->SetNumber(SysPortAttribute(2, SYS_PORT_BAUD_RATE), 1, 2);
  i->SetNumber(SYS_ATTR_SYNC2_DEFINED, 0, 1);
  // Two different bytes show the order: 0x1718 is expected as 0x17, 0x18 at byte 253, high byte
  // first.
  i->SetNumber(SYS_ATTR_TELNET_PORT, 0, 0x1718);
  i->SetBlock(SYS_ATTR_SUBNET_MASK, {}, {0x00, 255, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x55});
  i->SetNumber(SYS_ATTR_BEHAVIOR, 0, 0x01020304);
  return i;
}

// Within a class the deleted type is the added type plus one, and both messages have the same
// length. A deleted row expects just the id, plus the group for a salvo entry, even though the
// fixture's item also holds names and values. The last key's pieces check the block sizes: 38 + 4
// * 191 = 802 is the last four-byte slot before the block at 806, and 806 + 2 * 191 = 1188 the
// last two-byte slot before the one at 1190.
const ChangeItemPayloadCase kChangeItemPayloadCases[] = {
    {"block added", 2, [](CSCCommonCfg&) { return Block(ONLINE_UPDATE_ADDED); }, 64,
     Payload(6, {{0, {0x00, 0x11, 0x02, 0x03, 0x04, 0x05}}})},
    {"block deleted", 2, [](CSCCommonCfg&) { return Block(ONLINE_UPDATE_DELETED); }, 65,
     Payload(6, {{0, {0x00, 0x11}}})},
    {"salvo group added, name over 32 cut", 2, [](CSCCommonCfg&) { return SalvoGroup(ONLINE_UPDATE_ADDED, kLongName); },
     68,
     Payload(50,
             {{0, {0x00, 0x03}}, {2, Text("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345")}, {34, Text("G3")}, {42, Text("GRP3")}})},
    {"salvo group deleted", 2, [](CSCCommonCfg&) { return SalvoGroup(ONLINE_UPDATE_DELETED); }, 69,
     Payload(50, {{0, {0x00, 0x03}}})},
    {"salvo entry added", 2, [](CSCCommonCfg&) { return SalvoEntry(ONLINE_UPDATE_ADDED); }, 72,
     Payload(40, {{0, {0x01, 0x01, 0x00, 0x05, 0x02, 0x03}}, Levels(6)})},
    {"salvo entry deleted, with its group", 2, [](CSCCommonCfg&) { return SalvoEntry(ONLINE_UPDATE_DELETED); }, 73,
     Payload(40, {{0, {0x01, 0x01, 0x00, 0x05}}})},
    {"level list added", 2,
     [](CSCCommonCfg&) {
       // Members are single bytes from offset 34, so index 16 lands on byte 50, the last of the
       // 51.
       return List<COnlineUpdateLevListItem>(ONLINE_UPDATE_ADDED, 2, "Desk levels", {0, 2, 16});
     },
     76, Payload(51, {{0, {0x00, 0x02}}, {2, Text("Desk levels")}, {34, {1, 0, 1}}, {50, {1}}})},
    {"level list deleted", 1,
     [](CSCCommonCfg&) { return List<COnlineUpdateLevListItem>(ONLINE_UPDATE_DELETED, 2, "Desk levels", {0}); }, 77,
     Payload(51, {{0, {0x00, 0x02}}})},
    {"salvo include list added with UNDO", 2,
     [](CSCCommonCfg&) {
       auto i = List<COnlineUpdateSVIncListItem>(ONLINE_UPDATE_ADDED, 4, "Salvos", {0, 255});
       // UNDO takes two bytes at 34, which moves the members to offset 36: index 255 lands on byte
       // 291, the last of the 292.
       i->newValues.undo = 0x8000;
       return i;
     },
     88, Payload(292, {{0, {0x00, 0x04}}, {2, Text("Salvos")}, {34, {0x80, 0x00, 1}}, {291, {1}}})},
    {"salvo include list deleted", 2,
     [](CSCCommonCfg&) { return List<COnlineUpdateSVIncListItem>(ONLINE_UPDATE_DELETED, 4, "Salvos", {0}); }, 89,
     Payload(292, {{0, {0x00, 0x04}}})},
    {"source include list added, name over 32 cut", 2,
     [](CSCCommonCfg&) {
       // Index 4799 is the last source: 34 + 4799 = 4833, the final byte of the message.
       return List<COnlineUpdateSrcIncListItem>(ONLINE_UPDATE_ADDED, 7, kLongName, {0, 4799});
     },
     96, Payload(4834, {{0, {0x00, 0x07}}, {2, Text("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345")}, {34, {1}}, {4833, {1}}})},
    {"source include list deleted", 2,
     [](CSCCommonCfg&) { return List<COnlineUpdateSrcIncListItem>(ONLINE_UPDATE_DELETED, 7, "Cams", {0}); }, 97,
     Payload(4834, {{0, {0x00, 0x07}}})},
    {"destination include list added", 2,
     [](CSCCommonCfg&) {
       // One step inside both ends, so members shifted by one place would show up at byte 35 or
       // 4832.
       return List<COnlineUpdateDesIncListItem>(ONLINE_UPDATE_ADDED, 8, "Mons", {1, 4798});
     },
     100, Payload(4834, {{0, {0x00, 0x08}}, {2, Text("Mons")}, {35, {1}}, {4832, {1}}})},
    {"destination include list deleted", 2,
     [](CSCCommonCfg&) { return List<COnlineUpdateDesIncListItem>(ONLINE_UPDATE_DELETED, 8, "Mons", {1}); }, 101,
     Payload(4834, {{0, {0x00, 0x08}}})},
    {"data key list added, key blocks end with key 192", 2, [](CSCCommonCfg&) { return DataKeys(ONLINE_UPDATE_ADDED); },
     80,
     Payload(21570, {{0, {0x00, 0x09}},
                     {2, Text("Keys")},
                     {34, {0, 0, 0, 7}},
                     {38, {0, 0, 0, 1}},
                     {806, {0x01, 0x02}},
                     {1190, {0x03, 0x04}},
                     {38 + 4 * 191, {0, 0, 0, 8}},
                     {806 + 2 * 191, {0, 5}},
                     {1190 + 2 * 191, {0, 6}}})},
    {"data key list deleted", 2, [](CSCCommonCfg&) { return DataKeys(ONLINE_UPDATE_DELETED); }, 81,
     Payload(21570, {{0, {0x00, 0x09}}})},
    {"salvo key list added", 2, [](CSCCommonCfg&) { return SalvoKeys(ONLINE_UPDATE_ADDED); }, 84,
     Payload(422,
             {{0, {0x00, 0x06}}, {2, Text("SK")}, {34, {0, 3}}, {34 + 2 * 191, {0x01, 0x02}}, {418, {0, 0, 0, 9}}})},
    {"salvo key list deleted", 2, [](CSCCommonCfg&) { return SalvoKeys(ONLINE_UPDATE_DELETED); }, 85,
     Payload(422, {{0, {0x00, 0x06}}})},
    {"panel added, second version", 2, [](CSCCommonCfg&) { return Panel(ONLINE_UPDATE_ADDED); }, 104,
     PanelPayload(393, 71)},
    {"panel added, first version", 1, [](CSCCommonCfg&) { return Panel(ONLINE_UPDATE_ADDED); }, 104,
     PanelPayload(353, 31)},
    {"panel deleted, second version", 2, [](CSCCommonCfg&) { return Panel(ONLINE_UPDATE_DELETED); }, 105,
     Payload(393, {{0, {0x00, 0x0C}}})},
    {"panel deleted, first version", 1, [](CSCCommonCfg&) { return Panel(ONLINE_UPDATE_DELETED); }, 105,
     Payload(353, {{0, {0x00, 0x0C}}})},
    {"system parameters, port 2's baud rate at 114", 2, SysParams, 25,
     Payload(455, {{0, Text("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345")},
                   {32, {0x01, 0x02}},
                   {37, {0x01}},
                   {114, {0, 0, 0, 2}},
                   {215, {0x00, 255, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x55}},
                   {253, {0x17, 0x18}},
                   {259, {0x01, 0x02, 0x03, 0x04}}})},
};

}  // namespace

TEST(ChangeItemPayloads, EveryClassAndOperationSendsItsTypeLengthAndBytes) {
  for (const ChangeItemPayloadCase& c : kChangeItemPayloadCases) {
    SCOPED_TRACE(c.name);
    // A new pair for each row keeps model values and sent messages of one row out of the next.
    ModelPair p(c.version);
    auto item = c.make(p.Model());
    // A failed ASSERT leaves the whole test, so the rows after it are not checked in that run.
    ASSERT_TRUE(item->SendUpdate(p.Pair()));
    const auto sent = p.Sent();
    // Guards the sent[0] below and also proves that one item sends one message, not several.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].first, c.type);
    EXPECT_EQ(sent[0].second, c.payload);
  }
}

// SendUpdate changes the item itself: after sending, newValues.name holds the first 32 characters.
// Code that needs the full name has to read it before the item is sent.
TEST(ChangeItemPayloads, SendingCutsTheItemsOwnLongName) {
  ModelPair p(2);
  auto group = SalvoGroup(ONLINE_UPDATE_ADDED, kLongName);
  ASSERT_TRUE(group->SendUpdate(p.Pair()));
  EXPECT_EQ(group->newValues.name, "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345");
  auto list = List<COnlineUpdateSrcIncListItem>(ONLINE_UPDATE_ADDED, 7, kLongName, {});
  ASSERT_TRUE(list->SendUpdate(p.Pair()));
  EXPECT_EQ(list->newValues.name, "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345");
}

// The message's key blocks have room for 192 keys, while the item holds more. Index 199 is
// therefore not sent, but sending must not clear it in the item either.
TEST(ChangeItemPayloads, KeyBeyondTheMessageStaysInTheItem) {
  ModelPair p(2);
  auto item = DataKeys(ONLINE_UPDATE_ADDED);
  ASSERT_TRUE(item->SendUpdate(p.Pair()));
  EXPECT_EQ(item->newValues.keyType[199], 2);
  EXPECT_EQ(item->newValues.value1[199], 9);
}

TEST(ChangeItemPayloads, UpdatedItemsTakeTheModelsValuesForWhatTheyDidNotChange) {
  ModelPair p(2);
  CSCCommonCfg& m = p.Model();

  // A block updated by no editor still sends the model's ids.
  auto block = Record<p2_blocking_data>(0x11);
  block.srcId = 7;
  block.destId = 8;
  m.GetBlocksInfo().push_back(std::make_unique<p2_blocking_data>(block));
  // No operation is set here, so both texts are empty, yet SendUpdate still works: it finds the
  // block by id 0x11 and sends the model's source 7 and destination 8 with type 64, the one added
  // blocks use.
  COnlineUpdateBlockItem updatedBlock;
  const uint16_t blockId = 0x11;
  updatedBlock.InitUpdateItem(&blockId);
  EXPECT_EQ(updatedBlock.GetOperationText(), "");
  EXPECT_EQ(updatedBlock.GetDescription(), "");
  ASSERT_TRUE(updatedBlock.SendUpdate(p.Pair()));

  // A salvo key list: only key 2 changed.
  auto keys = Record<p2_salvo_key_list_data>(6);
  Put(keys.name, "Stored");
  keys.panelType = 7;
  keys.salvoGroupId[0] = 4;
  keys.salvoGroupId[1] = 5;
  ASSERT_EQ(m.Config_Set_SalvoKeyListData(&keys), 1);
  COnlineUpdateSKListItem sk;
  sk.InitUpdateItem(&keys);
  // Index 1 is key 2. The payload then mixes both origins: group 4 from the model at byte 34,
  // group 6 from the item at byte 36, and the model's panel type 7 at byte 418.
  sk.SetSalvoGroup(1, 5, 6);
  // The name is set without marking it as changed, so sending replaces it with the model's
  // "Stored", in the message and in the item.
  sk.newValues.name = "ignored";
  ASSERT_TRUE(sk.SendUpdate(p.Pair()));

  const auto sent = p.Sent();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].first, 64u);
  EXPECT_EQ(sent[0].second, Payload(6, {{0, {0x00, 0x11, 0x00, 0x07, 0x00, 0x08}}}));
  EXPECT_EQ(sent[1].second,
            Payload(422, {{0, {0x00, 0x06}}, {2, Text("Stored")}, {34, {0, 4, 0, 6}}, {418, {0, 0, 0, 7}}}));
  EXPECT_EQ(sk.newValues.name, "Stored");
}

// For version 4 SendUpdate has to report failure through its result and leave nothing half sent.
TEST(ChangeItemPayloads, ModelWithoutAPanelMessageSendsNothingAndFails) {
  ModelPair p(4);
  auto item = Panel(ONLINE_UPDATE_ADDED);
  EXPECT_FALSE(item->SendUpdate(p.Pair()));
  EXPECT_TRUE(p.Sent().empty());
}
