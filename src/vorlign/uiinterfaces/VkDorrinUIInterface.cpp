#include "vorlign/uiinterfaces/VkDorrinUIInterface.h"

#include "vorlign/devices/VkDeviceType.h"

namespace {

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
  m.discoveryEvent = 303001;
  return m;
}

}  // namespace

CVkDorrinUIInterface::CVkDorrinUIInterface() : CVkUSBBremtUIInterface(Model()) {}
