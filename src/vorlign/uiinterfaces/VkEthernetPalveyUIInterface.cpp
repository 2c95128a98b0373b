#include "vorlign/uiinterfaces/VkEthernetPalveyUIInterface.h"

#include "vorlign/devices/VkDeviceType.h"

namespace {

EthernetBremtModel EthernetPalveyUiModel() {
  EthernetBremtModel m;
  m.boxType = DeviceType::EthernetPalvey;
  m.pairType = DeviceType::HAPalvey;
  m.model = "Palvey";
  m.parentItemName = "Palvey Modules";
  m.parentItemKey = 0x10550;
  m.deviceItemKey = 0x551;
  m.singleSaveType = 7;
  m.multiSaveType = 8;
  m.multiSaveName = "Save_Multiple_Palvey";
  m.propertiesTitle = "Palvey Properties";
  m.discoveryEvent = 304001;
  m.palvey = true;
  return m;
}

}  // namespace

CVkEthernetPalveyUIInterface::CVkEthernetPalveyUIInterface() : CVkEthernetBremtUIInterface(EthernetPalveyUiModel()) {}
