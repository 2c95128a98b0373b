/*
 * Copies the controller's address texts into the caller's struct and succeeds only when the
 * address is nonempty; a null device leaves the struct untouched.
 */
#include "vorlign/devices/ControllerNetworkReader.h"

#include "vorlign/devices/VkSystemController.h"

bool CControllerNetworkReader::ReadControllerNetwork(CVkSystemController* device,
                                                     CSystemCtrlConfig_V3::ControllerNetwork& out) {
  if (device == nullptr) return false;
  out.address = device->GetIPAddress();
  out.subnetMask = device->GetSubNet();
  out.gateway = device->GetGateway();
  return !out.address.empty();
}
