#pragma once
// Controller capability files: the XML files in the BDX folder that say, per
// controller model, which sections of the router database the controller has
// and how many records each may hold. Each "Protocol" element under the
// "Card" root is one model, keyed by its "Type" text. Two record layouts: the
// full one of the system controllers and the compact one of the small-scale
// controllers.
//
// A capability file may also be a device description (the same "Card" root
// holds menus); the description loader skips "Protocol" elements of other
// types and this reader skips everything but "Protocol".
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace VkBDXData {

// The full record: 55 values, filled with the defaults, then from the file.
struct SC_CFG_OPTION {
  // Indices.
  enum : size_t {
    Level = 0,
    Component,
    Category,
    Source,
    Destination,
    Reentry,
    Tieline,
    TielineSource,
    SyncReference,
    Block,
    SalvoGroup,
    SalvoEntry,
    LevelList,
    DataKeyList,
    SalvoKeyList,
    FeatureKeyList,
    SalvoIncludeList,
    SourceIncludeList,
    DestinationIncludeList,
    SoftSource,
    SoftDestination,
    SoftFeature,
    Panel,
    PanelKeys,     // "Panel" "MaxKeyCount"
    PanelAddress,  // "Panel" "MaxAddress"
    SysParam,      // 25: "SysParameter" "Enabled"
    KrlSysParam,   // "KRLEnabled"
    SyncSysParam,  // "SyncEnabled"
    NetSysParam,   // "NetEnabled"
    SnmpParam,     // "SNMPEnabled"
    EnableFirst,   // 30: "Enabled" of the 23 sections, Level to Panel
    EnableLast = EnableFirst + 22,
    CompTypeBegin,  // 53
    CompTypeEnd,    // 54
    Count
  };
  SC_CFG_OPTION();
  std::array<int32_t, Count> values;
};
static_assert(SC_CFG_OPTION::Count == 55);

// The compact record: 39 values.
struct SSSC_CFG_OPTION {
  enum : size_t {
    Level = 0,
    Component,
    Category,
    Source,
    Destination,
    SyncReference,
    Block,
    SalvoGroup,
    SalvoEntry,
    DataKeyList,
    SalvoKeyList,
    SalvoIncludeList,
    SourceIncludeList,
    DestinationIncludeList,
    Panel,
    PanelKeys,
    PanelAddress,
    LevelList,
    SysParam,  // 18
    KrlSysParam,
    SyncSysParam,
    EnableFirst,  // 21: "Enabled" of Level ... SalvoKeyList, Panel
    EnableIncludeFirst =
        EnableFirst + 12,  // 33: SalvoIncludeList, SourceIncludeList, DestinationIncludeList, LevelList
    CompTypeBegin = EnableIncludeFirst + 4,  // 37
    CompTypeEnd,
    Count
  };
  SSSC_CFG_OPTION();
  std::array<int32_t, Count> values;
};
static_assert(SSSC_CFG_OPTION::Count == 39);

// Records by model key (exact match); a later "Protocol" of the same key
// replaces an earlier one.
using SysCtrlCfgMap = std::map<std::string, std::unique_ptr<SC_CFG_OPTION>>;
using SSSCCtrlCfgMap = std::map<std::string, std::unique_ptr<SSSC_CFG_OPTION>>;

// Reads the file into the map through the description loader
// (CVkBDXPaneLoader::LoadSysCtrlCfgBDF and LoadSSSCCtrlCfgBDF, which define
// these). False, with an Event log line, when the file cannot be read; false
// without a message when it has no "Card" root.
bool LoadSysCtrlCfgBDF(const std::filesystem::path& path, SysCtrlCfgMap& map);
bool LoadSSSCCtrlCfgBDF(const std::filesystem::path& path, SSSCCtrlCfgMap& map);

// The file of the name in the folder: the exact name when it exists, else the
// entry whose name matches ignoring ASCII case (the smallest name of several) (the program names one
// file with different letter case in different places). The exact path when
// neither exists.
std::filesystem::path FindFileIgnoringCase(const std::filesystem::path& folder, const std::string& name);

}  // namespace VkBDXData
