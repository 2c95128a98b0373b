/*
 * Defines the picture type's constructor and destructor out of line, both defaulted.
 */
#include "vorlign/bdx/VkPictureDefine.h"

namespace VkBDXData {

CVkPictureDefine::CVkPictureDefine() = default;

CVkPictureDefine::~CVkPictureDefine() = default;

}  // namespace VkBDXData
