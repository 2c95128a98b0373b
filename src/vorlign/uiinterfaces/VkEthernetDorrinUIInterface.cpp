/*
 * Describes the Dorrin box as a set of constants and hands them to the shared Ethernet base class,
 * which does the work.
 */
#include "vorlign/uiinterfaces/VkEthernetDorrinUIInterface.h"

#include "vorlign/core/EventCodes.h"
#include "vorlign/devices/VkDeviceType.h"

namespace ethernetdorrinui {

EthernetBremtModel Model() {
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
  // The base class stores this pointer, not a copy, so the text must outlive the interface, as a
  // literal does.
  m.propertiesTitle = "Dorrin Properties";
  m.discoveryEvent = vkevent::DorrinDiscovered;
  m.palvey = false;
  return m;
}

}  // namespace ethernetdorrinui

CVkEthernetDorrinUIInterface::CVkEthernetDorrinUIInterface() : CVkEthernetBremtUIInterface(ethernetdorrinui::Model()) {}
