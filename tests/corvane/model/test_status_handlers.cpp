// The model's side of the controller's status and collection messages: the
// dispatcher, the status table, the variants' entry forms, refused counts and
// the held-back single updates.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "StatusFakes.h"
#include "corvane/model/SystemCtrlConfig_Melko.h"
#include "corvane/model/SystemCtrlConfig_Tarvo.h"
#include "corvane/model/SystemCtrlConfig_V1.h"
#include "corvane/model/SystemCtrlConfig_V2.h"
#include "corvane/model/SystemCtrlConfig_V3.h"

using namespace statustest;

namespace {

// Builds one variant, binds it to the host with Initial and hands it back as the common base, so
// the tests call each variant through the same interface. The config goes on using the host's
// tables, so the host has to outlive it. The case tables below store instances of this template as
// factory pointers.
template <class T>
std::unique_ptr<CSCCommonCfg> Bound(FakeHost& host) {
  auto cfg = std::make_unique<T>();
  cfg->Initial(0, &host, 0);
  return cfg;
}

// Packed fields read by value (gtest binds references).
template <class T>
T V(T value) {
  return value;
}

// The protocol records keep their 16-bit fields in message byte order, so their numbers are read
// through here. Fields of ComDstStatus are plain values and go through V instead.
uint16_t BE(const void* field) { return platform::GetBE16(static_cast<const uint8_t*>(field)); }

// One destination status entry of n level words.
Body DestEntry(Body b, uint16_t dest, uint32_t status, size_t n, uint32_t levelWord) {
  // The body is taken and returned by value, so calls can be nested to append several entries. One
  // entry is 2 + 4 + 4n bytes: 74 for 17 levels, 38 for 8.
  b.U16(dest).U32(status);
  for (size_t l = 0; l < n; ++l) b.U32(levelWord);
  return b;
}

// Sources count up from firstSource, so a level read from the wrong offset shows a wrong number:
// from 100, level 16 must be 116. One entry is 2 + 2n bytes: 36 for 17 levels, 18 for 8.
Body DstSrcEntry(Body b, uint16_t dest, size_t n, uint16_t firstSource) {
  b.U16(dest);
  for (size_t l = 0; l < n; ++l) b.U16(static_cast<uint16_t>(firstSource + l));
  return b;
}

// A missing entry fails the test but does not stop it, because gtest's ASSERT macros need a void
// function. The caller then gets a zeroed status.
ComDstStatus Status(FakeHost& host, uint16_t dest) {
  ComDstStatus s{};
  EXPECT_EQ(host.status.GetData(dest, &s), 0) << "destination " << dest;
  return s;
}

}  // namespace

TEST(ConfigParams, NullDeviceAndOtherTypesAreIgnoredLevelCollectionReachesTheVariant) {
  FakeHost host;
  FakeDevice device;
  auto cfg = Bound<CSystemCtrlConfig_V2>(host);
  // A level entry of this variant is 325 bytes. Id, level number and name take 2 + 2 + 32 = 36 of
  // them, and zeros fill the rest so that the announced count of 1 fits the payload.
  Body levels = Collection(1).U16(4).U16(9).Text("Video", 32).Zeros(325 - 36);
  protocol2_com_data view = levels.View();

  cfg->HandleConfigParams(nullptr, 243, &view);
  EXPECT_EQ(host.levels.GetCount(), 0);
  EXPECT_EQ(cfg->GetStatusDevice(), nullptr);
  // Type 188 stores no level, yet the device is recorded. With a null device, above, neither
  // happens.
  cfg->HandleConfigParams(&device, 188, &view);
  EXPECT_EQ(host.levels.GetCount(), 0);
  EXPECT_EQ(cfg->GetStatusDevice(), &device);

  cfg->HandleConfigParams(&device, 243, &view);
  p2_com_level_data level{};
  ASSERT_EQ(host.levels.GetData(4, &level), 0);
  EXPECT_EQ(BE(&level.id), 4);
  EXPECT_EQ(BE(&level.levelNumber), 9);
  EXPECT_STREQ(std::string(level.name, 5).c_str(), "Video");
}

TEST(StatusTable, LockBitsLevelFlagsAndSourcesMerge) {
  FakeHost host;
  auto cfg = Bound<CSystemCtrlConfig_V2>(host);

  // Sources first: a new entry with those sources and every flag 0.
  Body dstSrc = DstSrcEntry(Body(), 7, 17, 100);
  // The copy takes the record's full size, so the built entry must be at least that long. This is
  // why the entry is made with 17 levels here.
  p2_com_present_dst_src_status ds{};
  std::memcpy(ds.bytes, dstSrc.bytes.data(), sizeof ds.bytes);
  cfg->AddDstSrcStatusToTable(&ds);
  ComDstStatus s = Status(host, 7);
  EXPECT_EQ(V(s.destId), 7);
  EXPECT_EQ(V(s.locked), 0u);
  EXPECT_EQ(V(s.levels[0].source), 100);
  EXPECT_EQ(V(s.levels[16].source), 116);
  EXPECT_EQ(V(s.levels[3].flag1), 0u);

  // Inputs are the status word and one level word used for all levels; the other three are the
  // values expected in the table afterwards.
  struct Case {
    uint32_t status, level, locked, flag1, flag2;
  };
  // Bit 29 or bit 30 of the status word locks the destination, while bit 28 alone does not. In a
  // level word bit 29 gives flag1 and bit 28 gives flag2, so 0x30000000 sets both. The all-zero
  // case comes last to show that an update replaces the earlier flags instead of adding to them.
  for (const Case& c : {Case{0x20000000, 0x20000000, 1, 1, 0}, Case{0x10000000, 0x10000000, 0, 0, 1},
                        Case{0x40000000, 0x30000000, 1, 1, 1}, Case{0, 0, 0, 0, 0}}) {
    Body dest = DestEntry(Body(), 7, c.status, 17, c.level);
    p2_com_present_dest_status_data d{};
    std::memcpy(d.bytes, dest.bytes.data(), sizeof d.bytes);
    cfg->AddDestStatusToTable(&d);
    s = Status(host, 7);
    EXPECT_EQ(V(s.locked), c.locked) << std::hex << c.status;
    EXPECT_EQ(V(s.levels[16].flag1), c.flag1) << std::hex << c.level;
    EXPECT_EQ(V(s.levels[16].flag2), c.flag2) << std::hex << c.level;
    EXPECT_EQ(V(s.levels[5].source), 105) << "sources are kept";
  }

  p2_com_present_dest_status_data zero{};
  cfg->AddDestStatusToTable(&zero);
  EXPECT_EQ(host.status.GetCount(), 1) << "destination 0 is not stored";
}

TEST(StatusTable, PanelStatusUpdatesOnlyKnownPanels) {
  FakeHost host;
  auto cfg = Bound<CSystemCtrlConfig_V2>(host);
  p2_com_present_panel_status_data panel{};
  platform::PutBE16(panel.bytes, 5);
  // A marker in the last byte of the record, to show that the update rewrites only its own fields.
  panel.bytes[63] = 1;
  host.panels.SetData(5, &panel);

  // The first argument packs the panel id in the low word and the status in the high word: 5 and 1
  // here. The status lands in byte 6, and the second argument in bytes 7 to 10, high byte first.
  cfg->AddPanelStatusToTable(5u | (1u << 16), 0xC0A80105);
  p2_com_present_panel_status_data out{};
  ASSERT_EQ(host.panels.GetData(5, &out), 0);
  EXPECT_EQ(out.bytes[6], 1);
  EXPECT_EQ(platform::GetBE32(out.bytes + 7), 0xC0A80105u);
  EXPECT_EQ(out.bytes[63], 1) << "the rest of the record stays";

  cfg->AddPanelStatusToTable(6u | (1u << 16), 1);       // unknown: not added
  cfg->AddPanelStatusToTable(0x8000u | (2u << 16), 1);  // bit 15 only: id 0
  // Panel 5 must still be the only record, with its status at 1. Had the third call reached it,
  // byte 6 would be 2.
  EXPECT_EQ(host.panels.GetCount(), 1);
  ASSERT_EQ(host.panels.GetData(5, &out), 0);
  EXPECT_EQ(out.bytes[6], 1);
}

// --- collections in each variant's form -----------------------------------------------------

struct NamedCase {
  // Describes the entry form of one variant and what its records keep of it. The two keep flags
  // are separate from numbered because a number can be sent and still be dropped: Melko entries
  // carry one, but only its source records hold it.
  const char* variant;
  // May be null when the case is used only to build entries with NamedEntry, which does not call
  // it.
  std::unique_ptr<CSCCommonCfg> (*make)(FakeHost&);
  size_t levels;
  bool numbered;  // entry carries a number at 2
  bool srcKeepsNumber;
  bool destKeepsNumber;
};

// Holds no state of its own; TEST_P needs a class that carries the parameter.
class NamedCollections : public ::testing::TestWithParam<NamedCase> {};

// Sources and destinations share this form, so one body can feed both handlers. The values derive
// from the position: id 9 gets number 1009, and input l holds l + 1, which makes the last input
// equal to the level count.
Body NamedEntry(Body b, const NamedCase& c, uint16_t id, const char* name) {
  b.U16(id);
  if (c.numbered) b.U16(static_cast<uint16_t>(id + 1000));
  b.Text(name, 32).Text("nick", 8).Text("eng", 8);
  for (size_t l = 0; l < c.levels; ++l) b.U16(static_cast<uint16_t>(l + 1));
  return b;
}

TEST_P(NamedCollections, RecordsTakeTheFieldsAndTheLastIdIsReported) {
  const NamedCase& c = GetParam();
  FakeHost host;
  auto cfg = c.make(host);
  Body b = Collection(3);
  b = NamedEntry(std::move(b), c, 3, "Cam 3");
  b = NamedEntry(std::move(b), c, 9, "Cam 9");
  // The id 0 entry stands last on purpose: the last id must then come out as 0, although 9 was the
  // last one stored. The count still includes it.
  b = NamedEntry(std::move(b), c, 0, "none");
  protocol2_com_data view = b.View();

  // Starting from -1 shows that the handler writes both results itself.
  int count = -1, lastId = -1;
  cfg->HandlePresentSourceCollection(&view, count, lastId);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(lastId, 0) << "an entry with id 0 is reported, not stored";
  EXPECT_EQ(host.sources.GetCount(), 2);
  p2_com_source_data src{};
  ASSERT_EQ(host.sources.GetData(9, &src), 0);
  EXPECT_EQ(BE(&src.id), 9);
  EXPECT_EQ(BE(&src.number), c.srcKeepsNumber ? 1009 : 0);
  EXPECT_EQ(std::string(src.name, 5), "Cam 9");
  EXPECT_EQ(std::string(src.nickName, 4), "nick");
  EXPECT_EQ(std::string(src.engName, 3), "eng");
  EXPECT_EQ(BE(&src.input[0]), 1);
  EXPECT_EQ(BE(&src.input[c.levels - 1]), c.levels);
  // With the full number of levels there is no slot at this index, so the check would read past
  // the array.
  if (c.levels < P2_MAX_LEVELS) {
    EXPECT_EQ(V(src.input[c.levels]), 0) << "slots beyond the variant's levels stay zero";
  }

  cfg->HandlePresentDestCollection(&view, count, lastId);
  p2_com_destination_data dst{};
  ASSERT_EQ(host.destinations.GetData(3, &dst), 0);
  EXPECT_EQ(BE(&dst.number), c.destKeepsNumber ? 1003 : 0);
  EXPECT_EQ(std::string(dst.name, 5), "Cam 3");
  // The mark tells ordinary destinations from those made out of reentries, which carry 1.
  EXPECT_EQ(V(dst.reentryMark), 0u);

  // A second collection with the same id replaces the record.
  Body again = NamedEntry(Collection(1), c, 9, "New 9");
  view = again.View();
  cfg->HandlePresentSourceCollection(&view, count, lastId);
  ASSERT_EQ(host.sources.GetData(9, &src), 0);
  EXPECT_EQ(std::string(src.name, 5), "New 9");
  EXPECT_EQ(lastId, 9);

  // An empty collection must reset both results; lastId still holds 9 from the call before.
  Body empty = Collection(0);
  view = empty.View();
  cfg->HandlePresentSourceCollection(&view, count, lastId);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(lastId, 0);
}

// Each row pairs a factory with its entry form, so levels and numbered must match what that
// variant parses; a wrong width would shift each later field. The lambda turns the variant name
// into the test's suffix.
INSTANTIATE_TEST_SUITE_P(Variants, NamedCollections,
                         ::testing::Values(NamedCase{"V1", &Bound<CSystemCtrlConfig_V1>, 16, false, false, false},
                                           NamedCase{"V2", &Bound<CSystemCtrlConfig_V2>, 17, true, true, true},
                                           NamedCase{"V3", &Bound<CSystemCtrlConfig_V3>, 17, true, true, true},
                                           NamedCase{"Tarvo", &Bound<CSystemCtrlConfig_Tarvo>, 8, false, false, false},
                                           NamedCase{"Melko", &Bound<CSystemCtrlConfig_Melko>, 8, true, true, false}),
                         [](const auto& info) { return std::string(info.param.variant); });

TEST(Collections, LevelsInTheShortForm) {
  FakeHost host;
  auto cfg = Bound<CSystemCtrlConfig_V1>(host);
  // This form has one number in front of the name where the longer form has an id and a level
  // number. The three single bytes follow the output count, and the description comes right after
  // them with no component fields between.
  Body b = Collection(1).U16(2).Text("Audio", 32).Text("AUD", 8).U16(64).U16(32);
  b.bytes.push_back(1);
  b.bytes.push_back(0);
  b.bytes.push_back(7);
  b.Text("desc", 256);
  protocol2_com_data view = b.View();
  cfg->HandlePresentLevelCollection(&view);
  p2_com_level_data level{};
  ASSERT_EQ(host.levels.GetData(2, &level), 0);
  EXPECT_EQ(BE(&level.levelNumber), 2) << "the level number is the id";
  EXPECT_EQ(std::string(level.name, 5), "Audio");
  EXPECT_EQ(std::string(level.nickName, 3), "AUD");
  EXPECT_EQ(BE(&level.numInputs), 64);
  EXPECT_EQ(BE(&level.numOutputs), 32);
  EXPECT_EQ(level.chopMode, 1);
  EXPECT_EQ(level.extra50, 7);
  EXPECT_EQ(V(level.compCount), 0);
  EXPECT_EQ(std::string(level.description, 4), "desc");
}

TEST(Collections, SecondFormLevelsLeaveTheComponentsOut) {
  FakeHost host;
  auto cfg = Bound<CSystemCtrlConfig_Melko>(host);
  // Two components, 5 and 6, are announced, so the zeros expected below show that they are dropped
  // and not merely absent. The component fields take 2 + 2 + 2 + 12 = 18 bytes, which must still
  // be skipped for the description to start at 'd'.
  Body b = Collection(1).U16(1).U16(1).Text("L", 32).Text("", 8).U16(8).U16(8).Zeros(3).U16(2).U16(5).U16(6);
  b.Zeros(12).Text("d", 256);
  ASSERT_EQ(b.bytes.size(), 6u + 325u);
  protocol2_com_data view = b.View();
  cfg->HandlePresentLevelCollection(&view);
  p2_com_level_data level{};
  ASSERT_EQ(host.levels.GetData(1, &level), 0);
  EXPECT_EQ(V(level.compCount), 0);
  EXPECT_EQ(V(level.compIds[0]), 0);
  EXPECT_EQ(BE(&level.numInputs), 8);
  EXPECT_EQ(level.description[0], 'd');
}

TEST(Collections, ReentriesBecomeSourceAndDestinationRecords) {
  FakeHost host;
  auto cfg = Bound<CSystemCtrlConfig_V2>(host);
  Body b = Collection(2);
  // Of the four words after the names, the first is the source id and the third the destination
  // id. A zero in either place means no record of that kind, so this entry yields source 12 and no
  // destination.
  b.U16(1).Text("Re 1", 32).Text("R1", 8).Text("E1", 8).U16(12).U16(0).U16(0).U16(0);  // source only
  b.U16(0).Text("Re 2", 32).Text("R2", 8).Text("E2", 8).U16(0).U16(0).U16(40).U16(0);  // id 0 still counts
  protocol2_com_data view = b.View();
  int count = 0;
  cfg->HandlePresentReentryCollection(&view, count);
  EXPECT_EQ(count, 2);
  p2_com_source_data src{};
  ASSERT_EQ(host.sources.GetData(12, &src), 0);
  EXPECT_EQ(BE(&src.id), 12);
  EXPECT_EQ(std::string(src.name, 4), "Re 1");
  // A reentry entry carries no level inputs, so the source record made from it has zeros there.
  EXPECT_EQ(V(src.input[0]), 0);
  EXPECT_EQ(host.destinations.GetCount(), 1);
  p2_com_destination_data dst{};
  ASSERT_EQ(host.destinations.GetData(40, &dst), 0);
  EXPECT_EQ(std::string(dst.engName, 2), "E2");
  EXPECT_EQ(V(dst.reentryMark), 1u);

  // The small-scale variants have no reentries.
  FakeHost small;
  auto tarvo = Bound<CSystemCtrlConfig_Tarvo>(small);
  tarvo->HandlePresentReentryCollection(&view, count);
  EXPECT_EQ(small.sources.GetCount(), 0);
}

TEST(Collections, PanelStatusShortAndFullForms) {
  FakeHost host;
  auto v1 = Bound<CSystemCtrlConfig_V1>(host);
  // The short entry is 2 + 4 + 17 + 1 = 24 bytes. Its text goes to bytes 6 to 22 of the 64-byte
  // record and its last byte to byte 63, with the gap between them zero.
  Body shortForm = Collection(1).U16(3).U32(17).Text("abcdefghijklmnopq", 17);
  shortForm.bytes.push_back(1);
  protocol2_com_data view = shortForm.View();
  int count = 0, lastId = 0;
  v1->HandlePresentPanelStatusCollection(&view, count, lastId);
  p2_com_present_panel_status_data p{};
  ASSERT_EQ(host.panels.GetData(3, &p), 0);
  EXPECT_EQ(platform::GetBE32(p.bytes + 2), 17u);
  EXPECT_EQ(p.bytes[6], 'a');
  EXPECT_EQ(p.bytes[22], 'q');
  EXPECT_EQ(p.bytes[23], 0);
  EXPECT_EQ(p.bytes[63], 1);
  EXPECT_EQ(lastId, 3);

  FakeHost full;
  auto v2 = Bound<CSystemCtrlConfig_V2>(full);
  Body fullForm = Collection(1).U16(4).U32(2).Zeros(57);
  fullForm.bytes.push_back(0x81);
  ASSERT_EQ(fullForm.bytes.size(), 6u + 64u);
  view = fullForm.View();
  v2->HandlePresentPanelStatusCollection(&view, count, lastId);
  ASSERT_EQ(full.panels.GetData(4, &p), 0);
  // The full form already has the record's layout, 2 + 4 + 57 + 1 = 64 bytes, and is stored
  // unchanged behind the 6-byte header.
  EXPECT_EQ(std::memcmp(p.bytes, fullForm.bytes.data() + 6, 64), 0);
}

// All variants receive the same fields, a group id included. Those that do not take the group
// leave both the record's group and the caller's variable alone, which is why group starts at 99,
// a value no entry contains.
TEST(Collections, SalvoEntriesWithAndWithoutTheirGroup) {
  struct Case {
    const char* variant;
    std::unique_ptr<CSCCommonCfg> (*make)(FakeHost&);
    size_t levels;
    bool groupTaken;
  };
  for (const Case& c :
       {Case{"V1", &Bound<CSystemCtrlConfig_V1>, 16, true}, Case{"V2", &Bound<CSystemCtrlConfig_V2>, 17, true},
        Case{"Tarvo", &Bound<CSystemCtrlConfig_Tarvo>, 8, false},
        Case{"Melko", &Bound<CSystemCtrlConfig_Melko>, 8, false}}) {
    SCOPED_TRACE(c.variant);
    FakeHost host;
    auto cfg = c.make(host);
    Body b = Collection(2);
    for (uint16_t id : {5, 6}) {
      b.U16(id).U16(33).U16(70);
      for (size_t l = 0; l < c.levels; ++l) b.U16(static_cast<uint16_t>(200 + l));
    }
    protocol2_com_data view = b.View();
    int count = 0, lastId = 0, group = 99;
    cfg->HandlePresentSalvoEntries(&view, count, lastId, group);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(lastId, 6);
    EXPECT_EQ(group, c.groupTaken ? 33 : 99);
    p2_com_salvo_entry_data e{};
    ASSERT_EQ(host.salvoEntries.GetData(6, &e), 0);
    EXPECT_EQ(BE(&e.salvoGroupId), c.groupTaken ? 33 : 0);
    EXPECT_EQ(BE(&e.destId), 70);
    // The last level catches a wrong entry width: with 17 levels it must hold 216, with 8 levels
    // 207.
    EXPECT_EQ(BE(&e.source[c.levels - 1]), 200 + c.levels - 1);
  }
}

// --- counts the payload cannot hold -----------------------------------------------------------

TEST(Collections, ACountLargerThanThePayloadIsRefused) {
  FakeHost host;
  FakeDevice device;
  auto cfg = Bound<CSystemCtrlConfig_V2>(host);
  NamedCase v2{"V2", nullptr, 17, true, true, true};
  // The whole collection is refused, not cut down to what fits: even the one complete entry must
  // not be stored.
  Body b = NamedEntry(Collection(0xFFFF), v2, 3, "Cam 3");  // one entry, 65,535 announced
  protocol2_com_data view = b.View();
  int count = -1, lastId = -1, group = -1;
  cfg->HandlePresentSourceCollection(&view, count, lastId);
  cfg->HandlePresentDestCollection(&view, count, lastId);
  cfg->HandlePresentPanelStatusCollection(&view, count, lastId);
  cfg->HandlePresentSalvoEntries(&view, count, lastId, group);
  cfg->HandleConfigParams(&device, 243, &view);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(lastId, 0);
  EXPECT_EQ(host.sources.GetCount() + host.destinations.GetCount() + host.panels.GetCount() +
                host.salvoEntries.GetCount() + host.levels.GetCount(),
            0);

  // Full statuses: count at 0.
  Body all = DestEntry(Body().U16(0xFFFF), 1, 0x20000000, 17, 0);
  view = all.View();
  cfg->HandleConfigParams(&device, 187, &view);
  Body allSrc = DstSrcEntry(Body().U16(0xFFFF), 1, 17, 1);
  view = allSrc.View();
  cfg->HandleConfigParams(&device, 237, &view);
  EXPECT_EQ(host.status.GetCount(), 0);
  EXPECT_EQ(device.initial, 0) << "a refused snapshot does not release the held updates";

  // A body shorter than its header reads as an empty collection.
  uint8_t two[2] = {0, 5};
  protocol2_com_data shortBody{two, sizeof two};
  cfg->HandlePresentSourceCollection(&shortBody, count, lastId);
  EXPECT_EQ(count, 0);
}

// --- single updates before and after the first full destination status ------------------------

TEST(StatusQueues, SingleUpdatesWaitForTheFullStatusAndKeepTheLatestPerDestination) {
  FakeHost host;
  FakeDevice device;
  auto cfg = Bound<CSystemCtrlConfig_V2>(host);

  // Before the snapshot: held, the newest per destination.
  for (uint32_t status : {0x20000000u, 0u, 0x40000000u}) {
    Body one = DestEntry(Body(), 8, status, 17, 0);
    protocol2_com_data view = one.View();
    cfg->HandleConfigParams(&device, 189, &view);
  }
  Body src1 = DstSrcEntry(Body(), 8, 17, 50);
  Body src2 = DstSrcEntry(Body(), 8, 17, 60);
  for (Body* b : {&src1, &src2}) {
    protocol2_com_data view = b->View();
    cfg->HandleConfigParams(&device, 229, &view);
  }
  EXPECT_EQ(host.status.GetCount(), 0) << "nothing is visible before the full status";
  EXPECT_EQ(device.dest.Size(), 1u);
  EXPECT_EQ(device.dstSrc.Size(), 1u);

  // Many destinations: one record each, however many updates arrive.
  for (int round = 0; round < 3; ++round)
    for (uint16_t d = 100; d < 200; ++d) {
      Body one = DstSrcEntry(Body(), d, 17, static_cast<uint16_t>(round));
      protocol2_com_data view = one.View();
      cfg->HandleConfigParams(&device, 229, &view);
    }
  EXPECT_EQ(device.dstSrc.Size(), 101u);

  // The snapshot: unlocked, sources 1...; the held updates override it.
  Body all = DestEntry(DestEntry(Body().U16(2), 8, 0, 17, 0), 9, 0, 17, 0);
  protocol2_com_data view = all.View();
  // Order matters inside this call: the snapshot is stored first and the held updates are applied
  // on top. The other way round, the snapshot's zero status would unlock destination 8 again.
  cfg->HandleConfigParams(&device, 187, &view);
  EXPECT_EQ(device.initial, 1);
  EXPECT_EQ(device.fetchState, 19);
  EXPECT_EQ(device.dest.Size(), 0u);
  EXPECT_EQ(device.dstSrc.Size(), 0u);
  ComDstStatus s = Status(host, 8);
  EXPECT_EQ(V(s.locked), 1u) << "the latest held status (0x40000000) overrides the snapshot";
  EXPECT_EQ(V(s.levels[0].source), 60);
  // Destination 150 is not in the snapshot; its entry comes from the held update alone.
  EXPECT_EQ(V(Status(host, 150).levels[0].source), 2);
  EXPECT_EQ(V(Status(host, 9).locked), 0u);

  // After it: straight to the table.
  Body later = DestEntry(Body(), 9, 0x20000000, 17, 0);
  view = later.View();
  cfg->HandleConfigParams(&device, 189, &view);
  EXPECT_EQ(V(Status(host, 9).locked), 1u);
  EXPECT_EQ(device.dest.Size(), 0u);
}

TEST(StatusQueues, SmallScaleEntriesAreWidenedAndTheFetchStateIsLeft) {
  FakeHost host;
  FakeDevice device;
  // Marks the full status as already received, so the single update at the end goes to the table
  // instead of the queue.
  device.initial = 1;
  auto cfg = Bound<CSystemCtrlConfig_Tarvo>(host);
  // 18-byte source entries, two of them.
  Body allSrc = DstSrcEntry(DstSrcEntry(Body().U16(2), 1, 8, 10), 2, 8, 20);
  protocol2_com_data view = allSrc.View();
  cfg->HandleConfigParams(&device, 237, &view);
  ComDstStatus s = Status(host, 2);
  // The second entry starts 18 bytes after the first, and its level 7 is 20 + 7 = 27. Levels from
  // 8 on do not exist in this form and are stored as zero.
  EXPECT_EQ(V(s.levels[7].source), 27);
  EXPECT_EQ(V(s.levels[8].source), 0);
  // 38-byte destination entries.
  Body all = DestEntry(Body().U16(1), 1, 0, 8, 0x20000000);
  view = all.View();
  cfg->HandleConfigParams(&device, 187, &view);
  s = Status(host, 1);
  EXPECT_EQ(V(s.levels[7].flag1), 1u);
  EXPECT_EQ(V(s.levels[8].flag1), 0u);
  // The large variant moves this to 19 on the same message; here it must keep its initial 0.
  EXPECT_EQ(device.fetchState, 0);

  // A single entry shorter than its form reads as zeros beyond what arrived.
  uint8_t partial[4] = {0, 1, 0, 77};
  // Only destination 1 and its first source, 77, arrive. Level 1 held 11 from the full status
  // above, so the zero expected there shows that missing levels overwrite the old sources.
  protocol2_com_data shortView{partial, sizeof partial};
  cfg->HandleConfigParams(&device, 229, &shortView);
  s = Status(host, 1);
  EXPECT_EQ(V(s.levels[0].source), 77);
  EXPECT_EQ(V(s.levels[1].source), 0);
}

TEST(StatusQueues, QueueKeepsArrivalOrderOfDestinations) {
  CPendingStatusQueue<p2_com_present_dst_src_status> q;
  // Fills just the destination and the source of level 0, which is enough to tell an older record
  // from its replacement.
  auto rec = [](uint16_t dest, uint16_t src) {
    p2_com_present_dst_src_status r{};
    platform::PutBE16(r.bytes, dest);
    platform::PutBE16(r.bytes + 2, src);
    return r;
  };
  q.Put(rec(5, 1));
  q.Put(rec(3, 1));
  // Replaces the record of destination 5 in its place, so 5 still comes out before 3 but with
  // source 2.
  q.Put(rec(5, 2));
  q.Put(rec(0, 9));  // no destination: dropped
  p2_com_present_dst_src_status out{};
  ASSERT_TRUE(q.Take(out));
  EXPECT_EQ(out.DestId(), 5);
  EXPECT_EQ(out.Source(0), 2);
  ASSERT_TRUE(q.Take(out));
  EXPECT_EQ(out.DestId(), 3);
  EXPECT_FALSE(q.Take(out));
}

// The model's own level records and the pair's level map are counted apart.
TEST(StatusTable, LevelCountIsThePairsLevelMap) {
  FakeHost host;
  auto cfg = Bound<CSystemCtrlConfig_V2>(host);
  EXPECT_EQ(cfg->GetLevelCount(), 0);
  p2_com_level_data level{};
  // The ids are sparse, so the expected 3 is the number of entries and not the highest id. The
  // record contents play no part; all three are zero.
  for (uint16_t id : {3, 7, 9}) host.levels.SetData(id, &level);
  EXPECT_EQ(cfg->GetLevelCount(), 3);
  // Built directly because Bound would call Initial and attach a host.
  CSystemCtrlConfig_V2 unbound;
  EXPECT_EQ(unbound.GetLevelCount(), 0) << "no controller, no map";
}
