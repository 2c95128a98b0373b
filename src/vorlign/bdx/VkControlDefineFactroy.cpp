/*
 * Makes a new, caller-owned object of the class that fits a definition's or content's type value,
 * so that code holding only a base reference can copy the derived part too. CreateDefine falls
 * back to the common fields, while CreateContent gives null when a numeric or switch type does not
 * match the object's class. A copied definition still points at the source's content, so
 * AdjustControl has to follow with the new pane's contents.
 */
#include "vorlign/bdx/VkControlDefineFactroy.h"

#include "vorlign/bdx/BDXControlType.h"
#include "vorlign/bdx/VkBDXControlContent.h"
#include "vorlign/bdx/VkBDXSwitcheContent.h"
#include "vorlign/bdx/VkButtonDefine.h"
#include "vorlign/bdx/VkPictureDefine.h"
#include "vorlign/bdx/VkStringDefine.h"
#include "vorlign/core/VkException.h"

namespace VkBDXData {

namespace {

// The copy constructor of T when the source is one; else a T that takes the
// source's common fields (a definition built by hand with another class).
template <class T>
std::unique_ptr<CVkControlDefine> CopyDefineAs(const CVkControlDefine& source) {
  if (const auto* same = dynamic_cast<const T*>(&source)) return std::make_unique<T>(*same);
  auto copy = std::make_unique<T>();
  // Assigns only the base part: T's own fields keep their defaults, but base fields set by T's
  // constructor are overwritten, so a button made this way takes the source's alignment, not 2.
  static_cast<CVkControlDefine&>(*copy) = source;
  return copy;
}

// There is no common-fields fallback here: a content whose class is not T gives null.
template <class T>
std::unique_ptr<CVkBDXContent> CopyContentAs(const CVkBDXContent& source) {
  if (const auto* same = dynamic_cast<const T*>(&source)) return std::make_unique<T>(*same);
  return nullptr;
}

}  // namespace

CVkControlDefineFactroy* CVkControlDefineFactroy::GetInstance() {
  // Built on the first call and shared from then on; the language makes that first construction
  // thread-safe.
  static CVkControlDefineFactroy instance;
  return &instance;
}

CVkControlDefineFactroy::CVkControlDefineFactroy() = default;

CVkControlDefineFactroy::~CVkControlDefineFactroy() = default;

std::unique_ptr<CVkControlDefine> CVkControlDefineFactroy::CreateDefine(const CVkControlDefine& define) const {
  VK_TRY
    switch (define.GetType()) {
      case BDX_CONTROL_BUTTON:
        return CopyDefineAs<CVkButtonDefine>(define);
      case BDX_CONTROL_STATIC:
        return CopyDefineAs<CVkStringDefine>(define);
      case BDX_CONTROL_VKMETER:
      case BDX_CONTROL_VKBARMETER:
        return CopyDefineAs<CVkMultiParaDefine>(define);
      case BDX_CONTROL_PICTURE:
        return CopyDefineAs<CVkPictureDefine>(define);
      default:
        // Copies only the base part, even if the object is of a derived class.
        return std::make_unique<CVkControlDefine>(define);
    }
  VK_CATCH_RETURN_IN("VkControlDefine", "CVkControlDefineFactroy::CreateDefine()", nullptr)
}

std::unique_ptr<CVkBDXContent> CVkControlDefineFactroy::CreateContent(const CVkBDXContent& content) const {
  VK_TRY
    switch (content.GetType()) {
      case BDX_CONTENT_TEXT:
        return std::make_unique<CVkBDXContent>(content);
      case BDX_CONTENT_CONTROL:
        return CopyContentAs<CVkBDXControlContent>(content);
      case BDX_CONTENT_SWITCH:
        return CopyContentAs<CVkBDXSwitcheContent>(content);
      default:
        return nullptr;
    }
  VK_CATCH_RETURN_IN("VkControlDefine", "CVkControlDefineFactroy::CreateContent()", nullptr)
}

}  // namespace VkBDXData
