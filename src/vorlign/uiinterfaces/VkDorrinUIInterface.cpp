/*
 * Fills the model record (type numbers, tree keys, save texts and discovery event) through which
 * the shared USB box interface serves the Dorrin; the constructor does no more than hand it over.
 */
#include "vorlign/uiinterfaces/VkDorrinUIInterface.h"

#include "vorlign/core/EventCodes.h"
#include "vorlign/devices/VkDeviceType.h"

namespace dorrinui {

UsbBremtModel Model() {
  UsbBremtModel m;
  m.boxType = DeviceType::Dorrin;
  m.pairType = DeviceType::HADorrin;
  m.model = "Dorrin";
  m.parentItemName = "Dorrines";
  m.parentItemKey = 0x10150;
  m.deviceItemKey = 0x151;
  m.singleSaveType = 5;
  m.multiSaveName = "Save_Multiple_Dorrin";
  m.discoveryEvent = vkevent::DorrinDiscovered;
  return m;
}

}  // namespace dorrinui

CVkDorrinUIInterface::CVkDorrinUIInterface() : CVkUSBBremtUIInterface(dorrinui::Model()) {}
