#pragma once
// What the input and output card status hosts share: the status block and
// the power label from the card, the SFP cells of a channel, and the power
// command of the dialog's button.
#include <memory>

#include "tellan/CardStatusDialog.h"
#include "vorlign/controls/FCSfpDisplay.h"
#include "vorlign/devices/VkFrameControllerCard.h"

namespace VkControl {

// Temperature, rails, errors and card number; a card switched off shows
// "Power Off" on every rail and no rail alarm.
void FillCardStatusBlock(tellan::CardStatusDialog& dlg, const CVkFrameControllerSubBoard& card);
// "ON" or "OFF" for the power button.
void FillCardPowerLabel(tellan::CardStatusDialog& dlg, const CVkFrameControllerSubBoard& card);
// Whether the card's report has the SFP columns (the fiber variants).
bool HasSfpColumns(const CVkFrameControllerIOCard& card);

// The SFP cells of a channel, as the dialogs take them.
struct CardSfpCells {
  QString sfp;
  QString power;
  uint32_t colour = 0xFFFFFF;
};
CardSfpCells SfpCellsOf(const CVkFrameControllerSubbaordSFP* sfp, int port, bool poweredOn);

// "Set power management" of the dialog's button for the card, kind 1 for an
// input card and 2 for an output card.
void SendCardPower(CVkFrameControllerSubBoard& card, uint32_t kind, platform::LPARAM on);

}  // namespace VkControl
