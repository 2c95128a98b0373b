#include "vorlign/controls/VkP2ControlHosts.h"

#include "vorlign/controls/SCCompEditorCtrl.h"
#include "vorlign/controls/SCLevelEditorCtrl.h"
#include "vorlign/controls/SCSourceEditorCtrl.h"

namespace VkControl {

// One line per host that exists, by control type.
std::map<uint32_t, CVkP2ControlFactory::HostType> ProgramHostTypes() {
  std::map<uint32_t, CVkP2ControlFactory::HostType> hosts;
  hosts[21] = CVkP2ControlFactory::HostTypeOf<CSCLevelEditorCtrl>();
  hosts[22] = CVkP2ControlFactory::HostTypeOf<CSCCompEditorCtrl>();
  hosts[24] = CVkP2ControlFactory::HostTypeOf<CSCSourceEditorCtrl>();
  return hosts;
}

}  // namespace VkControl
