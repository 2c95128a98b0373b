/*
 * Fills one model record with the Palvey's types, item keys, save types and titles and hands it to
 * the CVkEthernetBremtUIInterface constructor, so what sets this box apart is mostly data; in code
 * it overrides just the two online-update calls.
 */
#include "vorlign/uiinterfaces/VkEthernetPalveyUIInterface.h"

#include "vorlign/core/EventCodes.h"
#include "vorlign/devices/VkDeviceType.h"

namespace ethernetpalveyui {

EthernetBremtModel Model() {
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
  m.discoveryEvent = vkevent::PalveyDiscovered;
  m.palvey = true;
  return m;
}

}  // namespace ethernetpalveyui

CVkEthernetPalveyUIInterface::CVkEthernetPalveyUIInterface() : CVkEthernetBremtUIInterface(ethernetpalveyui::Model()) {}
