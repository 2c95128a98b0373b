/*
 * Describes power supplies to the family base class through a table, with the board type as the
 * one property row.
 */
#include "vorlign/uiinterfaces/VkFrameCtrlPowerUIInterface.h"

#include "vorlign/core/EventCodes.h"
#include "vorlign/devices/VkFrameControllerCard.h"

namespace framectrlpowerui {

FrameCtrlUiTable Table() {
  FrameCtrlUiTable t;
  t.className = "CVkFrameCtrlPowerUIInterface";
  t.word = "Power";
  t.typeName = "Power Supply";
  t.discoveryEvent = vkevent::FrameControllerDiscovered;
  t.connectWord = "Power Supply";
  t.refusedGroupKeys = {0, 48, 112, 769, 1025, 1028, 1029};
  t.typeInfo = "Power Supplies";
  t.images[0] = 15, t.images[1] = 16, t.images[2] = 15;
  t.deviceItemKey = 1031;
  // The power supply's group keeps the output card's title.
  t.groupTitle = "Frame Controller Output Properties";
  // The flags for revert commands, download text and firmware kind keep their false defaults, so
  // the revert items are not enabled, no download text is given and files match on image type
  // alone.
  return t;
}

}  // namespace framectrlpowerui

CVkFrameCtrlPowerUIInterface::CVkFrameCtrlPowerUIInterface()
    : CVkFrameCtrlFamilyUIInterface(framectrlpowerui::Table()) {}

CVkFrameCtrlFamilyUIInterface::PropertyRows CVkFrameCtrlPowerUIInterface::Rows(const CVkDevicePtr& device) {
  // The general card class is enough here, as the type text is all that is read.
  auto card = std::dynamic_pointer_cast<CVkFrameControllerSubBoard>(device);
  if (!card) return {};
  return {{"Type", card->GetBoardTypeText()}};
}
