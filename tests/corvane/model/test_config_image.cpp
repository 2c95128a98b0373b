// The flat image: its size and section places, the big-endian fields of each
// slot, and the comparison and signature check built on its MD5 digest.
#include <gtest/gtest.h>

#include <functional>

#include "ConfigFixtures.h"
#include "corvane/model/MD5Digest.h"
#include "platform/ByteOrder.h"

using namespace cfgtest;

namespace {

// The pointer is borrowed from the unique_ptr, so it is valid only while the image it came from is
// alive. Callers keep the image in a local for as long as they read the bytes.
const uint8_t* Bytes(const std::unique_ptr<p2_com_configuration_1_0>& image) {
  return reinterpret_cast<const uint8_t*>(image.get());
}

// The digest is taken here over the whole image, sizeof bytes from its start, and not through the
// model's own signature code. IsSignatureMatch is therefore checked against a value computed
// independently of it.
p2_present_signature_data SignatureOf(const CSCCommonCfg& cfg) {
  p2_present_signature_data sig;
  auto image = cfg.GetCfg();
  MD5Digest(image.get(), sizeof *image, sig.digest);
  return sig;
}

}  // namespace

// Two fields are not zero in a new model: the 16-bit values at 32 and 34, which default to 10 and
// 50. Both fit in one byte, so in big-endian order the high bytes at 32 and 34 stay zero and only
// bytes 33 and 35 are set. The loop skips exactly those two.
TEST(ConfigImage, EmptyModelImageIsZeroButChopRateAndKrlDelay) {
  TestCfg cfg;
  auto image = cfg.GetCfg();
  ASSERT_NE(image, nullptr);
  ASSERT_EQ(sizeof *image, 4825670u);
  const uint8_t* p = Bytes(image);
  EXPECT_EQ(platform::GetBE16(p + 32), 10);
  EXPECT_EQ(platform::GetBE16(p + 34), 50);
  size_t nonZero = 0;
  for (size_t i = 0; i < sizeof *image; ++i)
    if (p[i] != 0 && i != 33 && i != 35) ++nonZero;
  EXPECT_EQ(nonZero, 0u);
}

// A record with id n lands at the section's offset plus (n - 1) slots, with
// its id big-endian.
TEST(ConfigImage, RecordsLandInTheirSectionSlots) {
  // offset is where the section starts, slot the size of one record, and id the highest id the
  // section has room for. add puts one record with the given id into the model.
  struct Case {
    const char* section;
    size_t offset;
    size_t slot;
    uint16_t id;
    std::function<void(TestCfg&, uint16_t)> add;
  };
  // Levels and components are held in maps keyed by id, unlike the other kinds here, which go
  // through Add. The id is therefore given twice, as the key and in the record, and the two must
  // agree.
  auto level = [](TestCfg& c, uint16_t id) {
    auto r = std::make_unique<p2_com_level_data>();
    std::memset(r.get(), 0, sizeof *r);
    r->id = id;
    c.Levels().emplace(id, std::move(r));
  };
  auto component = [](TestCfg& c, uint16_t id) {
    auto r = std::make_unique<p2_com_component_data>();
    std::memset(r.get(), 0, sizeof *r);
    r->id = id;
    c.Components().emplace(id, std::move(r));
  };
  // The sections adjoin: each offset is the previous offset plus the previous id limit times its
  // slot size. For levels, 609 + 17 * 325 = 6134, where components begin. Changing a slot size or
  // a limit therefore moves each later section. Sync references have their slot chosen by destId
  // rather than by an id field.
  const Case cases[] = {
      {"levels", 609, 325, 17, level},
      {"components", 6134, 386, 64, component},
      {"categories", 30838, 10, 1024, [](TestCfg& c, uint16_t id) { Add(c.GetCatsInfo()).id = id; }},
      {"sources", 41078, 86, 4800, [](TestCfg& c, uint16_t id) { Add(c.GetSourcesInfo()).id = id; }},
      {"destinations", 453878, 90, 4800, [](TestCfg& c, uint16_t id) { Add(c.GetDestinationsInfo()).id = id; }},
      {"reentries", 885878, 58, 256, [](TestCfg& c, uint16_t id) { Add(c.GetReentriesInfo()).id = id; }},
      {"tielines", 900726, 58, 256, [](TestCfg& c, uint16_t id) { Add(c.GetTielinesInfo()).id = id; }},
      {"tieline sources", 915574, 10, 1024, [](TestCfg& c, uint16_t id) { Add(c.GetTielineSrcsInfo()).id = id; }},
      {"sync references", 925814, 36, 4800, [](TestCfg& c, uint16_t id) { Add(c.GetSyncRefsInfo()).destId = id; }},
      {"blocks", 1098614, 6, 4800, [](TestCfg& c, uint16_t id) { Add(c.GetBlocksInfo()).id = id; }},
      {"salvo groups", 1127414, 50, 256, [](TestCfg& c, uint16_t id) { Add(c.GetSvgInfo()).id = id; }},
      {"salvo entries", 1140214, 40, 4800, [](TestCfg& c, uint16_t id) { Add(c.GetSalvoEntriesInfo()).id = id; }},
      {"level lists", 1332214, 51, 256, [](TestCfg& c, uint16_t id) { Add(c.GetLevListsInfo()).id = id; }},
      {"data-key lists", 1345270, 1574, 256, [](TestCfg& c, uint16_t id) { Add(c.GetDataKeyListsInfo()).id = id; }},
      {"salvo-key lists", 1748214, 422, 256, [](TestCfg& c, uint16_t id) { Add(c.GetSalvoKeyListsInfo()).id = id; }},
      {"feature-key lists", 1856246, 1190, 256, [](TestCfg& c, uint16_t id) { Add(c.GetFeatKeyListsInfo()).id = id; }},
      {"salvo include lists", 2160886, 292, 256,
       [](TestCfg& c, uint16_t id) { Add(c.GetSalvoIncListsInfo()).id = id; }},
      {"source include lists", 2235638, 4834, 256,
       [](TestCfg& c, uint16_t id) { Add(c.GetSrcIncListsInfo()).id = id; }},
      {"destination include lists", 3473142, 4834, 256,
       [](TestCfg& c, uint16_t id) { Add(c.GetDestIncListsInfo()).id = id; }},
      {"soft sources", 4710646, 40, 192, [](TestCfg& c, uint16_t id) { Add(c.GetSoftSourcesInfo()).id = id; }},
      {"soft destinations", 4718326, 8, 192, [](TestCfg& c, uint16_t id) { Add(c.GetSoftDestsInfo()).id = id; }},
      {"soft features", 4719862, 10, 32, [](TestCfg& c, uint16_t id) { Add(c.GetSoftFeatsInfo()).id = id; }},
      {"panels", 4720182, 412, 256, [](TestCfg& c, uint16_t id) { Add(c.GetPanelsInfo()).id = id; }},
  };
  // Each case starts from a new model, so the records of one section cannot hide a stray write
  // from another.
  for (const Case& c : cases) {
    TestCfg cfg;
    c.add(cfg, 2);
    c.add(cfg, c.id);                             // the last slot
    c.add(cfg, static_cast<uint16_t>(c.id + 1));  // above the limit: not in the image
    auto image = cfg.GetCfg();
    const uint8_t* p = Bytes(image);
    // Id 2 belongs one slot past the section start, for categories at 30838 + 10 = 30848.
    EXPECT_EQ(platform::GetBE16(p + c.offset + c.slot), 2) << c.section;
    EXPECT_EQ(platform::GetBE16(p + c.offset + (c.id - 1) * c.slot), c.id) << c.section;
    // The first slot stays empty because no record has id 1. Records are placed by id and not
    // packed together in list order.
    EXPECT_EQ(platform::GetBE16(p + c.offset), 0) << c.section;
    // The record with id + 1 would start exactly here if the limit were not applied. For levels
    // that is 6134, the first component slot, so an overrun would show up as a foreign id in the
    // next section. After the panels, the last section, 16 bytes of the image remain to be read.
    const size_t end = c.offset + c.id * c.slot;
    if (end + 2 <= sizeof *image) {
      EXPECT_EQ(platform::GetBE16(p + end), 0) << c.section << ": nothing past the last slot";
    }
  }
}

// The slot is found as 30838 + (3 - 1) * 10 = 30858. The expected bytes show the whole slot: a
// two-byte id, then the name padded with zeros.
TEST(ConfigImage, CategoryWithIdThreeLandsAt30858) {
  TestCfg cfg;
  auto& c = Add(cfg.GetCatsInfo());
  c.id = 3;
  std::memcpy(c.name, "VTR", 3);
  auto image = cfg.GetCfg();
  const uint8_t expected[10] = {0, 3, 'V', 'T', 'R', 0, 0, 0, 0, 0};
  EXPECT_EQ(std::memcmp(Bytes(image) + 30858, expected, 10), 0);
}

// Values with different high and low bytes are used so that a swapped order cannot pass. Most
// fields are converted to big-endian, but number and net.value16 are copied as they lie in memory
// and so read back as little-endian.
TEST(ConfigImage, SlotFieldsAreBigEndianAndTheRestAsHeld) {
  TestCfg cfg;
  auto& s = Add(cfg.GetSourcesInfo());
  s.id = 1;
  s.number = 0x0102;  // kept in the PC's order
  s.input[0] = 0x0304;
  s.input[16] = 0x0506;
  auto& p = Add(cfg.GetPanelsInfo());
  p.id = 1;
  p.panelType = 38;
  p.net.value16 = 0x0A0B;  // kept in the PC's order
  p.requesterCode = 0x1122;
  p.dest2 = 0x3344;
  p.statusMethod = 2;
  p.justification2 = 3;
  auto image = cfg.GetCfg();
  const uint8_t* src = Bytes(image) + 41078;
  EXPECT_EQ(platform::GetBE16(src + 0), 1);
  EXPECT_EQ(platform::GetLE16(src + 2), 0x0102);
  EXPECT_EQ(platform::GetBE16(src + 52), 0x0304);
  // The inputs are two bytes each from offset 52, so input[16] lies at 52 + 32 = 84 and ends the
  // 86-byte slot.
  EXPECT_EQ(platform::GetBE16(src + 52 + 32), 0x0506);
  const uint8_t* pan = Bytes(image) + 4720182;
  EXPECT_EQ(platform::GetBE32(pan + 10), 38u);
  // The net block starts at 31 in the panel record and value16 lies 55 bytes into it, at 86,
  // directly before the requester code at 88.
  EXPECT_EQ(platform::GetLE16(pan + 31 + 55), 0x0A0B);
  EXPECT_EQ(platform::GetBE16(pan + 88), 0x1122);
  EXPECT_EQ(platform::GetBE16(pan + 116), 0x3344);
  EXPECT_EQ(platform::GetBE32(pan + 118), 2u);
  EXPECT_EQ(platform::GetBE32(pan + 134), 3u);
}

TEST(ConfigImage, PackedBlocksAndDataKeySlots) {
  TestCfg cfg;
  FillModel(cfg, 100);
  auto image = cfg.GetCfg();
  const uint8_t* p = Bytes(image);
  const p2_com_system_parms_data& sp = *cfg.GetSystemParamData();
  EXPECT_EQ(std::memcmp(p, sp.name, 32), 0);
  EXPECT_EQ(platform::GetBE16(p + 32), 25);
  EXPECT_EQ(platform::GetBE16(p + 34), 60);
  EXPECT_EQ(p[36], 1);
  // The port blocks are 36 bytes apart: 54, 90, 126 and 162. The fourth ends at 198, where the
  // control address starts.
  EXPECT_EQ(platform::GetBE32(p + 54), 4u);        // port 1 protocol
  EXPECT_EQ(platform::GetBE16(p + 90 + 16), 101);  // port 2 requestor code
  EXPECT_EQ(platform::GetBE32(p + 162 + 32), 3u);  // port 4 flow control
  EXPECT_EQ(std::memcmp(p + 198, sp.ctrlAddress, 17), 0);
  EXPECT_EQ(platform::GetBE32(p + 249), 0x80000001u);
  EXPECT_EQ(platform::GetBE16(p + 253), 23);
  EXPECT_EQ(platform::GetBE32(p + 255), 0xA5A5A5A5u);
  EXPECT_EQ(platform::GetBE32(p + 259), 1u);

  // The SNMP block runs from 263 up to the levels at 609, which is 346 bytes. Its texts take 224
  // bytes from offset 8, and the two addresses start at 232 and 289, 57 bytes apart.
  const uint8_t* snmp = p + 263;
  EXPECT_EQ(platform::GetBE32(snmp), 0xDEADBEEFu);
  EXPECT_EQ(std::memcmp(snmp + 8, cfg.GetSnmpParamData()->texts, 224), 0);
  EXPECT_EQ(std::memcmp(snmp + 232, "10.0.0.1", 8), 0);
  EXPECT_EQ(std::memcmp(snmp + 289, "10.0.0.2", 8), 0);

  // Data-key list 1 fills its 1,574-byte slot; list 2's slot follows directly.
  const p2_com_data_key_list_data& dk = *cfg.GetDataKeyListsInfo()[0];
  // The unary plus hands the macro a plain value instead of a reference to the field inside the
  // record.
  ASSERT_EQ(+dk.id, 1);
  const uint8_t* slot = p + 1345270;
  EXPECT_EQ(platform::GetBE16(slot), 1);
  EXPECT_EQ(platform::GetBE32(slot + 34), static_cast<uint32_t>(+dk.panelType));
  // The key arrays are checked at their last position to pin their lengths: 192 four-byte types
  // from 38 end at 806, 192 two-byte values end at 1190, and 192 more end at 1574, the slot size.
  EXPECT_EQ(platform::GetBE32(slot + 38 + 4 * 191), +dk.keyType[191]);
  EXPECT_EQ(platform::GetBE16(slot + 806), +dk.value1[0]);
  EXPECT_EQ(platform::GetBE16(slot + 1190 + 2 * 191), +dk.value2[191]);
  EXPECT_EQ(platform::GetBE16(slot + 1574), 0) << "slot of list 2 (absent)";
}

// The key limit cuts off what is written but does not move the fields. With a limit of 10,
// positions 0 to 9 are filled and position 10 stays zero although the record holds a 1 there.
TEST(ConfigImage, SmallerKeyLimitLeavesUnusedKeyPositionsZero) {
  TestCfg cfg;
  cfg.SetMaxPanelKeysCount(10);
  auto& dk = Add(cfg.GetDataKeyListsInfo());
  dk.id = 1;
  for (int k = 0; k < 192; ++k) dk.keyType[k] = 1;
  auto image = cfg.GetCfg();
  const uint8_t* slot = Bytes(image) + 1345270;
  EXPECT_EQ(platform::GetBE32(slot + 38 + 4 * 9), 1u);
  EXPECT_EQ(platform::GetBE32(slot + 38 + 4 * 10), 0u);
}

// The list accepts two records of one id, but both map to the same slot. The second name is
// longer, so its second letter would show at 30838 + 3 if the later record were laid over the
// first.
TEST(ConfigImage, FirstRecordOfARepeatedIdWins) {
  TestCfg cfg;
  auto& a = Add(cfg.GetCatsInfo());
  a.id = 1;
  a.name[0] = 'A';
  auto& b = Add(cfg.GetCatsInfo());
  b.id = 1;
  b.name[0] = 'B';
  b.name[1] = 'B';
  auto image = cfg.GetCfg();
  EXPECT_EQ(Bytes(image)[30838 + 2], 'A');
  EXPECT_EQ(Bytes(image)[30838 + 3], 0);
}

// Compare tells only equal (0) from different (-1). It gives -1 in both directions, so it cannot
// be used to sort models.
TEST(ConfigImage, ModelsBuiltAlikeCompareEqualAndAChangeIsSeen) {
  TestCfg a, b;
  FillModel(a, 17);
  FillModel(b, 17);
  EXPECT_EQ(a.Compare(b), 0);

  // Pictures, flags and the path are not part of the image.
  p2_button_image picture{};
  picture.key = {P2_KEY_SOURCE, 1, 0};
  b.UpdateImage(picture);
  b.EnableTielines(0);
  b.SetPathName("/somewhere/else.cfg");
  EXPECT_EQ(a.Compare(b), 0);

  // Neither are records above their limit, nor a panel at an address above the panel limit.
  Add(b.GetSourcesInfo()).id = 4801;
  // The default panel address limit is 1023, yet the image has 256 panel slots, so a panel at 300
  // is held by the model without reaching the image.
  Add(b.GetPanelsInfo()).id = 300;
  EXPECT_EQ(a.Compare(b), 0);

  const auto sig = SignatureOf(a);
  EXPECT_EQ(a.IsSignatureMatch(&sig), 1);
  EXPECT_EQ(b.IsSignatureMatch(&sig), 1);

  // Flipping one bit changes the byte whatever the fixture put there, so the test does not depend
  // on the name's contents.
  b.GetSourcesInfo()[3]->name[0] ^= 0x20;
  EXPECT_EQ(a.Compare(b), -1);
  EXPECT_EQ(b.Compare(a), -1);
  EXPECT_EQ(b.IsSignatureMatch(&sig), 0);

  // One bit is flipped in each digest byte in turn, so a comparison that left out a byte would be
  // caught.
  for (int i = 0; i < 16; ++i) {
    auto changed = sig;
    changed.digest[i] ^= 1;
    EXPECT_EQ(a.IsSignatureMatch(&changed), 0) << i;
  }
  EXPECT_EQ(a.IsSignatureMatch(nullptr), 0);
}
