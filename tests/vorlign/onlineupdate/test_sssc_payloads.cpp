// The P2 message of each small-scale change item, class by entity class
// (9: Lunet layout, 13: Saltor 1500 layout) by operation, checked byte by
// byte against payloads written from the message tables.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "SSSCTestSupport.h"
#include "platform/Ansi.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateBlockItem.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateCatItem.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateCompItem.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateDesItem.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateLevItem.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateSrcItem.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateSvEntryItem.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateSvgItem.h"

using namespace outest;

namespace {

using Make = std::function<std::unique_ptr<COnlineUpdateItem>(int32_t op)>;

// The ids and counts have two distinct bytes, so a swapped byte order would show: id 0x0102 must
// go out as 01 02 and numInputs 0x0120 as 01 20. chopMode and portLevel differ (1 and 0) so that
// exchanging these neighbouring single bytes would fail too.
std::unique_ptr<COnlineUpdateItem> SSSCLevel(int32_t op) {
  auto i = Made<CSSSCOnlineUpdateLevItem>(op, 0x0102);
  auto& v = i->newValues;
  v.nickName = "VIDEO";
  v.name = "Video level";
  v.numInputs = 0x0120;
  v.numOutputs = 64;
  v.chopMode = 1;
  v.portLevel = 0;
  v.description = "main";
  return i;
}

// Fills every part that the two layouts treat differently. moreAddresses[0] is the netmask and
// moreAddresses[1] the gateway; the Saltor 1500 rows expect both, the Lunet rows neither. levelId
// is the reverse: Lunet sends it at offset 63, Saltor 1500 not at all.
std::unique_ptr<COnlineUpdateItem> SSSCComponent(int32_t op) {
  auto i = Made<CSSSCOnlineUpdateCompItem>(op, 9);
  auto& v = i->newValues;
  v.nickName = "FRAME9";
  v.name = "Frame nine";
  std::copy(kAddress.begin(), kAddress.end(), v.address.begin());
  std::copy(kNetmask.begin(), kNetmask.end(), v.moreAddresses[0].begin());
  std::copy(kGateway.begin(), kGateway.end(), v.moreAddresses[1].begin());
  v.levelId = 2;
  // A display name; no expected payload contains this text, so a name that leaked into the message
  // would break the comparison.
  v.levelName = "shown only";
  v.inputOffset = 16;
  v.outputOffset = 0x0203;
  v.compType = 7;
  v.strobe = 3;
  v.description = "rack 4";
  return i;
}

// The name has seven characters in a field of eight, so the payload is 2 id bytes plus 8 name
// bytes, 10 in all, with one zero byte left at the end.
std::unique_ptr<COnlineUpdateItem> SSSCCategory(int32_t op) {
  auto i = Made<CSSSCOnlineUpdateCatItem>(op, 4);
  i->newValues.name = "CAMERAS";
  return i;
}

// Made from a record whose number an Added item does not take.
template <class Item, class R>
std::unique_ptr<COnlineUpdateItem> SSSCSrcDes(int32_t op) {
  // The item is built through its record conversion instead of by setting its fields, so the rows
  // also cover how a model record maps onto an item. The engineering name becomes the item's short
  // name and the record's name its long name, as the update test further down shows.
  auto r = Record<R>(0x0305);
  // A nonzero number makes the Added rule visible: if the item took it, bytes 2 and 3 of the
  // Saltor 1500 payload would be 07 77 where zeros are expected.
  r.number = 0x0777;
  Put(r.name, "Camera one long");
  Put(r.nickName, "CAM1");
  Put(r.engName, "CAM-1");
  // Fills 17 levels although the message carries eight. Each level has its own value, so a ninth
  // one (0x0108) sent by mistake, or a shifted start, would differ from kLevels.
  for (uint16_t l = 0; l < 17; ++l) {
    // Source records have an input array and destination records an output array. The test depends
    // on the template parameter, so the branch naming the absent member is discarded and not
    // instantiated; with a plain if, neither record type would compile.
    if constexpr (requires { r.input; })
      r.input[l] = static_cast<uint16_t>(0x0100 + l);
    else
      r.output[l] = static_cast<uint16_t>(0x0100 + l);
  }
  return MadeFromRecord<Item>(op, r);
}

// Id, source and destination are three different numbers, so the expected words 5, 7, 8 also fix
// their order in the message.
std::unique_ptr<COnlineUpdateItem> SSSCBlock(int32_t op) {
  auto i = Made<CSSSCOnlineUpdateBlockItem>(op, 5);
  i->newValues.srcId = 7;
  i->newValues.destId = 8;
  return i;
}

// The three names go to offsets 2, 34 and 42, that is fields of 32, 8 and 8 bytes after the id,
// and end at byte 50 for both entity classes.
std::unique_ptr<COnlineUpdateItem> SSSCGroup(int32_t op) {
  auto i = Made<CSSSCOnlineUpdateSvgItem>(op, 3);
  i->newValues.name = "Morning";
  i->newValues.nickName = "AM";
  i->newValues.engName = "MORN";
  return i;
}

// The eight sources are 0x21 to 0x28, one per level, so a level written to the wrong slot is
// noticed. kSources repeats these values and must change together with this loop.
std::unique_ptr<COnlineUpdateItem> SSSCEntry(int32_t op) {
  auto i = Made<CSSSCOnlineUpdateSvEntryItem>(op, 0x0A);
  i->newValues.group = 3;
  i->newValues.destination = 0x11;
  for (size_t l = 0; l < 8; ++l) i->newValues.levels[l] = static_cast<int32_t>(0x21 + l);
  return i;
}

// The first eight of the 17 levels set by SSSCSrcDes, as 16 big-endian bytes. They end the Saltor
// 1500 payload (52 + 16 = 68) and the Lunet destination (50 + 16 = 66), while the Lunet source
// goes on with 20 zero bytes up to 86.
const Bytes kLevels = Be16s({0x0100, 0x0101, 0x0102, 0x0103, 0x0104, 0x0105, 0x0106, 0x0107});
const Bytes kSources = Be16s({0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28});

// One row of the table. entityClass picks the layout, make builds a fresh item for op, and type
// and payload are what must arrive. The payload excludes the message header, so its length is that
// of the body alone.
struct Golden {
  const char* name;
  uint32_t entityClass;
  Make make;
  int32_t op;
  uint32_t type;
  Bytes payload;
};

// Built on the first call, after the constants it uses, such as kLevels, have been initialised.
// Each row gives the full length and the bytes that are set; whatever is not listed must be zero.
// A delete therefore has the same length as its add but carries just the id, except for a salvo
// entry, which also carries its group. In this table the type of a delete is the type of the add
// plus one.
const std::vector<Golden>& Table() {
  static const std::vector<Golden> table = {
      {"level added, Saltor 1500", 13, SSSCLevel, kAdd, 28,
       Payload(325, {{0, {0x01, 0x02}},
                     {4, Text("Video level")},
                     {36, Text("VIDEO")},
                     {44, {0x01, 0x20, 0x00, 0x40}},
                     {48, {0x01, 0x00}},
                     {69, Text("main")}})},
      {"level added, Lunet", 9, SSSCLevel, kAdd, 28,
       Payload(305, {{0, {0x01, 0x02}},
                     {2, Text("Video level")},
                     {34, Text("VIDEO")},
                     {42, {0x01, 0x20, 0x00, 0x40}},
                     {46, {0x01, 0x00}},
                     {49, Text("main")}})},
      {"level deleted, Saltor 1500", 13, SSSCLevel, kDel, 29, Payload(325, {{0, {0x01, 0x02}}})},
      {"level deleted, Lunet", 9, SSSCLevel, kDel, 29, Payload(305, {{0, {0x01, 0x02}}})},
      {"component added, Saltor 1500: three blocks, no level", 13, SSSCComponent, kAdd, 32,
       Payload(365, {{0, {0x00, 0x09}},
                     {2, {0, 0, 0, 7}},
                     {6, kAddress},
                     {23, kNetmask},
                     {40, kGateway},
                     {63, Text("Frame nine")},
                     {95, Text("FRAME9")},
                     {103, {0x00, 0x10, 0x02, 0x03, 0x00, 0x03}},
                     {109, Text("rack 4")}})},
      {"component added, Lunet: address only, level at 63", 9, SSSCComponent, kAdd, 32,
       Payload(327, {{0, {0x00, 0x09}},
                     {2, {0, 0, 0, 7}},
                     {6, kAddress},
                     {23, Text("Frame nine")},
                     {55, Text("FRAME9")},
                     {63, {0x00, 0x02, 0x00, 0x10, 0x02, 0x03, 0x00, 0x03}},
                     {71, Text("rack 4")}})},
      {"component deleted, Saltor 1500", 13, SSSCComponent, kDel, 33, Payload(365, {{0, {0x00, 0x09}}})},
      {"component deleted, Lunet", 9, SSSCComponent, kDel, 33, Payload(327, {{0, {0x00, 0x09}}})},
      {"category added, Saltor 1500", 13, SSSCCategory, kAdd, 36,
       Payload(10, {{0, {0x00, 0x04}}, {2, Text("CAMERAS")}})},
      {"category added, Lunet", 9, SSSCCategory, kAdd, 36, Payload(10, {{0, {0x00, 0x04}}, {2, Text("CAMERAS")}})},
      {"category deleted", 9, SSSCCategory, kDel, 37, Payload(10, {{0, {0x00, 0x04}}})},
      {"source added, Saltor 1500: number 0", 13, SSSCSrcDes<CSSSCOnlineUpdateSrcItem, p2_com_source_data>, kAdd, 40,
       Payload(
           68,
           {{0, {0x03, 0x05}}, {4, Text("Camera one long")}, {36, Text("CAM1")}, {44, Text("CAM-1")}, {52, kLevels}})},
      {"source added, Lunet", 9, SSSCSrcDes<CSSSCOnlineUpdateSrcItem, p2_com_source_data>, kAdd, 40,
       Payload(
           86,
           {{0, {0x03, 0x05}}, {2, Text("Camera one long")}, {34, Text("CAM1")}, {42, Text("CAM-1")}, {50, kLevels}})},
      {"source deleted, Lunet", 9, SSSCSrcDes<CSSSCOnlineUpdateSrcItem, p2_com_source_data>, kDel, 41,
       Payload(86, {{0, {0x03, 0x05}}})},
      {"destination added, Saltor 1500", 13, SSSCSrcDes<CSSSCOnlineUpdateDesItem, p2_com_destination_data>, kAdd, 44,
       Payload(
           68,
           {{0, {0x03, 0x05}}, {4, Text("Camera one long")}, {36, Text("CAM1")}, {44, Text("CAM-1")}, {52, kLevels}})},
      {"destination added, Lunet", 9, SSSCSrcDes<CSSSCOnlineUpdateDesItem, p2_com_destination_data>, kAdd, 44,
       Payload(
           66,
           {{0, {0x03, 0x05}}, {2, Text("Camera one long")}, {34, Text("CAM1")}, {42, Text("CAM-1")}, {50, kLevels}})},
      {"destination deleted, Saltor 1500", 13, SSSCSrcDes<CSSSCOnlineUpdateDesItem, p2_com_destination_data>, kDel, 45,
       Payload(68, {{0, {0x03, 0x05}}})},
      {"block added, Saltor 1500", 13, SSSCBlock, kAdd, 64, Payload(6, {{0, Be16s({5, 7, 8})}})},
      {"block added, Lunet", 9, SSSCBlock, kAdd, 64, Payload(6, {{0, Be16s({5, 7, 8})}})},
      {"block deleted", 9, SSSCBlock, kDel, 65, Payload(6, {{0, {0x00, 0x05}}})},
      {"salvo group added, Saltor 1500", 13, SSSCGroup, kAdd, 68,
       Payload(50, {{0, {0x00, 0x03}}, {2, Text("Morning")}, {34, Text("AM")}, {42, Text("MORN")}})},
      {"salvo group added, Lunet", 9, SSSCGroup, kAdd, 68,
       Payload(50, {{0, {0x00, 0x03}}, {2, Text("Morning")}, {34, Text("AM")}, {42, Text("MORN")}})},
      {"salvo group deleted", 13, SSSCGroup, kDel, 69, Payload(50, {{0, {0x00, 0x03}}})},
      {"salvo entry added, Saltor 1500", 13, SSSCEntry, kAdd, 72,
       Payload(22, {{0, Be16s({0x0A, 3, 0x11})}, {6, kSources}})},
      {"salvo entry added, Lunet", 9, SSSCEntry, kAdd, 72, Payload(40, {{0, Be16s({0x0A, 3, 0x11})}, {6, kSources}})},
      {"salvo entry deleted: id and group", 13, SSSCEntry, kDel, 73, Payload(22, {{0, Be16s({0x0A, 3})}})},
      {"salvo entry deleted, Lunet", 9, SSSCEntry, kDel, 73, Payload(40, {{0, Be16s({0x0A, 3})}})},
  };
  return table;
}

}  // namespace

// A new pair for each row keeps messages of earlier rows out of Sent(), so exactly one message is
// expected. The size is asserted before sent[0] is read, because indexing an empty list would be
// undefined. The trace names the row that failed.
TEST(SSSCPayloads, EveryClassByEntityClassAndOperation) {
  for (const Golden& g : Table()) {
    SCOPED_TRACE(g.name);
    SmallPair p(g.entityClass);
    auto item = g.make(g.op);
    ASSERT_TRUE(item->SendUpdate(p.Pair()));
    const auto sent = p.Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].first, g.type);
    EXPECT_EQ(sent[0].second, g.payload);
  }
}

TEST(SSSCPayloads, WholeMessageIsHeaderPlusPayloadInBothLayouts) {
  // The same item object is sent to both pairs, which shows that the layout follows from the
  // receiving pair and that sending to one leaves nothing in the item that spoils the other.
  SmallPair saltor(13);
  SmallPair lunet(9);
  auto level = SSSCLevel(kAdd);
  ASSERT_TRUE(level->SendUpdate(saltor.Pair()));
  ASSERT_TRUE(level->SendUpdate(lunet.Pair()));
  // Sent() holds the body without the header, so the 8 header bytes are added by hand: 8 + 325 =
  // 333.
  EXPECT_EQ(8 + saltor.Sent().at(0).second.size(), 333u);
  EXPECT_EQ(lunet.Sent().at(0).second.size(), 305u);

  // An entry's first 22 bytes agree in both layouts.
  auto entry = SSSCEntry(kAdd);
  // These are the second messages on each pair, hence index 1 below. An entry needs 3 words for
  // id, group and destination and 8 for the sources, 22 bytes together; the Lunet message pads
  // this with 18 zero bytes to 40.
  ASSERT_TRUE(entry->SendUpdate(saltor.Pair()));
  ASSERT_TRUE(entry->SendUpdate(lunet.Pair()));
  const Bytes a = saltor.Sent().at(1).second;
  const Bytes b = lunet.Sent().at(1).second;
  ASSERT_EQ(a.size(), 22u);
  EXPECT_EQ(a, Bytes(b.begin(), b.begin() + 22));
  EXPECT_EQ(Bytes(b.begin() + 22, b.end()), Bytes(18, 0));
}

// Covers the exact fit and the overflow of fixed text fields. A 32-character name fills bytes 4 to
// 35 and the nickname starts right behind it at 36, so a reader of the message has to go by field
// width and not look for a zero byte.
TEST(SSSCPayloads, NamesOfFullWidthHaveNoTerminatorAndLongerOnesAreCut) {
  SmallPair p(13);
  CSSSCOnlineUpdateLevItem level;
  level.SetOperation(kAdd);
  level.id = 1;
  level.newValues.nickName = "ABCDEFGH";
  level.newValues.name = std::string(32, 'n');
  // 300 characters are cut to 256, which end exactly at the payload's end: 69 + 256 = 325. A
  // longer copy would run past the message.
  level.newValues.description = std::string(300, 'd');
  ASSERT_TRUE(level.SendUpdate(p.Pair()));
  EXPECT_EQ(p.Sent().at(0).second,
            Payload(325, {{0, {0x00, 0x01}}, {4, Bytes(32, 'n')}, {36, Text("ABCDEFGH")}, {69, Bytes(256, 'd')}}));
  // SendUpdate changes the item: the cut is made in newValues itself and not just in the bytes
  // sent.
  EXPECT_EQ(level.newValues.description, std::string(256, 'd')) << "the item keeps the cut text";

  CSSSCOnlineUpdateSvgItem group;
  group.SetOperation(kAdd);
  group.id = 2;
  // One name is eight characters too long, the nickname one too long, and the engineering name
  // fits exactly, so cutting and exact fit are seen side by side in one message.
  group.newValues.name = std::string(40, 'x');
  group.newValues.nickName = "NICKNAMES";
  group.newValues.engName = "ENGINEER";
  ASSERT_TRUE(group.SendUpdate(p.Pair()));
  EXPECT_EQ(p.Sent().at(1).second,
            Payload(50, {{0, {0x00, 0x02}}, {2, Bytes(32, 'x')}, {34, Text("NICKNAME")}, {42, Text("ENGINEER")}}));
}

TEST(SSSCPayloads, MultiByteCodePageCutsAtTheFieldWithoutSplittingACharacter) {
  // The code page outlasts this test, so the old one is remembered and put back for the tests that
  // follow.
  const std::string before = platform::ansi::CodePage();
  ASSERT_TRUE(platform::ansi::SetCodePage("GBK"));
  SmallPair p(9);
  CSSSCOnlineUpdateCatItem cat;
  cat.SetOperation(kAdd);
  cat.id = 1;
  // The string is UTF-8, 1 + 4 * 3 = 13 bytes, and becomes 1 + 4 * 2 = 9 bytes in GBK. The field
  // holds 8, so "A" and three characters are kept, 7 bytes, and the last byte stays zero instead
  // of holding half a character.
  cat.newValues.name = "A\xE4\xB8\xAD\xE4\xB8\xAD\xE4\xB8\xAD\xE4\xB8\xAD";  // "A" and four two-byte characters
  const bool sent = cat.SendUpdate(p.Pair());
  // Restored before the result is asserted, because a failing ASSERT leaves the function at once
  // and would skip the restore.
  platform::ansi::SetCodePage(before);
  ASSERT_TRUE(sent);
  // Nine bytes would be needed: the last character does not fit whole.
  EXPECT_EQ(p.Sent().at(0).second,
            Payload(10, {{0, {0x00, 0x01}}, {2, {'A', 0xD6, 0xD0, 0xD6, 0xD0, 0xD6, 0xD0, 0x00}}}));
}

// An Updated message carries the whole record, not just the change. Attributes whose flag is set
// come from the item, the others are read from the receiving model at sending time.
TEST(SSSCPayloads, UpdatedItemsCarryTheModelsValuesForWhatTheyDoNotChange) {
  for (uint32_t entityClass : {9u, 13u}) {
    SCOPED_TRACE(entityClass);
    SmallPair p(entityClass);
    auto src = Record<p2_com_source_data>(6);
    src.number = 0x0042;
    Put(src.name, "Long six");
    Put(src.nickName, "SIX");
    Put(src.engName, "S6");
    src.input[1] = 0x0033;
    // The setters of the model report differently: those for sources and blocks are expected to
    // return nonzero here, those for levels and components zero. Check which kind is used before
    // copying one of these assertions.
    ASSERT_NE(p.Model().Config_Set_SrcData(&src), 0);

    CSSSCOnlineUpdateSrcItem item;
    item.InitUpdateItem(&src);
    item.changed[2] = 1;  // the name
    item.oldValues.name = "S6";
    item.newValues.name = "S-SIX";
    // Not flagged as changed, so this text must give way to the model's "Long six" in the message.
    item.newValues.longName = "stale";
    ASSERT_TRUE(item.SendUpdate(p.Pair()));
    const Bytes levels = Be16s({0, 0x0033, 0, 0, 0, 0, 0, 0});
    if (entityClass == 13) {
      EXPECT_EQ(p.Sent().at(0).second, Payload(68, {{0, {0x00, 0x06, 0x00, 0x42}},
                                                    {4, Text("Long six")},
                                                    {36, Text("SIX")},
                                                    {44, Text("S-SIX")},
                                                    {52, levels}}));
    } else {
      EXPECT_EQ(
          p.Sent().at(0).second,
          Payload(86,
                  {{0, {0x00, 0x06}}, {2, Text("Long six")}, {34, Text("SIX")}, {42, Text("S-SIX")}, {50, levels}}));
    }
    // Holds for the Lunet as well, although its message has no place for the number: the model's
    // value is filled into the item whether or not the layout sends it.
    EXPECT_EQ(item.newValues.number, 0x0042) << "the item keeps the model's values";
  }
}

TEST(SSSCPayloads, UpdatedComponentTakesTheModelsValuesButTheLunetNotItsNetmaskOrGateway) {
  for (uint32_t entityClass : {9u, 13u}) {
    SCOPED_TRACE(entityClass);
    SmallPair p(entityClass);
    auto comp = Record<p2_com_component_data>(4);
    comp.compType = 2;
    // An address block is 17 bytes long, which gives the Saltor 1500 offsets 6, 23 and 40 for
    // address, netmask and gateway.
    std::memcpy(comp.net.address, kAddress.data(), 17);
    std::memcpy(comp.net.netmask, kNetmask.data(), 17);
    std::memcpy(comp.net.gateway, kGateway.data(), 17);
    Put(comp.name, "Frame four");
    Put(comp.nickName, "F4");
    comp.levelId = 1;
    comp.inputOffset = 5;
    comp.outputOffset = 6;
    comp.strobe = 1;
    Put(comp.description, "rack");
    auto level = Record<p2_com_level_data>(1);
    Put(level.name, "Video");
    Put(level.nickName, "VID");
    level.numInputs = 16;
    level.numOutputs = 16;
    // Level 1 is stored before the component that refers to it through levelId.
    ASSERT_EQ(p.Model().Config_Set_LevelData(&level), 0);
    ASSERT_EQ(p.Model().Config_Set_ComponentData(&comp), 0);

    CSSSCOnlineUpdateCompItem item;
    item.InitUpdateItem(&comp);
    item.changed[SSSC_COMP_NAME] = 1;
    item.newValues.name = "Renamed";
    ASSERT_TRUE(item.SendUpdate(p.Pair()));
    const Bytes numbers = {0x00, 0x05, 0x00, 0x06, 0x00, 0x01};
    if (entityClass == 13) {
      EXPECT_EQ(p.Sent().at(0).second, Payload(365, {{0, {0x00, 0x04}},
                                                     {2, {0, 0, 0, 2}},
                                                     {6, kAddress},
                                                     {23, kNetmask},
                                                     {40, kGateway},
                                                     {63, Text("Renamed")},
                                                     {95, Text("F4")},
                                                     {103, numbers},
                                                     {109, Text("rack")}}));
      // Byte 0 of a block is not part of the dotted address; the octets start at index 1, so this
      // is the first octet of the netmask.
      EXPECT_EQ(item.newValues.moreAddresses[0][1], 255);
    } else {
      EXPECT_EQ(p.Sent().at(0).second, Payload(327, {{0, {0x00, 0x04}},
                                                     {2, {0, 0, 0, 2}},
                                                     {6, kAddress},
                                                     {23, Text("Renamed")},
                                                     {55, Text("F4")},
                                                     {63, {0x00, 0x01}},
                                                     {65, numbers},
                                                     {71, Text("rack")}}));
      EXPECT_EQ(item.newValues.moreAddresses[0], OnlineUpdateAddressBlock{}) << "netmask not taken from the model";
      EXPECT_EQ(item.newValues.moreAddresses[1], OnlineUpdateAddressBlock{});
    }
  }
}

TEST(SSSCPayloads, BlocksTakeTheModelsIdsWhenAddedAndUpdated) {
  SmallPair p(9);
  // Makes the ids used below known to the model as sources and destinations. 98 is left out on
  // purpose of the check: it is set on an item but must not be sent.
  for (uint16_t id : {11, 12, 99}) ASSERT_TRUE(AddSourceAndDestination(p.Model(), id));
  auto stored = p2_blocking_data{6, 11, 12};
  ASSERT_NE(p.Model().Config_Set_BlockingData(&stored), 0);
  CSSSCOnlineUpdateBlockItem updated;
  updated.InitUpdateItem(&stored);
  EXPECT_EQ(updated.newValues.srcId, 0) << "an Updated block takes the id only";
  // The item's own srcId is still 0 here, so 11 and 12 in the message can only come from the
  // stored block. An update goes out under type 64, the same as an add.
  ASSERT_TRUE(updated.SendUpdate(p.Pair()));
  EXPECT_EQ(p.Sent().at(0), (std::pair<uint32_t, Bytes>{64, Be16s({6, 11, 12})}));

  CSSSCOnlineUpdateBlockItem added;
  added.InitAddItem(&stored);
  // With its flag set, 99 replaces the model's source 11. destId 98 has no flag, so the stored 12
  // is sent, giving 6, 99, 12.
  added.newValues.srcId = 99;
  added.changed[SSSC_BLOCK_SOURCE] = 1;
  added.newValues.destId = 98;
  ASSERT_TRUE(added.SendUpdate(p.Pair()));
  EXPECT_EQ(p.Sent().at(1), (std::pair<uint32_t, Bytes>{64, Be16s({6, 99, 12})}));
}

// True does not mean that something was sent. A superseded item and one without an operation both
// succeed and send nothing, which the empty Sent() at the end confirms; a null pair is reported as
// failure.
TEST(SSSCPayloads, SupersededItemNullPairAndNoOperation) {
  SmallPair p(13);
  auto level = SSSCLevel(kAdd);
  level->SetSuperseded(1);
  EXPECT_TRUE(level->SendUpdate(p.Pair()));
  EXPECT_FALSE(SSSCLevel(kAdd)->SendUpdate(nullptr));
  EXPECT_TRUE(SSSCLevel(ONLINE_UPDATE_NONE)->SendUpdate(p.Pair()));
  EXPECT_TRUE(p.Sent().empty());
}
