/*
 * Gives a default-constructed button alignment 2, while a copy keeps its source's alignment.
 */
#include "vorlign/bdx/VkButtonDefine.h"

namespace VkBDXData {

namespace {
constexpr uint32_t kAlignRight = 2;
}

CVkButtonDefine::CVkButtonDefine() { SetAlignment(kAlignRight); }

CVkButtonDefine::~CVkButtonDefine() = default;

}  // namespace VkBDXData
