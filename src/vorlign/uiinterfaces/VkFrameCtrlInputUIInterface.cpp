/*
 * Describes input cards to the family base class through a table, and adds the rows that show the
 * card's type and input span. Titles, alarm texts, menu state and file matching all come from the
 * base, steered by that table.
 */
#include "vorlign/uiinterfaces/VkFrameCtrlInputUIInterface.h"

#include "vorlign/core/EventCodes.h"
#include "vorlign/devices/VkFrameControllerCard.h"

namespace framectrlinputui {

FrameCtrlUiTable Table() {
  FrameCtrlUiTable t;
  t.className = "CVkFrameCtrlInputUIInterface";
  t.word = "Input";
  t.typeName = "Input";
  t.discoveryEvent = vkevent::InputCardDiscovered;
  t.connectWord = "Input Card";
  t.fpgaText = true;
  t.revertCommands = true;
  // Names the keys of the matrix (1028) and output (1030) interfaces but not this one's own 1029.
  t.refusedGroupKeys = {0, 48, 112, 769, 1025, 1028, 1030};
  t.typeInfo = "Inputs";
  t.deviceItemKey = 1029;
  t.matchFirmwareKind = true;
  t.groupTitle = "Frame Controller Input Properties";
  return t;
}

}  // namespace framectrlinputui

CVkFrameCtrlInputUIInterface::CVkFrameCtrlInputUIInterface()
    : CVkFrameCtrlFamilyUIInterface(framectrlinputui::Table()) {}

CVkFrameCtrlFamilyUIInterface::PropertyRows CVkFrameCtrlInputUIInterface::Rows(const CVkDevicePtr& device) {
  auto card = std::dynamic_pointer_cast<CVkFrameControllerInput>(device);
  if (!card) return {};
  return {{"Type", card->GetBoardTypeText()},
          {"Start Input", Number(static_cast<uint16_t>(card->GetFirstInput()))},
          {"End Input", Number(static_cast<uint16_t>(card->GetLastInput()))}};
}
