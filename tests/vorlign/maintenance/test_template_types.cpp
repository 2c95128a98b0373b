// The template type file and the rules the template information dialog
// applies to its slot rows.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "vorlign/maintenance/TemplateTypes.h"

namespace test_template_types {

using VkTemplate::CTemplateType;
using VkTemplate::CTemplateTypeTable;

// The type file of the folder, written from the text.
int LoadTypes(const std::string& text, CTemplateTypeTable& table, bool write = true) {
  // One folder serves all calls, so the file of the call before is removed first. With write false
  // the folder then has no type file at all.
  static vktest::TempDir dir;
  const std::filesystem::path file = dir.Path() / "Template.xml";
  std::filesystem::remove(file);
  if (write) vktest::WriteAll(file, text);
  // The loader gets the folder and finds Template.xml in it by itself, so the name above must
  // match.
  return VkTemplate::LoadTemplateTypes(dir.Path(), table);
}

TEST(TemplateTypeFile, BoundsOfEachType) {
  // A negative total becomes 0, a device slot outside 1 to the total becomes 0, and so does a show
  // type outside 0 to 2. In the second row -3 gives a total of 0, so device slot 1 is already too
  // high and falls to 0. Device slot 4 of 4 is kept, 5 of 4 is not.
  struct Case {
    const char* attributes;
    int32_t total, deviceSlot, show;
  } cases[] = {
      {R"(TotalSlots="21" DeviceSlotNumber="2" ShowType="1")", 21, 2, 1},
      {R"(TotalSlots="-3" DeviceSlotNumber="1" ShowType="2")", 0, 0, 2},
      {R"(TotalSlots="4" DeviceSlotNumber="4" ShowType="2")", 4, 4, 2},
      {R"(TotalSlots="4" DeviceSlotNumber="5" ShowType="0")", 4, 0, 0},
      {R"(TotalSlots="4" DeviceSlotNumber="0" ShowType="3")", 4, 0, 0},
      {R"(TotalSlots="4" DeviceSlotNumber="-1" ShowType="-1")", 4, 0, 0},
      {R"(TotalSlots="x")", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributes);
    // All rows call their type T, so a new table keeps a row from finding the T of an earlier one.
    CTemplateTypeTable table;
    ASSERT_EQ(LoadTypes(std::string("<Template><T ") + c.attributes + "/></Template>", table), 1);
    const CTemplateType* type = table.Find("T");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->totalSlots, c.total);
    EXPECT_EQ(type->deviceSlotNumber, c.deviceSlot);
    EXPECT_EQ(type->showType, c.show);
  }
}

TEST(TemplateTypeFile, ChoicesInFileOrderAndFirstTypeOfANameKept) {
  CTemplateTypeTable table;
  ASSERT_EQ(LoadTypes(R"(<?xml version="1.0"?>
<Template>
  <Zeta TotalSlots="2" DeviceSlotNumber="1" ShowType="1">
    <NormalSlot><Slot Mode="A_1"/><Slot Mode="B_2"/></NormalSlot>
    <DeviceSlot><Slot Mode="F_3"/></DeviceSlot>
  </Zeta>
  <Alpha TotalSlots="1" DeviceSlotNumber="1" ShowType="2"/>
  <Zeta TotalSlots="9" ShowType="2"/>
</Template>)",
                      table),
            1);
  // Two entries from three elements: the second Zeta is dropped whole, so the total stays 2 and
  // does not become 9. Zeta before Alpha shows that the types are not sorted.
  ASSERT_EQ(table.Entries().size(), 2u);
  EXPECT_EQ(table.Entries()[0].first, "Zeta");
  EXPECT_EQ(table.Entries()[1].first, "Alpha");
  const CTemplateType* zeta = table.Find("Zeta");
  EXPECT_EQ(zeta->totalSlots, 2);
  EXPECT_EQ(zeta->normalSlotChoices, (std::vector<std::string>{"A_1", "B_2"}));
  EXPECT_EQ(zeta->deviceSlotChoices, (std::vector<std::string>{"F_3"}));
  EXPECT_TRUE(table.Find("Alpha")->normalSlotChoices.empty());
}

TEST(TemplateTypeFile, MissingFileRootOrTypesGiveZero) {
  // The same table goes through all four failed loads, so the last check covers each of them. The
  // return value is a success flag, not a count: the test above gets 1 for two types.
  CTemplateTypeTable table;
  EXPECT_EQ(LoadTypes("", table, false), 0);
  EXPECT_EQ(LoadTypes("<Template", table), 0);
  EXPECT_EQ(LoadTypes("<Types><T TotalSlots=\"1\"/></Types>", table), 0);
  EXPECT_EQ(LoadTypes("<Template/>", table), 0);
  EXPECT_TRUE(table.empty());
}

TEST(TemplateSlotRules, RowsLabelsAndChoicesByShowType) {
  // The values are total, device slot, show type, then the choices of the device slot and those of
  // the normal slots. Slot 2 of this frame therefore offers D_1, slots 1 and 3 offer the N
  // choices.
  CTemplateType frame{3, 2, 1, {"D_1"}, {"N_1", "N_2"}};
  CTemplateType box{1, 1, 2, {"C_2.0.1 RX", "C_2.0.1 TX"}, {}};
  CTemplateType third{4, 3, 2, {"D_1"}, {"N_1"}};
  CTemplateType noDeviceSlot{4, 0, 2, {"D_1"}, {"N_1"}};
  CTemplateType none{4, 2, 0, {"D_1"}, {"N_1"}};
  // Show type 1 gives a row per slot, 2 a single row for the device slot, 0 none. Dorrin and Other
  // both have show type 2 rows but different labels, so the label also depends on the type's name.
  // The type member is a reference, so the objects above must outlive the table.
  struct Case {
    const char* name;
    const CTemplateType& type;
    std::vector<int32_t> slots;
    std::vector<std::string> labels;
    std::vector<std::vector<std::string>> choices;
  } cases[] = {
      {"Harnwell600", frame, {1, 2, 3}, {"Slot 1:", "Slot 2:", "Slot 3:"}, {{"N_1", "N_2"}, {"D_1"}, {"N_1", "N_2"}}},
      {"Dorrin", box, {1}, {"Version"}, {{"C_2.0.1 RX", "C_2.0.1 TX"}}},
      {"Other", third, {3}, {"Slot 3:"}, {{"D_1"}}},
      {"Other", noDeviceSlot, {}, {}, {}},
      {"Other", none, {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<VkTemplate::CTemplateSlotRow> rows = VkTemplate::TemplateSlotRows(c.name, c.type);
    ASSERT_EQ(rows.size(), c.slots.size());
    for (size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i].slotNum, c.slots[i]);
      EXPECT_EQ(rows[i].label, c.labels[i]);
      EXPECT_EQ(rows[i].choices, c.choices[i]);
      // The row index maps back to the slot number: for the third type row 0 is slot 3. A row that
      // does not exist gives 0, as checked after the loop.
      EXPECT_EQ(VkTemplate::TemplateRowSlot(c.type, static_cast<int>(i)), c.slots[i]);
    }
  }
  EXPECT_EQ(VkTemplate::TemplateRowSlot(frame, 3), 0);
  EXPECT_EQ(VkTemplate::TemplateRowSlot(noDeviceSlot, 0), 0);
}

TEST(TemplateSlotRules, StartingChoiceOfAnExistingTemplate) {
  VkTemplate::CVkDeviceTemplate box;
  box.SetType("Dorrin");
  box.SetBoardType("01");
  box.AddSlot(std::make_shared<VkTemplate::CVkTemplateSlot>(1, "C", "2.0.1"));
  VkTemplate::CTemplateSlotRow boxRow{1, "Version", {"C_2.0.1 RX", "C_2.0.1 TX"}};
  // Both choices carry the same mode and version, so the board type alone decides: "01" picks the
  // TX entry at index 1, "00" the RX entry at 0.
  EXPECT_EQ(VkTemplate::TemplateStartChoice("Dorrin", boxRow, box), 1);
  box.SetBoardType("00");
  EXPECT_EQ(VkTemplate::TemplateStartChoice("Dorrin", boxRow, box), 0);

  VkTemplate::CVkDeviceTemplate frame;
  frame.AddSlot(std::make_shared<VkTemplate::CVkTemplateSlot>(2, "HDA-1104", "9.9.9"));
  frame.AddSlot(std::make_shared<VkTemplate::CVkTemplateSlot>(3, "HDA-1104", "1.2.0"));
  std::vector<std::string> choices{"_", "HDA-1104_1.2.0"};
  // Mode and version must both match. Slot 3 equals "HDA-1104_1.2.0" at index 1; slot 2 has the
  // same mode but version 9.9.9, and slot 1 is not in the template, so both give -1.
  EXPECT_EQ(VkTemplate::TemplateStartChoice("Harnwell600", {3, "Slot 3:", choices}, frame), 1);
  EXPECT_EQ(VkTemplate::TemplateStartChoice("Harnwell600", {2, "Slot 2:", choices}, frame), -1);
  EXPECT_EQ(VkTemplate::TemplateStartChoice("Harnwell600", {1, "Slot 1:", choices}, frame), -1);
}

TEST(TemplateSlotRules, SplitOfAChosenText) {
  // The underscore parts mode from version; without one the whole text is the version. For Dorrin
  // and Palvey the word after the blank is cut off: RX gives "00", TX "01", and an unknown XX
  // keeps the board type from before, here "01". A Harnwell600 has no such ending, so "A_1 RX"
  // gives version "1 RX".
  struct Case {
    const char* type;
    const char* text;
    const char* boardBefore;
    const char* mode;
    const char* version;
    const char* board;
  } cases[] = {
      {"Harnwell600", "HDA-1104_1.2.0", "", "HDA-1104", "1.2.0", ""},
      {"Dorrin", "C_2.0.1 RX", "01", "C", "2.0.1", "00"},
      {"Palvey", "B_1.4.0 TX", "", "B", "1.4.0", "01"},
      {"Harnwell600", "NOUNDERSCORE", "", "", "NOUNDERSCORE", ""},
      {"Dorrin", "C_2.0.1 XX", "01", "C", "2.0.1", "01"},
      {"Harnwell600", "A_1 RX", "", "A", "1 RX", ""},
      {"Harnwell600", "_", "", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    VkTemplate::CTemplateChoiceParts parts = VkTemplate::SplitTemplateChoice(c.type, c.text, c.boardBefore);
    EXPECT_EQ(parts.mode, c.mode);
    EXPECT_EQ(parts.version, c.version);
    EXPECT_EQ(parts.boardType, c.board);
  }
}

}  // namespace test_template_types
