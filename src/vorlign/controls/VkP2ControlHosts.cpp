#include "vorlign/controls/VkP2ControlHosts.h"

#include "vorlign/controls/SCDestinationEditorCtrl.h"
#include "vorlign/controls/SCSourceEditorCtrl.h"

namespace VkControl {

// One line per host that exists, by control type.
std::map<uint32_t, CVkP2ControlFactory::HostType> ProgramHostTypes() {
  std::map<uint32_t, CVkP2ControlFactory::HostType> hosts;
  hosts[24] = CVkP2ControlFactory::HostTypeOf<CSCSourceEditorCtrl>();
  hosts[25] = CVkP2ControlFactory::HostTypeOf<CSCDestinationEditorCtrl>();
  return hosts;
}

}  // namespace VkControl
