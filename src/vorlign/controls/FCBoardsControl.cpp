/*
 * Gives the card container interface its defaulted constructor and destructor.
 */
#include "vorlign/controls/FCBoardsControl.h"

namespace VkControl {

CFCBoardsControl::CFCBoardsControl() = default;
CFCBoardsControl::~CFCBoardsControl() = default;

}  // namespace VkControl
