/*
 * Gives the shared delay host a standalone sub-board to work on and its class name.
 */
#include "vorlign/controls/OrvikSAIOBoardDelayCtrl.h"

namespace VkControl {

COrvikSAIOBoardDelayCtrl::COrvikSAIOBoardDelayCtrl(QWidget* parent)
    : COrvikDelayHost(parent, "COrvikSAIOBoardDelayCtrl") {}

COrvikSAIOBoardDelayCtrl::~COrvikSAIOBoardDelayCtrl() = default;

}  // namespace VkControl
