/*
 * Helpers for the card pages: they find a matrix card's partner and the card in the primary
 * position, ask cards for new data, open a card's view and turn card values into text. The
 * functions taking a card pointer accept null, so pages can pass on a lookup's result untested.
 */
#include "vorlign/controls/FCCardHost.h"

#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkHAFramecontroller.h"
#include "vorlign/uiinterfaces/MainFrameOperations.h"

namespace VkControl {

MatrixCardPtr MatrixPartner(const MatrixCardPtr& card) {
  // A partner of another card type fails the cast and gives null, just like no partner at all.
  return card ? std::dynamic_pointer_cast<CVkFrameControllerMatrix>(card->GetPartnerController()) : nullptr;
}

bool HasRedundantMatrices(const MatrixCardPtr& card) {
  auto pair = card ? card->GetHAFrameController() : nullptr;
  return pair && pair->IsSupportRedundantMatrix();
}

MatrixCardPtr PrimaryMatrixCard(const MatrixCardPtr& card) {
  if (!card || !HasRedundantMatrices(card)) return card;
  // Can be null although a card was given: when that card is not the primary one and has no matrix
  // partner. Callers must test the result.
  return card->IsPrimaryController() ? card : MatrixPartner(card);
}

void RequestMatrixPairData(const MatrixCardPtr& card) {
  VK_TRY
    if (!card) return;
    card->RequestCardData();
    if (auto partner = MatrixPartner(card)) partner->RequestCardData();
  VK_CATCH_VOID("RequestMatrixPairData()")
}

void RequestContainerCardData(const CVkFrameControllerSubBoards& container) {
  // Numbers run from 1 through the child count; one without a card is skipped.
  VK_TRY
    for (int board = 1; board <= container.GetChildCount(); ++board)
      if (auto card = container.GetBoard(static_cast<uint16_t>(board))) card->RequestCardData();
  VK_CATCH_VOID("RequestContainerCardData()")
}

void OpenOnlineCardView(const CVkFrameControllerSubBoards& container, uint16_t board) {
  VK_TRY
    auto card = container.GetBoard(board);
    if (!card || !card->IsActive()) return;
    MainFrameOperations().LoadDevice(card, true, -1);
  VK_CATCH_VOID("OpenOnlineCardView()")
}

void RequestOwnCardData(const std::shared_ptr<CVkFrameControllerSubBoard>& card) {
  VK_TRY
    if (card) card->RequestCardData();
  VK_CATCH_VOID("RequestOwnCardData()")
}

QString CardPortText(const CVkFrameControllerSubBoard& card) {
  return card.IsOnPortA() ? QStringLiteral("A") : QStringLiteral("B");
}

QString CardText(const std::string& text) { return QString::fromStdString(text); }

}  // namespace VkControl
