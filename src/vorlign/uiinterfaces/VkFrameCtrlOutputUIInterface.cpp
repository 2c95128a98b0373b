/*
 * Describes output cards to the family base class through a table, and adds the rows that show the
 * card's type and output span. The base does the rest, including the download-complete text and
 * the firmware-kind check that the flags here turn on.
 */
#include "vorlign/uiinterfaces/VkFrameCtrlOutputUIInterface.h"

#include "vorlign/core/EventCodes.h"
#include "vorlign/devices/VkFrameControllerCard.h"

namespace framectrloutputui {

FrameCtrlUiTable Table() {
  FrameCtrlUiTable t;
  t.className = "CVkFrameCtrlOutputUIInterface";
  t.word = "Output";
  t.typeName = "Output";
  t.discoveryEvent = vkevent::OutputCardDiscovered;
  t.connectWord = "Output Card";
  t.fpgaText = true;
  t.revertCommands = true;
  // Names the keys of the matrix (1028) and input (1029) interfaces but not this one's own 1030.
  t.refusedGroupKeys = {0, 48, 112, 769, 1025, 1028, 1029};
  t.typeInfo = "Outputs";
  t.deviceItemKey = 1030;
  t.matchFirmwareKind = true;
  t.groupTitle = "Frame Controller Output Properties";
  return t;
}

}  // namespace framectrloutputui

CVkFrameCtrlOutputUIInterface::CVkFrameCtrlOutputUIInterface()
    : CVkFrameCtrlFamilyUIInterface(framectrloutputui::Table()) {}

CVkFrameCtrlFamilyUIInterface::PropertyRows CVkFrameCtrlOutputUIInterface::Rows(const CVkDevicePtr& device) {
  auto card = std::dynamic_pointer_cast<CVkFrameControllerOutput>(device);
  if (!card) return {};
  // Both numbers are cut to 16 bits before printing, so they stay within 0 to 65535.
  return {{"Type", card->GetBoardTypeText()},
          {"Start Output", Number(static_cast<uint16_t>(card->GetFirstOutput()))},
          {"End Output", Number(static_cast<uint16_t>(card->GetLastOutput()))}};
}
