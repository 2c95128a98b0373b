// Device, board and group vocabulary: lookups by code with their fallbacks,
// and the order and size every reader relies on.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "vorlign/core/DeviceVocabulary.h"

namespace {

struct TypeCase {
  int type;
  std::string_view name;
};

// Several codes share one name, such as 4, 5 and 21 for "Dorrin", so a name cannot be turned back
// into a single code. Codes not listed here, such as 20 or 22, are only checked for a name that is
// not empty, in the table test below.
TEST(DeviceVocabulary, DeviceTypeNamesByCode) {
  const TypeCase cases[] = {
      {1, "Frame"},
      {2, "Slot"},
      {3, "Panel"},
      {4, "Dorrin"},
      {5, "Dorrin"},
      {6, "SystemController"},
      {7, "SystemController"},
      {8, "MatrixFrame"},
      {19, "Palvey"},
      {21, "Dorrin"},
      {23, "Orvik"},
      {25, "Pelto"},
      {28, "OrvikSubBoard"},
      {30, "OrvikSA"},
      {31, "Zarn"},
      {33, "OrvikSASubBoard"},
      {35, "SCinSSSC"},
      {37, "SSSCSubBoard"},
      {38, "Drelm"},
      {39, "SSSC"},
      {40, "SystemController"},
      {41, "EPelto"},
      {42, "Saltor1500"},
      // Type 0 finds the empty last slot; unknown codes find nothing.
      {0, ""},
      {43, ""},
      {-1, ""},
      {100, ""},
  };
  // An empty name is the answer both for type 0 and for an unknown code, so callers cannot tell
  // the two apart by the result.
  for (const auto& c : cases) {
    EXPECT_EQ(FindDeviceTypeName(c.type), c.name) << "type " << c.type;
  }
  for (int type = 9; type <= 18; ++type) {
    EXPECT_EQ(FindDeviceTypeName(type), "FrameController") << "type " << type;
  }
}

TEST(DeviceVocabulary, DeviceTypeTableRunsFromOneAndEndsWithEmptySlot) {
  // The size has to hold before the loop and the index 42 below, which would otherwise read past
  // the table.
  ASSERT_EQ(DeviceTypeNameTable.size(), 43u);
  std::set<int> seen;
  // The position is the code less one: slot 0 holds code 1 and slot 41 holds code 42. An entry
  // inserted in the middle shifts the later ones and fails here.
  for (size_t i = 0; i < 42; ++i) {
    EXPECT_EQ(DeviceTypeNameTable[i].type, static_cast<int>(i + 1));
    EXPECT_FALSE(DeviceTypeNameTable[i].name.empty());
    seen.insert(DeviceTypeNameTable[i].type);
  }
  EXPECT_EQ(DeviceTypeNameTable[42].type, 0);
  EXPECT_TRUE(DeviceTypeNameTable[42].name.empty());
  // Code 0 of the last slot is added by hand because the loop stops before it; 42 codes and this
  // one make the 43 entries.
  seen.insert(0);
  EXPECT_EQ(seen.size(), DeviceTypeNameTable.size()) << "duplicate type code";
}

// A subtype has a meaning only together with its category: subtype 2 is "Brisal" under category 2
// but "Melko" under category 13.
struct EntityCase {
  int category;
  int subtype;
  std::string_view categoryName;
  std::string_view subtypeName;
};

TEST(DeviceVocabulary, EntityCategoryAndSubtypeNames) {
  // The cases sit on the edges of the ranges. Category 13 is the last with a name of its own and
  // 14 falls back; under category 2, subtype 9 is known while 10 and -1 are not. A known category
  // without a name for the subtype, such as 3 or 8 with subtype 1, still gives its own name and
  // "Unknown" for the subtype.
  const EntityCase cases[] = {
      {0, 0, "Unknown", "Unknown"},
      {2, 2, "Matrix", "Brisal"},
      {2, 7, "Matrix", "Tdm Audio"},
      {2, 9, "Matrix", "Enterprise Orvik"},
      {2, 10, "Matrix", "Unknown"},
      {2, -1, "Matrix", "Unknown"},
      {4, 4, "Controller", "Master"},
      {4, 5, "Controller", "Unknown"},
      {8, 1, "Configuration GUI", "Unknown"},
      {9, 1, "SSSC", "Pelto"},
      {9, 3, "SSSC", "Fenro"},
      {9, 4, "SSSC", "Unknown"},
      {13, 2, "Controller Matrix", "Melko"},
      {13, 5, "Controller Matrix", "Unknown"},
      {3, 1, "Panel", "Unknown"},
      {14, 2, "Unknown", "Unknown"},
      {-1, 0, "Unknown", "Unknown"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetDeviceCategoryName(c.category), c.categoryName) << c.category;
    EXPECT_EQ(GetDeviceSubtypeName(c.category, c.subtype), c.subtypeName) << c.category << "/" << c.subtype;
  }
}

// For tables looked up by index, the size is also the limit between a name and the fallback: with
// 9 matrix types, index 8 is the last one found. An added entry therefore changes what a lookup
// returns, not just this count.
TEST(DeviceVocabulary, TableSizes) {
  EXPECT_EQ(DeviceCategoryNames.size(), 14u);
  EXPECT_EQ(RouterFamilyNames.size(), 10u);
  EXPECT_EQ(ControllerScopeNames.size(), 5u);
  EXPECT_EQ(SystemControllerModelNames.size(), 5u);
  EXPECT_EQ(ControllerModelNames.size(), 4u);
  EXPECT_EQ(ControllerScopeModelNames.size(), 5u);
  EXPECT_EQ(MatrixTypeNames.size(), 9u);
  EXPECT_EQ(PowerSupplyTypeNames.size(), 2u);
  EXPECT_EQ(InputBoardTypeNames.size(), 9u);
  EXPECT_EQ(Input3GBoardTypeNames.size(), 10u);
  EXPECT_EQ(InputFiber144BoardTypeNames.size(), 10u);
  EXPECT_EQ(OutputBoardTypeNames.size(), 14u);
  EXPECT_EQ(Output3GBoardTypeNames.size(), 10u);
  EXPECT_EQ(BoardTypeNameTable.size(), 68u);
  EXPECT_EQ(DeviceTreeGroupNames.size(), 5u);
  EXPECT_EQ(FrameControllerGroupNames.size(), 6u);
}

// Entries are addressed by position, so a text that moves by one slot gives a device the wrong
// name without any error. The spelling is fixed too: index 3 is "3GEx Fiber" for input boards but
// "3GEx*Fiber" for output boards. The group names are reached through their constants, which ties
// the order of the names to the values of those constants.
TEST(DeviceVocabulary, ExactTextsOfSelectedEntries) {
  struct Entry {
    std::string_view actual;
    std::string_view expected;
  };
  const Entry entries[] = {
      {BoardTypeNameTable[0], "Unknown Matrix"},
      {BoardTypeNameTable[26], "Redundant Audio Conversion Board"},
      {BoardTypeNameTable[27], "Orvik Core Board"},
      {BoardTypeNameTable[44], "Orvik Analog Input AES Input_board"},
      {BoardTypeNameTable[47], "128 Ch. Deembedder"},
      {BoardTypeNameTable[53], "Tarvo 3"},
      {BoardTypeNameTable[62], "Saltor3000"},
      {BoardTypeNameTable[66], "256 Ch. Embedder II"},
      {BoardTypeNameTable[67], "Tapfield 72"},
      {MatrixTypeNames[4], "72X Digital"},
      {MatrixTypeNames[8], "3G 144X"},
      {Input3GBoardTypeNames[1], "3GEx*BNC"},
      {Input3GBoardTypeNames[3], "3GEx Fiber"},
      {Output3GBoardTypeNames[3], "3GEx*Fiber"},
      {Output3GBoardTypeNames[5], "3G Mux"},
      {OutputBoardTypeNames[6], "MR W/rck"},
      {OutputBoardTypeNames[13], "HD->SD"},
      {InputBoardTypeNames[8], "A/D input"},
      {ControllerScopeModelNames[2], "Saltor 2000"},
      {ControllerScopeModelNames[3], "frame"},
      {ControllerScopeModelNames[4], "master"},
      {PowerSupplyTypeNames[1], "DC Power"},
      {DeviceTreeGroupNames[DEVICE_TREE_GROUP_UNCONFIGURED_DEVICES], "Un-Configured Devices"},
      {DeviceTreeGroupNames[DEVICE_TREE_GROUP_BRISAL_MATRICES], "Brisal Matrices"},
      {FrameControllerGroupNames[FRAME_CONTROLLER_GROUP_POWER_SUPPLIES], "Power Supplies"},
      {FrameControllerGroupNames[FRAME_CONTROLLER_GROUP_IO_BOARD], "I/O Board"},
      {UnknownName, "Unknown"},
      {NotApplicableText, "N/A"},
      {AlarmCaption, "Alarm"},
      {USBXPressVendorId, "13A2"},
      {USBXPressProductId, "1000"},
  };
  for (const auto& e : entries) EXPECT_EQ(e.actual, e.expected);
  // These slots are filled with the fallback text to keep "3G 144X" at index 8. "Unknown" can thus
  // come from the table itself as well as from an index beyond it.
  for (int i = 5; i <= 7; ++i) EXPECT_EQ(MatrixTypeNames[i], "Unknown");
}

// The set drops repeated texts, so a smaller set means a duplicate. Unlike in the matrix types,
// gaps in this table cannot share one "Unknown" text.
TEST(DeviceVocabulary, BoardTypeNamesAreUniqueAndNotEmpty) {
  std::set<std::string_view> names(BoardTypeNameTable.begin(), BoardTypeNameTable.end());
  EXPECT_EQ(names.size(), BoardTypeNameTable.size());
  EXPECT_EQ(names.count(""), 0u);
}

TEST(DeviceVocabulary, FiberSubtypesOnlyAtFourAndNine) {
  for (size_t i = 0; i < InputFiber144BoardTypeNames.size(); ++i) {
    // The other eight positions stay in the table as "Unknown" so that 4 and 9 can be used
    // directly as an index.
    std::string_view expected = i == 4 ? "3G Fiber 96KX" : i == 9 ? "3G+ Fiber 96KX" : "Unknown";
    EXPECT_EQ(InputFiber144BoardTypeNames[i], expected) << i;
  }
}

// The index is signed and 64 bits wide, so -1 and 0xFFFF reach the lookup unchanged and both have
// to be refused. In the table of 9 input boards, 8 gives "A/D input" and 9 gives "Unknown".
TEST(DeviceVocabulary, SubtypeLookupFallsBackBeyondTable) {
  struct Case {
    // A span carries the size of its table, which lets one lookup serve tables of different
    // lengths; it does not own the names.
    std::span<const std::string_view> table;
    int64_t index;
    std::string_view expected;
  };
  const Case cases[] = {
      {InputBoardTypeNames, 0, "HD input"},   {InputBoardTypeNames, 8, "A/D input"},
      {InputBoardTypeNames, 9, "Unknown"},    {Input3GBoardTypeNames, 9, "3G+ 96KX"},
      {Input3GBoardTypeNames, 10, "Unknown"}, {OutputBoardTypeNames, 13, "HD->SD"},
      {OutputBoardTypeNames, 14, "Unknown"},  {Output3GBoardTypeNames, 0xFFFF, "Unknown"},
      {MatrixTypeNames, 8, "3G 144X"},        {MatrixTypeNames, 9, "Unknown"},
      {PowerSupplyTypeNames, 0, "AC Power"},  {PowerSupplyTypeNames, 2, "Unknown"},
      {PowerSupplyTypeNames, -1, "Unknown"},
  };
  for (const auto& c : cases) EXPECT_EQ(GetNameOrUnknown(c.table, c.index), c.expected) << c.index;
}

}  // namespace
