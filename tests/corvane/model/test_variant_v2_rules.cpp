// Rules of the second configuration version: source and destination numbers
// unique across the reentries too, and the conversion of a first-version
// model with its duplicated components merged.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ConfigFixtures.h"
#include "RouterTestFixture.h"
#include "corvane/model/SystemCtrlConfig_V1.h"
#include "corvane/model/SystemCtrlConfig_V2.h"

using cfgtest::Add;
using routertest::Put;

namespace {

// --- number checks ----------------------------------------------------------------------

class V2Numbers : public ::testing::Test {
 protected:
  // The numbers 7, 9, 11 and 12 all differ, so a refusal in these tests has only one possible
  // owner. The source and the reentry both have id 1, which lets a case show that an id exempts
  // only a record of its own kind.
  void SetUp() override {
    auto& cam = Add(cfg.GetSourcesInfo());
    cam.id = 1;
    cam.number = 7;
    Put(cam.name, "CAM 1");
    auto& mon = Add(cfg.GetDestinationsInfo());
    mon.id = 2;
    mon.number = 9;
    Put(mon.name, "MON 2");
    auto& re = Add(cfg.GetReentriesInfo());
    re.id = 1;
    re.srcNumber = 11;
    re.destNumber = 12;
    Put(re.name, "LOOP");
  }
  CSystemCtrlConfig_V2 cfg;
};

enum class Check { Source, Dest, ReentrySource, ReentryDest };

// One call and its expected outcome. The id is that of the record being edited, whose own number
// does not count as taken: source number 7 is valid for id 1 and refused for id 3. No record here
// has id 0, so that id exempts nothing.
struct NumberCase {
  Check check;
  int number;
  uint16_t id;
  int valid;
  const char* reason;  // null: the reason text stays as it was
};

TEST_F(V2Numbers, NumbersAreUniqueAmongRecordsAndReentries) {
  // Each reason starts with this text, which shows whether a check wrote to it. Only a number that
  // is already taken produces a message; zero and negative numbers are refused without one, and
  // valid numbers leave the text alone as well.
  const char* kUntouched = "untouched";
  // Source and destination numbers are separate ranges: 9 is valid for a source although MON 2 has
  // it. Within one range the reentries count too, so 11 is refused for source 1 even though the
  // reentry holding it also has id 1.
  const NumberCase cases[] = {
      {Check::Source, 7, 0, 0, "This source number has already been assigned to source [CAM 1]"},
      {Check::Source, 7, 1, 1, nullptr},
      {Check::Source, 7, 3, 0, "This source number has already been assigned to source [CAM 1]"},
      {Check::Source, 11, 0, 0, "This source number has already been assigned to reentry [LOOP]"},
      {Check::Source, 11, 1, 0, "This source number has already been assigned to reentry [LOOP]"},
      {Check::Source, 8, 0, 1, nullptr},
      {Check::Source, 9, 0, 1, nullptr},
      {Check::Source, 0, 0, 0, nullptr},
      {Check::Source, -4, 1, 0, nullptr},
      {Check::Dest, 9, 0, 0, "This destination number has already been assigned to destination [MON 2]"},
      {Check::Dest, 9, 2, 1, nullptr},
      {Check::Dest, 12, 0, 0, "This destination number has already been assigned to reentry [LOOP]"},
      {Check::Dest, 7, 0, 1, nullptr},
      {Check::Dest, 0, 2, 0, nullptr},
      {Check::ReentrySource, 11, 1, 1, nullptr},
      {Check::ReentrySource, 11, 0, 0, "This source number has already been assigned to reentry [LOOP]"},
      {Check::ReentrySource, 7, 1, 0, "This source number has already been assigned to source [CAM 1]"},
      {Check::ReentrySource, 12, 0, 1, nullptr},
      {Check::ReentryDest, 12, 1, 1, nullptr},
      {Check::ReentryDest, 9, 1, 0, "This destination number has already been assigned to destination [MON 2]"},
      {Check::ReentryDest, -1, 1, 0, nullptr},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "check " << static_cast<int>(c.check) << " number " << c.number << " id "
                                    << c.id);
    std::string reason = kUntouched;
    // The checks are expected to answer 0 or 1, so -1 makes a case fail if no branch of the switch
    // ran.
    int result = -1;
    switch (c.check) {
      case Check::Source:
        result = cfg.Config_IsValidSourceNumber(c.number, c.id, reason);
        break;
      case Check::Dest:
        result = cfg.Config_IsValidDestNumber(c.number, c.id, reason);
        break;
      case Check::ReentrySource:
        result = cfg.Config_IsValidRentrySourceNumber(c.number, c.id, reason);
        break;
      case Check::ReentryDest:
        result = cfg.Config_IsValidRentryDestNumber(c.number, c.id, reason);
        break;
    }
    EXPECT_EQ(result, c.valid);
    EXPECT_EQ(reason, c.reason ? c.reason : kUntouched);
  }
}

// The editors reach the checks through the base's virtual operations.
TEST_F(V2Numbers, ReentryEditsUseTheChecks) {
  // Id 2 is not in the model, so this is a reentry about to be added. The other fields are filled
  // in so that the source number alone decides the result.
  p2_com_reentry_data re;
  std::memset(&re, 0, sizeof re);
  re.id = 2;
  Put(re.name, "LOOP 2");
  Put(re.nickName, "LP2");
  Put(re.engName, "L2");
  re.srcId = 100;
  re.destId = 100;
  re.srcNumber = 7;  // CAM 1's number
  re.destNumber = 40;
  CSCCommonCfg& base = cfg;
  EXPECT_EQ(base.Config_IsReentryValid(&re), 0);
  // Nothing but the source number changes between the two calls, so the change from 0 to 1 can
  // only come from it. Neither CAM 1 (7) nor LOOP (11) holds 41.
  re.srcNumber = 41;
  EXPECT_EQ(base.Config_IsReentryValid(&re), 1);
}

TEST_F(V2Numbers, ANameFillingItsFieldIsQuotedWhole) {
  // 26 letters and 6 digits make 32 bytes. The message has to take the name by its field length,
  // because a read up to a zero byte would run on into whatever follows the name.
  Put(cfg.GetSourcesInfo()[0]->name, "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345");  // 32 bytes, no terminator
  std::string reason;
  EXPECT_EQ(cfg._Config_IsValidSourceNumber(7, 0, reason), 0);
  EXPECT_EQ(reason, "This source number has already been assigned to source [ABCDEFGHIJKLMNOPQRSTUVWXYZ012345]");
}

// --- conversion of a first-version model -------------------------------------------------------

class ConvertFromV1 : public ::testing::Test {
 protected:
  // The record is zeroed first, so fields not set here, levelNumber among them, are 0. The
  // returned reference stays valid after the move, since only the ownership goes to the holder and
  // not the object.
  p2_com_level_data& Level(uint16_t id) {
    auto r = std::make_unique<p2_com_level_data>();
    std::memset(r.get(), 0, sizeof *r);
    r->id = id;
    r->numInputs = 64;
    r->numOutputs = 64;
    cfgtest::Text(r->name, "Level %u", id);
    auto& ref = *r;
    holder.Levels()[id] = std::move(r);
    return ref;
  }
  // Offsets are fixed and the strobe has a default, so two calls with the same type, level and
  // address give records that differ only in id and name. That is how the tests make duplicates.
  p2_com_component_data& Component(uint16_t id, int32_t type, uint16_t level, const char* address,
                                   uint16_t strobe = 5) {
    auto r = std::make_unique<p2_com_component_data>();
    std::memset(r.get(), 0, sizeof *r);
    r->id = id;
    r->compType = type;
    r->levelId = level;
    Put(r->net.address, address);
    r->inputOffset = 16;
    r->outputOffset = 32;
    r->strobe = strobe;
    cfgtest::Text(r->name, "Component %u", id);
    auto& ref = *r;
    holder.Components()[id] = std::move(r);
    return ref;
  }
  // Moves what the holder has into the first-version model.
  void MakeOld() { old.CopyFrom(&holder, 0); }

  // A null level gives an empty list, so a level that is missing fails the comparison instead of
  // crashing the test. The bound of 8 keeps the loop inside the list even when compCount is
  // larger.
  static std::vector<uint16_t> ListOf(const p2_com_level_data* level) {
    std::vector<uint16_t> ids;
    for (uint16_t i = 0; level && i < level->compCount && i < 8; ++i) {
      const uint16_t id = level->compIds[i];  // the list is not 2-byte aligned
      ids.push_back(id);
    }
    return ids;
  }

  // Records go through these three in order: the helpers fill holder, MakeOld passes them to old,
  // and ConvertFromOldVersion builds cfg from old.
  TestCfg holder;
  CSystemCtrlConfig_V1 old;
  CSystemCtrlConfig_V2 cfg;
};

// Components 1, 2 and 3 agree in everything compared and become 1. Component 4 differs in its
// strobe and stays. Components 6 and 7 agree except for their level, which does not keep them
// apart, so 7 goes into 6.
TEST_F(ConvertFromV1, DuplicatedComponentsAreMergedIntoTheFirst) {
  Level(2);
  Level(3);
  Level(4);
  Component(1, 2, 4, "10.0.0.1");
  Component(2, 2, 4, "10.0.0.1");
  Component(3, 2, 4, "10.0.0.1");
  Component(4, 2, 4, "10.0.0.1", 6);  // another strobe: a component of its own
  Component(6, 3, 2, "10.0.0.6");
  Component(7, 3, 3, "10.0.0.6");  // duplicates 6, on another level
  Component(8, 3, 9, "10.0.0.8");  // on a level that does not exist
  auto& src = Add(holder.GetSourcesInfo());
  src.id = 12;
  Put(src.name, "CAM 12");
  Put(holder.GetSystemParamData()->name, "Old router");
  MakeOld();
  // This panel is added to the old model directly, after the holder was copied, so it reaches the
  // new model through the conversion alone.
  auto& panel = Add(old.GetPanelsInfo());
  panel.id = 600;

  cfg.ConvertFromOldVersion(&old);

  EXPECT_NE(cfg.Config_Get_Component(1), nullptr);
  EXPECT_EQ(cfg.Config_Get_Component(2), nullptr);
  EXPECT_EQ(cfg.Config_Get_Component(3), nullptr);
  EXPECT_NE(cfg.Config_Get_Component(4), nullptr);
  EXPECT_NE(cfg.Config_Get_Component(6), nullptr);
  EXPECT_EQ(cfg.Config_Get_Component(7), nullptr);
  EXPECT_NE(cfg.Config_Get_Component(8), nullptr) << "a component without its level stays";
  EXPECT_EQ(ListOf(cfg.Config_Get_Level(4)), (std::vector<uint16_t>{1, 4}));
  EXPECT_EQ(ListOf(cfg.Config_Get_Level(2)), (std::vector<uint16_t>{6}));
  EXPECT_EQ(ListOf(cfg.Config_Get_Level(3)), (std::vector<uint16_t>{6})) << "listed by the component it went into";

  // The old model remembers the merges; nothing else of it changes.
  EXPECT_EQ(+old.Config_Get_Component(1)->mergeMark, 0);
  // A merged component's mark is the id of the one it went into, 1 for 2 and 3 and 6 for 7; a
  // component that stays has 0. The unary plus passes a copy, since the macro would otherwise bind
  // a reference to a field that may be unaligned.
  EXPECT_EQ(+old.Config_Get_Component(2)->mergeMark, 1);
  EXPECT_EQ(+old.Config_Get_Component(3)->mergeMark, 1);
  EXPECT_EQ(+old.Config_Get_Component(7)->mergeMark, 6);
  EXPECT_EQ(+old.Config_Get_Level(4)->compCount, 0);

  // Every other record is kept, under this version's own limits.
  EXPECT_NE(cfg.Config_Get_Source(12), nullptr);
  EXPECT_NE(cfg.Config_Get_Panel(600), nullptr);
  EXPECT_EQ(cfg.GetConfigName(), "Old router");
  EXPECT_EQ(cfg.GetMaxLevelCount(), 17);
  EXPECT_EQ(cfg.GetMaxSrcCount(), 4800);
  EXPECT_EQ(cfg.GetConfigureVersion(), SC_CONFIGURE_V2);

  // The component lists survive this version's file.
  CSystemCtrlConfig_V2 back;
  // The lists are read into a fresh model, so {1, 4} can only have come from the saved bytes.
  const auto file = cfgtest::SaveToBytes(cfg);
  EXPECT_EQ(file.size(), 4800250u);
  cfgtest::LoadFromBytes(back, file);
  EXPECT_EQ(ListOf(back.Config_Get_Level(4)), (std::vector<uint16_t>{1, 4}));
}

TEST_F(ConvertFromV1, ALevelListsAtMostEightComponents) {
  Level(1);
  // Nine different addresses keep the components from merging, so all nine compete for the eight
  // places. They are taken in id order, and 9 is the one left out.
  for (uint16_t id = 1; id <= 9; ++id) {
    char address[17];
    std::snprintf(address, sizeof address, "10.0.1.%u", id);
    Component(id, 2, 1, address);
  }
  MakeOld();
  cfg.ConvertFromOldVersion(&old);
  EXPECT_EQ(ListOf(cfg.Config_Get_Level(1)), (std::vector<uint16_t>{1, 2, 3, 4, 5, 6, 7, 8}));
  // ListOf stops at 8 by itself and would hide a larger count, so the count is checked separately.
  EXPECT_EQ(+cfg.Config_Get_Level(1)->compCount, 8);
  EXPECT_NE(cfg.Config_Get_Component(9), nullptr) << "the ninth component stays";
}

TEST_F(ConvertFromV1, AFirstVersionFileConverts) {
  Level(1);
  Component(1, 1, 1, "a", 3);
  Component(2, 1, 1, "b", 3);  // type 1 compares strobe and offsets only
  MakeOld();
  const auto file = cfgtest::SaveToBytes(old);
  ASSERT_EQ(file.size(), 2917985u);
  CSystemCtrlConfig_V1 read;
  cfgtest::LoadFromBytes(read, file);
  cfg.ConvertFromOldVersion(&read);
  EXPECT_EQ(cfg.Config_Get_Component(2), nullptr);
  EXPECT_EQ(ListOf(cfg.Config_Get_Level(1)), (std::vector<uint16_t>{1}));
  // Level() left levelNumber at 0, so the 1 was filled in while the file was read.
  EXPECT_EQ(cfg.Config_Get_Level(1)->levelNumber, 1) << "numbered by its id when read";

  cfg.ConvertFromOldVersion(nullptr);
  EXPECT_NE(cfg.Config_Get_Component(1), nullptr) << "nothing to convert leaves the model as it was";
}

}  // namespace
