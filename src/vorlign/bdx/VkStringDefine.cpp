/*
 * Stores a text with marked placeholders and builds the readable text from it on request. SetText
 * scans the text and registers the names it finds through AddParameter. GetValue and GetDefault
 * both go through Resolve, which works on a copy, so the stored text keeps its placeholders for
 * the next read.
 */
#include "vorlign/bdx/VkStringDefine.h"

#include "vorlign/core/SharedConstants.h"
#include "vorlign/core/VkException.h"

namespace VkBDXData {

namespace {

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  // An empty search text would match at every position and never end. The loop jumps past each
  // inserted text, so that is not searched again in the same pass.
  if (from.empty()) return;
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

}  // namespace

CVkStringDefine::CVkStringDefine() = default;

CVkStringDefine::~CVkStringDefine() = default;

std::string CVkStringDefine::GetValue() const {
  VK_TRY
    return Resolve(false);
  VK_CATCH_RETURN_IN("VkControlDefine", "CVkStringDefine::GetValue()", std::string())
}

std::string CVkStringDefine::GetDefault() const {
  VK_TRY
    return Resolve(true);
  VK_CATCH_RETURN_IN("VkControlDefine", "CVkStringDefine::GetDefault()", std::string())
}

std::string CVkStringDefine::Resolve(bool defaults) const {
  const std::string mark(PlaceholderMark);
  std::string text = m_strText;
  for (const PARA_ITEM& item : Parameters()) {
    if (item.content == nullptr) continue;
    ReplaceAll(text, mark + item.name + mark, defaults ? item.content->GetDefault() : item.content->GetValue());
  }
  // The doubled mark comes last, after the names: "Cost $$5 $n$" with n = 7 becomes "Cost $$5 7",
  // then "Cost $5 7".
  ReplaceAll(text, mark + mark, mark);
  return text;
}

void CVkStringDefine::SetText(const std::string& text) {
  VK_TRY
    m_strText = text;
    size_t at = 0;
    while (true) {
      const size_t open = text.find(PlaceholderMark, at);
      if (open == std::string::npos) break;
      const size_t close = text.find(PlaceholderMark, open + 1);
      if (close == std::string::npos) break;
      // The empty pair "$$" has no name and is skipped; "$a$$b$" yields a and b.
      if (close > open + 1) AddParameter(text.substr(open + 1, close - open - 1));
      at = close + 1;
    }
  VK_CATCH_VOID_IN("VkControlDefine", "CVkStringDefine::SetText()")
}

}  // namespace VkBDXData
