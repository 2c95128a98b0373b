/*
 * Supplies the configuration model with a callback that copies address, mask and gateway out of a
 * controller device.
 */
#include "vorlign/shell/ControllerNetwork.h"

#include "corvane/model/SystemCtrlConfig_V3.h"
#include "vorlign/devices/VkSystemController.h"

namespace {

bool ReadControllerNetwork(CVkSystemController* device, CSystemCtrlConfig_V3::ControllerNetwork& out) {
  // Without a device the output stays untouched and false tells the caller so.
  if (!device) return false;
  out.address = device->GetIPAddress();
  out.subnetMask = device->GetSubNet();
  out.gateway = device->GetGateway();
  return true;
}

}  // namespace

void InstallControllerNetworkReader() { CSystemCtrlConfig_V3::SetControllerNetworkReader(&ReadControllerNetwork); }
