/*
 * Holds construction only; COrvikZarnStatusHost fills and refreshes the page.
 */
#include "vorlign/controls/OrvikZarnStatusCtrl.h"

namespace VkControl {

COrvikZarnStatusCtrl::COrvikZarnStatusCtrl(QWidget* parent) : COrvikZarnStatusHost(parent) {}
COrvikZarnStatusCtrl::~COrvikZarnStatusCtrl() = default;

}  // namespace VkControl
