/*
 * Lists the items of a switch parameter in a combo box, with each row number equal to its item
 * index. InitControl fills the list, RefreshControl selects the row of the current value, and a
 * user's choice goes through OnSelchange to the host view.
 */
#include "vorlign/bdx/ui/WenPComboEx.h"

#include <QContextMenuEvent>

#include "vorlign/bdx/SwitchItem.h"
#include "vorlign/bdx/VkControlDefine.h"
#include "vorlign/core/VkException.h"

namespace VkControl {

CWenPComboEx::CWenPComboEx(QWidget* parent) : QComboBox(parent) {
  setEditable(false);
  // Qt emits activated only for a user's choice, so setCurrentIndex in RefreshControl sends
  // nothing.
  connect(this, qOverload<int>(&QComboBox::activated), this, [this](int) { OnSelchange(); });
}
CWenPComboEx::~CWenPComboEx() = default;

void CWenPComboEx::InitControl() {
  VK_TRY
    const std::string def = DefaultText();
    VkBDXData::SWITCH_ITEM item;
    // The loop ends at the first index without an item. Rows are added without clearing the list,
    // so this must run once per control. If no item matches the default, Qt leaves the first
    // inserted row selected.
    for (int i = 0; SwitchItem(i, item); ++i) {
      insertItem(i, ToQ(item.display));
      if (item.value == def) setCurrentIndex(i);
    }
  VK_CATCH_VOID_IN(IWenPControl::kLogSource, "CWenPComboEx::InitControl()")
}

void CWenPComboEx::RefreshControl() {
  VK_TRY
    const std::string value = CurrentValue();
    VkBDXData::SWITCH_ITEM item;
    for (int i = 0; SwitchItem(i, item); ++i) {
      if (item.value == value) {
        setCurrentIndex(i);
        return;
      }
    }
    // A value that matches no item shows an empty selection rather than a stale one; GetValue then
    // returns an empty text.
    setCurrentIndex(-1);
  VK_CATCH_VOID_IN(IWenPControl::kLogSource, "CWenPComboEx::RefreshControl()")
}

QString CWenPComboEx::GetValue() {
  VK_TRY
    VkBDXData::SWITCH_ITEM item;
    if (currentIndex() < 0 || !SwitchItem(currentIndex(), item)) return {};
    return ToQ(item.value);
  VK_CATCH_RETURN_IN(IWenPControl::kLogSource, "CWenPComboEx::GetValue()", QString())
}

void CWenPComboEx::OnSelchange() {
  VK_TRY
    OnValueChanged(host_, GetValue(), currentText());
  VK_CATCH_VOID_IN(IWenPControl::kLogSource, "CWenPComboEx::OnSelchange()")
}

void CWenPComboEx::contextMenuEvent(QContextMenuEvent* e) {
  ShowResetMenu(this, e->globalPos());
  e->accept();
}

}  // namespace VkControl
