#include "vorlign/controls/VkP2ControlHosts.h"

#include "vorlign/controls/ButtonColorsCtrl.h"
#include "vorlign/controls/CSSKListEditorCtrl.h"
#include "vorlign/controls/DrelmInfoCtrl.h"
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
#include "vorlign/controls/OrvikPeltoInfoCtrl.h"
#include "vorlign/controls/OrvikPeltoPortCfgCtrl.h"
#include "vorlign/controls/OrvikPeltoStatusCtrl.h"
#include "vorlign/controls/OrvikZarnInfoCtrl.h"
#include "vorlign/controls/OrvikZarnStatusCtrl.h"
#include "vorlign/controls/SCBlockEditorCtrl.h"
#include "vorlign/controls/SCCatEditorCtrl.h"
#include "vorlign/controls/SCCompEditorCtrl.h"
#include "vorlign/controls/SCDestListEditorCtrl.h"
#include "vorlign/controls/SCDestinationEditorCtrl.h"
#include "vorlign/controls/SCLevelEditorCtrl.h"
#include "vorlign/controls/SCLevelListEditorCtrl.h"
#include "vorlign/controls/SCMatrixPresetCtrl.h"
#include "vorlign/controls/SCMatrixStatusCtrl.h"
#include "vorlign/controls/SCPanelEditorCtrl.h"
#include "vorlign/controls/SCReentryEditorCtrl.h"
#include "vorlign/controls/SCSalvoEditorCtrl.h"
#include "vorlign/controls/SCSlvListEditorCtrl.h"
#include "vorlign/controls/SCSourceEditorCtrl.h"
#include "vorlign/controls/SCSrcListEditorCtrl.h"
#include "vorlign/controls/SCSysParamEditorCtrl.h"
#include "vorlign/controls/SCSysParamEditorSaltor3000Ctrl.h"
#include "vorlign/controls/SCTielineEditorCtrl.h"
#include "vorlign/controls/TouchConfigurationCtrl.h"

namespace VkControl {

// One line per host that exists, by control type.
std::map<uint32_t, CVkP2ControlFactory::HostType> ProgramHostTypes() {
  std::map<uint32_t, CVkP2ControlFactory::HostType> hosts;
  hosts[17] = CVkP2ControlFactory::HostTypeOf<CSCMatrixStatusCtrl>();
  hosts[18] = CVkP2ControlFactory::HostTypeOf<CSCMatrixPresetCtrl>();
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
  hosts[35] = CVkP2ControlFactory::HostTypeOf<CCSSKListEditorCtrl>();
  hosts[36] = CVkP2ControlFactory::HostTypeOf<CSCPanelEditorCtrl>();
  hosts[37] = CVkP2ControlFactory::HostTypeOf<CSCSysParamEditorCtrl>();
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
  hosts[52] = CVkP2ControlFactory::HostTypeOf<CFCInputStatusSFPCtrl>();
  hosts[53] = CVkP2ControlFactory::HostTypeOf<CFCOutputInfoCtrl>();
  hosts[54] = CVkP2ControlFactory::HostTypeOf<CFCOutputStatusCtrl>();
  hosts[55] = CVkP2ControlFactory::HostTypeOf<CFCOutputStatusSFPCtrl>();
  hosts[56] = CVkP2ControlFactory::HostTypeOf<CFCPowerStatusCtrl>();
  hosts[57] = CVkP2ControlFactory::HostTypeOf<CFCBoardReportCtrl>();
  hosts[58] = CVkP2ControlFactory::HostTypeOf<CFCPowerSupplyReportCtrl>();
  // The audio frame's Pelto and controller pairs.
  hosts[61] = CVkP2ControlFactory::HostTypeOf<COrvikPeltoInfoCtrl>();
  hosts[62] = CVkP2ControlFactory::HostTypeOf<COrvikPeltoStatusCtrl>();
  hosts[63] = CVkP2ControlFactory::HostTypeOf<COrvikPeltoPortCfgCtrl>();
  hosts[64] = CVkP2ControlFactory::HostTypeOf<COrvikZarnInfoCtrl>();
  hosts[66] = CVkP2ControlFactory::HostTypeOf<COrvikZarnStatusCtrl>();
  // The panel network's pages.
  hosts[114] = CVkP2ControlFactory::HostTypeOf<CDrelmInfoCtrl>();
  hosts[116] = CVkP2ControlFactory::HostTypeOf<CSCSysParamEditorSaltor3000Ctrl>();
  hosts[119] = CVkP2ControlFactory::HostTypeOf<CTouchConfigurationCtrl>();
  hosts[120] = CVkP2ControlFactory::HostTypeOf<CButtonColorsCtrl>();
  return hosts;
}

}  // namespace VkControl
