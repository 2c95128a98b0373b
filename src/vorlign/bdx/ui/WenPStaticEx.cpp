/*
 * Shows a parameter's text as a static label: InitControl puts in the definition's default and
 * RefreshControl its current value, both through Show. Without a bound definition both leave the
 * text alone.
 */
#include "vorlign/bdx/ui/WenPStaticEx.h"

#include "vorlign/bdx/VkControlDefine.h"
#include "vorlign/core/VkException.h"

namespace VkControl {

// Plain text keeps Qt from reading markup in a value.
CWenPStaticEx::CWenPStaticEx(QWidget* parent) : CVkStaticEx(parent) { setTextFormat(Qt::PlainText); }
CWenPStaticEx::~CWenPStaticEx() = default;

void CWenPStaticEx::Show(const std::string& text) {
  std::string_view s = text;
  // Only leading white space goes: "\t 12 " ends up as " 12 ", and a blank text as a single space.
  const size_t b = s.find_first_not_of(" \t\r\n\v\f");
  s = b == std::string_view::npos ? std::string_view() : s.substr(b);
  setText(QStringLiteral(" ") + ToQ(std::string(s)));
}

void CWenPStaticEx::InitControl() {
  VK_TRY
    if (m_pControlDefine) Show(m_pControlDefine->GetDefault());
  VK_CATCH_VOID_IN(IWenPControl::kLogSource, "CWenPStaticEx::InitControl()")
}

void CWenPStaticEx::RefreshControl() {
  VK_TRY
    if (m_pControlDefine) Show(m_pControlDefine->GetValue());
  VK_CATCH_VOID_IN(IWenPControl::kLogSource, "CWenPStaticEx::RefreshControl()")
}

}  // namespace VkControl
