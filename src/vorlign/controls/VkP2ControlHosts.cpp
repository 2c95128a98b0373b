#include "vorlign/controls/VkP2ControlHosts.h"

#include "vorlign/controls/FCFrameControlCtrl.h"
#include "vorlign/controls/FCFrameHDToSDConverterCtrl.h"
#include "vorlign/controls/FCFrameInfoCtrl.h"
#include "vorlign/controls/FCFrameOutputReclockCtrl.h"
#include "vorlign/controls/FCFrameSNMPConfigCtrl.h"
#include "vorlign/controls/FCFrameStatusCtrl.h"
#include "vorlign/controls/FCFrameSummaryCtrl.h"
#include "vorlign/controls/SCCatEditorCtrl.h"
#include "vorlign/controls/SCCompEditorCtrl.h"
#include "vorlign/controls/SCDestinationEditorCtrl.h"
#include "vorlign/controls/SCLevelEditorCtrl.h"
#include "vorlign/controls/SCReentryEditorCtrl.h"
#include "vorlign/controls/SCSourceEditorCtrl.h"
#include "vorlign/controls/SCTielineEditorCtrl.h"

namespace VkControl {

// One line per host that exists, by control type.
std::map<uint32_t, CVkP2ControlFactory::HostType> ProgramHostTypes() {
  std::map<uint32_t, CVkP2ControlFactory::HostType> hosts;
  hosts[21] = CVkP2ControlFactory::HostTypeOf<CSCLevelEditorCtrl>();
  hosts[22] = CVkP2ControlFactory::HostTypeOf<CSCCompEditorCtrl>();
  hosts[24] = CVkP2ControlFactory::HostTypeOf<CSCSourceEditorCtrl>();
  hosts[25] = CVkP2ControlFactory::HostTypeOf<CSCDestinationEditorCtrl>();
  hosts[23] = CVkP2ControlFactory::HostTypeOf<CSCCatEditorCtrl>();
  hosts[26] = CVkP2ControlFactory::HostTypeOf<CSCReentryEditorCtrl>();
  hosts[27] = CVkP2ControlFactory::HostTypeOf<CSCTielineEditorCtrl>();
  hosts[39] = CVkP2ControlFactory::HostTypeOf<CFCFrameInfoCtrl>();
  hosts[40] = CVkP2ControlFactory::HostTypeOf<CFCFrameControlCtrl>();
  hosts[41] = CVkP2ControlFactory::HostTypeOf<CFCFrameStatusCtrl>();
  hosts[42] = CVkP2ControlFactory::HostTypeOf<CFCFrameSummaryCtrl>();
  hosts[44] = CVkP2ControlFactory::HostTypeOf<CFCFrameOutputReclockCtrl>();
  hosts[45] = CVkP2ControlFactory::HostTypeOf<CFCFrameHDToSDConverterCtrl>();
  hosts[46] = CVkP2ControlFactory::HostTypeOf<CFCFrameSNMPConfigCtrl>();
  return hosts;
}

}  // namespace VkControl
