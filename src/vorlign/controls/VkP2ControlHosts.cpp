/*
 * Builds the table that tells the factory which page class serves which control type. Each line
 * pairs a number with the two functions from HostTypeOf, one to make the page and one to find its
 * widget; filling the table makes no page. The factory copies it into its live map on first use,
 * and asks for it again when an empty maker is registered, to put the program's own entry back. An
 * entry alone is not enough: the factory's Find also wants a page-table row that names a host for
 * the same number.
 */
#include "vorlign/controls/VkP2ControlHosts.h"

#include "vorlign/controls/ButtonColorsCtrl.h"
#include "vorlign/controls/CSSKListEditorCtrl.h"
#include "vorlign/controls/DrelmInfoCtrl.h"
#include "vorlign/controls/DrelmPanelStatusCtrl.h"
#include "vorlign/controls/FCBoardReportCtrl.h"
#include "vorlign/controls/FCFrameControlCtrl.h"
#include "vorlign/controls/FCFrameHDToSDConverterCtrl.h"
#include "vorlign/controls/FCFrameInfoCtrl.h"
#include "vorlign/controls/FCFrameOutputReclockCtrl.h"
#include "vorlign/controls/FCFrameSNMPConfigCtrl.h"
#include "vorlign/controls/FCFrameStatusCtrl.h"
#include "vorlign/controls/FCFrameSummaryCtrl.h"
#include "vorlign/controls/FCFrameSwitchCtrl.h"
#include "vorlign/controls/FCInputInfoCtrl.h"
#include "vorlign/controls/FCInputStatusCtrl.h"
#include "vorlign/controls/FCInputStatusSFPCtrl.h"
#include "vorlign/controls/FCMatrixControlCtrl.h"
#include "vorlign/controls/FCMatrixInfoCtrl.h"
#include "vorlign/controls/FCMatrixStatusCtrl.h"
#include "vorlign/controls/FCOutputInfoCtrl.h"
#include "vorlign/controls/FCOutputStatusCtrl.h"
#include "vorlign/controls/FCOutputStatusSFPCtrl.h"
#include "vorlign/controls/FCPowerStatusCtrl.h"
#include "vorlign/controls/FCPowerSupplyReportCtrl.h"
#include "vorlign/controls/HADeviceDuleChgCtrl.h"
#include "vorlign/controls/OrvikAESIOSettingsCtrl.h"
#include "vorlign/controls/OrvikAnalogIOSettingsCtrl.h"
#include "vorlign/controls/OrvikIOBoardDelayCtrl.h"
#include "vorlign/controls/OrvikIOBoardInfoCtrl.h"
#include "vorlign/controls/OrvikIOBoardSummaryCtrl.h"
#include "vorlign/controls/OrvikInputSettingsCtrl.h"
#include "vorlign/controls/OrvikMuxDemuxCtrl.h"
#include "vorlign/controls/OrvikMuxDemuxTimecodeCtrl.h"
#include "vorlign/controls/OrvikOutputSettingsCtrl.h"
#include "vorlign/controls/OrvikPeltoInfoCtrl.h"
#include "vorlign/controls/OrvikPeltoPortCfgCtrl.h"
#include "vorlign/controls/OrvikPeltoStatusCtrl.h"
#include "vorlign/controls/OrvikPeltoSummaryCtrl.h"
#include "vorlign/controls/OrvikSAAESIOSettingsCtrl.h"
#include "vorlign/controls/OrvikSAAnalogIOSettingsCtrl.h"
#include "vorlign/controls/OrvikSAIOBoardDelayCtrl.h"
#include "vorlign/controls/OrvikSAIOBoardInfoCtrl.h"
#include "vorlign/controls/OrvikSAIOBoardStatusCtrl.h"
#include "vorlign/controls/OrvikSAInputSettingsCtrl.h"
#include "vorlign/controls/OrvikSAMatrixStatusCtrl.h"
#include "vorlign/controls/OrvikSAOutputSettingsCtrl.h"
#include "vorlign/controls/OrvikSAZarnInfoCtrl.h"
#include "vorlign/controls/OrvikSAZarnStatusCtrl.h"
#include "vorlign/controls/OrvikSAZarnSwitchCtrl.h"
#include "vorlign/controls/OrvikSystemInfoCtrl.h"
#include "vorlign/controls/OrvikZarnInfoCtrl.h"
#include "vorlign/controls/OrvikZarnStatusCtrl.h"
#include "vorlign/controls/OrvikZarnSwitchCtrl.h"
#include "vorlign/controls/SCBlockEditorCtrl.h"
#include "vorlign/controls/SCCatEditorCtrl.h"
#include "vorlign/controls/SCCompEditorCtrl.h"
#include "vorlign/controls/SCDKListEditorCtrl.h"
#include "vorlign/controls/SCDestListEditorCtrl.h"
#include "vorlign/controls/SCDestinationEditorCtrl.h"
#include "vorlign/controls/SCLevelEditorCtrl.h"
#include "vorlign/controls/SCLevelListEditorCtrl.h"
#include "vorlign/controls/SCMatrixPresetCtrl.h"
#include "vorlign/controls/SCMatrixStatusCtrl.h"
#include "vorlign/controls/SCPanelEditorCtrl.h"
#include "vorlign/controls/SCPanelStatusCtrl.h"
#include "vorlign/controls/SCReentryEditorCtrl.h"
#include "vorlign/controls/SCSalvoEditorCtrl.h"
#include "vorlign/controls/SCSalvoStatusCtrl.h"
#include "vorlign/controls/SCSlvListEditorCtrl.h"
#include "vorlign/controls/SCSourceEditorCtrl.h"
#include "vorlign/controls/SCSrcListEditorCtrl.h"
#include "vorlign/controls/SCSysInformationActiveStandbyCtrl.h"
#include "vorlign/controls/SCSysInformationCtrl.h"
#include "vorlign/controls/SCSysParamEditorCtrl.h"
#include "vorlign/controls/SCSysParamEditorSaltor3000Ctrl.h"
#include "vorlign/controls/SCTielineEditorCtrl.h"
#include "vorlign/controls/SCinSSSCEditorCtrls.h"
#include "vorlign/controls/SCinSSSCMatrixPresetCtrl.h"
#include "vorlign/controls/SCinSSSCMatrixStatusCtrl.h"
#include "vorlign/controls/SCinSSSCPanelStatusCtrl.h"
#include "vorlign/controls/SCinSSSCSalvoStatusCtrl.h"
#include "vorlign/controls/SCinSSSCSysInfoCtrl.h"
#include "vorlign/controls/SSSCIOBrdConfigCtrl.h"
#include "vorlign/controls/SSSCIOBrdInfoCtrl.h"
#include "vorlign/controls/SSSCIOBrdStatusCtrl.h"
#include "vorlign/controls/SSSCInfoCtrl.h"
#include "vorlign/controls/SSSCStatusCtrl.h"
#include "vorlign/controls/TouchConfigurationCtrl.h"
#include "vorlign/controls/VkDefaultInfoCtrl.h"

namespace VkControl {

// One line per host that exists, by control type.
std::map<uint32_t, CVkP2ControlFactory::HostType> ProgramHostTypes() {
  // A new map is built on each call and returned by value, so RegisterHostType can move an entry
  // out of it without spoiling a later restore. The factory's static map is initialised from this
  // function, so nothing in here may call back into the factory's registration or lookup: entering
  // that initialisation again is undefined behaviour.
  std::map<uint32_t, CVkP2ControlFactory::HostType> hosts;
  // HostTypeOf needs the complete class, which is why every host's header is included. The class
  // must take a QWidget parent and derive from both QWidget and IP2Control, or the line does not
  // compile. The order of the lines has no effect, but a number assigned twice silently keeps the
  // later class.
  hosts[15] = CVkP2ControlFactory::HostTypeOf<CHADeviceDuleChgCtrl>();
  hosts[16] = CVkP2ControlFactory::HostTypeOf<CSCSysInformationCtrl>();
  hosts[17] = CVkP2ControlFactory::HostTypeOf<CSCMatrixStatusCtrl>();
  hosts[18] = CVkP2ControlFactory::HostTypeOf<CSCMatrixPresetCtrl>();
  hosts[19] = CVkP2ControlFactory::HostTypeOf<CSCPanelStatusCtrl>();
  hosts[20] = CVkP2ControlFactory::HostTypeOf<CSCSalvoStatusCtrl>();
  hosts[21] = CVkP2ControlFactory::HostTypeOf<CSCLevelEditorCtrl>();
  hosts[22] = CVkP2ControlFactory::HostTypeOf<CSCCompEditorCtrl>();
  hosts[23] = CVkP2ControlFactory::HostTypeOf<CSCCatEditorCtrl>();
  hosts[24] = CVkP2ControlFactory::HostTypeOf<CSCSourceEditorCtrl>();
  hosts[25] = CVkP2ControlFactory::HostTypeOf<CSCDestinationEditorCtrl>();
  hosts[26] = CVkP2ControlFactory::HostTypeOf<CSCReentryEditorCtrl>();
  hosts[27] = CVkP2ControlFactory::HostTypeOf<CSCTielineEditorCtrl>();
  hosts[28] = CVkP2ControlFactory::HostTypeOf<CSCBlockEditorCtrl>();
  hosts[29] = CVkP2ControlFactory::HostTypeOf<CSCSalvoEditorCtrl>();
  hosts[30] = CVkP2ControlFactory::HostTypeOf<CSCLevelListEditorCtrl>();
  hosts[31] = CVkP2ControlFactory::HostTypeOf<CSCSrcListEditorCtrl>();
  hosts[32] = CVkP2ControlFactory::HostTypeOf<CSCDestListEditorCtrl>();
  hosts[33] = CVkP2ControlFactory::HostTypeOf<CSCSlvListEditorCtrl>();
  hosts[34] = CVkP2ControlFactory::HostTypeOf<CSCDKListEditorCtrl>();
  hosts[35] = CVkP2ControlFactory::HostTypeOf<CCSSKListEditorCtrl>();
  hosts[36] = CVkP2ControlFactory::HostTypeOf<CSCPanelEditorCtrl>();
  hosts[37] = CVkP2ControlFactory::HostTypeOf<CSCSysParamEditorCtrl>();
  // Codes 37 and 38 share one class but are separate entries, so registering another host for 37
  // leaves 38 as it is. A host can tell the two apart by the type in its control definition, which
  // CreateControl sets before InitControl.
  hosts[38] = CVkP2ControlFactory::HostTypeOf<CSCSysParamEditorCtrl>();
  hosts[39] = CVkP2ControlFactory::HostTypeOf<CFCFrameInfoCtrl>();
  hosts[40] = CVkP2ControlFactory::HostTypeOf<CFCFrameControlCtrl>();
  hosts[41] = CVkP2ControlFactory::HostTypeOf<CFCFrameStatusCtrl>();
  hosts[42] = CVkP2ControlFactory::HostTypeOf<CFCFrameSummaryCtrl>();
  hosts[43] = CVkP2ControlFactory::HostTypeOf<CFCFrameSwitchCtrl>();
  hosts[44] = CVkP2ControlFactory::HostTypeOf<CFCFrameOutputReclockCtrl>();
  hosts[45] = CVkP2ControlFactory::HostTypeOf<CFCFrameHDToSDConverterCtrl>();
  hosts[46] = CVkP2ControlFactory::HostTypeOf<CFCFrameSNMPConfigCtrl>();
  hosts[47] = CVkP2ControlFactory::HostTypeOf<CFCMatrixInfoCtrl>();
  hosts[48] = CVkP2ControlFactory::HostTypeOf<CFCMatrixControlCtrl>();
  hosts[49] = CVkP2ControlFactory::HostTypeOf<CFCMatrixStatusCtrl>();
  hosts[50] = CVkP2ControlFactory::HostTypeOf<CFCInputInfoCtrl>();
  hosts[51] = CVkP2ControlFactory::HostTypeOf<CFCInputStatusCtrl>();
  // The SFP pages have codes of their own, 52 and 55, beside the plain status pages 51 and 54. The
  // definition's type alone picks between them; the factory does not ask the device.
  hosts[52] = CVkP2ControlFactory::HostTypeOf<CFCInputStatusSFPCtrl>();
  hosts[53] = CVkP2ControlFactory::HostTypeOf<CFCOutputInfoCtrl>();
  hosts[54] = CVkP2ControlFactory::HostTypeOf<CFCOutputStatusCtrl>();
  hosts[55] = CVkP2ControlFactory::HostTypeOf<CFCOutputStatusSFPCtrl>();
  hosts[56] = CVkP2ControlFactory::HostTypeOf<CFCPowerStatusCtrl>();
  hosts[57] = CVkP2ControlFactory::HostTypeOf<CFCBoardReportCtrl>();
  hosts[58] = CVkP2ControlFactory::HostTypeOf<CFCPowerSupplyReportCtrl>();
  // The audio matrix, its frames' Pelto and controller pairs and I/O boards.
  hosts[59] = CVkP2ControlFactory::HostTypeOf<COrvikSystemInfoCtrl>();
  hosts[60] = CVkP2ControlFactory::HostTypeOf<COrvikPeltoSummaryCtrl>();
  hosts[61] = CVkP2ControlFactory::HostTypeOf<COrvikPeltoInfoCtrl>();
  hosts[62] = CVkP2ControlFactory::HostTypeOf<COrvikPeltoStatusCtrl>();
  hosts[63] = CVkP2ControlFactory::HostTypeOf<COrvikPeltoPortCfgCtrl>();
  hosts[64] = CVkP2ControlFactory::HostTypeOf<COrvikZarnInfoCtrl>();
  hosts[65] = CVkP2ControlFactory::HostTypeOf<COrvikZarnSwitchCtrl>();
  hosts[66] = CVkP2ControlFactory::HostTypeOf<COrvikZarnStatusCtrl>();
  hosts[67] = CVkP2ControlFactory::HostTypeOf<COrvikIOBoardSummaryCtrl>();
  hosts[68] = CVkP2ControlFactory::HostTypeOf<COrvikIOBoardInfoCtrl>();
  hosts[69] = CVkP2ControlFactory::HostTypeOf<COrvikIOBoardDelayCtrl>();
  // The audio I/O boards' settings pages, framed and standalone.
  hosts[70] = CVkP2ControlFactory::HostTypeOf<COrvikInputSettingsCtrl>();
  // The four standalone settings pages come in the same order 11 numbers higher: output settings
  // are 71 here and 82 there. Nothing in this function relies on that distance.
  hosts[71] = CVkP2ControlFactory::HostTypeOf<COrvikOutputSettingsCtrl>();
  hosts[72] = CVkP2ControlFactory::HostTypeOf<COrvikAESIOSettingsCtrl>();
  hosts[73] = CVkP2ControlFactory::HostTypeOf<COrvikAnalogIOSettingsCtrl>();
  // The standalone audio router.
  hosts[74] = CVkP2ControlFactory::HostTypeOf<COrvikSAMatrixStatusCtrl>();
  // Codes 75 to 77 match the framed pages 64 to 66, again 11 higher. The board pages do not keep
  // the distance: board information is 68 framed and 78 standalone.
  hosts[75] = CVkP2ControlFactory::HostTypeOf<COrvikSAZarnInfoCtrl>();
  hosts[76] = CVkP2ControlFactory::HostTypeOf<COrvikSAZarnSwitchCtrl>();
  hosts[77] = CVkP2ControlFactory::HostTypeOf<COrvikSAZarnStatusCtrl>();
  hosts[78] = CVkP2ControlFactory::HostTypeOf<COrvikSAIOBoardInfoCtrl>();
  hosts[79] = CVkP2ControlFactory::HostTypeOf<COrvikSAIOBoardStatusCtrl>();
  hosts[80] = CVkP2ControlFactory::HostTypeOf<COrvikSAIOBoardDelayCtrl>();
  hosts[81] = CVkP2ControlFactory::HostTypeOf<COrvikSAInputSettingsCtrl>();
  hosts[82] = CVkP2ControlFactory::HostTypeOf<COrvikSAOutputSettingsCtrl>();
  hosts[83] = CVkP2ControlFactory::HostTypeOf<COrvikSAAESIOSettingsCtrl>();
  hosts[84] = CVkP2ControlFactory::HostTypeOf<COrvikSAAnalogIOSettingsCtrl>();
  // The embedders' and de-embedders' groups and time codes.
  hosts[85] = CVkP2ControlFactory::HostTypeOf<COrvikMuxDemuxCtrl>();
  hosts[86] = CVkP2ControlFactory::HostTypeOf<COrvikMuxDemuxTimecodeCtrl>();
  // The small-scale chassis and its I/O boards.
  hosts[87] = CVkP2ControlFactory::HostTypeOf<CSSSCInfoCtrl>();
  hosts[88] = CVkP2ControlFactory::HostTypeOf<CSSSCStatusCtrl>();
  // The numbers jump because the lines are grouped by subject. Pages 87 and 88 are bound to the
  // chassis itself, while 111 to 113 are bound to one of its boards and reach the chassis through
  // the board's parent. Code 110 is left out on purpose of the page table, which names no host for
  // it, so Find would refuse an entry here anyway.
  hosts[111] = CVkP2ControlFactory::HostTypeOf<CSSSCIOBrdInfoCtrl>();
  hosts[112] = CVkP2ControlFactory::HostTypeOf<CSSSCIOBrdConfigCtrl>();
  hosts[113] = CVkP2ControlFactory::HostTypeOf<CSSSCIOBrdStatusCtrl>();
  // The status and information pages of the chassis's controller pair.
  hosts[89] = CVkP2ControlFactory::HostTypeOf<CSCinSSSCMatrixStatusCtrl>();
  // Codes 89 to 92 stand 72 above their plain counterparts 17 to 20, so matrix preset is 18 and
  // 90. System information breaks the run: 16 + 72 = 88 is the chassis's Status page, and its
  // counterpart is 109.
  hosts[90] = CVkP2ControlFactory::HostTypeOf<CSCinSSSCMatrixPresetCtrl>();
  hosts[91] = CVkP2ControlFactory::HostTypeOf<CSCinSSSCPanelStatusCtrl>();
  hosts[92] = CVkP2ControlFactory::HostTypeOf<CSCinSSSCSalvoStatusCtrl>();
  hosts[109] = CVkP2ControlFactory::HostTypeOf<CSCinSSSCSysInfoCtrl>();
  // The configuration pages of a small-scale chassis's controller pair.
  hosts[93] = CVkP2ControlFactory::HostTypeOf<CSCinSSSCLevelEditorCtrl>();
  // The distance of 72 holds from 21 and 93 up to 25 and 97. The reentry and tieline editors, 26
  // and 27, have no counterpart in this group, so the block editor is 28 and 98.
  hosts[94] = CVkP2ControlFactory::HostTypeOf<CSCinSSSCCompEditorCtrl>();
  hosts[95] = CVkP2ControlFactory::HostTypeOf<CSCinSSSCCatEditorCtrl>();
  hosts[96] = CVkP2ControlFactory::HostTypeOf<CSCinSSSCSourceEditorCtrl>();
  hosts[97] = CVkP2ControlFactory::HostTypeOf<CSCinSSSCDestinationEditorCtrl>();
  hosts[98] = CVkP2ControlFactory::HostTypeOf<CSCinSSSCBlockEditorCtrl>();
  hosts[99] = CVkP2ControlFactory::HostTypeOf<CSCinSSSCSalvoEditorCtrl>();
  hosts[100] = CVkP2ControlFactory::HostTypeOf<CSCinSSSCDKListEditorCtrl>();
  hosts[101] = CVkP2ControlFactory::HostTypeOf<CSCinSSSCSKListEditorCtrl>();
  // The four list editors 102 to 105 are spelled with a capital I, CSCInSSSC, unlike their
  // neighbours.
  hosts[102] = CVkP2ControlFactory::HostTypeOf<CSCInSSSCLevelListEditorCtrl>();
  hosts[103] = CVkP2ControlFactory::HostTypeOf<CSCInSSSCSrcListEditorCtrl>();
  hosts[104] = CVkP2ControlFactory::HostTypeOf<CSCInSSSCDestListEditorCtrl>();
  hosts[105] = CVkP2ControlFactory::HostTypeOf<CSCInSSSCSlvListEditorCtrl>();
  hosts[106] = CVkP2ControlFactory::HostTypeOf<CSCinSSSCPanelEditorCtrl>();
  hosts[107] = CVkP2ControlFactory::HostTypeOf<CSCinSSSCSysParamEditorCtrl>();
  // One class serves both 107 and 108, just as one serves 37 and 38.
  hosts[108] = CVkP2ControlFactory::HostTypeOf<CSCinSSSCSysParamEditorCtrl>();
  // The panel network's pages.
  hosts[114] = CVkP2ControlFactory::HostTypeOf<CDrelmInfoCtrl>();
  hosts[115] = CVkP2ControlFactory::HostTypeOf<CDrelmPanelStatusCtrl>();
  // This is a further system parameter page beside 37 and 38, as 117 is a further system
  // information page beside 16. The description has to name the right code, since the factory does
  // not choose by controller model.
  hosts[116] = CVkP2ControlFactory::HostTypeOf<CSCSysParamEditorSaltor3000Ctrl>();
  hosts[117] = CVkP2ControlFactory::HostTypeOf<CSCSysInformationActiveStandbyCtrl>();
  // This page is no fallback for unknown codes: a type without an entry makes Find return null and
  // CreateControl return false. It appears only when a definition asks for 118.
  hosts[118] = CVkP2ControlFactory::HostTypeOf<CVkDefaultInfoCtrl>();
  hosts[119] = CVkP2ControlFactory::HostTypeOf<CTouchConfigurationCtrl>();
  hosts[120] = CVkP2ControlFactory::HostTypeOf<CButtonColorsCtrl>();
  // The finished map holds 105 entries, the codes 15 to 120 without 110. A new host needs its
  // header, a line above and a page-table row naming a host; to be refreshed as well, that row
  // must be marked both refreshed and reachable.
  return hosts;
}

}  // namespace VkControl
