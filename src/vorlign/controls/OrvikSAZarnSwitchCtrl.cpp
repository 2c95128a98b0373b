/*
 * Ties the shared switch host to the standalone controller pair.
 */
#include "vorlign/controls/OrvikSAZarnSwitchCtrl.h"

namespace VkControl {

COrvikSAZarnSwitchCtrl::COrvikSAZarnSwitchCtrl(QWidget* parent) : COrvikSwitchHost(parent) {}
COrvikSAZarnSwitchCtrl::~COrvikSAZarnSwitchCtrl() = default;

}  // namespace VkControl
