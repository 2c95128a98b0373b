/*
 * Turns the type name of a control into a numeric code, and the code of a whole-page control into
 * the row that describes its page. Two constant tables hold the data: a short one pairs generic
 * names with codes, and a long one has a row for each page code. A name is looked up in the short
 * table first, then in the long one, and the resulting code can be handed to the second lookup,
 * which indexes the long table directly. That index is right only while the rows follow code order
 * without gaps, which the build checks. Nothing here changes at run time.
 */
#include "vorlign/bdx/BDXControlType.h"

#include <array>
#include <iterator>

#include "platform/Text.h"

namespace VkBDXData {

namespace {

// One generic control name with its code. The code is written out because the position does not
// give it: index 7 holds code 8, but index 8 holds code 10. Rows may therefore stand in any order,
// as this table is only searched by name. The array's declared size must grow with an added row,
// since surplus initializers do not compile; a size that is too large would leave rows with an
// empty name and code 0.
struct CONTROL_TYPE_NAME {
  // Views a string literal, so it stays valid for the whole run and nobody has to free it.
  std::string_view name;
  // Must stay below BDX_CONTROL_FIRST_PAGE. FindPageControl takes the codes 15 to 120 as page
  // rows, so a generic control numbered 15 would be answered with the row of HADeviceDuleChg.
  uint32_t code;
};

// Codes 9 and 13 have no name.
constexpr std::array<CONTROL_TYPE_NAME, 12> kControlTypeNames = {{
    {"ComboBox", 1},
    {"Slider", 2},
    {"Button", 3},
    {"EditBox", 4},
    {"PasswordBox", 5},
    {"IPAddress", 6},
    {"Static", 7},
    {"RadioButtonGroup", 8},
    {"VkMeter", 10},
    {"VkBarMeter", 11},
    {"CheckBox", 12},
    {"Picture", 14},
}};

// In code order, one row per code from 15 to 120. The view refreshes the
// pages of 15 to 117 with each status notification and finds their windows;
// 118 to 120 are made once and left alone.
constexpr BDX_PAGE_CONTROL kPageControls[] = {
    {15, "HADeviceDuleChg", "", "CHADeviceDuleChgCtrl", "CDlgRedundancy", "Corvane", 805, "IP2Control", true, true},
    {16, "SCInformation", "", "CSCSysInformationCtrl", "CDlgSystemInfo", "Corvane", 804, "CSCConfigControl", true,
     true},
    {17, "SCMatrixStatus", "", "CSCMatrixStatusCtrl", "CDlgMatrixStatus", "Corvane", 800, "CSCControl", true, true},
    {18, "SCMatrixPreset", "", "CSCMatrixPresetCtrl", "CDlgMatrixPreset", "Corvane", 801, "CSCControl", true, true},
    {19, "SCPanelStatus", "", "CSCPanelStatusCtrl", "CDlgPanelStatus", "Corvane", 802, "CSCControl", true, true},
    {20, "SCSalvoStatus", "", "CSCSalvoStatusCtrl", "CDlgSalvoStatus", "Corvane", 803, "CSCControl", true, true},
    {21, "SCLevelEditor", "", "CSCLevelEditorCtrl", "CDlgLevelEditor", "Corvane", 807, "CSCConfigControl", true, true},
    {22, "SCCompEditor", "", "CSCCompEditorCtrl", "CDlgCompEditor", "Corvane", 806, "CSCConfigControl", true, true},
    {23, "SCCatEditor", "", "CSCCatEditorCtrl", "CDlgCatEditor", "Corvane", 808, "CSCConfigControl", true, true},
    {24, "SCSourceEditor", "", "CSCSourceEditorCtrl", "CDlgSourceEditor", "Corvane", 809, "CSCConfigControl", true,
     true},
    {25, "SCDestEditor", "", "CSCDestinationEditorCtrl", "CDlgDestinationEditor", "Corvane", 810, "CSCConfigControl",
     true, true},
    {26, "SCReentryEditor", "", "CSCReentryEditorCtrl", "CDlgReentryEditor", "Corvane", 824, "CSCConfigControl", true,
     true},
    {27, "SCTielineEditor", "", "CSCTielineEditorCtrl", "CDlgTielineEditor", "Corvane", 825, "CSCConfigControl", true,
     true},
    {28, "SCBlockEditor", "", "CSCBlockEditorCtrl", "CDlgBlockEditor", "Corvane", 811, "CSCConfigControl", true, true},
    {29, "SCSalvoEditor", "", "CSCSalvoEditorCtrl", "CDlgSalvoEditor", "Corvane", 812, "CSCConfigControl", true, true},
    {30, "SCLevListEditor", "", "CSCLevelListEditorCtrl", "CDlgLevelListEditor", "Corvane", 813, "CSCConfigControl",
     true, true},
    {31, "SCSrcListEditor", "", "CSCSrcListEditorCtrl", "CDlgSrcListEditor", "Corvane", 814, "CSCConfigControl", true,
     true},
    {32, "SCDestListEditor", "", "CSCDestListEditorCtrl", "CDlgDestListEditor", "Corvane", 815, "CSCConfigControl",
     true, true},
    {33, "SCSlvListEditor", "", "CSCSlvListEditorCtrl", "CDlgSlvListEditor", "Corvane", 816, "CSCConfigControl", true,
     true},
    {34, "SCDKListEditor", "", "CSCDKListEditorCtrl", "CDlgDKListEditor", "Corvane", 820, "CSCConfigControl", true,
     true},
    {35, "SCSKListEditor", "", "CCSSKListEditorCtrl", "CDlgSKListEditor", "Corvane", 817, "CSCConfigControl", true,
     true},
    {36, "SCPanelEditor", "", "CSCPanelEditorCtrl", "CDlgPanelEditor", "Corvane", 818, "CSCConfigControl", true, true},
    {37, "SCSysParamEditor", "", "CSCSysParamEditorCtrl", "CDlgSysParamEditor", "Corvane", 819, "CSCConfigControl",
     true, true},
    {38, "SCConfiguration", "", "CSCSysParamEditorCtrl", "CDlgSysParamEditor", "Corvane", 819, "CSCConfigControl", true,
     true},
    {39, "FCFrameCtrlInfo", "", "CFCFrameInfoCtrl", "CDlgFrameControllerInfo", "Tellan", 1800, "CFCControl", true,
     true},
    {40, "FCFrameCtrlCtrls", "", "CFCFrameControlCtrl", "CDlgFrameControllerControl", "Tellan", 1801, "CFCControl",
     true, true},
    {41, "FCFrameCtrlStatus", "", "CFCFrameStatusCtrl", "CDlgFrameControllerStatus", "Tellan", 1803, "CFCControl", true,
     true},
    {42, "FCFrameCtrlSummary", "", "CFCFrameSummaryCtrl", "CDlgFrameControllerSummary", "Tellan", 1804, "CFCControl",
     true, true},
    {43, "FCFrameCtrlSwitch", "", "CFCFrameSwitchCtrl", "CDlgFrameControllerSwitch", "Tellan", 1805, "CFCControl", true,
     true},
    {44, "FCFrameCtrlOutputReclock", "", "CFCFrameOutputReclockCtrl", "CDlgFrameControllerOutputReclock", "Tellan",
     1816, "CFCControl", true, true},
    {45, "FCFrameCtrlHDToSDConverter", "", "CFCFrameHDToSDConverterCtrl", "CDlgFrameControllerHDtoSDConverter",
     "Tellan", 1817, "CFCControl", true, true},
    {46, "FCFrameCtrlSNMPCfg", "", "CFCFrameSNMPConfigCtrl", "CDlgFrameControllerSNMPConfig", "Tellan", 1825,
     "CFCControl", true, true},
    {47, "FCMatrixCtrlInfo", "", "CFCMatrixInfoCtrl", "CDlgMatrixInfo", "Tellan", 1806, "CFCMatrixControl", true, true},
    {48, "FCMatrixCtrlCtrls", "", "CFCMatrixControlCtrl", "CDlgMatrixControl", "Tellan", 1807, "CFCMatrixControl", true,
     true},
    {49, "FCMatrixCtrlStatus", "", "CFCMatrixStatusCtrl", "CFCDlgMatrixStatus", "Tellan", 1808, "CFCMatrixControl",
     true, true},
    {50, "FCInputCtrlInfo", "", "CFCInputInfoCtrl", "CDlgInputInfo", "Tellan", 1809, "CFCInputControl", true, true},
    {51, "FCInputCtrlStatus", "", "CFCInputStatusCtrl", "CDlgInputStatus", "Tellan", 1810, "CFCInputControl", true,
     true},
    {52, "FCInputCtrlStatusSFP", "", "CFCInputStatusSFPCtrl", "CDlgInputStatusSFP", "Tellan", 1813, "CFCInputControl",
     true, true},
    {53, "FCOutputCtrlInfo", "", "CFCOutputInfoCtrl", "CDlgOutputInfo", "Tellan", 1811, "CFCOutputControl", true, true},
    {54, "FCOutputCtrlStatus", "", "CFCOutputStatusCtrl", "CDlgOutputStatus", "Tellan", 1812, "CFCOutputControl", true,
     true},
    {55, "FCOutputCtrlStatusSFP", "", "CFCOutputStatusSFPCtrl", "CDlgOutputStatusSFP", "Tellan", 1814,
     "CFCOutputControl", true, true},
    {56, "FCPowerCtrlStatus", "", "CFCPowerStatusCtrl", "CDlgPowerStatus", "Tellan", 1815, "CFCPowerControl", true,
     true},
    {57, "FCBoardReportCtrl", "", "CFCBoardReportCtrl", "CDlgBoardReport", "Tellan", 1823, "CFCBoardsControl", true,
     true},
    {58, "FCPowerSupplyReportCtrl", "", "CFCPowerSupplyReportCtrl", "CDlgPowerSupplyReport", "Tellan", 1824,
     "CFCBoardsControl", true, true},
    {59, "OrvikSystemInfo", "", "COrvikSystemInfoCtrl", "CDlgOrvikSystemInfo", "Corvane", 830, "COrvikMatrixControl",
     true, true},
    {60, "OrvikPeltoSummary", "", "COrvikPeltoSummaryCtrl", "CDlgOrvikPeltoSummary", "Corvane", 850,
     "COrvikMatrixControl", true, true},
    {61, "OrvikPeltoInfo", "", "COrvikPeltoInfoCtrl", "CDlgOrvikPeltoInfo", "Corvane", 831, "COrvikPeltoControl", true,
     true},
    {62, "OrvikPeltoStatus", "", "COrvikPeltoStatusCtrl", "CDlgOrvikPeltoStatus", "Corvane", 832, "COrvikPeltoControl",
     true, true},
    {63, "OrvikPeltoPortCfg", "", "COrvikPeltoPortCfgCtrl", "CDlgOrvikPeltoPortCfg", "Corvane", 841,
     "COrvikPeltoControl", true, true},
    {64, "OrvikZarnInfo", "", "COrvikZarnInfoCtrl", "CDlgOrvikZarnInfo", "Corvane", 833, "COrvikZarnControl", true,
     true},
    {65, "OrvikZarnSwitch", "", "COrvikZarnSwitchCtrl", "CDlgFrameControllerSwitch", "Tellan", 1805,
     "COrvikZarnControl", true, true},
    {66, "OrvikZarnStatus", "", "COrvikZarnStatusCtrl", "CDlgOrvikZarnStatus", "Corvane", 834, "COrvikZarnControl",
     true, true},
    {67, "OrvikIOBoardSummary", "", "COrvikIOBoardSummaryCtrl", "CDlgOrvikIOBoardSummary", "Corvane", 849,
     "COrvikIOBoardsControl", true, true},
    {68, "OrvikIOBoardInfo", "", "COrvikIOBoardInfoCtrl", "CDlgOrvikIOBrdInfo", "Corvane", 856, "COrvikIOBoardControl",
     true, true},
    {69, "OrvikIOBoardDelay", "", "COrvikIOBoardDelayCtrl", "CDlgOrvikIOBrdDelay", "Corvane", 854,
     "COrvikIOBoardControl", true, true},
    {70, "OrvikInputSettings", "", "COrvikInputSettingsCtrl", "CDlgOrvikInputSettings", "Corvane", 853,
     "COrvikIOBoardControl", true, true},
    {71, "OrvikOutputSettings", "", "COrvikOutputSettingsCtrl", "CDlgOrvikOutputSettings", "Corvane", 853,
     "COrvikIOBoardControl", true, true},
    {72, "OrvikAESInputSettings", "OrvikAESOutputSettings", "COrvikAESIOSettingsCtrl", "CDlgOrvikAESIOSettings",
     "Corvane", 853, "COrvikIOBoardControl", true, true},
    {73, "OrvikAnalogInputSettings", "OrvikAnalogOutputSettings", "COrvikAnalogIOSettingsCtrl",
     "CDlgOrvikAnalogIOSettings", "Corvane", 853, "COrvikIOBoardControl", true, true},
    {74, "OrvikSAMatrixStatus", "", "COrvikSAMatrixStatusCtrl", "CDlgOrvikSAStatus", "Corvane", 855, "COrvikSAControl",
     true, true},
    {75, "OrvikSAZarnInformation", "", "COrvikSAZarnInfoCtrl", "CDlgOrvikZarnInfo", "Corvane", 833,
     "COrvikSAZarnControl", true, true},
    {76, "OrvikSAZarnSwitch", "", "COrvikSAZarnSwitchCtrl", "CDlgFrameControllerSwitch", "Tellan", 1805,
     "COrvikSAZarnControl", true, true},
    {77, "OrvikSAZarnStatus", "", "COrvikSAZarnStatusCtrl", "CDlgOrvikZarnStatus", "Corvane", 834,
     "COrvikSAZarnControl", true, true},
    {78, "OrvikSAIOBoardInfo", "", "COrvikSAIOBoardInfoCtrl", "CDlgOrvikSAIOBrdInfo", "Corvane", 835,
     "COrvikSASubBoardControl", true, true},
    {79, "OrvikSAIOBoardStatus", "", "COrvikSAIOBoardStatusCtrl", "CDlgOrvikSAIOBrdStatus", "Corvane", 836,
     "COrvikSASubBoardControl", true, true},
    {80, "OrvikSAIOBoardDelay", "", "COrvikSAIOBoardDelayCtrl", "CDlgOrvikIOBrdDelay", "Corvane", 854,
     "COrvikSASubBoardControl", true, true},
    {81, "OrvikSAInputSettings", "", "COrvikSAInputSettingsCtrl", "CDlgOrvikInputSettings", "Corvane", 853,
     "COrvikSASubBoardControl", true, true},
    {82, "OrvikSAOutputSettings", "", "COrvikSAOutputSettingsCtrl", "CDlgOrvikOutputSettings", "Corvane", 853,
     "COrvikSASubBoardControl", true, true},
    {83, "OrvikSAAESInputSettings", "OrvikSAAESOutputSettings", "COrvikSAAESIOSettingsCtrl", "CDlgOrvikAESIOSettings",
     "Corvane", 853, "COrvikSASubBoardControl", true, true},
    {84, "OrvikSAAnalogInputSettings", "OrvikSAAnalogOutputSettings", "COrvikSAAnalogIOSettingsCtrl",
     "CDlgOrvikAnalogIOSettings", "Corvane", 853, "COrvikSASubBoardControl", true, true},
    {85, "OrvikMUXDEMUX", "", "COrvikMuxDemuxCtrl", "CDlgOrvikMuxDelay", "Corvane", 852, "COrvikIOBoardControl", true,
     true},
    {86, "OrvikMUXDEMUXTimecode", "", "COrvikMuxDemuxTimecodeCtrl", "CDlgOrvikMuxDelay", "Corvane", 852,
     "COrvikIOBoardControl", true, true},
    {87, "SSSCInfo", "", "CSSSCInfoCtrl", "CDlgSSSCInfo", "Corvane", 838, "CSSSCControl", true, true},
    {88, "SSSCStatus", "", "CSSSCStatusCtrl", "CDlgSSSCStatus", "Corvane", 839, "CSSSCControl", true, true},
    {89, "SCinSSSCMatrixStatus", "", "CSCinSSSCMatrixStatusCtrl", "CDlgMatrixStatus", "Corvane", 800,
     "CSCinSSSCControl", true, true},
    {90, "SCinSSSCMatrixPreset", "", "CSCinSSSCMatrixPresetCtrl", "CDlgSSSCMatrixPreset", "Corvane", 801,
     "CSCinSSSCControl", true, true},
    {91, "SCinSSSCPanelStatus", "", "CSCinSSSCPanelStatusCtrl", "CDlgSSSCPanelStatus", "Corvane", 848,
     "CSCinSSSCControl", true, true},
    {92, "SCinSSSCSalvoStatus", "", "CSCinSSSCSalvoStatusCtrl", "CDlgSSSCSalvoStatus", "Corvane", 803,
     "CSCinSSSCControl", true, true},
    {93, "SCinSSSCLevelEditor", "", "CSCinSSSCLevelEditorCtrl", "CDlgLevelEditor", "Corvane", 807,
     "CSCinSSSCConfigControl", true, true},
    {94, "SCinSSSCCompEditor", "", "CSCinSSSCCompEditorCtrl", "CDlgCompEditor", "Corvane", 806,
     "CSCinSSSCConfigControl", true, true},
    {95, "SCinSSSCCatEditor", "", "CSCinSSSCCatEditorCtrl", "CDlgSSSCCatEditor", "Corvane", 808,
     "CSCinSSSCConfigControl", true, true},
    {96, "SCinSSSCSourceEditor", "", "CSCinSSSCSourceEditorCtrl", "CDlgSourceEditor", "Corvane", 809,
     "CSCinSSSCConfigControl", true, true},
    {97, "SCinSSSCDestEditor", "", "CSCinSSSCDestinationEditorCtrl", "CDlgDestinationEditor", "Corvane", 810,
     "CSCinSSSCConfigControl", true, true},
    {98, "SCinSSSCBlockEditor", "", "CSCinSSSCBlockEditorCtrl", "CDlgBlockEditor", "Corvane", 811,
     "CSCinSSSCConfigControl", true, true},
    {99, "SCinSSSCSalvoEditor", "", "CSCinSSSCSalvoEditorCtrl", "CDlgSalvoEditor", "Corvane", 812,
     "CSCinSSSCConfigControl", true, true},
    {100, "SCinSSSCDKListEditor", "", "CSCinSSSCDKListEditorCtrl", "CDlgDKListEditor", "Corvane", 820,
     "CSCinSSSCConfigControl", true, true},
    {101, "SCinSSSCSKListEditor", "", "CSCinSSSCSKListEditorCtrl", "CDlgSKListEditor", "Corvane", 817,
     "CSCinSSSCConfigControl", true, true},
    {102, "SCinSSSCLevListEditor", "", "CSCInSSSCLevelListEditorCtrl", "CDlgLevelListEditor", "Corvane", 813,
     "CSCinSSSCConfigControl", true, true},
    {103, "SCInSSSCSrcListEditor", "", "CSCInSSSCSrcListEditorCtrl", "CDlgSrcListEditor", "Corvane", 814,
     "CSCinSSSCConfigControl", true, true},
    {104, "SCInSSSCDestListEditor", "", "CSCInSSSCDestListEditorCtrl", "CDlgDestListEditor", "Corvane", 815,
     "CSCinSSSCConfigControl", true, true},
    {105, "SCInSSSCSlvListEditor", "", "CSCInSSSCSlvListEditorCtrl", "CDlgSlvListEditor", "Corvane", 816,
     "CSCinSSSCConfigControl", true, true},
    {106, "SCinSSSCPanelEditor", "", "CSCinSSSCPanelEditorCtrl", "CDlgPanelEditor", "Corvane", 818,
     "CSCinSSSCConfigControl", true, true},
    {107, "SCinSSSCSysParamEditor", "", "CSCinSSSCSysParamEditorCtrl", "CDlgSysParamEditor", "Corvane", 819,
     "CSCinSSSCConfigControl", true, true},
    {108, "SCinSSSCConfiguration", "", "CSCinSSSCSysParamEditorCtrl", "CDlgSysParamEditor", "Corvane", 819,
     "CSCinSSSCConfigControl", true, true},
    {109, "SCinSSSCInformation", "", "CSCinSSSCSysInfoCtrl", "CDlgSSSCSystemInfo", "Corvane", 847, "CSCinSSSCControl",
     true, true},
    {110, "SCinSSSCPortConfiguration", "", "", "", "", 0, "", false, false},
    {111, "SSSCIOBoardInfo", "", "CSSSCIOBrdInfoCtrl", "CDlgSSSCIOBrdInfo", "Corvane", 842, "CSSSCIOBoardControl", true,
     true},
    {112, "SSSCIOBoardConfig", "", "CSSSCIOBrdConfigCtrl", "CDlgSSSCIOBrdConfig", "Corvane", 844, "CSSSCIOBoardControl",
     true, true},
    {113, "SSSCIOBoardStatus", "", "CSSSCIOBrdStatusCtrl", "CDlgSSSCIOBrdStatus", "Corvane", 843, "CSSSCIOBoardControl",
     true, true},
    {114, "DrelmInfo", "", "CDrelmInfoCtrl", "CDlgDrelmInfo", "Hollin", 2100, "CDrelmControl", true, true},
    {115, "DrelmPanelStatus", "", "CDrelmPanelStatusCtrl", "CDlgDrelmPanelStatus", "Corvane", 802, "CSCControl", true,
     true},
    {116, "SCSysParamEditorSaltor3000", "", "CSCSysParamEditorSaltor3000Ctrl", "CDlgSysParamEditorSaltor3000",
     "Corvane", 858, "CSCConfigControl", true, true},
    {117, "SCInformationActiveStandby", "", "CSCSysInformationActiveStandbyCtrl", "CDlgSystemInfoActiveStandby",
     "Corvane", 859, "CSCConfigControl", true, true},
    {118, "DefaultInfo", "", "CVkDefaultInfoCtrl", "CDlgDefaultDevice", "Corvane", 862, "IP2Control", false, false},
    {119, "TouchConfiguration", "", "CTouchConfigurationCtrl", "CDlgTouchConfiguration", "Corvane", 861,
     "CSCConfigControl", false, false},
    {120, "ButtonColorConfiguration", "", "CButtonColorsCtrl", "CDlgButtonColors", "Corvane", 2173, "CSCConfigControl",
     false, false},
};

// Tests that the code of a row equals 15 plus its index, the rule FindPageControl relies on. Row 0
// must hold 15, row 57 must hold 72 and row 105 must hold 120. If the row of code 50 were taken
// out, code 51 would slide to index 35, where 15 + 35 = 50 is expected, and the result would be
// false. A repeated code fails too, because two different indexes cannot both lead to it.
constexpr bool InCodeOrder() {
  // The bound comes from the table itself, so an appended row is checked without a count to
  // update.
  for (size_t i = 0; i < std::size(kPageControls); ++i)
    if (kPageControls[i].code != BDX_CONTROL_FIRST_PAGE + i) return false;
  // True says nothing about the number of rows. With the row of code 120 dropped from the end the
  // test still passes, and FindPageControl then answers null for 120.
  return true;
}
// Stops the build when a row is out of place. Without this, FindPageControl would still return a
// non-null pointer, but to the row of another page, with that page's dialog and template. A new
// page type therefore goes at the end, next with code 121. A page in the middle cannot simply be
// deleted: either its row stays or all the codes after it are renumbered.
static_assert(InCodeOrder());

}  // namespace

// Scans the generic names, then the page names, and stops at the first match, so a page named like
// a generic control would not be found by its name. "slider" gives 2 and "scmatrixstatus" gives
// 17. Codes 9 and 13 are never returned, as no row carries them. The search is linear: an unknown
// name is compared with all 12 generic names, all 106 page names and the four second names before
// the answer is 0.
uint32_t BDXControlTypeFromName(std::string_view name) {
  for (const auto& entry : kControlTypeNames) {
    if (platform::EqualsNoCase(entry.name, name)) return entry.code;
  }
  // Order matters less here than in FindPageControl: the code is read from the matching row, not
  // worked out from its position.
  for (const auto& page : kPageControls) {
    if (platform::EqualsNoCase(page.type, name)) return page.code;
    // Rows 72, 73, 83 and 84 answer to two names, one for inputs and one for outputs.
    // "OrvikAESOutputSettings" gives 72, just as "OrvikAESInputSettings" does, so the code does
    // not tell which variant was asked for; a caller that needs to know must keep the name. The
    // test for an empty second name matters because the other rows have none: without it, an empty
    // name would match the first page row and come back as 15 instead of 0.
    if (!page.otherType.empty() && platform::EqualsNoCase(page.otherType, name)) return page.code;
  }
  // This value lies below the first page code, so passing it on to FindPageControl gives null and
  // a caller may chain the two lookups without testing in between.
  return BDX_CONTROL_UNKNOWN;
}

// Finds the row by arithmetic instead of a search. The pointer leads into the constant table, so
// it stays valid for the whole run and must not be deleted. A non-null result does not promise a
// page that can be built: code 110 returns a row with an empty host and template 0, so test the
// host before creating anything. Only the code identifies a row, since others share their details:
// 37 and 38 have the same host, dialog and template 819.
const BDX_PAGE_CONTROL* FindPageControl(uint32_t code) {
  // Codes below 15, the generic ones and 0 included, are turned away first, because the
  // subtraction is unsigned and would wrap: 14 - 15 becomes 4294967295. The offset is then held
  // against the row count. Code 120 gives 105, the last index of 106 rows, and passes; code 121
  // gives 106 and yields null. The limit follows the table when rows are appended.
  if (code < BDX_CONTROL_FIRST_PAGE || code - BDX_CONTROL_FIRST_PAGE >= std::size(kPageControls)) return nullptr;
  // Code 72 becomes index 57, the row of OrvikAESInputSettings.
  return &kPageControls[code - BDX_CONTROL_FIRST_PAGE];
}

}  // namespace VkBDXData
