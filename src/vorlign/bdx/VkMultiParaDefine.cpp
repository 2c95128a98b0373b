/*
 * Keeps an ordered list of parameter names, each with a content pointer that is not owned, beside
 * the single content of the base class. AddParameter fills the list, AdjustControl looks the names
 * up, and the index-based getters read through the pointers, giving an empty text or zero where
 * there is no content.
 */
#include "vorlign/bdx/VkMultiParaDefine.h"

#include "platform/Text.h"
#include "vorlign/core/VkException.h"

namespace VkBDXData {

CVkMultiParaDefine::CVkMultiParaDefine() = default;

CVkMultiParaDefine::~CVkMultiParaDefine() = default;

void CVkMultiParaDefine::AdjustControl(const CVkBDXContentIndex& contents) {
  VK_TRY
    CVkControlDefine::AdjustControl(contents);
    // Unlike the base class's binding, an unknown name resets the pointer to null, so no parameter
    // keeps a content from an earlier binding.
    for (auto& item : m_Parameters) item.content = contents.Find(item.name);
  VK_CATCH_VOID_IN("VkControlDefine", "CVkMultiParaDefine::AdjustControl()")
}

// The new entry stays unbound until the next AdjustControl; adding the same name twice gives two
// entries.
void CVkMultiParaDefine::AddParameter(const std::string& name) { m_Parameters.push_back({name, nullptr}); }

CVkBDXContent* CVkMultiParaDefine::GetParameterContent(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= m_Parameters.size()) return nullptr;
  return m_Parameters[static_cast<size_t>(index)].content;
}

std::string CVkMultiParaDefine::GetParameterName(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= m_Parameters.size()) return {};
  return m_Parameters[static_cast<size_t>(index)].name;
}

std::string CVkMultiParaDefine::GetParameterWenName(int index) const {
  const CVkBDXContent* c = GetParameterContent(index);
  return c != nullptr ? c->GetWenName() : std::string();
}

std::string CVkMultiParaDefine::GetParameterDefault(int index) const {
  const CVkBDXContent* c = GetParameterContent(index);
  return c != nullptr ? c->GetDefault() : std::string();
}

std::string CVkMultiParaDefine::GetParameterValue(int index) const {
  const CVkBDXContent* c = GetParameterContent(index);
  return c != nullptr ? c->GetValue() : std::string();
}

double CVkMultiParaDefine::GetParameterDisplayNumber(int index) const {
  const CVkBDXContent* c = GetParameterContent(index);
  // The 0.0 for a missing content looks the same as a real zero; GetParameterContent tells the two
  // apart.
  return c != nullptr ? c->ToDisplayValue(platform::ReadReal(c->GetValue())) : 0.0;
}

}  // namespace VkBDXData
