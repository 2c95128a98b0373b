#include "vorlign/uiinterfaces/VkEthernetDorrinUIInterface.h"

#include "vorlign/devices/VkDeviceType.h"

namespace {

EthernetBremtModel EthernetDorrinUiModel() {
  EthernetBremtModel m;
  m.boxType = DeviceType::EthernetDorrin;
  m.pairType = DeviceType::HADorrin;
  m.model = "Dorrin";
  m.parentItemName = "Dorrines";
  m.parentItemKey = 0x10150;
  m.deviceItemKey = 0x151;
  m.singleSaveType = 5;
  m.multiSaveType = 6;
  m.multiSaveName = "Save_Multiple_Dorrin";
  m.propertiesTitle = "Dorrin Properties";
  m.discoveryEvent = 303001;
  m.palvey = false;
  return m;
}

}  // namespace

CVkEthernetDorrinUIInterface::CVkEthernetDorrinUIInterface() : CVkEthernetBremtUIInterface(EthernetDorrinUiModel()) {}
