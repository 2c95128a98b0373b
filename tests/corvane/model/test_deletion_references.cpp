// Deletions leave nothing naming what they deleted, in every variant: a
// list's deletion clears the panels' references to it, a data-key list's
// also the copy at 410 and its page pictures; a data-key list a cascade
// empties goes the same way; the reach of a level's deletion is counted
// without changing the model; and a configuration edited so holds no such
// reference in its file, loaded or saved again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ConfigFixtures.h"
#include "RouterTestFixture.h"
#include "corvane/model/SystemCtrlConfig_Melko.h"
#include "corvane/model/SystemCtrlConfig_Tarvo.h"
#include "corvane/model/SystemCtrlConfig_V1.h"
#include "corvane/model/SystemCtrlConfig_V2.h"
#include "corvane/model/SystemCtrlConfig_V3.h"
#include "platform/ByteOrder.h"

using cfgtest::Add;
using cfgtest::Ids;
using cfgtest::Put;
using platform::GetBE16;
using routertest::ModWatch;

namespace {

// A variant with its database open to the test.
template <class Variant>
class Open : public Variant {
 public:
  CfgRecordMap<p2_com_level_data>& Levels() { return this->db_.levels; }
  CfgRecordMap<p2_com_component_data>& Components() { return this->db_.components; }
};

template <class Variant>
class EveryKind : public ::testing::Test {
 protected:
  void SetUp() override { watch.Watch(cfg); }
  Open<Variant> cfg;
  ModWatch watch;
};

using Kinds = ::testing::Types<CSystemCtrlConfig_V1, CSystemCtrlConfig_V2, CSystemCtrlConfig_V3,
                               CSystemCtrlConfig_Tarvo, CSystemCtrlConfig_Melko>;

class KindNames {
 public:
  template <class T>
  static std::string GetName(int) {
    if constexpr (std::is_same_v<T, CSystemCtrlConfig_V1>) return "V1";
    if constexpr (std::is_same_v<T, CSystemCtrlConfig_V2>) return "V2";
    if constexpr (std::is_same_v<T, CSystemCtrlConfig_V3>) return "V3";
    if constexpr (std::is_same_v<T, CSystemCtrlConfig_Tarvo>) return "Tarvo";
    return "Melko";
  }
};

TYPED_TEST_SUITE(EveryKind, Kinds, KindNames);

constexpr uint16_t kAll = 0xFFFF;

// One list kind: how a list of it is put into the model, its deletion, and
// the panel field that names it.
struct ListKind {
  const char* what;
  std::function<void(CSCCommonCfg&, uint16_t)> add;
  int (CSCCommonCfg::*remove)(uint16_t);
  uint16_t p2_com_panel_data::*field;
  bool offersAll;  // 0xFFFF stands for every record of the kind
};

const ListKind kListKinds[] = {
    {"level list", [](CSCCommonCfg& c, uint16_t id) { Add(c.GetLevListsInfo(), id); },
     &CSCCommonCfg::Config_Delete_LevelList, &p2_com_panel_data::levelListId, true},
    {"data-key list", [](CSCCommonCfg& c, uint16_t id) { Add(c.GetDataKeyListsInfo(), id); },
     &CSCCommonCfg::Config_Delete_DataKeyList, &p2_com_panel_data::dataKeyListId, false},
    {"salvo-key list", [](CSCCommonCfg& c, uint16_t id) { Add(c.GetSalvoKeyListsInfo(), id); },
     &CSCCommonCfg::Config_Delete_SalvoKeyList, &p2_com_panel_data::salvoKeyListId, false},
    {"salvo include list", [](CSCCommonCfg& c, uint16_t id) { Add(c.GetSalvoIncListsInfo(), id); },
     &CSCCommonCfg::Config_Delete_SvIncList, &p2_com_panel_data::salvoIncListId, true},
    {"source include list", [](CSCCommonCfg& c, uint16_t id) { Add(c.GetSrcIncListsInfo(), id); },
     &CSCCommonCfg::Config_Delete_SrcIncList, &p2_com_panel_data::srcIncListId, true},
    {"destination include list", [](CSCCommonCfg& c, uint16_t id) { Add(c.GetDestIncListsInfo(), id); },
     &CSCCommonCfg::Config_Delete_DestIncList, &p2_com_panel_data::destIncListId, true},
};

p2_com_panel_data& PanelAt(CSCCommonCfg& cfg, uint16_t address) {
  auto& p = Add(cfg.GetPanelsInfo(), address);
  p.levelListId = p.salvoIncListId = p.srcIncListId = p.destIncListId = kAll;
  return p;
}

// The panel's list references: the six ids and the copy at 410.
std::vector<uint16_t> ListRefs(const p2_com_panel_data& p) {
  return {p.levelListId,  p.dataKeyListId, p.salvoKeyListId,   p.salvoIncListId,
          p.srcIncListId, p.destIncListId, p.dataKeyListIdCopy};
}

}  // namespace

// --- list deletions -------------------------------------------------------------------------------

TYPED_TEST(EveryKind, DeletingAListClearsEveryPanelsReferenceToIt) {
  CSCCommonCfg& cfg = this->cfg;
  for (const ListKind& kind : kListKinds) {
    cfg.ClearData();
    kind.add(cfg, 1);
    kind.add(cfg, 2);
    // Two panels name list 1, one names list 2, one every list of the kind.
    p2_com_panel_data& first = PanelAt(cfg, 3);
    p2_com_panel_data& second = PanelAt(cfg, 7);
    p2_com_panel_data& other = PanelAt(cfg, 9);
    p2_com_panel_data& all = PanelAt(cfg, 12);
    first.*kind.field = second.*kind.field = 1;
    other.*kind.field = 2;
    all.*kind.field = kind.offersAll ? kAll : 0;
    first.dataKeyListIdCopy = second.dataKeyListIdCopy = first.dataKeyListId;
    other.dataKeyListIdCopy = other.dataKeyListId;
    cfg.SetModified(0);
    this->watch.Posts();

    EXPECT_EQ((cfg.*kind.remove)(1), 1) << kind.what;
    EXPECT_EQ(first.*kind.field, 0) << kind.what;
    EXPECT_EQ(second.*kind.field, 0) << kind.what;
    EXPECT_EQ(other.*kind.field, 2) << kind.what;
    EXPECT_EQ(all.*kind.field, kind.offersAll ? kAll : 0) << kind.what;
    EXPECT_EQ(first.dataKeyListIdCopy, first.dataKeyListId) << kind.what << ": the copy at 410 follows";
    EXPECT_EQ(other.dataKeyListIdCopy, other.dataKeyListId) << kind.what;
    EXPECT_EQ(cfg.IsModified(), 1) << kind.what;
    EXPECT_EQ(this->watch.Posts(), 1u) << kind.what;

    // A list added later under the freed id is named by no panel.
    kind.add(cfg, 1);
    EXPECT_EQ(first.*kind.field, 0) << kind.what;
    EXPECT_EQ(second.*kind.field, 0) << kind.what;

    // An absent list changes nothing and marks nothing.
    cfg.SetModified(0);
    this->watch.Posts();
    EXPECT_EQ((cfg.*kind.remove)(5), 1) << kind.what;
    EXPECT_EQ(other.*kind.field, 2) << kind.what;
    EXPECT_EQ(cfg.IsModified(), 0) << kind.what;
    EXPECT_EQ(this->watch.Posts(), 0u) << kind.what;
  }
}

// A file may hold two lists of one id: deleting the first leaves the panels
// naming the other.
TYPED_TEST(EveryKind, APanelKeepsAListWhoseIdAnotherListStillHas) {
  CSCCommonCfg& cfg = this->cfg;
  for (const ListKind& kind : kListKinds) {
    cfg.ClearData();
    kind.add(cfg, 4);
    kind.add(cfg, 4);
    p2_com_panel_data& panel = PanelAt(cfg, 3);
    panel.*kind.field = 4;
    panel.dataKeyListIdCopy = panel.dataKeyListId;
    EXPECT_EQ((cfg.*kind.remove)(4), 1) << kind.what;
    EXPECT_EQ(panel.*kind.field, 4) << kind.what;
    EXPECT_EQ((cfg.*kind.remove)(4), 1) << kind.what;
    EXPECT_EQ(panel.*kind.field, 0) << kind.what;
  }
}

// The pictures of a data-key list's pages go with it; another list's stay.
TYPED_TEST(EveryKind, ADataKeyListTakesThePicturesOfItsPagesAlong) {
  CSCCommonCfg& cfg = this->cfg;
  Add(cfg.GetDataKeyListsInfo(), 1).panelType = P2_PANEL_TAPFIELD72;
  Add(cfg.GetDataKeyListsInfo(), 2).panelType = P2_PANEL_TAPFIELD72;
  for (p2_button_image image :
       {cfgtest::Picture(P2_KEY_PAGE, 1, 1, 1), cfgtest::Picture(P2_KEY_PAGE, 1, P2_MAX_KEY_PAGES, 2),
        cfgtest::Picture(P2_KEY_PAGE, 2, 1, 3), cfgtest::Picture(P2_KEY_SOURCE, 1, 0, 4)})
    cfg.UpdateImage(image);
  ASSERT_EQ(cfg.Config_Delete_DataKeyList(1), 1);
  std::vector<_p2_data_key_com> left;
  for (const auto& [key, image] : cfg.GetImageList())
    if (key.keyType == P2_KEY_PAGE || key.keyType == P2_KEY_SOURCE) left.push_back(key);
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(left[0].keyType, P2_KEY_SOURCE);
  EXPECT_EQ(left[1].keyType, P2_KEY_PAGE);
  EXPECT_EQ(left[1].value1, 2);
}

// Deleting what a list's only key names empties the list, which goes with
// the panels' references to it; a list that keeps a key stays named.
TYPED_TEST(EveryKind, AListACascadeEmptiesGoesWithThePanelsReferences) {
  struct Case {
    const char* what;
    p2_key_type keyType;
    uint16_t value;
    std::function<int(CSCCommonCfg&)> remove;
  };
  const Case cases[] = {
      {"source", P2_KEY_SOURCE, 3, [](CSCCommonCfg& c) { return c.Config_Delete_Source(3); }},
      {"destination", P2_KEY_DESTINATION, 4, [](CSCCommonCfg& c) { return c.Config_Delete_Destination(4); }},
      {"level", P2_KEY_LEVEL, 2, [](CSCCommonCfg& c) { return c.Config_Delete_Level(2); }},
      {"salvo group", P2_KEY_SALVO, 5, [](CSCCommonCfg& c) { return c.Config_Delete_SalvoGrp(5); }},
      {"category", P2_KEY_CATEGORY, 6, [](CSCCommonCfg& c) { return c.Config_Delete_Category_ByID(6); }},
      {"reentry's source", P2_KEY_SOURCE, 40, [](CSCCommonCfg& c) { return c.Config_Delete_Reentry(1); }},
      {"reentry's destination", P2_KEY_DESTINATION, 41, [](CSCCommonCfg& c) { return c.Config_Delete_Reentry(1); }},
  };
  for (const Case& c : cases) {
    CSCCommonCfg& cfg = this->cfg;
    cfg.ClearData();
    Add(cfg.GetSourcesInfo(), 3);
    Add(cfg.GetDestinationsInfo(), 4);
    Add(this->cfg.Levels(), 2);
    Add(cfg.GetSvgInfo(), 5);
    Add(cfg.GetCatsInfo(), 6);
    Add(cfg.GetReentriesInfo()) = {1, {}, {}, {}, 40, 0, 41, 0};
    auto& emptied = Add(cfg.GetDataKeyListsInfo(), 1);
    emptied.keyType[0] = c.keyType;
    emptied.value1[0] = c.value;
    auto& kept = Add(cfg.GetDataKeyListsInfo(), 2);
    kept.keyType[0] = c.keyType;
    kept.value1[0] = c.value;
    // A second key of another kind keeps this list.
    const bool bySource = c.keyType == P2_KEY_SOURCE;
    kept.keyType[1] = bySource ? P2_KEY_DESTINATION : P2_KEY_SOURCE;
    kept.value1[1] = bySource ? 4 : 3;
    for (const auto& [address, list] : {std::pair<uint16_t, uint16_t>{3, 1}, {7, 2}}) {
      auto& p = Add(cfg.GetPanelsInfo(), address);
      p.dataKeyListId = p.dataKeyListIdCopy = list;
    }
    p2_button_image page = cfgtest::Picture(P2_KEY_PAGE, 1, 1, 7);
    cfg.UpdateImage(page);

    ASSERT_EQ(c.remove(cfg), 1) << c.what;
    EXPECT_EQ(Ids(cfg.GetDataKeyListsInfo()), std::vector<uint16_t>{2}) << c.what;
    const p2_com_panel_data* first = cfg.Config_Get_Panel(3);
    const p2_com_panel_data* second = cfg.Config_Get_Panel(7);
    ASSERT_TRUE(first && second) << c.what;
    EXPECT_EQ(first->dataKeyListId, 0) << c.what;
    EXPECT_EQ(first->dataKeyListIdCopy, 0) << c.what;
    EXPECT_EQ(second->dataKeyListId, 2) << c.what;
    EXPECT_EQ(second->dataKeyListIdCopy, 2) << c.what;
    EXPECT_EQ(cfg.GetImageList().count({P2_KEY_PAGE, 1, 1}), 0u) << c.what;
  }
}

// --- the reach of a level's deletion -------------------------------------------------------------------

TYPED_TEST(EveryKind, ALevelsDeletionReachIsCountedWithoutChangingTheModel) {
  CSCCommonCfg& cfg = this->cfg;
  for (uint16_t id : {1, 2}) {
    Add(this->cfg.Levels(), id);
    Add(cfg.GetSourcesInfo(), id).input[0] = id;
  }
  for (uint16_t id : {1, 2, 3}) Add(this->cfg.Components(), id).levelId = id == 3 ? 2 : 1;
  Add(cfg.GetPanelsInfo(), 4).statusLevel = 1;
  Add(cfg.GetPanelsInfo(), 5).statusLevel = 2;
  auto& tieline = Add(cfg.GetTielinesInfo(), 1);
  tieline.destLevel = 2;
  tieline.srcLevel = 1;
  Add(cfg.GetTielineSrcsInfo()) = {1, 1, 1, 2, 3};
  auto entry = [&](uint16_t id, uint16_t l1, uint16_t l2) {
    auto& e = Add(cfg.GetSalvoEntriesInfo(), id);
    e.salvoGroupId = 1;
    e.destId = id;
    e.source[0] = l1;
    e.source[1] = l2;
  };
  entry(1, 1, 0);  // only on level 1: goes
  entry(2, 1, 2);  // keeps level 2
  entry(3, 0, 2);
  auto& onlyLevel = Add(cfg.GetDataKeyListsInfo(), 1);
  onlyLevel.keyType[0] = P2_KEY_LEVEL;
  onlyLevel.value1[0] = 1;
  auto& withSource = Add(cfg.GetDataKeyListsInfo(), 2);
  withSource.keyType[0] = P2_KEY_LEVEL;
  withSource.value1[0] = 1;
  withSource.keyType[1] = P2_KEY_SOURCE;
  withSource.value1[1] = 1;
  cfg.RecreateImageListWithDefaultName();
  const std::vector<uint8_t> before = cfg.StoreImage();
  cfg.SetModified(0);
  this->watch.Posts();
  const p2_com_level_data* level = cfg.Config_Get_Level(1);
  const p2_com_panel_data* panel = cfg.Config_Get_Panel(4);

  const CSCCommonCfg::LevelDeletionReach reach = cfg.GetLevelDeletionReach(1);
  EXPECT_EQ(reach.components, 2u);
  EXPECT_EQ(reach.panels, 1u);
  EXPECT_EQ(reach.tielines, 1u);
  EXPECT_EQ(reach.tielineSources, 1u);
  EXPECT_EQ(reach.salvoEntries, 1u);
  EXPECT_EQ(reach.dataKeyLists, 1u);
  // Nothing changed, nothing was marked, and the records are where they were.
  EXPECT_EQ(cfg.Config_Get_Level(1), level);
  EXPECT_EQ(cfg.Config_Get_Panel(4), panel);
  EXPECT_EQ(cfg.IsModified(), 0);
  EXPECT_EQ(this->watch.Posts(), 0u);
  EXPECT_TRUE(cfg.StoreImage() == before);

  // The deletion takes exactly that.
  const size_t components = this->cfg.Components().size(), panels = cfg.GetPanelsInfo().size(),
               entries = cfg.GetSalvoEntriesInfo().size(), lists = cfg.GetDataKeyListsInfo().size();
  ASSERT_EQ(cfg.Config_Delete_Level(1), 1);
  EXPECT_EQ(components - this->cfg.Components().size(), reach.components);
  EXPECT_EQ(panels - cfg.GetPanelsInfo().size(), reach.panels);
  EXPECT_TRUE(cfg.GetTielinesInfo().empty());
  EXPECT_TRUE(cfg.GetTielineSrcsInfo().empty());
  EXPECT_EQ(entries - cfg.GetSalvoEntriesInfo().size(), reach.salvoEntries);
  EXPECT_EQ(lists - cfg.GetDataKeyListsInfo().size(), reach.dataKeyLists);

  // An absent level reaches nothing.
  const CSCCommonCfg::LevelDeletionReach none = cfg.GetLevelDeletionReach(1);
  EXPECT_EQ(none.components + none.panels + none.tielines + none.tielineSources + none.salvoEntries + none.dataKeyLists,
            0u);
}

// --- a configuration edited so, saved, loaded and saved again ----------------------------------------

namespace {

// Where the third variant's blocks after its main block start (its file's
// table): the touch-data total after the main block, its CRC, the options
// block and its CRC; then the touch lists, the pictures and the touch
// configuration records, each block with its version word, count and CRC.
struct V3Layout {
  static constexpr size_t kMain = 4800440, kForm = 22500, kPicture = 305;
  size_t lists = 0, pictures = 0, touch = 0;
  explicit V3Layout(const std::vector<uint8_t>& file) {
    lists = kMain + 4 + 198 + 4 + 4;
    pictures = lists + 4 + kForm * GetBE16(&file[lists + 2]) + 4;
    touch = pictures + 4 + kPicture * GetBE16(&file[pictures + 2]) + 4;
  }
};

// The first variant's file is its image: sections at the offsets its table
// gives with every section enabled.
constexpr size_t kV1FileSize = 2917985;
constexpr size_t kV1Blocks = 550689;                   // 2400 records of 6 bytes
constexpr size_t kV1Panels = kV1FileSize - 256 * 353;  // the last section, in list order

}  // namespace

TYPED_TEST(EveryKind, AnEditedConfigurationNamesNoDeletedRecordInItsFile) {
  constexpr bool kV1 = std::is_same_v<TypeParam, CSystemCtrlConfig_V1>;
  constexpr bool kV3 = std::is_same_v<TypeParam, CSystemCtrlConfig_V3>;
  constexpr bool kSmall =
      std::is_same_v<TypeParam, CSystemCtrlConfig_Tarvo> || std::is_same_v<TypeParam, CSystemCtrlConfig_Melko>;
  CSCCommonCfg& cfg = this->cfg;
  for (uint16_t id : {1, 2}) {
    auto& level = Add(this->cfg.Levels(), id);
    level.levelNumber = id;
    Put(level.nickName, id == 1 ? "VID" : "AUD");
  }
  // VTR1 has the highest source id: a new source takes it over.
  Put(Add(cfg.GetSourcesInfo(), 1).nickName, "CAM1");
  Put(Add(cfg.GetSourcesInfo(), 2).nickName, "VTR1");
  Put(Add(cfg.GetDestinationsInfo(), 1).nickName, "MON1");
  Put(Add(cfg.GetDestinationsInfo(), 2).nickName, "MON2");
  Add(cfg.GetBlocksInfo()) = {1, 2, 1};  // VTR1 on MON1
  Add(cfg.GetBlocksInfo()) = {2, 2, 2};  // VTR1 on MON2
  Add(cfg.GetBlocksInfo()) = {3, 1, 1};  // CAM1 on MON1
  Put(Add(cfg.GetSvgInfo(), 1).nickName, "AM");
  Put(Add(cfg.GetSvgInfo(), 2).nickName, "PM");
  const int32_t touchType = kV3 ? P2_PANEL_TAPFIELD72 : kSmall ? 29 : 9;
  auto list = [&](uint16_t id, const char* name, int32_t type) {
    auto& l = Add(cfg.GetDataKeyListsInfo(), id);
    Put(l.name, name);
    l.panelType = type;
    l.keyType[0] = P2_KEY_SOURCE;
    l.value1[0] = 1;
    l.keyType[1] = P2_KEY_SALVO;
    l.value1[1] = 2;
    l.pageLimit = 1;
    l.pages[0].pageNumber = 1;
    Put(l.pages[0].shortName, "PG1");
    Put(Add(cfg.GetSalvoKeyListsInfo(), id).name, name);  // its companion, by name
  };
  list(1, "DESK", touchType);
  list(2, "KEEP", kSmall ? 29 : 9);
  Add(cfg.GetLevListsInfo(), 1).flags[0] = 1;
  Add(cfg.GetSalvoIncListsInfo(), 1).flags[0] = 1;
  Add(cfg.GetSrcIncListsInfo(), 1).flags[0] = 1;
  Add(cfg.GetDestIncListsInfo(), 1).flags[0] = 1;
  auto& desk = Add(cfg.GetPanelsInfo(), 5);
  desk.panelType = touchType;
  desk.requesterCode = 5;
  desk.statusLevel = 1;
  desk.levelListId = desk.salvoIncListId = desk.srcIncListId = desk.destIncListId = 1;
  desk.dataKeyListId = desk.dataKeyListIdCopy = desk.salvoKeyListId = 1;
  auto& keep = Add(cfg.GetPanelsInfo(), 6);
  keep.panelType = kSmall ? 29 : 9;
  keep.requesterCode = 6;
  keep.dataKeyListId = keep.salvoKeyListId = 2;
  cfg.RecreateImageListWithDefaultName();

  // The deletions as the editors make them: a source, a data-key list with
  // its salvo-key list of the same name, a list of every other kind, a group.
  ASSERT_EQ(cfg.Config_Delete_Source(2), 1);
  ASSERT_EQ(cfg.Config_Delete_DataKeyList(1), 1);
  ASSERT_EQ(cfg.Config_Delete_SalvoKeyList(cfg.Config_Get_SalvoKeyListID_ByName("DESK")), 1);
  for (int (CSCCommonCfg::*remove)(uint16_t) :
       {&CSCCommonCfg::Config_Delete_LevelList, &CSCCommonCfg::Config_Delete_SvIncList,
        &CSCCommonCfg::Config_Delete_SrcIncList, &CSCCommonCfg::Config_Delete_DestIncList})
    ASSERT_EQ((cfg.*remove)(1), 1);
  ASSERT_EQ(cfg.Config_Delete_SalvoGrp(2), 1);
  // New records take the freed ids and inherit nothing.
  uint16_t id = 0;
  ASSERT_EQ(cfg.Config_Get_NewSrcID(id), 1);
  ASSERT_EQ(id, 2);
  p2_com_source_data added{};
  added.id = id;
  Put(added.name, "NEW5");
  Put(added.nickName, "NEW5");
  ASSERT_EQ(cfg.Config_Set_SrcData(&added), 1);
  ASSERT_EQ(cfg.Config_GetNewDataKeyListID(id), 1);
  ASSERT_EQ(id, 1);
  p2_com_data_key_list_data later{};
  later.id = id;
  Put(later.name, "LATER");
  ASSERT_EQ(cfg.Config_Set_DataKeyListData(&later), 1);

  // What the model holds, what its file holds, and what a load of that file holds.
  auto expectNoReference = [](CSCCommonCfg& c, const char* where) {
    EXPECT_EQ(Ids(c.GetBlocksInfo()), std::vector<uint16_t>{3}) << where;
    EXPECT_EQ(c.Config_Get_BlockingId(1, 2), 0) << where;
    EXPECT_EQ(c.Config_Get_BlockingId(2, 2), 0) << where;
    const p2_com_panel_data* d = c.Config_Get_Panel(5);
    const p2_com_panel_data* k = c.Config_Get_Panel(6);
    ASSERT_TRUE(d && k) << where;
    EXPECT_EQ(ListRefs(*d), std::vector<uint16_t>(7, 0)) << where;
    EXPECT_EQ(k->dataKeyListId, 2) << where;
    EXPECT_EQ(k->salvoKeyListId, 2) << where;
    const p2_com_data_key_list_data* kept = c.Config_Get_DataKeyList(2);
    ASSERT_TRUE(kept) << where;
    EXPECT_EQ(kept->keyType[1], 0u) << where << ": the deleted group's salvo key";
    EXPECT_EQ(kept->value1[1], 0) << where;
    for (const auto& [key, image] : c.GetImageList())
      EXPECT_FALSE(key.keyType == P2_KEY_PAGE && key.value1 == 1) << where << ": a page picture of the deleted list";
  };
  expectNoReference(cfg, "the model");

  const std::vector<uint8_t> first = cfgtest::SaveToBytes(cfg);
  if constexpr (kV1) {
    ASSERT_EQ(first.size(), kV1FileSize);
    const uint8_t block3[] = {0, 3, 0, 1, 0, 1};
    EXPECT_TRUE(std::all_of(&first[kV1Blocks], &first[kV1Blocks + 12], [](uint8_t b) { return b == 0; }))
        << "the entries of VTR1";
    EXPECT_EQ(std::memcmp(&first[kV1Blocks + 12], block3, 6), 0);
    // Panel 5's list ids (record offsets 37 to 49, after the requester code,
    // lock priority and status level), then panel 6's data-key and salvo-key lists.
    const uint8_t* p5 = &first[kV1Panels];
    EXPECT_EQ(GetBE16(p5), 5);
    EXPECT_EQ(GetBE16(p5 + 35), 1) << "status level";
    for (size_t at : {37, 39, 41, 45, 47, 49}) EXPECT_EQ(GetBE16(p5 + at), 0) << "panel 5 at " << at;
    EXPECT_EQ(GetBE16(p5 + 353), 6);
    EXPECT_EQ(GetBE16(p5 + 353 + 39), 2);
    EXPECT_EQ(GetBE16(p5 + 353 + 41), 2);
  }
  if constexpr (kV3) {
    const V3Layout l(first);
    EXPECT_EQ(GetBE16(&first[l.lists + 2]), 0) << "no touch list left";
    ASSERT_EQ(GetBE16(&first[l.touch]), 1) << "one touch panel";
    const uint8_t* r = &first[l.touch + 2];
    EXPECT_EQ(GetBE16(r), 5);
    EXPECT_EQ(GetBE16(r + 75), 1) << "status level";
    EXPECT_EQ(GetBE16(r + 77), 0) << "level list";
    EXPECT_EQ(GetBE16(r + 79), 0) << "data-key list";
    EXPECT_EQ(GetBE16(r + 81), 0) << "its copy";
    EXPECT_TRUE(std::all_of(r + 345, r + 542164, [](uint8_t b) { return b == 0; })) << "no list areas";
  }

  auto back = cfgtest::EmptyTwin(cfg);
  cfgtest::LoadFromBytes(*back, first);
  ASSERT_EQ(back->IsInitialized(), 1);
  expectNoReference(*back, "the file loaded");
  const std::vector<uint8_t> second = cfgtest::SaveToBytes(*back);
  ASSERT_EQ(second.size(), first.size());
  EXPECT_TRUE(second == first);
}
