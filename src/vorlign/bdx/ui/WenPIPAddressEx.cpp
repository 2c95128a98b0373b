/*
 * Shows a parameter's IP address in four number fields and puts the stored value back when the
 * focus leaves them. The text comes from the control definition, its default in InitControl() and
 * its current value in RefreshControl(), and both pass through SetWindowText(). The event filter
 * on the fields gives Enter and Escape away to the host, turns a loss of focus into a refresh and
 * opens the reset menu.
 */
#include "vorlign/bdx/ui/WenPIPAddressEx.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStringList>

#include "vkdialog/IPAddressCtrl.h"

#include "vorlign/bdx/VkControlDefine.h"
#include "vorlign/bdx/ui/VkControlView.h"
#include "vorlign/bdx/ui/VkStaticEx.h"
#include "vorlign/core/VkException.h"

namespace VkControl {

namespace {
bool IsDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
}  // namespace

CWenPIPAddressEx::CWenPIPAddressEx(QWidget* parent) : QWidget(parent) {
  PaintOnWhite(this);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(1, 1, 1, 1);
  layout->setSpacing(0);
  address_ = new vkui::IPAddressCtrl(this);
  address_->setFrameStyle(QFrame::NoFrame);
  layout->addWidget(address_);
  setFocusProxy(address_);
  // Installed after the control's own filter, so this one sees the keys first.
  for (int i = 0; i < vkui::IPAddressCtrl::kFields; ++i) address_->Field(i)->installEventFilter(this);
}
CWenPIPAddressEx::~CWenPIPAddressEx() = default;

void CWenPIPAddressEx::SetWindowText(const QString& text) {
  int field = 0;
  QString number;
  // A character that is not a digit ends a field, so two in a row leave one empty: "10.0..5" gives
  // 10, 0, nothing and 5. Numbers after the fourth are dropped.
  for (QChar c : text) {
    if (IsDigit(c)) {
      number += c;
      continue;
    }
    if (field < 4) Field(field)->setText(number);
    ++field;
    number.clear();
  }
  // The last number has no separator behind it and is stored here. An empty text clears all four
  // fields.
  if (field < 4) Field(field++)->setText(number);
  for (; field < 4; ++field) Field(field)->clear();
}

QString CWenPIPAddressEx::GetWindowText() const {
  QStringList parts;
  for (int i = 0; i < 4; ++i) parts << Field(i)->text();
  return parts.join(QLatin1Char('.'));
}

QLineEdit* CWenPIPAddressEx::Field(int index) const { return address_->Field(index); }

void CWenPIPAddressEx::InitControl() {
  VK_TRY
    separator_.assign(1, '-');
    if (!m_pControlDefine) return;
    SetWindowText(ToQ(m_pControlDefine->GetDefault()));
  VK_CATCH_VOID_IN(IWenPControl::kLogSource, "CWenPIPAddressEx::InitControl()")
}

void CWenPIPAddressEx::RefreshControl() {
  VK_TRY
    if (!m_pControlDefine) return;
    const std::string value = m_pControlDefine->GetValue();
    // A value made of digits only, or an empty one, keeps the separator found earlier.
    for (char c : value) {
      if (c < '0' || c > '9') {
        separator_ = std::string(1, c);
        break;
      }
    }
    SetWindowText(ToQ(value));
  VK_CATCH_VOID_IN(IWenPControl::kLogSource, "CWenPIPAddressEx::RefreshControl()")
}

void CWenPIPAddressEx::OnKillfocus() { RefreshControl(); }

bool CWenPIPAddressEx::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
      if (QWidget* target = host_ ? static_cast<QWidget*>(host_) : parentWidget())
        target->setFocus(Qt::OtherFocusReason);
      return true;
    }
  } else if (e->type() == QEvent::FocusOut) {
    QWidget* now = QApplication::focusWidget();
    // Moving from one field to the next must not undo a half-typed address, so only a focus
    // outside this widget, or none at all, counts as leaving.
    if (!now || !isAncestorOf(now)) OnKillfocus();
  } else if (e->type() == QEvent::ContextMenu) {
    ShowResetMenu(this, static_cast<QContextMenuEvent*>(e)->globalPos());
    return true;
  }
  return QWidget::eventFilter(watched, e);
}

void CWenPIPAddressEx::contextMenuEvent(QContextMenuEvent* e) {
  ShowResetMenu(this, e->globalPos());
  e->accept();
}

}  // namespace VkControl
