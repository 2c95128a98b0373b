/*
 * Hands the base its profile, then sets device type and alias.
 */
#include "vorlign/devices/VkOrvikSaltor1500.h"

CVkOrvikSaltor1500::CVkOrvikSaltor1500() : CVkOrvikZarn(kSaltor1500Profile) {
  SetDeviceType(DeviceType::OrvikSaltor1500);
  SetAlias("Saltor1500");
}

CVkOrvikSaltor1500::~CVkOrvikSaltor1500() = default;
