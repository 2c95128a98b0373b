// The P2 messages of the small-scale key list, panel, system-parameter,
// include list and level list items, by entity class (9: Lunet, 13: Saltor
// 1500) and operation, checked byte by byte against payloads written from
// the message tables.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "SSSCTestSupport.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateDKListItem.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateDesIncListItem.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateLevListItem.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdatePanelItem.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateSKListItem.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateSVIncListItem.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateSrcIncListItem.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateSysParamItem.h"

using namespace outest;

namespace {

// Writes each value with its highest byte first, whatever the host's byte order: 0x01020304
// becomes 01 02 03 04.
Bytes Be32s(std::initializer_list<uint32_t> values) {
  Bytes b;
  for (uint32_t v : values)
    for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<uint8_t>(v >> shift));
  return b;
}

// Key k (from 0) of the fixture lists: a type that names no record, values
// 0x0100 + k and 0x0A00 + k, salvo id 0x0300 + k.
uint32_t KeyType(size_t k) {
  // The seven types repeat along the list. Index 4 gets 12 and index 191 gets 7, since 191 % 7 is
  // 2; the update tests below set other types at exactly these two keys.
  static constexpr uint32_t kTypes[] = {0, 4, 7, 11, 12, 13, 14};
  return kTypes[k % 7];
}
uint16_t Value1(size_t k) { return static_cast<uint16_t>(0x0100 + k); }
uint16_t Value2(size_t k) { return static_cast<uint16_t>(0x0A00 + k); }

// The record is large: on the heap.
std::unique_ptr<p2_com_data_key_list_data> DataKeyRecord(uint16_t id) {
  auto r = std::make_unique<p2_com_data_key_list_data>();
  // Clears every byte of the record, padding included, so that what the tests do not set is known
  // to be zero.
  std::memset(static_cast<void*>(r.get()), 0, sizeof *r);
  r->id = id;
  Put(r->name, "Desk keys");
  r->panelType = 2;
  // Fills the record up to its own limit, while the expected payload is built for 192 keys.
  for (size_t k = 0; k < P2_MAX_DATA_KEYS; ++k) {
    r->keyType[k] = KeyType(k);
    r->value1[k] = Value1(k);
    r->value2[k] = Value2(k);
  }
  return r;
}

// The data key payload of the fixture list, key `changed` (from 0) with
// the type given.
Bytes DataKeyPayload(uint16_t id, int changed = -1, uint32_t type = 0) {
  // The id is at 0, the name at 2 and the panel type at 34. The key types follow from 38, the
  // first values from 38 + 4 * 192 = 806 and the second values from 806 + 2 * 192 = 1190, which
  // ends at 1574.
  Bytes p = Payload(1574, {{0, Be16s({id})}, {2, Text("Desk keys")}, {34, {0x00, 0x00, 0x00, 0x02}}});
  for (size_t k = 0; k < 192; ++k) {
    // The default -1 equals no index, so the fixture types stay as they are. The cast keeps the
    // comparison signed.
    const uint32_t t = static_cast<int>(k) == changed ? type : KeyType(k);
    const Bytes tb = Be32s({t});
    std::copy(tb.begin(), tb.end(), p.begin() + 38 + 4 * k);
    const Bytes vb = Be16s({Value1(k)});
    std::copy(vb.begin(), vb.end(), p.begin() + 806 + 2 * k);
    const Bytes wb = Be16s({Value2(k)});
    std::copy(wb.begin(), wb.end(), p.begin() + 1190 + 2 * k);
  }
  return p;
}

p2_salvo_key_list_data SalvoKeyRecord(uint16_t id) {
  auto r = Record<p2_salvo_key_list_data>(id);
  Put(r.name, "Salvo keys");
  // The ids run from 0x0300 to 0x03BF, each different, so a swapped or missing key changes the
  // payload.
  for (size_t k = 0; k < 192; ++k) r.salvoGroupId[k] = static_cast<uint16_t>(0x0300 + k);
  r.panelType = 7;
  return r;
}

Bytes SalvoKeyPayload(uint16_t id) {
  // The 192 two-byte ids start at 34 and end at 418, where the four-byte panel type closes the 422
  // bytes.
  Bytes p = Payload(422, {{0, Be16s({id})}, {2, Text("Salvo keys")}, {418, {0, 0, 0, 7}}});
  for (size_t k = 0; k < 192; ++k) {
    const Bytes b = Be16s({static_cast<uint16_t>(0x0300 + k)});
    std::copy(b.begin(), b.end(), p.begin() + 34 + 2 * k);
  }
  return p;
}

// A panel record: the plain address at 14, netmask and gateway in the
// network block (its own address field left at another value).
p2_com_panel_data PanelRecord(uint16_t address, uint16_t lockPriority) {
  // The panel's address number serves as its record id and is the first word of the payload.
  auto r = Record<p2_com_panel_data>(address);
  Put(r.name, "PANEL1");
  r.panelType = 5;
  std::memcpy(r.address, kAddress.data(), 17);
  // A filler that appears in no expected payload, so sending the network block's address instead
  // of the plain one makes the comparison fail.
  std::memset(r.net.address, 0x77, 17);
  std::memcpy(r.net.netmask, kNetmask.data(), 17);
  std::memcpy(r.net.gateway, kGateway.data(), 17);
  r.requesterCode = 0x0A0B;
  r.lockPriority = lockPriority;
  r.statusLevel = 2;
  // Level list 9 here and feature key list 8 below appear in neither expected layout; only the
  // data key and salvo key lists are sent.
  r.levelListId = 9;
  r.dataKeyListId = 4;
  r.salvoKeyListId = 6;
  r.featureKeyListId = 8;
  r.defaultDest = 0x0011;
  r.level1 = 1;
  r.level2 = 2;
  r.dest1 = 0x0101;
  r.dest2 = 0x0102;
  r.statusMethod = 1;
  r.displayType1 = 1;
  r.displayType2 = 3;
  r.justification1 = 2;
  r.justification2 = 3;
  Put(r.customMsg1, "HELLO");
  Put(r.customMsg2, "WORLD");
  Put(r.description, "front desk");
  return r;
}

// Stores the panel with the level and destination it names.
bool StorePanel(CSCCommonCfg& model, p2_com_panel_data& panel) {
  auto level = Record<p2_com_level_data>(2);
  Put(level.name, "Level two");
  Put(level.nickName, "L2");
  level.numInputs = level.numOutputs = 8;
  // The success values differ: a level answers 0, a panel nonzero. Evaluation runs from left to
  // right and stops at the first failure, so the panel is stored only after the level and the
  // destination it names.
  return model.Config_Set_LevelData(&level) == 0 && AddSourceAndDestination(model, 0x0011) &&
         model.Config_Set_PanelData(&panel) != 0;
}

Bytes SSSCPanelPayload(uint32_t entityClass, uint16_t address, uint16_t lockPriority) {
  // The layout of class 13 is 46 bytes longer. Netmask and gateway take 34 of them, two blocks of
  // 17 bytes, and the stretch of words before the display settings takes 34 bytes instead of 22,
  // the other 12.
  if (entityClass == 13)
    return Payload(391, {{0, Be16s({address})},
                         {2, Text("PANEL1")},
                         {10, {0, 0, 0, 5}},
                         {14, kAddress},
                         {31, kNetmask},
                         {48, kGateway},
                         {71, Be16s({0x0A0B, lockPriority, 2})},
                         {79, Be16s({4, 6})},
                         {89, Be16s({0x0011, 1, 2, 0x0101, 0x0102})},
                         {99, Be32s({1, 1, 3, 2, 3})},
                         {119, Text("HELLO")},
                         {127, Text("WORLD")},
                         {135, Text("front desk")}});
  // Class 9 carries a single address block, so its words start at 31. The zero among them, before
  // the default destination, is a word that stays empty although the record has a level list and a
  // feature key list.
  return Payload(345, {{0, Be16s({address})},
                       {2, Text("PANEL1")},
                       {10, {0, 0, 0, 5}},
                       {14, kAddress},
                       {31, Be16s({0x0A0B, lockPriority, 2, 4, 6, 0, 0x0011, 1, 2, 0x0101, 0x0102})},
                       {53, Be32s({1, 1, 3, 2, 3})},
                       {73, Text("HELLO")},
                       {81, Text("WORLD")},
                       {89, Text("front desk")}});
}

// List records with members set at the first and last entry the item holds
// and at the first one behind it.
template <class R>
R ListRecord(uint16_t id, const std::string& name, size_t members) {
  auto r = Record<R>(id);
  Put(r.name, name);
  r.flags[0] = 1;
  r.flags[members - 1] = 1;
  // The record type must hold more flags than the item, or this write would be out of bounds. With
  // 8 members the flags 0, 7 and 8 are set, and only the first two may reach the payload.
  r.flags[members] = 1;
  return r;
}

using Make = std::function<std::unique_ptr<COnlineUpdateItem>(int32_t op)>;

// Callers name both the item and the record type, because a lambda passed here would not let the
// compiler deduce R. The returned function owns a copy of the record builder and makes a fresh
// record on every call.
template <class Item, class R>
Make FromRecord(std::function<R()> record) {
  return [record](int32_t op) -> std::unique_ptr<COnlineUpdateItem> { return MadeFromRecord<Item>(op, record()); };
}

std::unique_ptr<COnlineUpdateItem> DataKeyItem(int32_t op) {
  // The temporary record lives until the end of this full expression, so the item is made while
  // the record still exists.
  return MadeFromRecord<CSSSCOnlineUpdateDKListItem>(op, *DataKeyRecord(0x0107));
}

std::unique_ptr<COnlineUpdateItem> PanelItem(int32_t op) {
  return MadeFromRecord<CSSSCOnlineUpdatePanelItem>(op, PanelRecord(0x21, 3));
}

p2_salvo_inc_list_data SalvoList() {
  auto r = ListRecord<p2_salvo_inc_list_data>(3, "Evening", 32);
  // Sent high byte first, this becomes 80 00 at offset 34. The 32 group flags follow from 36 to
  // 67.
  r.value16 = 0x8000;  // host order, as the editor stores it
  return r;
}

// One expected message: how to make the item, the operation to give it, and the type and complete
// payload that must go out.
struct ListGolden {
  const char* name;
  Make make;
  int32_t op;
  uint32_t type;
  Bytes payload;
};

const std::vector<ListGolden>& ListTable() {
  // Built on the first call and shared by both entity classes. In each pair of rows the delete
  // message has the type of the add message plus one, and its payload keeps the full length with
  // only the id filled in.
  static const std::vector<ListGolden> table = {
      {"data key list added: keys 1 to 192", DataKeyItem, kAdd, 80, DataKeyPayload(0x0107)},
      {"data key list deleted", DataKeyItem, kDel, 81, Payload(1574, {{0, {0x01, 0x07}}})},
      {"salvo key list added: all 192 ids",
       FromRecord<CSSSCOnlineUpdateSKListItem, p2_salvo_key_list_data>([] { return SalvoKeyRecord(0x0203); }), kAdd, 84,
       SalvoKeyPayload(0x0203)},
      {"salvo key list deleted",
       FromRecord<CSSSCOnlineUpdateSKListItem, p2_salvo_key_list_data>([] { return SalvoKeyRecord(0x0203); }), kDel, 85,
       Payload(422, {{0, {0x02, 0x03}}})},
      {"salvo include list added: UNDO word big-endian, groups 1 to 32",
       FromRecord<CSSSCOnlineUpdateSVIncListItem, p2_salvo_inc_list_data>(SalvoList), kAdd, 88,
       Payload(68, {{0, {0x00, 0x03}}, {2, Text("Evening")}, {34, {0x80, 0x00}}, {36, {1}}, {67, {1}}})},
      {"salvo include list deleted", FromRecord<CSSSCOnlineUpdateSVIncListItem, p2_salvo_inc_list_data>(SalvoList),
       kDel, 89, Payload(68, {{0, {0x00, 0x03}}})},
      {"source include list added: sources 1 to 256",
       FromRecord<CSSSCOnlineUpdateSrcIncListItem, p2_com_source_inc_list_data>(
           [] { return ListRecord<p2_com_source_inc_list_data>(4, "Cameras", 256); }),
       kAdd, 96, Payload(290, {{0, {0x00, 0x04}}, {2, Text("Cameras")}, {34, {1}}, {289, {1}}})},
      {"source include list deleted", FromRecord<CSSSCOnlineUpdateSrcIncListItem, p2_com_source_inc_list_data>([] {
         // The record is filled as for the addition, so a delete message that carried the name or
         // the flags would not match.
         return ListRecord<p2_com_source_inc_list_data>(4, "Cameras", 256);
       }),
       kDel, 97, Payload(290, {{0, {0x00, 0x04}}})},
      {"destination include list added: destinations 1 to 256",
       FromRecord<CSSSCOnlineUpdateDesIncListItem, p2_com_dest_inc_list_data>(
           [] { return ListRecord<p2_com_dest_inc_list_data>(5, "Monitors", 256); }),
       kAdd, 100, Payload(290, {{0, {0x00, 0x05}}, {2, Text("Monitors")}, {34, {1}}, {289, {1}}})},
      {"destination include list deleted", FromRecord<CSSSCOnlineUpdateDesIncListItem, p2_com_dest_inc_list_data>([] {
         return ListRecord<p2_com_dest_inc_list_data>(5, "Monitors", 256);
       }),
       kDel, 101, Payload(290, {{0, {0x00, 0x05}}})},
      {"level list added: 42 bytes, levels 1 to 8",
       FromRecord<CSSSCOnlineUpdateLevListItem, p2_com_level_list_data>(
           [] { return ListRecord<p2_com_level_list_data>(2, "Video levels", 8); }),
       kAdd, 76, Payload(42, {{0, {0x00, 0x02}}, {2, Text("Video levels")}, {34, {1}}, {41, {1}}})},
      {"level list deleted", FromRecord<CSSSCOnlineUpdateLevListItem, p2_com_level_list_data>([] {
         return ListRecord<p2_com_level_list_data>(2, "Video levels", 8);
       }),
       kDel, 77, Payload(42, {{0, {0x00, 0x02}}})},
  };
  return table;
}

// The parameter is the entity class, which the tests hand to the model pair to choose the layout.
class SSSCListPayloads : public testing::TestWithParam<uint32_t> {};

}  // namespace

INSTANTIATE_TEST_SUITE_P(BothClasses, SSSCListPayloads, testing::Values(9u, 13u));

// One layout: the same bytes to both entity classes.
TEST_P(SSSCListPayloads, KeyAndMemberListsByOperation) {
  for (const ListGolden& g : ListTable()) {
    SCOPED_TRACE(g.name);
    // Every row gets a new pair, so the list of sent messages holds this row's message alone.
    SmallPair p(GetParam());
    auto item = g.make(g.op);
    ASSERT_TRUE(item->SendUpdate(p.Pair()));
    const auto sent = p.Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].first, g.type);
    EXPECT_EQ(sent[0].second, g.payload);
  }
}

TEST_P(SSSCListPayloads, PanelAddedAndDeletedInTheLayoutOfTheEntityClass) {
  const uint32_t cls = GetParam();
  SmallPair p(cls);
  ASSERT_TRUE(PanelItem(kAdd)->SendUpdate(p.Pair())) << "not in the model: the item's own values";
  ASSERT_TRUE(PanelItem(kDel)->SendUpdate(p.Pair()));
  const auto sent = p.Sent();
  // Messages are kept in sending order: the addition first, then the deletion.
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].first, 104u);
  EXPECT_EQ(sent[0].second, SSSCPanelPayload(cls, 0x21, 3));
  EXPECT_EQ(sent[1].first, 105u);
  EXPECT_EQ(sent[1].second, Payload(cls == 13 ? 391 : 345, {{0, {0x00, 0x21}}}));
}

TEST_P(SSSCListPayloads, PanelLockPriorityUpdateCarriesTheModelsOtherValues) {
  const uint32_t cls = GetParam();
  SmallPair p(cls);
  auto stored = PanelRecord(0x22, 9);
  ASSERT_TRUE(StorePanel(p.Model(), stored));

  CSSSCOnlineUpdatePanelItem item;
  item.InitUpdateItem(&stored);
  // Only the lock priority is flagged. The name and the further addresses of the item are spoiled
  // below, and the payload must still show what the model holds for them.
  item.changed[SSSC_PANEL_LOCK_PRIORITY] = 1;
  item.oldValues.lockPriority = 4;
  item.newValues.lockPriority = 9;
  item.newValues.name = "STALE";
  item.newValues.moreAddresses = {};
  ASSERT_TRUE(item.SendUpdate(p.Pair()));
  ASSERT_EQ(p.Sent().size(), 1u);
  EXPECT_EQ(p.Sent()[0].second, SSSCPanelPayload(cls, 0x22, 9));
  // Sending also writes the model's values back into the item, but only those the layout carries.
  // Entry 0 is the netmask and entry 1 the gateway, whose last octet is at index 4.
  if (cls == 9) {
    EXPECT_EQ(item.newValues.moreAddresses[0], OnlineUpdateAddressBlock{}) << "the Lunet takes no netmask";
  } else {
    EXPECT_EQ(item.newValues.moreAddresses[1][4], 1) << "the Saltor 1500 takes the model's gateway";
  }
}

TEST_P(SSSCListPayloads, AddedPanelGoesOutWithTheModelsValues) {
  const uint32_t cls = GetParam();
  SmallPair p(cls);
  auto stored = PanelRecord(0x23, 5);
  ASSERT_TRUE(StorePanel(p.Model(), stored));
  CSSSCOnlineUpdatePanelItem item;
  // The item starts from an older state than the model: lock priority 1 against 5, name OLD
  // against PANEL1, panel type 1 against 5. The payload must follow the model in all three.
  auto initial = PanelRecord(0x23, 1);
  Put(initial.name, "OLD");
  initial.panelType = 1;
  item.InitAddItem(&initial);
  ASSERT_TRUE(item.SendUpdate(p.Pair()));
  EXPECT_EQ(p.Sent().at(0).second, SSSCPanelPayload(cls, 0x23, 5));
}

TEST_P(SSSCListPayloads, DataKeyUpdateSendsTheModelsValuesForUnchangedKeys) {
  SmallPair p(GetParam());
  auto stored = DataKeyRecord(0x08);
  // The fixture would give index 4 type 12. The model already holds the new type 7, as it does
  // when an update is sent after the change was made.
  stored->keyType[4] = 7;
  ASSERT_NE(p.Model().Config_Set_DataKeyListData(stored.get()), 0);

  CSSSCOnlineUpdateDKListItem item;
  item.SetOperation(ONLINE_UPDATE_UPDATED);
  // The item is given nothing but its id and one key type, so the name, panel type and all other
  // keys in the payload can only come from the model.
  item.id = 0x08;
  item.SetKeyType(4, 4, 7);    // key 5
  item.SetKeyType(192, 1, 8);  // past the item: nothing
  ASSERT_TRUE(item.SendUpdate(p.Pair()));
  const auto sent = p.Sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].first, 80u);
  EXPECT_EQ(sent[0].second, DataKeyPayload(0x08, 4, 7));
}

TEST_P(SSSCListPayloads, LastKeyIsCarriedAndSent) {
  SmallPair p(GetParam());
  auto stored = DataKeyRecord(0x09);
  // The fixture type at index 191 is 7, so 14 is visible as a change. It lands at 38 + 4 * 191 =
  // 802, the last four bytes before the first values.
  stored->keyType[191] = 14;
  ASSERT_NE(p.Model().Config_Set_DataKeyListData(stored.get()), 0);
  CSSSCOnlineUpdateDKListItem item;
  item.SetOperation(ONLINE_UPDATE_UPDATED);
  item.id = 0x09;
  item.SetKeyType(191, 0, 14);
  ASSERT_TRUE(item.SendUpdate(p.Pair()));
  EXPECT_EQ(p.Sent().at(0).second, DataKeyPayload(0x09, 191, 14));
}

TEST_P(SSSCListPayloads, MovedSourcesCarryAll256FlagsTheUnchangedOnesFromTheModel) {
  SmallPair p(GetParam());
  auto stored = ListRecord<p2_com_source_inc_list_data>(6, "Studio A", 256);
  stored.flags[9] = 1;
  stored.flags[10] = 1;
  stored.flags[256] = 0;  // no source 257 in these models
  // Stores the sources whose flags are set, before the list that names them: flag indexes 0, 9, 10
  // and 255 are sources 1, 10, 11 and 256.
  for (uint16_t id : {1, 10, 11, 256}) ASSERT_TRUE(AddSourceAndDestination(p.Model(), id));
  ASSERT_NE(p.Model().Config_Set_SrcIncListData(&stored), 0);
  CSSSCOnlineUpdateSrcIncListItem item;
  item.InitUpdateItem(&stored);
  // The name and all member flags of the item are made wrong on purpose. Only the three members
  // set below count as changes, and the rest must be read from the model.
  item.newValues.name = "stale";
  item.newValues.members = {};
  item.SetMember(9, 0, 1, "CAM10");
  item.SetMember(10, 0, 1, "CAM11");
  item.SetMember(100, 0, 0, "CAM101");  // kept out of the list
  ASSERT_TRUE(item.SendUpdate(p.Pair()));
  // Flag index n is sent at 34 + n: indexes 9 and 10 give 43 and 44, index 255 gives 289. Index
  // 100 would be at 134 and stays zero.
  EXPECT_EQ(p.Sent().at(0).second,
            Payload(290, {{0, {0x00, 0x06}}, {2, Text("Studio A")}, {34, {1}}, {43, {1, 1}}, {289, {1}}}));
}

TEST_P(SSSCListPayloads, SystemParametersWithTheFirstPortOnTheSaltorAndTheBehaviorAt34OnTheLunet) {
  const uint32_t cls = GetParam();
  SmallPair p(cls);
  // A reference to the model's own data, so the assignments below change the model without a store
  // operation.
  auto& sys = *p.Model().GetSystemParamData();
  Put(sys.name, "Studio");
  sys.chopRate = 0x0203;
  sys.krlDelay = 0x0505;  // not sent
  sys.syncRef1Valid = 1;
  sys.syncRef2Valid = 0;
  Put(sys.syncRef1Name, "REF1");
  Put(sys.syncRef2Name, "REF2");
  auto& port = sys.serialPorts[0];
  // This value and the same one in the port's krlDelay must not show up in either payload.
  port.head[0] = 0xEEEE;
  port.protocol = 2;
  port.checksum = 3;
  port.terminator = 1;
  port.filter = 0x01020304;
  port.requestorCode = 0x0506;
  port.lockPriority = 7;
  port.portType = 2;
  port.baudRate = 1;
  port.stopBits = 2;
  port.flowControl = 3;
  port.krlDelay = 0xEEEE;
  sys.serialPorts[1].protocol = 4;  // not sent
  sys.behavior = 0x0A0B0C0D;

  CSSSCOnlineUpdateSysParamItem item;
  item.InitUpdateItem(&sys);
  // The chop rate is the only flagged attribute. The stale name below must be replaced by the
  // model's "Studio".
  item.SetNumber(SYS_ATTR_CHOP_RATE, 0x0102, 0x0203);
  item.newValues.texts[0] = "stale";
  ASSERT_TRUE(item.SendUpdate(p.Pair()));
  const auto sent = p.Sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].first, 25u);
  // Class 13 puts the first serial port between the sync names and the behavior, from 54 to 90.
  // Class 9 has no port and sends the behavior right after the chop rate, which moves the sync
  // fields up by two bytes.
  if (cls == 13)
    EXPECT_EQ(sent[0].second, Payload(94, {{0, Text("Studio")},
                                           {32, {0x02, 0x03}},
                                           {36, {1, 0}},
                                           {38, Text("REF1")},
                                           {46, Text("REF2")},
                                           {54, Be32s({2, 3, 1, 0x01020304})},
                                           {70, Be16s({0x0506, 7})},
                                           {74, Be32s({2, 1, 2, 3})},
                                           {90, Be32s({0x0A0B0C0D})}}));
  else
    EXPECT_EQ(sent[0].second, Payload(56, {{0, Text("Studio")},
                                           {32, {0x02, 0x03}},
                                           {34, Be32s({0x0A0B0C0D})},
                                           {38, {1, 0}},
                                           {40, Text("REF1")},
                                           {48, Text("REF2")}}));
}

TEST(SSSCListPayloadsRules, SystemParametersSendOnlyWhenUpdated) {
  SmallPair p(13);
  CSSSCOnlineUpdateSysParamItem none;
  // Having nothing to send counts as success, both here without an operation and below for a
  // superseded item. The final check proves that neither produced a message.
  EXPECT_TRUE(none.SendUpdate(p.Pair()));
  EXPECT_EQ(none.GetOperationText(), "");
  CSSSCOnlineUpdateSysParamItem updated;
  updated.InitUpdateItem(p.Model().GetSystemParamData());
  // An update that has to be sent fails without a pair to send it through.
  EXPECT_FALSE(updated.SendUpdate(nullptr));
  updated.SetSuperseded(1);
  EXPECT_TRUE(updated.SendUpdate(p.Pair()));
  EXPECT_TRUE(p.Sent().empty());
}

TEST(SSSCListPayloadsRules, NamesAreCutToTheirFieldsAndFullOnesHaveNoTerminator) {
  SmallPair p(9);
  CSSSCOnlineUpdateLevListItem list;
  list.SetOperation(kAdd);
  // Neither the list nor the panel is stored in the model, so the names sent are the item's own.
  list.id = 1;
  // The 40 characters are cut to 32, which fill the payload from 2 to 33, directly up to the level
  // flags at 34.
  list.newValues.name = std::string(40, 'L');
  ASSERT_TRUE(list.SendUpdate(p.Pair()));
  CSSSCOnlineUpdatePanelItem panel;
  panel.SetOperation(kAdd);
  panel.id = 2;
  panel.newValues.name = "PANELNAME";
  // Eight characters fill the message field from 73 to 80 with no zero before the second message
  // at 81.
  panel.newValues.customMsg1 = "12345678";
  ASSERT_TRUE(panel.SendUpdate(p.Pair()));
  const auto sent = p.Sent();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].second, Payload(42, {{0, {0x00, 0x01}}, {2, Bytes(32, 'L')}}));
  EXPECT_EQ(sent[1].second, Payload(345, {{0, {0x00, 0x02}}, {2, Text("PANELNAM")}, {73, Text("12345678")}}));
}
