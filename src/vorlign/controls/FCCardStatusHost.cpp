/*
 * Turns a card's state into what the status pages show: the voltage texts with their validity, the
 * power label and the SFP cells of a port. One function works the other way and switches a card's
 * power. Nothing is kept between calls, so a page has to call again to show a changed state.
 */
#include "vorlign/controls/FCCardStatusHost.h"

#include "vorlign/controls/FCCardHost.h"
#include "vorlign/core/VkException.h"

namespace VkControl {

void FillCardStatusBlock(tellan::CardStatusDialog& dlg, const CVkFrameControllerSubBoard& card) {
  QString rails[4];
  // Starts out valid so that a card without power shows "Power Off" four times with none of them
  // marked as abnormal.
  bool valid[4] = {true, true, true, true};
  if (card.IsPowerOn()) {
    rails[0] = CardText(card.GetV1Text());
    rails[1] = CardText(card.GetV2Text());
    rails[2] = CardText(card.GetV3Text());
    rails[3] = CardText(card.GetV4Text());
    valid[0] = card.IsV1Normal();
    valid[1] = card.IsV2Normal();
    valid[2] = card.IsV3Normal();
    valid[3] = card.IsV4Normal();
  } else {
    for (QString& rail : rails) rail = QStringLiteral("Power Off");
  }
  dlg.SetStautsData(card.GetTemperature(), rails[0], valid[0], rails[1], valid[1], rails[2], valid[2], rails[3],
                    valid[3], QString::number(card.GetErrorCount()), card.GetBoardNumber());
}

void FillCardPowerLabel(tellan::CardStatusDialog& dlg, const CVkFrameControllerSubBoard& card) {
  dlg.SetPowerStatusData(card.IsPowerOn() ? QStringLiteral("ON") : QStringLiteral("OFF"));
}

bool HasSfpColumns(const CVkFrameControllerIOCard& card) {
  const int variant = card.GetParserVariant();
  return variant == 3 || variant == 4;
}

CardSfpCells SfpCellsOf(const CVkFrameControllerSubbaordSFP* sfp, int port, bool poweredOn) {
  CardSfpCells cells;
  // A card without an SFP object is an expected case: the cells get fixed texts and the colour
  // keeps its default.
  if (!sfp) {
    cells.sfp = QStringLiteral("N/A");
    cells.power = QStringLiteral("-");
    return cells;
  }
  const FcSfpChannelCells c = FcSfpChannel(*sfp, port, poweredOn, FcSfpVenders());
  cells.sfp = QString::fromStdString(c.sfp);
  cells.power = QString::fromStdString(c.power);
  cells.colour = c.colour;
  return cells;
}

// The switch value is narrowed to 16 bits, and the caller gets no result back.
void SendCardPower(CVkFrameControllerSubBoard& card, uint32_t kind, platform::LPARAM on) {
  VK_TRY
    // The payload names the bound card itself.
    card.SetPowerManagement(kind, static_cast<uint16_t>(on), card.GetBoardNumber());
  VK_CATCH_VOID("SendCardPower()")
}

}  // namespace VkControl
