// Panels: validation, storing (with the data-key list copy and the refusal of
// address 0), addresses, IP addresses, lookups and deletion.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ConfigFixtures.h"

using cfgtest::Add;

namespace {

// Fields not set here stay zero, which the validator accepts. The requester code has to be set
// because 0 is refused.
p2_com_panel_data Panel(uint16_t address) {
  p2_com_panel_data p;
  std::memset(&p, 0, sizeof p);
  p.id = address;
  p.panelType = 7;
  p.requesterCode = 1;
  return p;
}

void SetIp(p2_com_panel_data& p, std::initializer_list<uint8_t> bytes) {
  std::memset(p.address, 0, sizeof p.address);
  std::copy(bytes.begin(), bytes.end(), reinterpret_cast<uint8_t*>(p.address) + 1);
}

uint32_t Ip(std::initializer_list<uint8_t> bytes) {
  uint8_t b[4];
  std::copy(bytes.begin(), bytes.end(), b);
  uint32_t v;
  std::memcpy(&v, b, 4);
  return v;
}

// Level 2, destination 6 and a reentry with destination id 10.
class PanelTest : public ::testing::Test {
 protected:
  // Destination 10 exists only as the destination side of the reentry. It lets the validation
  // cases show that a default destination may come from either list.
  void SetUp() override {
    Add(cfg.Levels(), 2);
    Add(cfg.GetDestinationsInfo(), 6);
    auto& reentry = Add(cfg.GetReentriesInfo(), 1);
    reentry.srcId = 20;
    reentry.destId = 10;
  }
  TestCfg cfg;
};

TEST_F(PanelTest, ValidationTable) {
  struct Case {
    const char* what;
    // The lambdas capture nothing, so they convert to plain function pointers and the table needs
    // no std::function.
    void (*change)(p2_com_panel_data&);
    int valid;
  } const cases[] = {
      {"plain", [](p2_com_panel_data&) {}, 1},
      {"address 0", [](p2_com_panel_data& p) { p.id = 0; }, 1},
      {"highest address", [](p2_com_panel_data& p) { p.id = 1023; }, 1},
      {"address above the maximum", [](p2_com_panel_data& p) { p.id = 1024; }, 0},
      {"panel type 38", [](p2_com_panel_data& p) { p.panelType = 38; }, 1},
      {"panel type 39", [](p2_com_panel_data& p) { p.panelType = 39; }, 0},
      {"negative panel type", [](p2_com_panel_data& p) { p.panelType = -1; }, 1},
      {"requester code 0", [](p2_com_panel_data& p) { p.requesterCode = 0; }, 0},
      {"requester code 65534", [](p2_com_panel_data& p) { p.requesterCode = 65534; }, 1},
      {"requester code 65535", [](p2_com_panel_data& p) { p.requesterCode = 65535; }, 0},
      {"lock priority 255", [](p2_com_panel_data& p) { p.lockPriority = 255; }, 1},
      {"lock priority 256", [](p2_com_panel_data& p) { p.lockPriority = 256; }, 0},
      {"status level that exists", [](p2_com_panel_data& p) { p.statusLevel = 2; }, 1},
      {"status level that does not", [](p2_com_panel_data& p) { p.statusLevel = 3; }, 0},
      {"default destination", [](p2_com_panel_data& p) { p.defaultDest = 6; }, 1},
      {"default destination of a reentry", [](p2_com_panel_data& p) { p.defaultDest = 10; }, 1},
      {"default destination that does not exist", [](p2_com_panel_data& p) { p.defaultDest = 11; }, 0},
      {"status method 2", [](p2_com_panel_data& p) { p.statusMethod = 2; }, 1},
      {"status method 3", [](p2_com_panel_data& p) { p.statusMethod = 3; }, 0},
      {"negative status method", [](p2_com_panel_data& p) { p.statusMethod = -1; }, 1},
      {"display type 1 is 5", [](p2_com_panel_data& p) { p.displayType1 = 5; }, 1},
      {"display type 1 is 6", [](p2_com_panel_data& p) { p.displayType1 = 6; }, 0},
      {"display type 2 is 6", [](p2_com_panel_data& p) { p.displayType2 = 6; }, 0},
      {"justification 1 is 3", [](p2_com_panel_data& p) { p.justification1 = 3; }, 1},
      {"justification 1 is 4", [](p2_com_panel_data& p) { p.justification1 = 4; }, 0},
      {"justification 2 is 4", [](p2_com_panel_data& p) { p.justification2 = 4; }, 0},
      {"level 1 and destination 1 are not tested",
       [](p2_com_panel_data& p) {
         // Neither level 9 nor destination 999 exists in the fixture, yet the panel passes. Of the
         // references tried here, only the status level and the default destination are looked up.
         p.level1 = 9;
         p.dest1 = 999;
       },
       1},
      {"an address used by another panel", [](p2_com_panel_data& p) { p.id = 40; }, 1},
  };
  // Panel 40 is stored for the last case. A used address has to pass this validator, since storing
  // a panel under an existing address is how it gets replaced.
  Add(cfg.GetPanelsInfo()) = Panel(40);
  for (const Case& c : cases) {
    // Every case starts from a fresh valid panel, so the result depends only on what its own
    // change did.
    p2_com_panel_data p = Panel(5);
    c.change(p);
    EXPECT_EQ(cfg.Config_IsPanelValid(&p), c.valid) << c.what;
  }
  EXPECT_EQ(cfg.Config_IsPanelValid(nullptr), 0);

  // The highest address is a setting. With 100, address 101 is refused although it passes under
  // the default of 1023.
  cfg.SetMaxPanelAddressCount(100);
  p2_com_panel_data p = Panel(101);
  EXPECT_EQ(cfg.Config_IsPanelValid(&p), 0);
}

TEST_F(PanelTest, AddressZeroPassesTheValidatorsButIsNotStored) {
  p2_com_panel_data p = Panel(0);
  EXPECT_EQ(cfg.Config_IsPanelValid(&p), 1);
  EXPECT_EQ(cfg.Config_IsValid_PanelAddress(0), 1);
  // Storing refuses address 0 on its own, after both validators have accepted it, and leaves the
  // list and the modified flag alone.
  EXPECT_EQ(cfg.Config_Set_PanelData(&p), 0);
  EXPECT_TRUE(cfg.GetPanelsInfo().empty());
  EXPECT_EQ(cfg.IsModified(), 0);
}

TEST_F(PanelTest, StoringAppendsUnchangedAndReplacesWithTheListCopy) {
  p2_com_panel_data p = Panel(12);
  // The list id and its copy differ on purpose, to tell the two paths apart. Appending keeps the
  // copy of 3. The later call passes 0 for it and the stored panel ends up with 7, taken from
  // dataKeyListId.
  p.dataKeyListId = 7;
  p.dataKeyListIdCopy = 3;
  ASSERT_EQ(cfg.Config_Set_PanelData(&p), 1);
  EXPECT_EQ(cfg.IsModified(), 1);
  p2_com_panel_data* held = cfg.Config_Get_Panel(12);
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(+held->dataKeyListIdCopy, 3);  // appended as given

  cfg.SetModified(0);
  p.dataKeyListIdCopy = 0;
  p.lockPriority = 9;
  ASSERT_EQ(cfg.Config_Set_PanelData(&p), 1);
  // A replacement writes into the existing record, so pointers obtained earlier stay valid and
  // show the new values.
  EXPECT_EQ(cfg.Config_Get_Panel(12), held);
  EXPECT_EQ(+held->dataKeyListIdCopy, 7);
  EXPECT_EQ(+held->lockPriority, 9);
  EXPECT_EQ(cfg.GetPanelsInfo().size(), 1u);
  EXPECT_EQ(cfg.IsModified(), 1);

  // With the flag reset, the refused calls below can be seen to change neither it nor the stored
  // panel.
  cfg.SetModified(0);
  p.requesterCode = 0;
  EXPECT_EQ(cfg.Config_Set_PanelData(&p), 0);
  EXPECT_EQ(cfg.Config_Set_PanelData(nullptr), 0);
  EXPECT_EQ(+held->requesterCode, 1);
  EXPECT_EQ(cfg.IsModified(), 0);
}

TEST_F(PanelTest, AddressesAndNewAddress) {
  EXPECT_EQ(cfg.Config_IsValid_PanelAddress(1023), 1);
  EXPECT_EQ(cfg.Config_IsValid_PanelAddress(1024), 0);
  for (uint16_t a : {1, 2, 4}) Add(cfg.GetPanelsInfo()) = Panel(a);
  // Unlike the panel validator, the address check also refuses an address already in use.
  EXPECT_EQ(cfg.Config_IsValid_PanelAddress(2), 0);

  uint16_t address = 0;
  // With 1, 2 and 4 taken, the search settles on the gap at 3 rather than on the number after the
  // highest.
  EXPECT_EQ(cfg.Config_Get_New_PanelID(address), 1);
  EXPECT_EQ(address, 3);

  // Bounded by the number of panels, not by the highest address.
  cfg.GetPanelsInfo().clear();
  // All 256 numbers within the default panel count are taken. The search gives up although
  // addresses up to 1023 are free, and leaves the argument at 77.
  for (uint16_t a = 1; a <= 256; ++a) Add(cfg.GetPanelsInfo()) = Panel(a);
  address = 77;
  EXPECT_EQ(cfg.Config_Get_New_PanelID(address), 0);
  EXPECT_EQ(address, 77);
  cfg.SetMaxPanelCount(257);
  EXPECT_EQ(cfg.Config_Get_New_PanelID(address), 1);
  EXPECT_EQ(address, 257);
  // Both limits hold: the panel count of 257 would allow address 257, but the address maximum of
  // 256 now rules it out.
  cfg.SetMaxPanelAddressCount(256);
  EXPECT_EQ(cfg.Config_Get_New_PanelID(address), 0);
}

TEST_F(PanelTest, LookupsByAddressAndIp) {
  p2_com_panel_data a = Panel(30);
  SetIp(a, {192, 168, 1, 20});
  p2_com_panel_data b = Panel(31);
  SetIp(b, {192, 168, 1, 21});
  p2_com_panel_data c = Panel(32);
  SetIp(c, {192, 168, 1, 20});
  // The panels go straight into the list, past the setter, and two of them share an IP address so
  // that the order of the search shows.
  for (auto* p : {&a, &b, &c}) Add(cfg.GetPanelsInfo()) = *p;

  p2_com_panel_data* found = nullptr;
  EXPECT_TRUE(cfg.IsIPAddressAssignedToAPanel(Ip({192, 168, 1, 20}), &found));
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(+found->id, 30);  // the first one
  // The output pointer is optional; null asks only whether the address is in use.
  EXPECT_TRUE(cfg.IsIPAddressAssignedToAPanel(Ip({192, 168, 1, 21}), nullptr));
  found = nullptr;
  EXPECT_FALSE(cfg.IsIPAddressAssignedToAPanel(Ip({192, 168, 1, 22}), &found));
  EXPECT_EQ(found, nullptr);

  EXPECT_EQ(+cfg.Config_Get_Panel(31)->id, 31);
  EXPECT_EQ(cfg.Config_Get_Panel(33), nullptr);

  p2_com_panel_data out;
  // The filler makes the clearing visible: a miss zeroes the caller's record, so nothing in it
  // survives a failed lookup.
  std::memset(&out, 0xAB, sizeof out);
  EXPECT_EQ(cfg.Config_Get_PanelData_ByPhysicalId(33, &out), 0);
  const std::vector<uint8_t> zeros(sizeof out, 0);
  EXPECT_EQ(std::memcmp(&out, zeros.data(), sizeof out), 0);  // cleared even when absent
  ASSERT_EQ(cfg.Config_Get_PanelData_ByPhysicalId(32, &out), 1);
  EXPECT_EQ(std::memcmp(&out, &c, sizeof out), 0);
  EXPECT_EQ(cfg.Config_Get_PanelData_ByPhysicalId(32, nullptr), 0);
  // Into the stored record itself: it stays as it was.
  ASSERT_EQ(cfg.Config_Get_PanelData_ByPhysicalId(32, cfg.Config_Get_Panel(32)), 1);
  // The lookup clears its output on a miss. Clearing it here before the copy would wipe the stored
  // panel, as source and target are the same record.
  EXPECT_EQ(std::memcmp(cfg.Config_Get_Panel(32), &c, sizeof c), 0);
}

TEST_F(PanelTest, DeletionAndClearingSteps) {
  // Address 5 appears twice to show that a deletion removes only the first match. Deleting an
  // absent address still returns 1 but does not set the modified flag.
  for (uint16_t a : {5, 6, 5}) Add(cfg.GetPanelsInfo()) = Panel(a);
  EXPECT_EQ(cfg.Config_Delete_Panel(9), 1);
  EXPECT_EQ(cfg.IsModified(), 0);
  EXPECT_EQ(cfg.Config_Delete_Panel(5), 1);
  EXPECT_EQ(cfg.IsModified(), 1);
  ASSERT_EQ(cfg.GetPanelsInfo().size(), 2u);
  EXPECT_EQ(+cfg.GetPanelsInfo()[0]->id, 6);
  EXPECT_EQ(+cfg.GetPanelsInfo()[1]->id, 5);

  // The level step leaves the flag to the level deletion that runs it.
  cfg.SetModified(0);
  // The two panels refer to level 3 in different ways. The one with it as status level is removed
  // altogether, while the one with it as level2 stays and has level2 and its partner dest2 set to
  // 0.
  cfg.GetPanelsInfo()[0]->statusLevel = 3;
  cfg.GetPanelsInfo()[1]->level2 = 3;
  cfg.GetPanelsInfo()[1]->dest2 = 44;
  EXPECT_EQ(cfg.Config_Clear_PanelData_ByLevID(3), 1);
  ASSERT_EQ(cfg.GetPanelsInfo().size(), 1u);
  // Index 0 is now the panel that was at index 1, since the one before it is gone.
  EXPECT_EQ(+cfg.GetPanelsInfo()[0]->level2, 0);
  EXPECT_EQ(+cfg.GetPanelsInfo()[0]->dest2, 0);
  EXPECT_EQ(cfg.IsModified(), 0);
}

}  // namespace
