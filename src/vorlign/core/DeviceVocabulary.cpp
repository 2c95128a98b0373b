/*
 * Holds the constant name tables and the lookups over them. Device types are found by searching
 * for the code stored in each row, while the other tables are indexed directly, so there an
 * entry's position is its code and inserting or removing one renames everything after it. A
 * subtype lookup goes from category to table and then through the same bounds-checked access that
 * serves the other indexed tables. Compile-time checks guard the device type and board type
 * tables; the rest depend on their entries being kept in order by hand.
 */
#include "vorlign/core/DeviceVocabulary.h"

namespace {

// Checks at compile time that slot i holds type i + 1 with a name, and that the last slot alone is
// type 0 without one. For 43 slots the loop covers i = 0 to 41, which is types 1 to 42, and the
// return line covers slot 42.
template <size_t N>
constexpr bool TypesRunFromOneThenZero(const std::array<DEVICE_TYPE_NAME_ITEM, N>& table) {
  for (size_t i = 0; i + 1 < N; ++i) {
    if (table[i].type != static_cast<int>(i + 1) || table[i].name.empty()) return false;
  }
  return table[N - 1].type == 0 && table[N - 1].name.empty();
}

// Catches a table with fewer names than its declared size: the language fills the remaining slots
// with empty views, which would otherwise compile and be returned as blank names.
template <size_t N>
constexpr bool NoEmptyEntry(const std::array<std::string_view, N>& table) {
  for (auto name : table) {
    if (name.empty()) return false;
  }
  return true;
}

}  // namespace

// The extern declaration in the header must be seen before this definition. A constexpr variable
// has internal linkage by default, and without that declaration other source files could not link
// to the table. The same holds for the other tables below.
constexpr std::array<DEVICE_TYPE_NAME_ITEM, 43> DeviceTypeNameTable = {{
    {1, "Frame"},
    {2, "Slot"},
    {3, "Panel"},
    {4, "Dorrin"},
    {5, "Dorrin"},
    {6, "SystemController"},
    {7, "SystemController"},
    {8, "MatrixFrame"},
    {9, "FrameController"},
    {10, "FrameController"},
    {11, "FrameController"},
    {12, "FrameController"},
    {13, "FrameController"},
    {14, "FrameController"},
    {15, "FrameController"},
    {16, "FrameController"},
    {17, "FrameController"},
    {18, "FrameController"},
    {19, "Palvey"},
    {20, "Palvey"},
    {21, "Dorrin"},
    {22, "Palvey"},
    {23, "Orvik"},
    {24, "Pelto"},
    {25, "Pelto"},
    {26, "Zarn"},
    {27, "Zarn"},
    {28, "OrvikSubBoard"},
    {29, "OrvikSubBoard"},
    {30, "OrvikSA"},
    {31, "Zarn"},
    {32, "Zarn"},
    {33, "OrvikSASubBoard"},
    {34, "SSSC"},
    {35, "SCinSSSC"},
    {36, "SCinSSSC"},
    {37, "SSSCSubBoard"},
    {38, "Drelm"},
    {39, "SSSC"},
    {40, "SystemController"},
    {41, "EPelto"},
    {42, "Saltor1500"},
    {0, ""},
}};
// A swapped, skipped or doubled type stops the build here. A new type 43 goes before the closing
// {0, ""} row, with the array size raised to 44 both here and in the header.
static_assert(TypesRunFromOneThenZero(DeviceTypeNameTable));

constexpr std::array<std::string_view, 14> DeviceCategoryNames = {
    "Unknown",           "Any",  "Matrix", "Panel",  "Controller", "Monitor",          "Transcoder", "Master Control",
    "Configuration GUI", "SSSC", "Dorrin", "Palvey", "Drelm",      "Controller Matrix"};

constexpr std::array<std::string_view, 10> RouterFamilyNames = {
    "Unknown", "Any", "Brisal", "Fenro", "Dusko", "Tarvo", "Velmar", "Tdm Audio", "Standard Orvik", "Enterprise Orvik"};

constexpr std::array<std::string_view, 5> ControllerScopeNames = {"Unknown", "Any", "System", "Frame", "Master"};

constexpr std::array<std::string_view, 5> SystemControllerModelNames = {"Unknown", "Any", "Melko", "Tarvo", "Fenro"};

// This table has no "Any" entry, so its codes sit one lower than in SystemControllerModelNames:
// "Tarvo" is 2 here and 3 there.
constexpr std::array<std::string_view, 4> ControllerModelNames = {"Unknown", "Pelto", "Tarvo", "Fenro"};

constexpr std::array<std::string_view, 5> ControllerScopeModelNames = {"Unknown", "Any", "Saltor 2000", "frame",
                                                                       "master"};

// The "Unknown" entries at 5 to 7 hold places so that "3G 144X" stays at index 8. Index 0 is a
// real name, so a code left at zero reads as "HD matrix", not as "Unknown".
constexpr std::array<std::string_view, 9> MatrixTypeNames = {
    "HD matrix", "Analog", "128R Digital", "144X Digital", "72X Digital", "Unknown", "Unknown", "Unknown", "3G 144X"};

constexpr std::array<std::string_view, 2> PowerSupplyTypeNames = {"AC Power", "DC Power"};

constexpr std::array<std::string_view, 9> InputBoardTypeNames = {
    "HD input", "SD input", "Fiber", "Unknown", "Analog Hi", "Analog", "MultiRate", "Fiber Exp", "A/D input"};

constexpr std::array<std::string_view, 10> Input3GBoardTypeNames = {"3G BNC",    "3GEx*BNC", "3G Fiber", "3GEx Fiber",
                                                                    "Bri144NE",  "3G Demux", "3G+ BNC",  "3G+ Fiber",
                                                                    "3G+ Demux", "3G+ 96KX"};

constexpr std::array<std::string_view, 10> InputFiber144BoardTypeNames = {
    "Unknown", "Unknown", "Unknown", "Unknown", "3G Fiber 96KX",
    "Unknown", "Unknown", "Unknown", "Unknown", "3G+ Fiber 96KX"};

// Runs parallel to InputBoardTypeNames only for indexes 0 to 5. From 6 on the meanings part, for
// example 7 is "Fiber Exp" for an input and "MR basic" for an output, so the caller must know the
// board's direction before choosing a table.
constexpr std::array<std::string_view, 14> OutputBoardTypeNames = {
    "HD output", "SD output", "Fiber",    "Unknown", "Analog Hi", "Analog", "MR W/rck",
    "MR basic",  "MR LC",     "LC Fiber", "SD LC",   "MR Fiber",  "MR SD",  "HD->SD"};

// Index 3 differs from the input table ("3GEx*Fiber" against "3GEx Fiber").
constexpr std::array<std::string_view, 10> Output3GBoardTypeNames = {"3G BNC",   "3GEx*BNC", "3G Fiber", "3GEx*Fiber",
                                                                     "Bri144NE", "3G Mux",   "3G+ BNC",  "3G+ Fiber",
                                                                     "3G+ Mux",  "3G+ 96KX"};

// Only codes 4 and 9 have names. The fillers keep them at the same positions as the two 96KX fiber
// entries of InputFiber144BoardTypeNames.
constexpr std::array<std::string_view, 10> Output36FiberBoardTypeNames = {
    "Unknown", "Unknown", "Unknown", "Unknown", "3G Fiber 96KX",
    "Unknown", "Unknown", "Unknown", "Unknown", "3G+ Fiber 96KX"};

// Codes 14 to 26 are the redundant counterparts of 1 to 13 in the same order, 13 higher: 5 is
// "Power Supply" and 18 is "Redundant Power Supply".
constexpr std::array<std::string_view, 68> BoardTypeNameTable = {
    "Unknown Matrix",                        // 0
    "Input Board",                           // 1
    "Output Board",                          // 2
    "Matrix Board",                          // 3
    "Output Monitor Board",                  // 4
    "Power Supply",                          // 5
    "Audio Combo Board",                     // 6
    "Sync Combo Board",                      // 7
    "Video Combo Board",                     // 8
    "Video Mixer Board",                     // 9
    "Audio Mixer Board",                     // 10
    "Master Control Board",                  // 11
    "Video Conversion Board",                // 12
    "Audio Conversion Board",                // 13
    "Redundant Input Board",                 // 14
    "Redundant Output Board",                // 15
    "Redundant Matrix Board",                // 16
    "Redundant Output Monitor Board",        // 17
    "Redundant Power Supply",                // 18
    "Redundant Audio Combo Board",           // 19
    "Redundant Sync Combo Board",            // 20
    "Redundant Video Combo Board",           // 21
    "Redundant Video Mixer Board",           // 22
    "Redundant Audio Mixer Board",           // 23
    "Redundant Master Control Board",        // 24
    "Redundant Video Conversion Board",      // 25
    "Redundant Audio Conversion Board",      // 26
    "Orvik Core Board",                      // 27
    "Orvik AES Input Board",                 // 28
    "Orvik AES Output Board",                // 29
    "Orvik Analog Input Board",              // 30
    "Orvik Analog Output Board",             // 31
    "Orvik Time Code Input Board",           // 32
    "Orvik Time Code Output Board",          // 33
    "Orvik Machine Control Input Board",     // 34
    "Orvik Machine Control Output Board",    // 35
    "System Controller Board",               // 36
    "Madi Input Board",                      // 37
    "Madi Output Board",                     // 38
    "Madi IO Board",                         // 39
    "Orvik AES Input Output Board",          // 40
    "Orvik Analog Input Output Board",       // 41
    "Orvik Analog Input AES Output Board",   // 42
    "Orvik AES Input Analog Output Board",   // 43
    "Orvik Analog Input AES Input_board",    // 44, spelled as devices and files know it
    "Orvik Analog Output AES Output Board",  // 45
    "Frame Controller Board",                // 46
    "128 Ch. Deembedder",                    // 47
    "128 Ch. Embedder",                      // 48
    "Dorrin TX",                             // 49
    "Dorrin RX",                             // 50
    "Output Option Board",                   // 51
    "Palvey",                                // 52
    "Tarvo 3",                               // 53
    "Drelm",                                 // 54
    "Saltor1500",                            // 55
    "Melko board 1",                         // 56
    "Melko board 2",                         // 57
    "EPelto",                                // 58
    "256 Ch. Deembedder",                    // 59
    "256 Ch. Embedder",                      // 60
    "Melko Controller",                      // 61
    "Saltor3000",                            // 62
    "128 Ch. Deembedder II",                 // 63
    "128 Ch. Embedder II",                   // 64
    "256 Ch. Deembedder II",                 // 65
    "256 Ch. Embedder II",                   // 66
    "Tapfield 72",                           // 67
};
static_assert(NoEmptyEntry(BoardTypeNameTable));

// Entries follow the values of DeviceTreeGroup, and no compile-time check ties the two together,
// so an enumerator and its caption must be added or moved together. FrameControllerGroupNames
// depends on FrameControllerGroup in the same way.
constexpr std::array<std::string_view, 5> DeviceTreeGroupNames = {
    "System Controllers", "Brisal Matrices", "Orvik Matrices", "Small Scale Systems", "Un-Configured Devices"};

constexpr std::array<std::string_view, 6> FrameControllerGroupNames = {"Inputs",         "Outputs",   "Matrices",
                                                                       "Power Supplies", "I/O Ports", "I/O Board"};

std::string_view FindDeviceTypeName(int type) {
  for (const auto& item : DeviceTypeNameTable) {
    if (item.type == type) return item.name;
  }
  // Unlike the other lookups this gives an empty view, not "Unknown", so callers test for empty.
  // Its data() is null, so it must not be handed on as a C string.
  return {};
}

std::string_view GetNameOrUnknown(std::span<const std::string_view> table, int64_t index) {
  // The range is tested in 64 bits before narrowing to size_t. Where size_t has 32 bits, an index
  // of 4294967296 would otherwise narrow to 0 and return the first name.
  if (index < 0 || static_cast<uint64_t>(index) >= table.size()) return UnknownName;
  return table[static_cast<size_t>(index)];
}

std::string_view GetDeviceCategoryName(int category) {
  // The bound 13 is the last index of the 14 names. If the table grows, raise it too, or the added
  // categories will keep reading as "Unknown".
  if (category < 0 || category > 13) return DeviceCategoryNames[0];
  return DeviceCategoryNames[static_cast<size_t>(category)];
}

std::string_view GetDeviceSubtypeName(int category, int subtype) {
  struct SubtypeTable {
    int category;
    std::span<const std::string_view> names;
  };
  // Pairs each category with the table its subtypes index. The spans only refer to the tables,
  // which is sound because those live for the whole run. A table for another category needs just
  // one more row here.
  static constexpr SubtypeTable kSubtypeTables[] = {
      {2, RouterFamilyNames},
      {4, ControllerScopeNames},
      {13, SystemControllerModelNames},
      {9, ControllerModelNames},
  };
  for (const auto& t : kSubtypeTables) {
    // Category 2 with subtype 9 gives "Enterprise Orvik". Category 9 with subtype 4 is past its
    // four names, so the bounds check gives "Unknown".
    if (t.category == category) return GetNameOrUnknown(t.names, subtype);
  }
  return UnknownName;
}
