/*
 * Binds a check box to items 0 and 1 of a switch parameter. InitControl and RefreshControl set the
 * check mark from the default and the current value, while a click sends the item that belongs to
 * the new state. The context menu offers the reset from the base class.
 */
#include "vorlign/bdx/ui/WenPCheckboxButtonEx.h"

#include <QContextMenuEvent>

#include "vorlign/bdx/SwitchItem.h"
#include "vorlign/bdx/ui/VkStaticEx.h"
#include "vorlign/bdx/VkControlDefine.h"
#include "vorlign/core/VkException.h"

namespace VkControl {

CWenPCheckboxButtonEx::CWenPCheckboxButtonEx(QWidget* parent) : QCheckBox(parent) {
  PaintOnWhite(this);
  // Qt emits clicked for user action but not for setChecked, so showing a value from the device
  // does not send it back.
  connect(this, &QAbstractButton::clicked, this, [this] { OnClicked(); });
}
CWenPCheckboxButtonEx::~CWenPCheckboxButtonEx() = default;

void CWenPCheckboxButtonEx::ShowState(const std::string& value) {
  VkBDXData::SWITCH_ITEM item;
  // Any value other than item 1's clears the box; without an item 1 the mark stays unchanged.
  if (SwitchItem(1, item)) setChecked(item.value == value);
}

void CWenPCheckboxButtonEx::InitControl() {
  VK_TRY
    if (Content()) ShowState(DefaultText());
  VK_CATCH_VOID_IN(IWenPControl::kLogSource, "CWenPCheckboxButtonEx::InitControl()")
}

void CWenPCheckboxButtonEx::RefreshControl() {
  VK_TRY
    if (Content()) ShowState(CurrentValue());
  VK_CATCH_VOID_IN(IWenPControl::kLogSource, "CWenPCheckboxButtonEx::RefreshControl()")
}

QString CWenPCheckboxButtonEx::GetValue() {
  VK_TRY
    if (!Content()) return {};
    VkBDXData::SWITCH_ITEM item;
    // Qt changes the check state before it emits clicked, so during OnClicked this reads the state
    // the user has just chosen.
    if (!SwitchItem(isChecked() ? 1 : 0, item)) return {};
    return ToQ(item.value);
  VK_CATCH_RETURN_IN(IWenPControl::kLogSource, "CWenPCheckboxButtonEx::GetValue()", QString())
}

void CWenPCheckboxButtonEx::OnClicked() {
  VK_TRY
    OnValueChanged(host_, GetValue(), text());
  VK_CATCH_VOID_IN(IWenPControl::kLogSource, "CWenPCheckboxButtonEx::OnClicked()")
}

void CWenPCheckboxButtonEx::contextMenuEvent(QContextMenuEvent* e) {
  ShowResetMenu(this, e->globalPos());
  e->accept();
}

}  // namespace VkControl
