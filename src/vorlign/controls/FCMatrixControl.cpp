/*
 * Defines the defaulted constructor and destructor of the matrix card interface.
 */
#include "vorlign/controls/FCMatrixControl.h"

namespace VkControl {

CFCMatrixControl::CFCMatrixControl() = default;
CFCMatrixControl::~CFCMatrixControl() = default;

}  // namespace VkControl
