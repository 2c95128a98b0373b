/*
 * Fills one model record with the Palvey box's types, item keys, save settings and discovery
 * event, then passes it to the shared USB Bremt base class, which the constructor here merely
 * forwards to.
 */
#include "vorlign/uiinterfaces/VkUSBPalveyUIInterface.h"

#include "vorlign/core/EventCodes.h"
#include "vorlign/devices/VkDeviceType.h"

namespace usbpalveyui {

UsbBremtModel Model() {
  UsbBremtModel m;
  m.boxType = DeviceType::USBPalvey;
  m.pairType = DeviceType::HAPalvey;
  m.model = "Palvey";
  m.parentItemName = "Palvey Modules";
  m.parentItemKey = 0x10550;
  m.deviceItemKey = 0x551;
  m.singleSaveType = 7;
  m.multiSaveName = "Save_Multiple_Palvey";
  m.discoveryEvent = vkevent::PalveyDiscovered;
  m.palvey = true;
  return m;
}

}  // namespace usbpalveyui

CVkUSBPalveyUIInterface::CVkUSBPalveyUIInterface() : CVkUSBBremtUIInterface(usbpalveyui::Model()) {}
