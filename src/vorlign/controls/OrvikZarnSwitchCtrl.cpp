/*
 * Holds construction only; COrvikSwitchHost works through OrvikZarnSwitchTraits for range and
 * take.
 */
#include "vorlign/controls/OrvikZarnSwitchCtrl.h"

namespace VkControl {

COrvikZarnSwitchCtrl::COrvikZarnSwitchCtrl(QWidget* parent) : COrvikSwitchHost(parent) {}
COrvikZarnSwitchCtrl::~COrvikZarnSwitchCtrl() = default;

}  // namespace VkControl
