/*
 * Shows a switch parameter as a push button and sends a value on each confirmed click. A click
 * runs OnClicked, which may ask for confirmation, takes the value to send from GetValue and passes
 * it to the host view. The click does not change the caption itself; with two or more items that
 * happens in RefreshControl, from the definition's current value.
 */
#include "vorlign/bdx/ui/WenPButtonEx.h"

#include "vkdialog/ModalSeam.h"
#include "vorlign/bdx/SwitchItem.h"
#include "vorlign/bdx/VkButtonDefine.h"
#include "vorlign/bdx/VkControlDefine.h"
#include "vorlign/core/VkException.h"

namespace VkControl {

CWenPButtonEx::CWenPButtonEx(QWidget* parent) : CVkButtonEx(parent) {
  connect(this, &QAbstractButton::clicked, this, [this] { OnClicked(); });
}
CWenPButtonEx::~CWenPButtonEx() = default;

// Returns false and leaves the caption as it was when neither item matches, so an unknown value
// keeps the last text shown.
bool CWenPButtonEx::ShowItemOf(const std::string& value) {
  VkBDXData::SWITCH_ITEM item;
  for (int i = 0; i < 2; ++i) {
    if (SwitchItem(i, item) && item.value == value) {
      setText(ToQ(item.display));
      return true;
    }
  }
  return false;
}

void CWenPButtonEx::InitControl() {
  VK_TRY
    if (!m_pControlDefine) return;
    // A single item has no state to show, so the button carries the parameter's label and
    // RefreshControl leaves it alone.
    const int count = SwitchItemCount();
    if (count == 1)
      setText(ToQ(m_pControlDefine->GetLabel()));
    else if (count >= 2)
      ShowItemOf(m_pControlDefine->GetDefault());
  VK_CATCH_VOID_IN(IWenPControl::kLogSource, "CWenPButtonEx::InitControl()")
}

void CWenPButtonEx::RefreshControl() {
  VK_TRY
    if (m_pControlDefine && SwitchItemCount() >= 2) ShowItemOf(m_pControlDefine->GetValue());
  VK_CATCH_VOID_IN(IWenPControl::kLogSource, "CWenPButtonEx::RefreshControl()")
}

QString CWenPButtonEx::GetValue() {
  VK_TRY
    if (!Content()) return {};
    const int count = SwitchItemCount();
    VkBDXData::SWITCH_ITEM first;
    if (count == 0 || !SwitchItem(0, first)) return {};
    if (count == 1) return ToQ(first.value);
    VkBDXData::SWITCH_ITEM second;
    SwitchItem(1, second);
    // Sends the opposite of the current state: with items "0" and "1", a current "0" gives "1",
    // while "1", an empty or an unknown value gives "0".
    return ToQ(CurrentValue() == first.value ? second.value : first.value);
  VK_CATCH_RETURN_IN(IWenPControl::kLogSource, "CWenPButtonEx::GetValue()", QString())
}

void CWenPButtonEx::OnClicked() {
  VK_TRY
    if (!m_pControlDefine) return;
    if (const auto* button = dynamic_cast<VkBDXData::CVkButtonDefine*>(m_pControlDefine);
        button && button->GetClickConfirm()) {
      const QString message = button->GetConfirmMsg().empty() ? QStringLiteral("Are you sure to process on?")
                                                              : ToQ(button->GetConfirmMsg());
      // Any answer other than Yes ends the click before anything is logged or sent.
      if (vkui::MessageBox(this, message, ToQ(m_pControlDefine->GetLabel()), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    }
    OnValueChanged(host_, GetValue(), QStringLiteral("Button [%1] clicked.").arg(text()));
  VK_CATCH_VOID_IN(IWenPControl::kLogSource, "CWenPButtonEx::OnClicked()")
}

}  // namespace VkControl
