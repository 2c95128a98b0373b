/*
 * Connects the code below the user interface to the objects that answer it, and disconnects it
 * again at exit. InstallProgramHooks sets the services first, then registers the device kinds, and
 * lets announcements through only after that. RemoveProgramHooks clears the hooks but leaves the
 * registered kinds in place.
 */
#include "vorlign/uiinterfaces/ProgramHooks.h"

#include "vorlign/communication/VkDiscoveryManager.h"
#include "vorlign/communication/VkDiscoveryP2Ethernet.h"
#include "vorlign/devices/ConfigModelLog.h"
#include "vorlign/devices/ControllerNetworkReader.h"
#include "vorlign/registry/BremtAnnounceKind.h"
#include "vorlign/registry/OrvikDeviceKinds.h"
#include "vorlign/registry/VkChassisAnnounceKinds.h"
#include "vorlign/registry/VkFrameControllerKinds.h"
#include "vorlign/registry/VkP2AnnounceProcessor.h"
#include "vorlign/registry/WenDiscoveryKinds.h"
#include "vorlign/uiinterfaces/SerialPortHookCalls.h"
#include "vorlign/uiinterfaces/UiInterfaceCalls.h"
#include "vorlign/uiinterfaces/VkDeviceUIInterfaceManager.h"

namespace {

// The setters receive plain addresses of these objects, so they have static storage and outlive
// every use of the hooks.
CUiInterfaceCalls g_uiInterfaceCalls;
CControllerNetworkReader g_controllerNetwork;
CConfigModelLog g_configLog;
CSerialPortHookCalls g_serialPortHooks;  // USB transport, discovery and consoles

}  // namespace

void InstallProgramHooks(const ProgramHooks& hooks) {
  SetUiServices(hooks.ui);
  SetUiExecutor(hooks.uiExecutor);
  SetMainFrameOperations(hooks.mainFrame);
  SetDeviceServices(hooks.devices);
  VkDiscovery::SetDiscoveryAlarms(hooks.discoveryAlarms);
  // A null member selects this layer's own object instead of being passed on, because null is how
  // RemoveProgramHooks takes the hook out.
  SetDeviceUiCalls(hooks.deviceUi != nullptr ? hooks.deviceUi : &g_uiInterfaceCalls);
  CSystemCtrlConfig_V3::SetControllerNetworkReader(hooks.controllerNetwork != nullptr ? hooks.controllerNetwork
                                                                                      : &g_controllerNetwork);
  CSCCommonCfg::SetLog(hooks.configLog != nullptr ? hooks.configLog : &g_configLog);
  corvane::InstallTextBitmapRenderer(hooks.textBitmaps);
  // Device kinds first: a processor takes the kinds registered when it is made.
  RegisterFrameControllerKinds();
  RegisterOrvikDeviceKinds();
  VkDiscovery::RegisterBremtAnnounceKind();
  // Wen discovery: before the discovery manager builds its objects.
  VkDiscovery::RegisterWenDiscoveryKinds();
  if (hooks.announceSink) {
    // The lambda looks the type up when it is called, and accepts it only if the manager has a UI
    // object for it.
    VkDiscovery::RegisterChassisAndPanelKinds(
        [](int32_t type) { return UIInterfaces().ForType(type).Get() != nullptr; });
    // Comes after every registration above, since a processor knows only the kinds present when it
    // is made.
    VkDiscovery::CVkP2AnnounceProcessor::InstallAnnounceSink();
  }
  SetVkAuthorityFactory(hooks.authority);
  VkCommunication::SetSerialPortHooks(&g_serialPortHooks);  // USB transport, discovery and consoles
}

void RemoveProgramHooks() {
  // The sink goes before the services, so new announcements are cut off before the things they may
  // need are taken away. Without a P2 discovery object there is nothing to detach.
  if (auto* discovery = VkDiscovery::CVkDiscoveryManager::GetInstance()->GetP2EthernetDiscovery())
    discovery->SetAnnounceSink(nullptr);
  SetUiServices(nullptr);
  SetUiExecutor(nullptr);
  SetMainFrameOperations(nullptr);
  SetDeviceServices(nullptr);
  VkDiscovery::SetDiscoveryAlarms(nullptr);
  SetDeviceUiCalls(nullptr);
  CSystemCtrlConfig_V3::SetControllerNetworkReader(nullptr);
  CSCCommonCfg::SetLog(nullptr);
  corvane::InstallTextBitmapRenderer(nullptr);
  SetVkAuthorityFactory(nullptr);
  // Clearing the factory stops a new authority from being built; the one already in use is a
  // separate hook and is cleared here.
  SetVkAuthority(nullptr);
  VkCommunication::SetSerialPortHooks(nullptr);  // USB transport, discovery and consoles
}
