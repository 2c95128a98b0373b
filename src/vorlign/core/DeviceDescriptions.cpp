/*
 * Turns numeric codes into fixed names by a linear search through small constant tables. The
 * public functions pass their code to one shared search, together with the table for that kind of
 * code; for a sub type, the entity class first picks the table. Rows carry their own key, so a
 * table may have gaps and its rows need no order. The returned views point at string literals, so
 * they stay valid for the whole run.
 */
#include "vorlign/core/DeviceDescriptions.h"

#include <array>

namespace {

constexpr std::string_view kUnknown = "Unknown";

// Rows of {key, text}; a key missing from its table reads as "Unknown".
struct TextRow {
  int64_t key;
  std::string_view text;
};

template <size_t N>
std::string_view Find(const std::array<TextRow, N>& rows, int64_t key) {
  // The first row with the key wins, so a second row with the same key would never be reached. Key
  // 8 in kDeviceTypes matches no row, runs off the end and gives "Unknown".
  for (const TextRow& row : rows)
    if (row.key == key) return row.text;
  return kUnknown;
}

// The count must equal the number of rows: more rows do not compile, and fewer leave rows of key 0
// with empty text, so code 0 would read as "" instead of "Unknown". Codes 8, 21, 22, 39 and 40
// have no row here, though DeviceTypeNameTable names them.
constexpr std::array<TextRow, 37> kDeviceTypes = {{
    {1, "Frame"},
    {2, "Slot"},
    {3, "Panel"},
    {4, "Dorrin"},
    {5, "Dorrin"},
    {6, "System Controller"},
    {7, "System Controller"},
    {9, "Frame Controller"},
    {10, "Frame Controller"},
    {11, "Frame Controller Matrix"},
    {12, "Frame Controller Matrix"},
    {13, "Frame Controller Sub Boards"},
    {14, "Frame Controller Input"},
    {15, "Frame Controller Output"},
    {16, "Frame Controller Output Option"},
    {17, "Frame Controller Output Monitor"},
    {18, "Frame Controller Power"},
    {19, "Palvey"},
    {20, "Palvey"},
    {23, "Orvik Matrix"},
    {24, "Pelto"},
    {25, "Pelto"},
    {26, "Zarn"},
    {27, "Zarn"},
    {28, "Orvik Boards"},
    {29, "Orvik I/O Board"},
    {30, "Orvik Standalone"},
    {31, "Orvik Standalone Zarn"},
    {32, "Orvik Standalone Zarn"},
    {33, "Orvik Standalone I/O Board"},
    {34, "Small Scale System Controller"},
    {35, "System Controller in Lunet"},
    {36, "System Controller in Lunet"},
    {37, "Lunet I/O Board"},
    {38, "Drelm"},
    {41, "EPelto"},
    {42, "Saltor1500"},
}};

constexpr std::array<TextRow, 10> kEntityClasses = {{
    {2, "Matrix"},
    {3, "Panel"},
    {4, "Controller"},
    {5, "Monitor"},
    {6, "Transcoder"},
    {7, "Master Controler"},
    {8, "Configuration GUI"},
    {9, "Lunet"},
    {12, "Drelm"},
    {13, "Saltor 1500"},
}};

// Not interchangeable with RouterFamilyNames: 7 is "Orvik" here but "Tdm Audio" there, and 8 is
// "Unknown" here but "Standard Orvik" there.
constexpr std::array<TextRow, 7> kMatrixModels = {{
    {2, "Brisal"},
    {3, "Fenro"},
    {4, "Dusko"},
    {5, "Tarvo 3"},
    {6, "Velmar"},
    {7, "Orvik"},
    {9, "Enterprise Orvik"},
}};

// Sub types 3 to 28 and 37 are control panels of our own naming.
constexpr std::array<TextRow, 37> kPanelModels = {{
    {2, "Test"},
    {3, "Control Panel 3"},
    {4, "Control Panel 4"},
    {5, "Control Panel 5"},
    {6, "Control Panel 6"},
    {7, "Control Panel 7"},
    {8, "Control Panel 8"},
    {9, "Control Panel 9"},
    {10, "Control Panel 10"},
    {11, "Control Panel 11"},
    {12, "Control Panel 12"},
    {13, "Control Panel 13"},
    {14, "Control Panel 14"},
    {15, "Control Panel 15"},
    {16, "Control Panel 16"},
    {17, "Control Panel 17"},
    {18, "Control Panel 18"},
    {19, "Control Panel 19"},
    {20, "Control Panel 20"},
    {21, "Control Panel 21"},
    {22, "Control Panel 22"},
    {23, "Control Panel 23"},
    {24, "Control Panel 24"},
    {25, "Control Panel 25"},
    {26, "Control Panel 26"},
    {27, "Control Panel 27"},
    {28, "Control Panel 28"},
    {29, "Drelm3232XY"},
    {30, "Drelm1604"},
    {31, "Drelm1616"},
    {32, "Drelm3232"},
    {33, "Drelm3232XY"},
    {34, "Drelm6464TP"},
    {35, "Drelm6464XY"},
    {36, "Drelm6404"},
    {37, "Control Panel 37"},
    {38, "Tapfield 72"},
}};

constexpr std::array<TextRow, 3> kControllerModels = {{{2, "System"}, {3, "Frame"}, {4, "Master"}}};

constexpr std::array<TextRow, 2> kLunetModels = {{{1, "Pelto"}, {2, "Tarvo 3"}}};

constexpr std::array<TextRow, 4> kBoardTypes = {{
    {53, "Tarvo I/O Board"},
    {55, "Saltor1500 Board"},
    {56, "Melko I/O Board"},
    {57, "Melko I/O Board"},
}};

}  // namespace

std::string_view EntityTypeDescription(int64_t deviceType) { return Find(kDeviceTypes, deviceType); }

std::string_view EntityClassDescription(int64_t entityClass) { return Find(kEntityClasses, entityClass); }

std::string_view EntitySubTypeDescription(int64_t entityClass, int64_t subType) {
  // Classes 5 to 8 and 12 have a name in kEntityClasses but no model table, so they end in the
  // default whatever their sub type.
  switch (entityClass) {
    case 2:
      return Find(kMatrixModels, subType);
    case 3:
      return Find(kPanelModels, subType);
    case 4:
      return Find(kControllerModels, subType);
    case 9:
      return Find(kLunetModels, subType);
    // The sub type is ignored for this class: 0, 1 and 99 all give the same text.
    case 13:
      return "Melko 3";
    default:
      return kUnknown;
  }
}

std::string_view BoardEntityTypeDescription(int64_t boardType) { return Find(kBoardTypes, boardType); }
