#include "vorlign/bdx/BDXControlType.h"

#include <array>

#include "platform/Text.h"

namespace VkBDXData {

namespace {

struct CONTROL_TYPE_NAME {
  std::string_view name;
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

// In code order, one row per code from 15 to 120.
constexpr std::array<BDX_PAGE_CONTROL, BDX_CONTROL_LAST_PAGE - BDX_CONTROL_FIRST_PAGE + 1> kPageControls = {{
    {15, "HADeviceDuleChg", "", "CHADeviceDuleChgCtrl", "CDlgRedundancy", "Corvane", 805, "IP2Control"},
    {16, "SCInformation", "", "CSCSysInformationCtrl", "CDlgSystemInfo", "Corvane", 804, "CSCConfigControl"},
    {17, "SCMatrixStatus", "", "CSCMatrixStatusCtrl", "CDlgMatrixStatus", "Corvane", 800, "CSCControl"},
    {18, "SCMatrixPreset", "", "CSCMatrixPresetCtrl", "CDlgMatrixPreset", "Corvane", 801, "CSCControl"},
    {19, "SCPanelStatus", "", "CSCPanelStatusCtrl", "CDlgPanelStatus", "Corvane", 802, "CSCControl"},
    {20, "SCSalvoStatus", "", "CSCSalvoStatusCtrl", "CDlgSalvoStatus", "Corvane", 803, "CSCControl"},
    {21, "SCLevelEditor", "", "CSCLevelEditorCtrl", "CDlgLevelEditor", "Corvane", 807, "CSCConfigControl"},
    {22, "SCCompEditor", "", "CSCCompEditorCtrl", "CDlgCompEditor", "Corvane", 806, "CSCConfigControl"},
    {23, "SCCatEditor", "", "CSCCatEditorCtrl", "CDlgCatEditor", "Corvane", 808, "CSCConfigControl"},
    {24, "SCSourceEditor", "", "CSCSourceEditorCtrl", "CDlgSourceEditor", "Corvane", 809, "CSCConfigControl"},
    {25, "SCDestEditor", "", "CSCDestinationEditorCtrl", "CDlgDestinationEditor", "Corvane", 810, "CSCConfigControl"},
    {26, "SCReentryEditor", "", "CSCReentryEditorCtrl", "CDlgReentryEditor", "Corvane", 824, "CSCConfigControl"},
    {27, "SCTielineEditor", "", "CSCTielineEditorCtrl", "CDlgTielineEditor", "Corvane", 825, "CSCConfigControl"},
    {28, "SCBlockEditor", "", "CSCBlockEditorCtrl", "CDlgBlockEditor", "Corvane", 811, "CSCConfigControl"},
    {29, "SCSalvoEditor", "", "CSCSalvoEditorCtrl", "CDlgSalvoEditor", "Corvane", 812, "CSCConfigControl"},
    {30, "SCLevListEditor", "", "CSCLevelListEditorCtrl", "CDlgLevelListEditor", "Corvane", 813, "CSCConfigControl"},
    {31, "SCSrcListEditor", "", "CSCSrcListEditorCtrl", "CDlgSrcListEditor", "Corvane", 814, "CSCConfigControl"},
    {32, "SCDestListEditor", "", "CSCDestListEditorCtrl", "CDlgDestListEditor", "Corvane", 815, "CSCConfigControl"},
    {33, "SCSlvListEditor", "", "CSCSlvListEditorCtrl", "CDlgSlvListEditor", "Corvane", 816, "CSCConfigControl"},
    {34, "SCDKListEditor", "", "CSCDKListEditorCtrl", "CDlgDKListEditor", "Corvane", 820, "CSCConfigControl"},
    {35, "SCSKListEditor", "", "CCSSKListEditorCtrl", "CDlgSKListEditor", "Corvane", 817, "CSCConfigControl"},
    {36, "SCPanelEditor", "", "CSCPanelEditorCtrl", "CDlgPanelEditor", "Corvane", 818, "CSCConfigControl"},
    {37, "SCSysParamEditor", "", "CSCSysParamEditorCtrl", "CDlgSysParamEditor", "Corvane", 819, "CSCConfigControl"},
    {38, "SCConfiguration", "", "CSCSysParamEditorCtrl", "CDlgSysParamEditor", "Corvane", 819, "CSCConfigControl"},
    {39, "FCFrameCtrlInfo", "", "CFCFrameInfoCtrl", "CDlgFrameControllerInfo", "Tellan", 1800, "CFCControl"},
    {40, "FCFrameCtrlCtrls", "", "CFCFrameControlCtrl", "CDlgFrameControllerControl", "Tellan", 1801, "CFCControl"},
    {41, "FCFrameCtrlStatus", "", "CFCFrameStatusCtrl", "CDlgFrameControllerStatus", "Tellan", 1803, "CFCControl"},
    {42, "FCFrameCtrlSummary", "", "CFCFrameSummaryCtrl", "CDlgFrameControllerSummary", "Tellan", 1804, "CFCControl"},
    {43, "FCFrameCtrlSwitch", "", "CFCFrameSwitchCtrl", "CDlgFrameControllerSwitch", "Tellan", 1805, "CFCControl"},
    {44, "FCFrameCtrlOutputReclock", "", "CFCFrameOutputReclockCtrl", "CDlgFrameControllerOutputReclock", "Tellan",
     1816, "CFCControl"},
    {45, "FCFrameCtrlHDToSDConverter", "", "CFCFrameHDToSDConverterCtrl", "CDlgFrameControllerHDtoSDConverter",
     "Tellan", 1817, "CFCControl"},
    {46, "FCFrameCtrlSNMPCfg", "", "CFCFrameSNMPConfigCtrl", "CDlgFrameControllerSNMPConfig", "Tellan", 1825,
     "CFCControl"},
    {47, "FCMatrixCtrlInfo", "", "CFCMatrixInfoCtrl", "CDlgMatrixInfo", "Tellan", 1806, "CFCMatrixControl"},
    {48, "FCMatrixCtrlCtrls", "", "CFCMatrixControlCtrl", "CDlgMatrixControl", "Tellan", 1807, "CFCMatrixControl"},
    {49, "FCMatrixCtrlStatus", "", "CFCMatrixStatusCtrl", "CFCDlgMatrixStatus", "Tellan", 1808, "CFCMatrixControl"},
    {50, "FCInputCtrlInfo", "", "CFCInputInfoCtrl", "CDlgInputInfo", "Tellan", 1809, "CFCInputControl"},
    {51, "FCInputCtrlStatus", "", "CFCInputStatusCtrl", "CDlgInputStatus", "Tellan", 1810, "CFCInputControl"},
    {52, "FCInputCtrlStatusSFP", "", "CFCInputStatusSFPCtrl", "CDlgInputStatusSFP", "Tellan", 1813, "CFCInputControl"},
    {53, "FCOutputCtrlInfo", "", "CFCOutputInfoCtrl", "CDlgOutputInfo", "Tellan", 1811, "CFCOutputControl"},
    {54, "FCOutputCtrlStatus", "", "CFCOutputStatusCtrl", "CDlgOutputStatus", "Tellan", 1812, "CFCOutputControl"},
    {55, "FCOutputCtrlStatusSFP", "", "CFCOutputStatusSFPCtrl", "CDlgOutputStatusSFP", "Tellan", 1814,
     "CFCOutputControl"},
    {56, "FCPowerCtrlStatus", "", "CFCPowerStatusCtrl", "CDlgPowerStatus", "Tellan", 1815, "CFCPowerControl"},
    {57, "FCBoardReportCtrl", "", "CFCBoardReportCtrl", "CDlgBoardReport", "Tellan", 1823, "CFCBoardsControl"},
    {58, "FCPowerSupplyReportCtrl", "", "CFCPowerSupplyReportCtrl", "CDlgPowerSupplyReport", "Tellan", 1824,
     "CFCBoardsControl"},
    {59, "OrvikSystemInfo", "", "COrvikSystemInfoCtrl", "CDlgOrvikSystemInfo", "Corvane", 830, "COrvikMatrixControl"},
    {60, "OrvikPeltoSummary", "", "COrvikPeltoSummaryCtrl", "CDlgOrvikPeltoSummary", "Corvane", 850,
     "COrvikMatrixControl"},
    {61, "OrvikPeltoInfo", "", "COrvikPeltoInfoCtrl", "CDlgOrvikPeltoInfo", "Corvane", 831, "COrvikPeltoControl"},
    {62, "OrvikPeltoStatus", "", "COrvikPeltoStatusCtrl", "CDlgOrvikPeltoStatus", "Corvane", 832, "COrvikPeltoControl"},
    {63, "OrvikPeltoPortCfg", "", "COrvikPeltoPortCfgCtrl", "CDlgOrvikPeltoPortCfg", "Corvane", 841,
     "COrvikPeltoControl"},
    {64, "OrvikZarnInfo", "", "COrvikZarnInfoCtrl", "CDlgOrvikZarnInfo", "Corvane", 833, "COrvikZarnControl"},
    {65, "OrvikZarnSwitch", "", "COrvikZarnSwitchCtrl", "CDlgFrameControllerSwitch", "Tellan", 1805,
     "COrvikZarnControl"},
    {66, "OrvikZarnStatus", "", "COrvikZarnStatusCtrl", "CDlgOrvikZarnStatus", "Corvane", 834, "COrvikZarnControl"},
    {67, "OrvikIOBoardSummary", "", "COrvikIOBoardSummaryCtrl", "CDlgOrvikIOBoardSummary", "Corvane", 849,
     "COrvikIOBoardsControl"},
    {68, "OrvikIOBoardInfo", "", "COrvikIOBoardInfoCtrl", "CDlgOrvikIOBrdInfo", "Corvane", 856, "COrvikIOBoardControl"},
    {69, "OrvikIOBoardDelay", "", "COrvikIOBoardDelayCtrl", "CDlgOrvikIOBrdDelay", "Corvane", 854,
     "COrvikIOBoardControl"},
    {70, "OrvikInputSettings", "", "COrvikInputSettingsCtrl", "CDlgOrvikInputSettings", "Corvane", 853,
     "COrvikIOBoardControl"},
    {71, "OrvikOutputSettings", "", "COrvikOutputSettingsCtrl", "CDlgOrvikOutputSettings", "Corvane", 853,
     "COrvikIOBoardControl"},
    {72, "OrvikAESInputSettings", "OrvikAESOutputSettings", "COrvikAESIOSettingsCtrl", "CDlgOrvikAESIOSettings",
     "Corvane", 853, "COrvikIOBoardControl"},
    {73, "OrvikAnalogInputSettings", "OrvikAnalogOutputSettings", "COrvikAnalogIOSettingsCtrl",
     "CDlgOrvikAnalogIOSettings", "Corvane", 853, "COrvikIOBoardControl"},
    {74, "OrvikSAMatrixStatus", "", "COrvikSAMatrixStatusCtrl", "CDlgOrvikSAStatus", "Corvane", 855, "COrvikSAControl"},
    {75, "OrvikSAZarnInformation", "", "COrvikSAZarnInfoCtrl", "CDlgOrvikZarnInfo", "Corvane", 833,
     "COrvikSAZarnControl"},
    {76, "OrvikSAZarnSwitch", "", "COrvikSAZarnSwitchCtrl", "CDlgFrameControllerSwitch", "Tellan", 1805,
     "COrvikSAZarnControl"},
    {77, "OrvikSAZarnStatus", "", "COrvikSAZarnStatusCtrl", "CDlgOrvikZarnStatus", "Corvane", 834,
     "COrvikSAZarnControl"},
    {78, "OrvikSAIOBoardInfo", "", "COrvikSAIOBoardInfoCtrl", "CDlgOrvikSAIOBrdInfo", "Corvane", 835,
     "COrvikSASubBoardControl"},
    {79, "OrvikSAIOBoardStatus", "", "COrvikSAIOBoardStatusCtrl", "CDlgOrvikSAIOBrdStatus", "Corvane", 836,
     "COrvikSASubBoardControl"},
    {80, "OrvikSAIOBoardDelay", "", "COrvikSAIOBoardDelayCtrl", "CDlgOrvikIOBrdDelay", "Corvane", 854,
     "COrvikSASubBoardControl"},
    {81, "OrvikSAInputSettings", "", "COrvikSAInputSettingsCtrl", "CDlgOrvikInputSettings", "Corvane", 853,
     "COrvikSASubBoardControl"},
    {82, "OrvikSAOutputSettings", "", "COrvikSAOutputSettingsCtrl", "CDlgOrvikOutputSettings", "Corvane", 853,
     "COrvikSASubBoardControl"},
    {83, "OrvikSAAESInputSettings", "OrvikSAAESOutputSettings", "COrvikSAAESIOSettingsCtrl", "CDlgOrvikAESIOSettings",
     "Corvane", 853, "COrvikSASubBoardControl"},
    {84, "OrvikSAAnalogInputSettings", "OrvikSAAnalogOutputSettings", "COrvikSAAnalogIOSettingsCtrl",
     "CDlgOrvikAnalogIOSettings", "Corvane", 853, "COrvikSASubBoardControl"},
    {85, "OrvikMUXDEMUX", "", "COrvikMuxDemuxCtrl", "CDlgOrvikMuxDelay", "Corvane", 852, "COrvikIOBoardControl"},
    {86, "OrvikMUXDEMUXTimecode", "", "COrvikMuxDemuxTimecodeCtrl", "CDlgOrvikMuxDelay", "Corvane", 852,
     "COrvikIOBoardControl"},
    {87, "SSSCInfo", "", "CSSSCInfoCtrl", "CDlgSSSCInfo", "Corvane", 838, "CSSSCControl"},
    {88, "SSSCStatus", "", "CSSSCStatusCtrl", "CDlgSSSCStatus", "Corvane", 839, "CSSSCControl"},
    {89, "SCinSSSCMatrixStatus", "", "CSCinSSSCMatrixStatusCtrl", "CDlgMatrixStatus", "Corvane", 800,
     "CSCinSSSCControl"},
    {90, "SCinSSSCMatrixPreset", "", "CSCinSSSCMatrixPresetCtrl", "CDlgSSSCMatrixPreset", "Corvane", 801,
     "CSCinSSSCControl"},
    {91, "SCinSSSCPanelStatus", "", "CSCinSSSCPanelStatusCtrl", "CDlgSSSCPanelStatus", "Corvane", 848,
     "CSCinSSSCControl"},
    {92, "SCinSSSCSalvoStatus", "", "CSCinSSSCSalvoStatusCtrl", "CDlgSSSCSalvoStatus", "Corvane", 803,
     "CSCinSSSCControl"},
    {93, "SCinSSSCLevelEditor", "", "CSCinSSSCLevelEditorCtrl", "CDlgLevelEditor", "Corvane", 807,
     "CSCinSSSCConfigControl"},
    {94, "SCinSSSCCompEditor", "", "CSCinSSSCCompEditorCtrl", "CDlgCompEditor", "Corvane", 806,
     "CSCinSSSCConfigControl"},
    {95, "SCinSSSCCatEditor", "", "CSCinSSSCCatEditorCtrl", "CDlgSSSCCatEditor", "Corvane", 808,
     "CSCinSSSCConfigControl"},
    {96, "SCinSSSCSourceEditor", "", "CSCinSSSCSourceEditorCtrl", "CDlgSourceEditor", "Corvane", 809,
     "CSCinSSSCConfigControl"},
    {97, "SCinSSSCDestEditor", "", "CSCinSSSCDestinationEditorCtrl", "CDlgDestinationEditor", "Corvane", 810,
     "CSCinSSSCConfigControl"},
    {98, "SCinSSSCBlockEditor", "", "CSCinSSSCBlockEditorCtrl", "CDlgBlockEditor", "Corvane", 811,
     "CSCinSSSCConfigControl"},
    {99, "SCinSSSCSalvoEditor", "", "CSCinSSSCSalvoEditorCtrl", "CDlgSalvoEditor", "Corvane", 812,
     "CSCinSSSCConfigControl"},
    {100, "SCinSSSCDKListEditor", "", "CSCinSSSCDKListEditorCtrl", "CDlgDKListEditor", "Corvane", 820,
     "CSCinSSSCConfigControl"},
    {101, "SCinSSSCSKListEditor", "", "CSCinSSSCSKListEditorCtrl", "CDlgSKListEditor", "Corvane", 817,
     "CSCinSSSCConfigControl"},
    {102, "SCinSSSCLevListEditor", "", "CSCInSSSCLevelListEditorCtrl", "CDlgLevelListEditor", "Corvane", 813,
     "CSCinSSSCConfigControl"},
    {103, "SCInSSSCSrcListEditor", "", "CSCInSSSCSrcListEditorCtrl", "CDlgSrcListEditor", "Corvane", 814,
     "CSCinSSSCConfigControl"},
    {104, "SCInSSSCDestListEditor", "", "CSCInSSSCDestListEditorCtrl", "CDlgDestListEditor", "Corvane", 815,
     "CSCinSSSCConfigControl"},
    {105, "SCInSSSCSlvListEditor", "", "CSCInSSSCSlvListEditorCtrl", "CDlgSlvListEditor", "Corvane", 816,
     "CSCinSSSCConfigControl"},
    {106, "SCinSSSCPanelEditor", "", "CSCinSSSCPanelEditorCtrl", "CDlgPanelEditor", "Corvane", 818,
     "CSCinSSSCConfigControl"},
    {107, "SCinSSSCSysParamEditor", "", "CSCinSSSCSysParamEditorCtrl", "CDlgSysParamEditor", "Corvane", 819,
     "CSCinSSSCConfigControl"},
    {108, "SCinSSSCConfiguration", "", "CSCinSSSCSysParamEditorCtrl", "CDlgSysParamEditor", "Corvane", 819,
     "CSCinSSSCConfigControl"},
    {109, "SCinSSSCInformation", "", "CSCinSSSCSysInfoCtrl", "CDlgSSSCSystemInfo", "Corvane", 847, "CSCinSSSCControl"},
    {110, "SCinSSSCPortConfiguration", "", "", "", "", 0, ""},
    {111, "SSSCIOBoardInfo", "", "CSSSCIOBrdInfoCtrl", "CDlgSSSCIOBrdInfo", "Corvane", 842, "CSSSCIOBoardControl"},
    {112, "SSSCIOBoardConfig", "", "CSSSCIOBrdConfigCtrl", "CDlgSSSCIOBrdConfig", "Corvane", 844,
     "CSSSCIOBoardControl"},
    {113, "SSSCIOBoardStatus", "", "CSSSCIOBrdStatusCtrl", "CDlgSSSCIOBrdStatus", "Corvane", 843,
     "CSSSCIOBoardControl"},
    {114, "DrelmInfo", "", "CDrelmInfoCtrl", "CDlgDrelmInfo", "Hollin", 2100, "CDrelmControl"},
    {115, "DrelmPanelStatus", "", "CDrelmPanelStatusCtrl", "CDlgDrelmPanelStatus", "Corvane", 802, "CSCControl"},
    {116, "SCSysParamEditorSaltor3000", "", "CSCSysParamEditorSaltor3000Ctrl", "CDlgSysParamEditorSaltor3000",
     "Corvane", 858, "CSCConfigControl"},
    {117, "SCInformationActiveStandby", "", "CSCSysInformationActiveStandbyCtrl", "CDlgSystemInfoActiveStandby",
     "Corvane", 859, "CSCConfigControl"},
    {118, "DefaultInfo", "", "CVkDefaultInfoCtrl", "CDlgDefaultDevice", "Corvane", 862, "IP2Control"},
    {119, "TouchConfiguration", "", "CTouchConfigurationCtrl", "CDlgTouchConfiguration", "Corvane", 861,
     "CSCConfigControl"},
    {120, "ButtonColorConfiguration", "", "CButtonColorsCtrl", "CDlgButtonColors", "Corvane", 2173, "CSCConfigControl"},
}};

constexpr bool InCodeOrder() {
  for (size_t i = 0; i < kPageControls.size(); ++i)
    if (kPageControls[i].code != BDX_CONTROL_FIRST_PAGE + i) return false;
  return true;
}
static_assert(InCodeOrder());

}  // namespace

uint32_t BDXControlTypeFromName(std::string_view name) {
  for (const auto& entry : kControlTypeNames) {
    if (platform::EqualsNoCase(entry.name, name)) return entry.code;
  }
  for (const auto& page : kPageControls) {
    if (platform::EqualsNoCase(page.type, name)) return page.code;
    if (!page.otherType.empty() && platform::EqualsNoCase(page.otherType, name)) return page.code;
  }
  return BDX_CONTROL_UNKNOWN;
}

const BDX_PAGE_CONTROL* FindPageControl(uint32_t code) {
  if (code < BDX_CONTROL_FIRST_PAGE || code > BDX_CONTROL_LAST_PAGE) return nullptr;
  return &kPageControls[code - BDX_CONTROL_FIRST_PAGE];
}

}  // namespace VkBDXData
