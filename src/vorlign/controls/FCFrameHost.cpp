/*
 * Asks the input, output, matrix and power cards of a pair for their data, one kind after the
 * other; the timer of hosts marked kEveryCard uses it. Boards count from 1 up to and including the
 * count, and a number with no card is skipped.
 */
#include "vorlign/controls/FCFrameHost.h"

#include "vorlign/core/VkException.h"

namespace VkControl {

void RequestEveryCardData(const CVkHAFrameController& pair) {
  VK_TRY
    for (int board = 1; board <= pair.GetInputCardCount(); ++board)
      if (auto card = pair.GetInputCard(static_cast<uint16_t>(board))) card->RequestCardData();
    for (int board = 1; board <= pair.GetOutputCardCount(); ++board)
      if (auto card = pair.GetOutputCard(static_cast<uint16_t>(board))) card->RequestCardData();
    for (int board = 1; board <= pair.GetMatrixCardCount(); ++board)
      if (auto card = pair.GetMatrixCard(static_cast<uint16_t>(board))) card->RequestCardData();
    for (int board = 1; board <= pair.GetPowerCardCount(); ++board)
      if (auto card = pair.GetPowerCard(static_cast<uint16_t>(board))) card->RequestCardData();
  VK_CATCH_VOID("RequestEveryCardData()")
}

}  // namespace VkControl
