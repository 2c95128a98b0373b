// Lists, soft keys and panels stored through their setters survive a save and
// a load whole, and a second save gives the same bytes. A panel at address 0
// would not: the file has no record for it, which is why the setter refuses it.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ConfigFixtures.h"

using cfgtest::Add;
using cfgtest::LoadFromBytes;
using cfgtest::SaveToBytes;
using cfgtest::Text;
using cfgtest::Zeroed;

namespace {

// Levels, sources, destinations, a reentry, categories and salvo groups for
// the lists to name.
void AddNamedRecords(TestCfg& cfg) {
  for (uint16_t id = 1; id <= 4; ++id) Text(Add(cfg.Levels(), id).name, "Level %u", id);
  for (uint16_t id = 1; id <= 30; ++id) {
    auto& s = Add(cfg.GetSourcesInfo(), id);
    Text(s.name, "Source %u", id);
    auto& d = Add(cfg.GetDestinationsInfo(), id);
    Text(d.name, "Dest %u", id);
  }
  // Plain sources and destinations stop at 30. Where the lists, keys, soft destinations and panels
  // below use source 4000 or destination 4001, they refer to this reentry.
  auto& reentry = Add(cfg.GetReentriesInfo(), 1);
  Text(reentry.name, "Reentry %u", 1);
  reentry.srcId = 4000;
  reentry.destId = 4001;
  for (uint16_t id = 1; id <= 5; ++id) {
    auto& c = Add(cfg.GetCatsInfo(), id);
    Text(c.name, "CAT%u", id);
    auto& g = Add(cfg.GetSvgInfo(), id);
    Text(g.name, "Salvo %u", id);
  }
}

// An ASSERT that fails in here returns from this helper alone, so the caller has to test
// HasFatalFailure before it goes on. Ids 1, 2 and 256 give two neighbouring records and one whose
// id needs more than a byte.
void AddListsSoftKeysAndPanels(TestCfg& cfg) {
  for (uint16_t id : {1, 2, 256}) {
    auto l = Zeroed<p2_com_level_list_data>();
    l.id = id;
    Text(l.name, "Level list %u", id);
    l.flags[0] = 1;
    // For ids 1 and 2 this sets a second flag, at index 1 or 2. For 256 the remainder is 0, so it
    // lands on the flag already set.
    l.flags[id % 4] = 1;
    ASSERT_EQ(cfg.Config_Set_LevelListData(&l), 1);

    auto s = std::make_unique<p2_com_source_inc_list_data>(Zeroed<p2_com_source_inc_list_data>());
    s->id = id;
    Text(s->name, "Sources %u", id);
    s->flags[id % 30] = 1;
    // A source's flag sits at its id minus one, so entry 3999 stands for source 4000.
    s->flags[4000 - 1] = 1;
    ASSERT_EQ(cfg.Config_Set_SrcIncListData(s.get()), 1);

    auto d = std::make_unique<p2_com_dest_inc_list_data>(Zeroed<p2_com_dest_inc_list_data>());
    d->id = id;
    Text(d->name, "Destinations %u", id);
    d->flags[29] = 1;
    d->flags[4001 - 1] = 1;
    ASSERT_EQ(cfg.Config_Set_DestIncListData(d.get()), 1);

    auto v = Zeroed<p2_salvo_inc_list_data>();
    v.id = id;
    Text(v.name, "Salvo include %u", id);
    // List 256 gets 768, which does not fit in one byte, so losing the high byte would show in the
    // comparison.
    v.value16 = static_cast<uint16_t>(id * 3);
    v.flags[4] = 1;
    ASSERT_EQ(cfg.Config_Set_SvIncListData(&v), 1);

    auto k = std::make_unique<p2_com_data_key_list_data>(Zeroed<p2_com_data_key_list_data>());
    k->id = id;
    Text(k->name, "Keys %u", id);
    k->panelType = 9;
    // The keys in use leave unset ones between them (0, 1, 71, 100), so a load that closed the
    // gaps or stopped early would not give the same record.
    k->keyType[0] = P2_KEY_SOURCE;
    k->value1[0] = 4000;
    k->keyType[1] = P2_KEY_CATEGORY;
    k->value1[1] = 2;
    k->value2[1] = 5;
    k->keyType[71] = P2_KEY_SALVO;
    // No record added above has the id 0xFFFF, yet the setter takes the key, and the test later
    // finds list 256 valid with it in place.
    k->value1[71] = 0xFFFF;
    k->keyType[100] = P2_KEY_FEATURE;
    k->value1[100] = static_cast<uint16_t>(id);
    ASSERT_EQ(cfg.Config_Set_DataKeyListData(k.get()), 1);

    auto sk = Zeroed<p2_salvo_key_list_data>();
    sk.id = id;
    Text(sk.name, "Salvo keys %u", id);
    sk.panelType = 7;
    sk.salvoGroupId[43] = 3;
    ASSERT_EQ(cfg.Config_Set_SalvoKeyListData(&sk), 1);
  }
  // This record goes straight into the array, without a setter to check it.
  auto& f = Add(cfg.GetFeatKeyListsInfo(), 3);
  Text(f.name, "Features %u", 3);
  f.value16[191] = 17;
  f.value32[0] = 0x12345678u;
  f.final32 = 9;

  // Id 192, panel 1023, key 191 and source 4800 on level 17 are each the highest value the
  // soft-source validator accepts.
  for (uint16_t id : {1, 192}) {
    auto s = Zeroed<p2_com_softsource_data>();
    s.id = id;
    s.panelId = 1023;
    s.key = 191;
    s.source[16] = 4800;
    ASSERT_EQ(cfg.Config_Set_SoftSourceData(&s), 1);
    // The fields in order are id, panel, key and destination.
    p2_softdest_data d = {id, 7, 3, 4001};
    ASSERT_EQ(cfg.Config_Set_SoftDestData(&d), 1);
  }
  // The last value has four different bytes, so a load that read them in another order than the
  // save wrote them would show.
  Add(cfg.GetSoftFeatsInfo()) = {32, 1, 2, 0x01020304u};

  for (uint16_t address : {1, 100, 256}) {
    auto p = Zeroed<p2_com_panel_data>();
    p.id = address;
    Text(p.name, "PNL%u", address);
    p.panelType = 38;
    Text(p.net.address, "10.0.0.%u", address);
    p.requesterCode = 65534;
    p.lockPriority = 255;
    p.statusLevel = 2;
    // These refer to records stored earlier: level list 1 and data-key list 2 from the loop above,
    // level 3 and destination 30 from AddNamedRecords.
    p.levelListId = 1;
    p.dataKeyListId = 2;
    p.defaultDest = 4001;
    p.level1 = 3;
    p.dest1 = 30;
    p.statusMethod = 2;
    p.displayType1 = 5;
    p.justification2 = 3;
    Text(p.customMsg1, "MSG%u", address);
    Text(p.description, "Panel %u", address);
    ASSERT_EQ(cfg.Config_Set_PanelData(&p), 1);
  }
}

// Records are paired by id, so the two arrays may hold them in different orders. Because the sizes
// must match first, looking up each old record in the new array is enough while ids do not repeat.
template <class T>
void ExpectSameRecords(CfgRecordArray<T>& before, CfgRecordArray<T>& after, const char* what) {
  ASSERT_EQ(before.size(), after.size()) << what;
  for (auto& b : before) {
    bool found = false;
    for (auto& a : after)
      if (a->id == b->id) {
        // This compares the whole struct, including the bytes behind a name's terminator and any
        // padding, so records have to start from zeroed memory.
        EXPECT_EQ(std::memcmp(a.get(), b.get(), sizeof(T)), 0) << what << " " << b->id;
        found = true;
      }
    EXPECT_TRUE(found) << what << " " << b->id;
  }
}

TEST(ListsFile, ListsSoftKeysAndPanelsRoundTrip) {
  TestCfg cfg;
  AddNamedRecords(cfg);
  AddListsSoftKeysAndPanels(cfg);
  if (HasFatalFailure()) return;
  // The flag must be 1 here, or the check after the save would not show that saving clears it.
  ASSERT_EQ(cfg.IsModified(), 1);

  const std::vector<uint8_t> first = SaveToBytes(cfg);
  EXPECT_EQ(cfg.IsModified(), 0);

  TestCfg loaded;
  LoadFromBytes(loaded, first);
  ExpectSameRecords(cfg.GetLevListsInfo(), loaded.GetLevListsInfo(), "level list");
  ExpectSameRecords(cfg.GetSrcIncListsInfo(), loaded.GetSrcIncListsInfo(), "source include list");
  ExpectSameRecords(cfg.GetDestIncListsInfo(), loaded.GetDestIncListsInfo(), "destination include list");
  ExpectSameRecords(cfg.GetSalvoIncListsInfo(), loaded.GetSalvoIncListsInfo(), "salvo include list");
  ExpectSameRecords(cfg.GetDataKeyListsInfo(), loaded.GetDataKeyListsInfo(), "data-key list");
  ExpectSameRecords(cfg.GetSalvoKeyListsInfo(), loaded.GetSalvoKeyListsInfo(), "salvo-key list");
  ExpectSameRecords(cfg.GetFeatKeyListsInfo(), loaded.GetFeatKeyListsInfo(), "feature-key list");
  ExpectSameRecords(cfg.GetSoftSourcesInfo(), loaded.GetSoftSourcesInfo(), "soft source");
  ExpectSameRecords(cfg.GetSoftDestsInfo(), loaded.GetSoftDestsInfo(), "soft destination");
  ExpectSameRecords(cfg.GetSoftFeatsInfo(), loaded.GetSoftFeatsInfo(), "soft feature");
  ExpectSameRecords(cfg.GetPanelsInfo(), loaded.GetPanelsInfo(), "panel");

  // What was valid before the save is valid after the load.
  EXPECT_EQ(loaded.Config_IsDataKeyListValid(loaded.Config_Get_DataKeyList(256)), 1);
  EXPECT_EQ(loaded.Config_IsPanelValid(loaded.Config_Get_Panel(100)), 1);
  EXPECT_EQ(loaded.Config_Get_LevelListID_ByName("Level list 2"), 2);

  // Comparing the bytes also covers what the calls above leave out, such as the named records and
  // the order of records in the file.
  EXPECT_EQ(SaveToBytes(loaded), first);
}

TEST(ListsFile, PanelAtAddressZeroWouldBeLostOnReload) {
  TestCfg cfg;
  // Add bypasses the setter, which would refuse address 0. The name and requester code are filled
  // in to show that contents alone do not keep a panel.
  auto& p = Add(cfg.GetPanelsInfo(), 0);
  p.requesterCode = 1;
  Text(p.name, "PNL%u", 0);
  TestCfg loaded;
  LoadFromBytes(loaded, SaveToBytes(cfg));
  EXPECT_TRUE(loaded.GetPanelsInfo().empty());
}

}  // namespace
