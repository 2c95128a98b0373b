/*
 * Describes matrix cards to the family base class through a table and replaces the answers that
 * depend on redundancy. A matrix card can have a partner, so the view may open on another device
 * than the one selected, and the show name can carry the card's role. Rows gives the type and the
 * input and output ranges the card covers.
 */
#include "vorlign/uiinterfaces/VkFrameCtrlMatrixUIInterface.h"

#include "vorlign/core/EventCodes.h"
#include "vorlign/devices/VkFrameControllerCard.h"
#include "vorlign/devices/VkHAFramecontroller.h"

namespace framectrlmatrixui {

FrameCtrlUiTable Table() {
  FrameCtrlUiTable t;
  t.className = "CVkFrameCtrlMatrixUIInterface";
  t.word = "Matrix";
  t.typeName = "Matrix";
  t.discoveryEvent = vkevent::MatrixCardDiscovered;
  t.connectWord = "Matrix Card";
  t.revertCommands = true;
  // Leaves out 1028, this interface's own item key, while listing those of the input (1029) and
  // output (1030) interfaces.
  t.refusedGroupKeys = {0, 48, 112, 769, 1025, 1029, 1030};
  t.typeInfo = "Matrices";
  t.deviceItemKey = 1028;
  t.matchFirmwareKind = true;
  t.groupTitle = "Frame Controller Matrix Properties";
  return t;
}

// Offsets count from 0 and the text from 1: offset 16 with count 16 gives "17 - 32".
std::string Range(int offset, int count) { return std::to_string(offset + 1) + " - " + std::to_string(offset + count); }

}  // namespace framectrlmatrixui

CVkFrameCtrlMatrixUIInterface::CVkFrameCtrlMatrixUIInterface()
    : CVkFrameCtrlFamilyUIInterface(framectrlmatrixui::Table()) {}

CVkDevicePtr CVkFrameCtrlMatrixUIInterface::GetViewDevice(const CVkDevicePtr& device) {
  auto card = std::dynamic_pointer_cast<CVkFrameControllerMatrix>(device);
  // A device that is not a matrix card comes back unchanged, and so does a null one.
  if (!card || card->IsPrimaryController()) return device;
  if (auto partner = card->GetPartnerController()) return partner;
  return device;
}

std::string CVkFrameCtrlMatrixUIInterface::GetDeviceShowName(const CVkDevicePtr& device) {
  auto card = std::dynamic_pointer_cast<CVkFrameControllerMatrix>(device);
  if (!card) return {};
  const std::string name = card->GetBoardShowName();
  auto pair = card->GetHAFrameController();
  // An inactive card shows its bare name, so "Standby" means a card that is active but not the
  // active controller.
  if (!card->IsActive() || !pair || !pair->IsSupportRedundantMatrix()) return name;
  return name + " - " + (card->IsActiveController() ? "Active" : "Standby");
}

CVkFrameCtrlFamilyUIInterface::PropertyRows CVkFrameCtrlMatrixUIInterface::Rows(const CVkDevicePtr& device) {
  auto card = std::dynamic_pointer_cast<CVkFrameControllerMatrix>(device);
  if (!card) return {};
  return {{"Type", card->GetBoardTypeText()},
          {"Input Range", framectrlmatrixui::Range(card->GetInputOffset(), card->GetInputCount())},
          {"Output Range", framectrlmatrixui::Range(card->GetOutputOffset(), card->GetOutputCount())}};
}
