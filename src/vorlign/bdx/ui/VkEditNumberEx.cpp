/*
 * Converts between the raw value of a parameter and the scaled number the user sees. InitControl
 * and RefreshControl turn raw into shown text, and GetValue goes the opposite way, so both
 * directions must use the same content definition. Without numeric content the text is left alone
 * and GetValue returns an empty string; the two filling methods also leave password fields
 * untouched.
 */
#include "vorlign/bdx/ui/VkEditNumberEx.h"

#include "platform/NumberFormat.h"
#include "vorlign/bdx/BDXControlType.h"
#include "vorlign/bdx/VkBDXControlContent.h"
#include "vorlign/bdx/VkConditionTool.h"
#include "vorlign/bdx/VkControlDefine.h"
#include "vorlign/core/VkException.h"

namespace VkControl {

namespace {
constexpr const char* kSource = "VkWenPControl";
}

CVkEditNumberEx::CVkEditNumberEx(QWidget* parent) : CWenPEditEx(parent) {}
CVkEditNumberEx::~CVkEditNumberEx() = default;

void CVkEditNumberEx::InitControl() {
  VK_TRY
    if (!m_pControlDefine || m_pControlDefine->GetType() == kPasswordType) return;
    const VkBDXData::CVkBDXControlContent* c = NumericContent();
    if (!c) return;
    // Fills in the definition's default; the device's current value arrives with RefreshControl.
    setText(ToQ(
        platform::FormatWithDecimals(c->ToDisplayValue(c->GetDefaultNumber()), c->GetValueDecimals(), c->GetFormat())));
  VK_CATCH_VOID_IN(kSource, "CVkEditNumberEx::InitControl()")
}

void CVkEditNumberEx::RefreshControl() {
  VK_TRY
    // A slider's number box shows what its slider shows: it follows the
    // device's value (a restore, a change from elsewhere) whenever the user is
    // not typing in it; what was typed has gone when the box lost the focus.
    const bool sliderBox = m_pControlDefine && m_pControlDefine->GetType() == VkBDXData::BDX_CONTROL_SLIDER;
    if (!ShouldRefresh() && !(sliderBox && !hasFocus())) return;
    if (!m_pControlDefine || m_pControlDefine->GetType() == kPasswordType) return;
    const VkBDXData::CVkBDXControlContent* c = NumericContent();
    if (!c) return;
    const double raw = VkBDXData::CVkConditionTool::StringToDouble(CurrentValue());
    // Formatted with the display decimals, whereas GetValue writes the value decimals.
    setText(ToQ(platform::FormatWithDecimals(c->ToDisplayValue(raw), c->GetDisplayDecimals(), c->GetFormat())));
  VK_CATCH_VOID_IN(kSource, "CVkEditNumberEx::RefreshControl()")
}

QString CVkEditNumberEx::GetValue() {
  VK_TRY
    const VkBDXData::CVkBDXControlContent* c = NumericContent();
    if (!c) return {};
    double shown = VkBDXData::CVkConditionTool::StringToDouble(FromQ(text()));
    // The limits are in shown units, so clamping has to come before the conversion: with a shown
    // range of 0 to 10, a typed 12 is converted as 10.
    if (shown < c->GetDisplayMin()) shown = c->GetDisplayMin();
    if (shown > c->GetDisplayMax()) shown = c->GetDisplayMax();
    return ToQ(platform::FormatWithDecimals(c->FromDisplayValue(shown), c->GetValueDecimals(), c->GetFormat()));
  VK_CATCH_RETURN_IN(kSource, "CVkEditNumberEx::GetValue()", QString())
}

}  // namespace VkControl
