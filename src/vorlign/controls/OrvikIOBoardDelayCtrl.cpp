/*
 * Passes the page's name to the delay host, which supplies the page's behaviour.
 */
#include "vorlign/controls/OrvikIOBoardDelayCtrl.h"

namespace VkControl {

COrvikIOBoardDelayCtrl::COrvikIOBoardDelayCtrl(QWidget* parent) : COrvikDelayHost(parent, "COrvikIOBoardDelayCtrl") {}

COrvikIOBoardDelayCtrl::~COrvikIOBoardDelayCtrl() = default;

}  // namespace VkControl
