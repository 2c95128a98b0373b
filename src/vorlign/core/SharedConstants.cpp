/*
 * Defines the shared tables and two lookups that turn stored text into an index. In the save type
 * and operator tables the position carries the meaning, and static_asserts check part of that when
 * compiling. Both lookups scan from the front, compare whole strings and answer unknown text with
 * a fixed index, not an error.
 */
#include "vorlign/core/SharedConstants.h"

namespace {

// Checks that each entry's index equals its place, which keeps a result of ComparisonOperatorIndex
// usable as a subscript of the table.
template <size_t N>
constexpr bool OperatorsIndexedInOrder(const std::array<VkBDXData::OPERATOR_NAME_ITEM, N>& table) {
  for (size_t i = 0; i < N; ++i) {
    if (table[i].index != static_cast<int32_t>(i)) return false;
  }
  return true;
}

// Compares each pair once, at most 34 * 33 / 2 = 561 comparisons for the save types. With a
// repeated name, a search from the front would never reach the later entry.
template <size_t N>
constexpr bool NamesUnique(const std::array<std::string_view, N>& table) {
  for (size_t i = 0; i < N; ++i) {
    for (size_t j = i + 1; j < N; ++j) {
      if (table[i] == table[j]) return false;
    }
  }
  return true;
}

// Only these save types are read back from a settings file.
constexpr size_t kReadableSaveTypes = 9;

}  // namespace

// A constexpr table would by itself be private to this source file; the extern declarations in the
// included header make it visible to others.
constexpr std::array<std::string_view, 4> AlarmLevelNames = {"No Alarm", "Minor", "Major", "Event"};
// Same order as AlarmLevelNames, so level 1 is "Minor" there and "2-Minor" here, while level 3 is
// "1-Event". Index by level, not by the leading digit.
constexpr std::array<std::string_view, 4> AlarmLevelCodeNames = {"0-No Alarm", "2-Minor", "3-Major", "1-Event"};

// Inserting or moving an entry changes the save type of the names after it. The first nine must
// stay in front, as SettingSaveTypeFromName looks no further.
constexpr std::array<std::string_view, 34> SettingSaveTypeNames = {
    "SaveSystem",                    // 0
    "SaveABoard",                    // 1
    "SaveSomeBoards",                // 2
    "SaveAFrame",                    // 3
    "SaveSomeFrames",                // 4
    "SaveADorrin",                   // 5
    "SaveSomeDorrines",              // 6
    "SaveAPalvey",                   // 7
    "SaveSomePalveyES",              // 8
    "SaveSystemCtrl",                // 9
    "SaveSystemCtrls",               // 10
    "SaveFrameCtrl",                 // 11
    "SaveOrvik",                     // 12
    "SaveSomeOrvikS",                // 13
    "SavePelto",                     // 14
    "SaveSomePeltoS",                // 15
    "SaveZarn",                      // 16
    "SaveSomeZarnS",                 // 17
    "SaveOrvikSubBoards",            // 18
    "SaveOrvikSubBoard",             // 19
    "SaveOrvikStandalone",           // 20
    "SaveSomeOrvikStandaloneS",      // 21
    "SaveOrvikStandaloneZarn",       // 22
    "SaveSomeOrvikStandaloneZarnS",  // 23
    "SaveOrvikStandaloneSubBoards",  // 24
    "SaveOrvikStandaloneSubBoard",   // 25
    "SaveSSSC",                      // 26
    "SaveSSSCs",                     // 27
    "SaveSCinSSSC",                  // 28
    "SaveSCsinSSSC",                 // 29
    "SaveFCinSSSC",                  // 30
    "SaveFCsinSSSC",                 // 31
    "SaveSSSCSubBoards",             // 32
    "SaveSSSCSubBoard",              // 33
};
// Only repetition is caught: two swapped names would still compile.
static_assert(NamesUnique(SettingSaveTypeNames));

constexpr std::array<VkBDXData::OPERATOR_NAME_ITEM, 7> ComparisonOperatorNames = {{
    {"", "", 0},
    {"==", "Equal", 1},
    {"!=", "NoEqual", 2},
    {">", "Greater", 3},
    {"<", "Less", 4},
    {">=", "GreaterOrEqual", 5},
    {"<=", "LessOrEqual", 6},
}};
static_assert(OperatorsIndexedInOrder(ComparisonOperatorNames));

// Adjacent literals join into one entry and only a comma starts the next. A lost comma would still
// compile, merging two hints and leaving the last entry empty.
constexpr std::array<std::string_view, 4> NetworkHintTexts = {
    "* Please check that the IP address of the PC and the device is in the range as configured in the router.\r\n"
    "* Please check that the subnet mask in the PC and the device is the same as configured in the router.",
    "* The device and PC IP addresses should be in the address ranges configured in their IP-routers.\r\n"
    "* The device and PC subnet masks should be the same as configured in their IP-routers.\r\n"
    "  Please check and change accordingly.",
    "* The Vorlign PC and the device need to have the same subnet mask. Please change accordingly.\r\n"
    "* Vorlign displays the IP configuration of the PC and the device side by side as described in 6 above.",
    "* The Vorlign PC and the device have the same subnet mask. You may need add the subnet broadcast address to the "
    "list.\r\n",
};

// Between step and result stand U+00A8 and "C", as stored.
constexpr std::array<std::string_view, 6> NetworkDiagnoseStepTexts = {
    "Ping device \u00A8"
    "C OK\r\n",
    "Ping device \u00A8"
    "C Failed\r\n",
    "Retrieve IP configuration from the device \u00A8"
    "C OK\r\n",
    "Retrieve IP configuration from the device \u00A8"
    "C Failed\r\n",
    "Auto-Discover Device \u00A8"
    "C OK\r\n",
    "Auto-Discover Device \u00A8"
    "C Failed\r\n",
};

// Each kind has its restore caption at an even index and its save caption right after it: the
// frame captions are 4 and 5.
constexpr std::array<std::string_view, 14> SettingDialogCaptions = {
    "Restore - System Configuration",
    "Save - System Configuration",
    "Restore - Card Configuration",
    "Save - Card Configuration",
    "Restore - Frame Configuration",
    "Save - Frame Configuration",
    "Restore - Dorrin Configuration",
    "Save - Dorrin Configuration",
    "Restore - Palvey Configuration",
    "Save - Palvey Configuration",
    "Restore - System Controller Configuration",
    "Save - System Controller Configuration",
    "Restore - Orvik",
    "Save - Orvik",
};

// "SaveAFrame" gives 3, but "SaveSystemCtrl", at place 9, is outside the searched part and gives
// 1. A caller cannot tell this fallback from a stored "SaveABoard".
int SettingSaveTypeFromName(std::string_view name) {
  for (size_t i = 0; i < kReadableSaveTypes; ++i) {
    if (SettingSaveTypeNames[i] == name) return static_cast<int>(i);
  }
  return SETTING_SAVE_TYPE_A_BOARD;
}

// "GreaterOrEqual" gives 5, while the symbol ">=" gives 0 because only keywords are compared.
int ComparisonOperatorIndex(std::string_view keyword) {
  for (const auto& op : ComparisonOperatorNames) {
    if (op.keyword == keyword) return op.index;
  }
  return 0;
}
