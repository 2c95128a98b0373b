// The configuration model as a whole: defaults, the modified notice, clearing
// and copying.
#include <gtest/gtest.h>

#include <cstring>

#include "ConfigFixtures.h"
#include "StatusFakes.h"
#include "platform/Messages.h"
#include "vkshared/OnlineUpdateItemLayouts.h"  // the change items the model reads must compile here
#include "vkshared/messages.h"

using namespace cfgtest;

namespace {

// The host is static so that each call returns the same address, which the tests compare by
// identity. Returning the interface pointer also keeps the value equal to the one carried in
// wParam.
IConfigControllerHost* FakeController() {
  static statustest::FakeHost host;
  return &host;
}

// The fields of a message are copied out by the handler, so they can be checked after the queue
// has been pumped.
struct Posted {
  uint32_t msg;
  platform::WPARAM wParam;
  platform::LPARAM lParam;
};

}  // namespace

// Initial has not been called here, so there is no controller and the model counts as
// uninitialized. Limits and enable flags already have their full values at this point.
TEST(ConfigModel, NewModelHasTheDefaults) {
  TestCfg cfg;
  EXPECT_EQ(cfg.GetMaxPanelAddressCount(), 1023);
  EXPECT_EQ(cfg.GetMaxLevelCount(), 17);
  EXPECT_EQ(cfg.GetMaxSrcCount(), 4800);
  EXPECT_EQ(cfg.GetMaxSoftFeatCount(), 32);
  EXPECT_EQ(cfg.GetMaxPanelKeysCount(), 192);
  const int flags[] = {
      cfg.IsEnableSysParam(),     cfg.IsEnableKrlSysParam(),   cfg.IsEnableSyncSysParam(), cfg.IsEnableNetSysParam(),
      cfg.IsEnableSnmpParam(),    cfg.IsEnableLevels(),        cfg.IsEnableComponents(),   cfg.IsEnableCategories(),
      cfg.IsEnableSources(),      cfg.IsEnableDestinations(),  cfg.IsEnableReentries(),    cfg.IsEnableTielines(),
      cfg.IsEnableTielineSrcs(),  cfg.IsEnableSyncrefDefs(),   cfg.IsEnableBlocks(),       cfg.IsEnableSalvoGroups(),
      cfg.IsEnableSalvoEntries(), cfg.IsEnableLevLists(),      cfg.IsEnableDataKeyLists(), cfg.IsEnableSalvoKeyLists(),
      cfg.IsEnableFeatKeyLists(), cfg.IsEnableSalvoIncLists(), cfg.IsEnableSrcIncLists(),  cfg.IsEnableDestIncLists(),
      cfg.IsEnableSoftSrcs(),     cfg.IsEnableSoftDests(),     cfg.IsEnableSoftFeats(),    cfg.IsEnablePanels()};
  // Enabled is reported as the integer 1, not merely as nonzero.
  for (int f : flags) EXPECT_EQ(f, 1);
  EXPECT_EQ(+cfg.GetSystemParamData()->chopRate, 10);
  EXPECT_EQ(+cfg.GetSystemParamData()->krlDelay, 50);
  EXPECT_EQ(cfg.GetConfigName(), "");
  int column = 0, order = 0;
  cfg.GetMatrixSort(column, order);
  EXPECT_EQ(column, -1);
  EXPECT_EQ(order, 1);
  // The variables still hold the matrix values, so reading 0 instead of -1 shows that GetPanelSort
  // wrote the column.
  cfg.GetPanelSort(column, order);
  EXPECT_EQ(column, 0);
  EXPECT_EQ(order, 1);
  EXPECT_EQ(cfg.IsModified(), 0);
  EXPECT_EQ(cfg.IsInitialized(), 0);
  EXPECT_EQ(cfg.GetStartCompType(), 1);
  EXPECT_EQ(cfg.GetEndCompType(), 6);
  EXPECT_EQ(cfg.GetConfigureVersion(), SC_CONFIGURE_NONE);
  EXPECT_EQ(cfg.GetHAController(), nullptr);
}

// SetModified stores the flag in any case, but it needs the window given to Initial before it can
// post.
TEST(ConfigModel, SetModifiedPostsForZeroAndOneOnlyWithANotifyWindow) {
  std::vector<Posted> seen;
  platform::QueueTarget target([&](platform::Message& m) {
    seen.push_back({m.msg, m.wParam, m.lParam});
    return platform::LRESULT(0);
  });
  TestCfg cfg;
  cfg.SetModified(1);  // no window yet: nothing to post to
  EXPECT_EQ(cfg.IsModified(), 1);

  cfg.Initial(target.GetSafeHwnd(), FakeController(), 1);
  EXPECT_EQ(cfg.GetHAController(), FakeController());
  EXPECT_EQ(cfg.GetUseOldInterface(), 1);
  // The flag is already 1 from the call before Initial, and this call still posts. A notice
  // therefore goes out for each call and not only when the flag changes.
  cfg.SetModified(1);
  cfg.SetModified(0);
  // Posted messages wait in the queue, so seen stays empty until the target is pumped.
  target.PumpAll();
  // Three calls were made but two notices arrive, because the first had no window to go to.
  ASSERT_EQ(seen.size(), 2u);
  for (const Posted& p : seen) {
    // The number is pinned both as a literal and through the constant, so a change to the constant
    // fails here rather than in whatever receives the message.
    EXPECT_EQ(p.msg, 0x2349u);
    EXPECT_EQ(p.msg, vkmsg::UM_CONFIG_MODIFIED);
    EXPECT_EQ(p.wParam, reinterpret_cast<platform::WPARAM>(FakeController()));
    // lParam is 0 for both calls, so the notice does not say whether the flag was set or cleared.
    // A receiver has to ask IsModified.
    EXPECT_EQ(p.lParam, 0);
  }
  EXPECT_EQ(cfg.IsModified(), 0);
}

// The limit, the enable flag and the two status flags are moved away from their defaults first.
// Otherwise a reset to defaults would look the same as leaving them alone.
TEST(ConfigModel, ClearDataEmptiesRecordsButKeepsLimitsFlagsAndStatus) {
  std::vector<uint32_t> seen;
  platform::QueueTarget target([&](platform::Message& m) {
    seen.push_back(m.msg);
    return platform::LRESULT(0);
  });
  TestCfg cfg;
  cfg.Initial(target.GetSafeHwnd(), nullptr, 0);
  FillModel(cfg, 97);
  auto image = Picture(P2_KEY_SOURCE, 1, 0, 3);
  cfg.UpdateImage(image);
  cfg.SetMaxSrcCount(100);
  cfg.EnablePanels(0);
  cfg.SetModified(1);
  cfg.SetInitialized(1);
  // SetModified(1) has posted a notice of its own. It is delivered and dropped here so that
  // anything seen later comes from ClearData.
  target.PumpAll();
  seen.clear();

  cfg.ClearData();
  target.PumpAll();
  EXPECT_TRUE(seen.empty()) << "clearing posts nothing";
  EXPECT_EQ(cfg.CfgGetLevelCount(), 0);
  EXPECT_TRUE(cfg.GetSourcesInfo().empty());
  EXPECT_TRUE(cfg.GetPanelsInfo().empty());
  EXPECT_TRUE(cfg.GetImageList().empty());
  EXPECT_EQ(cfg.GetConfigName(), "");
  // The system parameters go back to the defaults of a new model, 10 and 50, and not to zero.
  EXPECT_EQ(+cfg.GetSystemParamData()->chopRate, 10);
  EXPECT_EQ(+cfg.GetSystemParamData()->krlDelay, 50);
  EXPECT_EQ(+cfg.GetSnmpParamData()->value0, 0u);
  EXPECT_EQ(cfg.GetMaxSrcCount(), 100);
  EXPECT_EQ(cfg.IsEnablePanels(), 0);
  // Clearing leaves both status flags as they were, so a caller that wants a clean model must
  // reset them itself.
  EXPECT_EQ(cfg.IsModified(), 1);
  EXPECT_EQ(cfg.IsInitialized(), 1);
}

// The second argument decides whether limits, enable flags and the component type range come
// along. Records, pictures and the initialized flag are copied either way.
TEST(ConfigModel, CopyFromIsDeepAndCopiesPictures) {
  TestCfg from;
  FillModel(from, 41);
  auto image = Picture(P2_KEY_DESTINATION, 9, 0, 0x77);
  from.UpdateImage(image);
  from.SetInitialized(1);
  from.SetMaxSrcCount(2000);
  from.EnableTielines(0);
  from.SetEndCompType(9);

  std::vector<uint32_t> seen;
  platform::QueueTarget target([&](platform::Message& m) {
    seen.push_back(m.msg);
    return platform::LRESULT(0);
  });
  TestCfg to;
  // The target gets a window and a set modified flag, so that both the clearing of the flag and an
  // unwanted notice would be visible.
  to.Initial(target.GetSafeHwnd(), nullptr, 0);
  to.SetModified(1);
  target.PumpAll();
  seen.clear();

  to.CopyFrom(&from, 0);
  target.PumpAll();
  EXPECT_TRUE(seen.empty()) << "the modified flag is cleared without a notice";
  EXPECT_EQ(to.IsModified(), 0);
  EXPECT_EQ(to.IsInitialized(), 1);
  EXPECT_EQ(to.GetMaxSrcCount(), 4800) << "limits stay without copyLimits";
  EXPECT_EQ(to.IsEnableTielines(), 1);
  EXPECT_EQ(to.GetEndCompType(), 6);
  ASSERT_EQ(to.GetSourcesInfo().size(), from.GetSourcesInfo().size());
  EXPECT_NE(to.GetSourcesInfo()[0].get(), from.GetSourcesInfo()[0].get()) << "records are new copies";
  EXPECT_EQ(std::memcmp(to.GetSourcesInfo()[0].get(), from.GetSourcesInfo()[0].get(), sizeof(p2_com_source_data)), 0);
  EXPECT_EQ(to.CfgGetLevelCount(), from.CfgGetLevelCount());
  EXPECT_EQ(to.GetConfigName(), from.GetConfigName());

  // The pictures come along, so a copied configuration keeps the user's pictures.
  p2_button_image got = Picture(P2_KEY_DESTINATION, 9, 0, 0);
  // GetImage looks the picture up by the key already in got and fills in the rest. got was built
  // with 0 where the stored picture has 0x77, so the equality below shows that the contents were
  // really copied.
  ASSERT_TRUE(to.GetImage(got));
  EXPECT_EQ(std::memcmp(&got, &image, sizeof got), 0);

  // Changing the copy leaves the original alone.
  to.GetSourcesInfo()[0]->id = 4000;
  EXPECT_NE(+from.GetSourcesInfo()[0]->id, 4000);

  // With copyLimits set, the three values that stayed at 4800, 1 and 6 above now follow the
  // source: 2000, 0 and 9.
  TestCfg withLimits;
  withLimits.CopyFrom(&from, 1);
  EXPECT_EQ(withLimits.GetMaxSrcCount(), 2000);
  EXPECT_EQ(withLimits.IsEnableTielines(), 0);
  EXPECT_EQ(withLimits.GetEndCompType(), 9);
}

// A real copy clears the modified flag, so its staying 1 shows that both calls returned without
// acting. Copying onto itself matters most, since emptying the target first would also empty the
// source.
TEST(ConfigModel, CopyFromNullOrSelfChangesNothing) {
  TestCfg cfg;
  FillModel(cfg, 500);
  cfg.SetModified(1);
  const auto sources = cfg.GetSourcesInfo().size();
  cfg.CopyFrom(nullptr, 1);
  cfg.CopyFrom(&cfg, 1);
  EXPECT_EQ(cfg.GetSourcesInfo().size(), sources);
  EXPECT_EQ(cfg.IsModified(), 1);
}

// The name fills its field with no terminating zero, so GetConfigName must stop at 32 bytes by
// itself. Reading on to the next zero would run into the fields that follow.
TEST(ConfigModel, ConfigNameOfThirtyTwoBytesIsThirtyTwoCharacters) {
  TestCfg cfg;
  std::memset(cfg.GetSystemParamData()->name, 'N', 32);
  EXPECT_EQ(cfg.GetConfigName(), std::string(32, 'N'));
}

// The answer does not follow the order of the enumerators: V2, V3 and MELKO carry the version
// word, while TARVO, which lies outside the numbered versions, does not.
TEST(ConfigModel, VersionWordByConfigureVersion) {
  const struct {
    SC_CONFIGURE_VERSION version;
    bool carries;
  } cases[] = {{SC_CONFIGURE_NONE, false}, {SC_CONFIGURE_V1, false},    {SC_CONFIGURE_V2, true},
               {SC_CONFIGURE_V3, true},    {SC_CONFIGURE_TARVO, false}, {SC_CONFIGURE_MELKO, true}};
  for (const auto& c : cases) {
    TestCfg cfg;
    cfg.SetConfigureVersion(c.version);
    EXPECT_EQ(cfg.ContainsVersionInConfiguration(), c.carries) << c.version;
  }
}

// Panel type 38 is what counts as a touch panel. The neighbouring value 37 is placed between two
// of them to show that the match is exact.
TEST(ConfigModel, TouchPanelDataKeyListsAreCounted) {
  TestCfg cfg;
  Add(cfg.GetDataKeyListsInfo()).panelType = 38;
  Add(cfg.GetDataKeyListsInfo()).panelType = 37;
  Add(cfg.GetDataKeyListsInfo()).panelType = 38;
  EXPECT_EQ(cfg.GetTouchPanelDKListCount(), 2);
  EXPECT_TRUE(cfg.GetDataKeyListsInfo()[0]->IsTapfield72Panel());
  EXPECT_FALSE(cfg.GetDataKeyListsInfo()[1]->IsTapfield72Panel());
}

TEST(ConfigModel, CreateConfigurationRefusesUnknownVersionsAndKeepsTheFirstDC) {
  // The context is static and shared by every configuration in the process, so the value found
  // here is put back at the end for the tests that run later.
  void* before = CSCCommonCfg::GetDC();
  CSCCommonCfg::SetDC(nullptr);
  int a = 0, b = 0;
  // The context is stored even though the version is refused and no configuration is made. a and b
  // serve only as two distinct addresses.
  EXPECT_EQ(CSCCommonCfg::CreateConfiguration(SC_CONFIGURE_NONE, &a), nullptr);
  EXPECT_EQ(CSCCommonCfg::GetDC(), &a) << "the first context given is kept";
  EXPECT_EQ(CSCCommonCfg::CreateConfiguration(static_cast<SC_CONFIGURE_VERSION>(6), &b), nullptr);
  EXPECT_EQ(CSCCommonCfg::GetDC(), &a);
  // SetDC replaces the context unconditionally, unlike CreateConfiguration, which fills it only
  // while it is null.
  CSCCommonCfg::SetDC(&b);
  EXPECT_EQ(CSCCommonCfg::GetDC(), &b);
  // Registration refuses the same two versions that creation does, so no factory can be put in
  // place for them.
  EXPECT_FALSE(CSCCommonCfg::RegisterVariant(SC_CONFIGURE_NONE, [] { return std::unique_ptr<CSCCommonCfg>(); }));
  EXPECT_FALSE(CSCCommonCfg::RegisterVariant(static_cast<SC_CONFIGURE_VERSION>(6),
                                             [] { return std::unique_ptr<CSCCommonCfg>(); }));
  // The checks above are all EXPECT, which carry on after a failure, so this restore is still
  // reached.
  CSCCommonCfg::SetDC(before);
}
