// The P2 message each change item sends, class by operation, checked byte by
// byte against payloads written from the message tables; sources and
// destinations in the first version's layout and in every other one.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "OnlineUpdateTestSupport.h"
#include "vorlign/onlineupdate/OnlineUpdateCatItem.h"
#include "vorlign/onlineupdate/OnlineUpdateCompItem.h"
#include "vorlign/onlineupdate/OnlineUpdateDesItem.h"
#include "vorlign/onlineupdate/OnlineUpdateLevItem.h"
#include "vorlign/onlineupdate/OnlineUpdateReentryItem.h"
#include "vorlign/onlineupdate/OnlineUpdateSrcItem.h"
#include "vorlign/onlineupdate/OnlineUpdateTielineItem.h"

using namespace outest;

namespace {

// Id 0x0102 and count 0x0120 have two different bytes each, so a wrong byte order shows in the
// payload. The id must appear as 01 02.
std::unique_ptr<COnlineUpdateItem> Level(int32_t op) {
  auto i = std::make_unique<COnlineUpdateLevItem>();
  i->SetOperation(op);
  i->id = 0x0102;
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

std::unique_ptr<COnlineUpdateItem> Component(int32_t op) {
  auto i = std::make_unique<COnlineUpdateCompItem>();
  i->SetOperation(op);
  i->id = 9;
  auto& v = i->newValues;
  v.nickName = "FRAME9";
  v.name = "Frame nine";
  // The nonzero marks at the first, sixth and last positions reveal an address that is shifted or
  // cut short.
  v.address = {0x11, 192, 168, 0, 9, 0x22, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x33};
  v.levelId = 2;
  // This text and the type name below exist for display. They are filled in here so that a payload
  // containing them would fail the comparison.
  v.levelName = "shown only";
  v.inputOffset = 16;
  v.outputOffset = 0x0203;
  v.compType = 7;
  v.compTypeName = "shown only";
  v.strobe = 3;
  v.description = "rack 4";
  return i;
}

std::unique_ptr<COnlineUpdateItem> Category(int32_t op) {
  auto i = std::make_unique<COnlineUpdateCatItem>();
  i->SetOperation(op);
  i->id = 4;
  // Sixteen characters for a field of eight, so every message that carries the name also exercises
  // the cut.
  i->newValues.name = "CAMERAS-AND-MORE";
  return i;
}

// One builder serves sources and destinations because both items use the same member names. Their
// messages differ in type and total length.
template <class Item>
std::unique_ptr<COnlineUpdateItem> SrcDes(int32_t op) {
  auto i = std::make_unique<Item>();
  i->SetOperation(op);
  i->id = 0x0305;
  auto& v = i->newValues;
  v.longName = "Camera one long";
  v.panelName = "CAM1";
  v.name = "CAM-1";
  v.number = 0x0777;
  // Level l holds 0x0100 + l, so each value names its own index: level 16 goes out as 01 10.
  // LevelValues builds its expected bytes by the same rule and must be changed together with this
  // loop.
  for (size_t l = 0; l < 17; ++l) v.levels[l] = static_cast<int32_t>(0x0100 + l);
  return i;
}

std::unique_ptr<COnlineUpdateItem> Reentry(int32_t op) {
  auto i = std::make_unique<COnlineUpdateReentryItem>();
  i->SetOperation(op);
  i->id = 12;
  auto& v = i->newValues;
  v.engName = "Reentry twelve";
  v.nickName = "RE12";
  v.name = "RENT12";
  // Source and destination numbers use four different bytes, so exchanging the two fields or their
  // bytes can't pass unnoticed. They are expected at offsets 52 and 56, not side by side.
  v.srcNumber = 0x0A0B;
  v.destNumber = 0x0C0D;
  return i;
}

std::unique_ptr<COnlineUpdateItem> Tieline(int32_t op) {
  auto i = std::make_unique<COnlineUpdateTielineItem>();
  i->SetOperation(op);
  i->id = 6;
  auto& v = i->newValues;
  v.name = "Tie six";
  v.nickName = "T6";
  v.engName = "TIE6";
  v.outputLevel = 1;
  // Set only to prove that it stays out of the message, where the output level goes as a number.
  v.outputLevelName = "shown only";
  v.outputNumber = 0x0102;
  v.inputLevel = 3;
  v.inputNumber = 0x0304;
  return i;
}

// Levels 0 to `count - 1` of the source and destination items, from `offset`.
Piece LevelValues(size_t offset, size_t count) {
  Bytes b;
  // Each level takes two bytes, high byte first, so 17 levels fill 34 bytes and 16 fill 32.
  for (size_t l = 0; l < count; ++l) {
    b.push_back(0x01);
    b.push_back(static_cast<uint8_t>(l));
  }
  return {offset, b};
}

// One expected message: the version configures the pair, the factory builds the item, and type and
// payload are what the pair must have been handed.
struct PayloadCase {
  const char* name;
  int version;
  std::function<std::unique_ptr<COnlineUpdateItem>()> make;
  uint32_t type;
  Bytes payload;
};

// Added and Updated share a type, and the delete is the next number, as with 28 and 29. A delete
// keeps the full message length but carries only the id. For sources and destinations the first
// version has no number at offset 2, so the names start at 2 instead of 4, and the levels at 50
// instead of 52, with 16 of them instead of 17. For a source, 52 plus 34 bytes of levels fills the
// 86 exactly.
const PayloadCase kCases[] = {
    {"level added", 2, [] { return Level(ONLINE_UPDATE_ADDED); }, 28,
     Payload(325, {{0, {0x01, 0x02}},
                   {4, Text("Video level")},
                   {36, Text("VIDEO")},
                   {44, {0x01, 0x20}},
                   {46, {0x00, 0x40}},
                   {48, {0x01, 0x00}},
                   {69, Text("main")}})},
    {"level updated, entity not in the model", 2, [] { return Level(ONLINE_UPDATE_UPDATED); }, 28,
     Payload(325, {{0, {0x01, 0x02}},
                   {4, Text("Video level")},
                   {36, Text("VIDEO")},
                   {44, {0x01, 0x20}},
                   {46, {0x00, 0x40}},
                   {48, {0x01, 0x00}},
                   {69, Text("main")}})},
    {"level deleted", 2, [] { return Level(ONLINE_UPDATE_DELETED); }, 29, Payload(325, {{0, {0x01, 0x02}}})},
    {"component added", 2, [] { return Component(ONLINE_UPDATE_ADDED); }, 32,
     Payload(386, {{0, {0x00, 0x09}},
                   {2, {0x00, 0x00, 0x00, 0x07}},
                   {6, {0x11, 192, 168, 0, 9, 0x22, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x33}},
                   {80, Text("Frame nine")},
                   {112, Text("FRAME9")},
                   {120, {0x00, 0x02, 0x00, 0x10, 0x02, 0x03, 0x00, 0x03}},
                   {128, Text("rack 4")}})},
    {"component deleted", 2, [] { return Component(ONLINE_UPDATE_DELETED); }, 33, Payload(386, {{0, {0x00, 0x09}}})},
    {"category added, name cut to 8", 2, [] { return Category(ONLINE_UPDATE_ADDED); }, 36,
     Payload(10, {{0, {0x00, 0x04}}, {2, Text("CAMERAS-")}})},
    {"category updated", 2, [] { return Category(ONLINE_UPDATE_UPDATED); }, 36,
     Payload(10, {{0, {0x00, 0x04}}, {2, Text("CAMERAS-")}})},
    {"category deleted", 2, [] { return Category(ONLINE_UPDATE_DELETED); }, 37, Payload(10, {{0, {0x00, 0x04}}})},
    {"source added", 2, [] { return SrcDes<COnlineUpdateSrcItem>(ONLINE_UPDATE_ADDED); }, 40,
     Payload(86, {{0, {0x03, 0x05}},
                  {2, {0x07, 0x77}},
                  {4, Text("Camera one long")},
                  {36, Text("CAM1")},
                  {44, Text("CAM-1")},
                  LevelValues(52, 17)})},
    {"source added, first version", 1, [] { return SrcDes<COnlineUpdateSrcItem>(ONLINE_UPDATE_ADDED); }, 40,
     Payload(86, {{0, {0x03, 0x05}},
                  {2, Text("Camera one long")},
                  {34, Text("CAM1")},
                  {42, Text("CAM-1")},
                  LevelValues(50, 16)})},
    {"source deleted", 2, [] { return SrcDes<COnlineUpdateSrcItem>(ONLINE_UPDATE_DELETED); }, 41,
     Payload(86, {{0, {0x03, 0x05}}})},
    {"source deleted, first version", 1, [] { return SrcDes<COnlineUpdateSrcItem>(ONLINE_UPDATE_DELETED); }, 41,
     Payload(86, {{0, {0x03, 0x05}}})},
    {"destination added", 2, [] { return SrcDes<COnlineUpdateDesItem>(ONLINE_UPDATE_ADDED); }, 44,
     Payload(90, {{0, {0x03, 0x05}},
                  {2, {0x07, 0x77}},
                  {4, Text("Camera one long")},
                  {36, Text("CAM1")},
                  {44, Text("CAM-1")},
                  LevelValues(52, 17)})},
    {"destination added, first version", 1, [] { return SrcDes<COnlineUpdateDesItem>(ONLINE_UPDATE_ADDED); }, 44,
     Payload(90, {{0, {0x03, 0x05}},
                  {2, Text("Camera one long")},
                  {34, Text("CAM1")},
                  {42, Text("CAM-1")},
                  LevelValues(50, 16)})},
    {"destination deleted", 2, [] { return SrcDes<COnlineUpdateDesItem>(ONLINE_UPDATE_DELETED); }, 45,
     Payload(90, {{0, {0x03, 0x05}}})},
    {"reentry added", 2, [] { return Reentry(ONLINE_UPDATE_ADDED); }, 48,
     Payload(58, {{0, {0x00, 0x0C}},
                  {2, Text("Reentry twelve")},
                  {34, Text("RE12")},
                  {42, Text("RENT12")},
                  {52, {0x0A, 0x0B}},
                  {56, {0x0C, 0x0D}}})},
    {"reentry deleted", 2, [] { return Reentry(ONLINE_UPDATE_DELETED); }, 49, Payload(58, {{0, {0x00, 0x0C}}})},
    {"tieline added", 2, [] { return Tieline(ONLINE_UPDATE_ADDED); }, 52,
     Payload(58, {{0, {0x00, 0x06}},
                  {2, Text("Tie six")},
                  {34, Text("T6")},
                  {42, Text("TIE6")},
                  {50, {0x00, 0x01, 0x01, 0x02, 0x00, 0x03, 0x03, 0x04}}})},
    {"tieline deleted", 2, [] { return Tieline(ONLINE_UPDATE_DELETED); }, 53, Payload(58, {{0, {0x00, 0x06}}})},
};

}  // namespace

TEST(OnlineUpdatePayloads, EveryClassAndOperationSendsItsTypeLengthAndBytes) {
  for (const PayloadCase& c : kCases) {
    SCOPED_TRACE(c.name);
    // Every case gets a new pair, so exactly one message is expected and no entity from another
    // case is in the model. The Updated rows depend on that: the item's own values are sent.
    ModelPair p(c.version);
    // The layout follows the configured version, so a pair reporting another one would make the
    // byte comparison meaningless.
    ASSERT_EQ(p.Pair()->GetConfigureVersion(), c.version);
    auto item = c.make();
    ASSERT_TRUE(item->SendUpdate(p.Pair()));
    const auto sent = p.Sent();
    // This stops the test on a wrong count, since the next lines index the first message.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].first, c.type);
    EXPECT_EQ(sent[0].second, c.payload);
  }
}

// Flagging a field doesn't force it into the message. The first version has no place for the
// number or for level 17, so both are dropped silently and the send still succeeds.
TEST(OnlineUpdatePayloads, FirstVersionSourceUpdateSendsNeitherNumberNorLevel17) {
  ModelPair p(1);
  COnlineUpdateSrcItem item;
  item.SetOperation(ONLINE_UPDATE_UPDATED);
  item.id = 5;
  item.newValues.number = 9;
  item.changed[3] = 1;  // number
  item.newValues.levels[16] = 0x1234;
  item.changed[4 + 16] = 1;  // level 17
  item.newValues.levels[0] = 0x0042;
  item.changed[4] = 1;  // level 1
  ASSERT_TRUE(item.SendUpdate(p.Pair()));
  const auto sent = p.Sent();
  ASSERT_EQ(sent.size(), 1u);
  // Only level 1 is left, 0x0042 at offset 50. Neither 9 nor 0x1234 may appear anywhere in the 86
  // bytes.
  EXPECT_EQ(sent[0].second, Payload(86, {{0, {0x00, 0x05}}, {50, {0x00, 0x42}}}));
}

// The cut is made in the item's own values and not just in the outgoing bytes, so after sending
// the item shows what the controller was given.
TEST(OnlineUpdatePayloads, SendingCutsTheItemsOwnNames) {
  ModelPair p(2);
  auto category = Category(ONLINE_UPDATE_ADDED);
  ASSERT_TRUE(category->SendUpdate(p.Pair()));
  EXPECT_EQ(static_cast<COnlineUpdateCatItem&>(*category).newValues.name, "CAMERAS-");

  COnlineUpdateLevItem level;
  level.SetOperation(ONLINE_UPDATE_ADDED);
  level.id = 1;
  // Each umlaut takes two bytes in UTF-8, so this is 18 bytes for nine characters. Cutting at 8
  // bytes would leave only four of them, while cutting at 8 characters leaves 16 bytes.
  level.newValues.nickName =
      "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\xA4\xC3\xB6\xC3\xBC\xC3\xA4\xC3\xB6\xC3\xBC";  // nine umlauts
  ASSERT_TRUE(level.SendUpdate(p.Pair()));
  EXPECT_EQ(level.newValues.nickName, "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\xA4\xC3\xB6\xC3\xBC\xC3\xA4\xC3\xB6")
      << "cut to 8 characters, not 8 bytes";
  // Index 1 because the category's message went through the same pair first.
  const Bytes payload = p.Sent().at(1).second;
  // The message carries one byte per character, so C3 A4 becomes E4 and eight umlauts fill the
  // eight bytes from 36 to 43. The input count starts at 44, so a full name has no room for a
  // terminator.
  EXPECT_EQ(Bytes(payload.begin() + 36, payload.begin() + 44), (Bytes{0xE4, 0xF6, 0xFC, 0xE4, 0xF6, 0xFC, 0xE4, 0xF6}));
}
