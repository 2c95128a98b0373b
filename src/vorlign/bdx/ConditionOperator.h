#pragma once
// The condition operator record as the description panes know it.
#include "vorlign/core/OperatorNameItem.h"

namespace VkBDXData {

using CONDITION_OPERATOR = OPERATOR_NAME_ITEM;

}  // namespace VkBDXData
