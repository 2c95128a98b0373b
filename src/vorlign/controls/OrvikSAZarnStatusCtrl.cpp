/*
 * Ties the shared controller status host to the standalone controller pair.
 */
#include "vorlign/controls/OrvikSAZarnStatusCtrl.h"

namespace VkControl {

COrvikSAZarnStatusCtrl::COrvikSAZarnStatusCtrl(QWidget* parent) : COrvikZarnStatusHost(parent) {}
COrvikSAZarnStatusCtrl::~COrvikSAZarnStatusCtrl() = default;

}  // namespace VkControl
