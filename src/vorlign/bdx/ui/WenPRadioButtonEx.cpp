/*
 * Shows one value of a parameter as a radio button, marked when that value equals the
 * description's default or current value. A click only reports the button's own value through
 * OnValueChanged.
 */
#include "vorlign/bdx/ui/WenPRadioButtonEx.h"

#include <QContextMenuEvent>

#include "vorlign/bdx/ui/VkStaticEx.h"
#include "vorlign/bdx/VkControlDefine.h"
#include "vorlign/core/VkException.h"

namespace VkControl {

CWenPRadioButtonEx::CWenPRadioButtonEx(QWidget* parent) : QRadioButton(parent) {
  // In an exclusive group Qt refuses to uncheck the marked button, which would block
  // setChecked(false) here; each button decides its mark by its own comparison.
  setAutoExclusive(false);
  PaintOnWhite(this);
  connect(this, &QAbstractButton::clicked, this, [this] { OnClicked(); });
}
CWenPRadioButtonEx::~CWenPRadioButtonEx() = default;

void CWenPRadioButtonEx::InitControl() {
  VK_TRY
    if (!m_pControlDefine) return;
    setChecked(m_pControlDefine->GetDefault() == ownValue_);
  VK_CATCH_VOID_IN(IWenPControl::kLogSource, "CWenPRadioButtonEx::InitControl()")
}

void CWenPRadioButtonEx::RefreshControl() {
  VK_TRY
    if (!m_pControlDefine) return;
    setChecked(m_pControlDefine->GetValue() == ownValue_);
  VK_CATCH_VOID_IN(IWenPControl::kLogSource, "CWenPRadioButtonEx::RefreshControl()")
}

QString CWenPRadioButtonEx::GetValue() { return ToQ(ownValue_); }

void CWenPRadioButtonEx::OnClicked() {
  VK_TRY
    OnValueChanged(host_, ToQ(ownValue_), text());
  VK_CATCH_VOID_IN(IWenPControl::kLogSource, "CWenPRadioButtonEx::OnClicked()")
}

// Qt calls this on a click before it emits clicked; the empty body leaves the mark where it was.
void CWenPRadioButtonEx::nextCheckState() {}

void CWenPRadioButtonEx::contextMenuEvent(QContextMenuEvent* e) {
  ShowResetMenu(this, e->globalPos());
  e->accept();
}

}  // namespace VkControl
