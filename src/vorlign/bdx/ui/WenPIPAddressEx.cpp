#include "vorlign/bdx/ui/WenPIPAddressEx.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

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
  for (size_t i = 0; i < fields_.size(); ++i) {
    if (i > 0) layout->addWidget(new QLabel(QStringLiteral("."), this));
    auto* field = new QLineEdit(this);
    field->setValidator(new QIntValidator(0, 255, field));
    field->setAlignment(Qt::AlignCenter);
    field->setFrame(false);
    field->installEventFilter(this);
    layout->addWidget(field, 1);
    fields_[i] = field;
  }
}
CWenPIPAddressEx::~CWenPIPAddressEx() = default;

void CWenPIPAddressEx::SetWindowText(const QString& text) {
  int field = 0;
  QString number;
  for (QChar c : text) {
    if (IsDigit(c)) {
      number += c;
      continue;
    }
    if (field < 4) fields_[static_cast<size_t>(field)]->setText(number);
    ++field;
    number.clear();
  }
  if (field < 4) fields_[static_cast<size_t>(field++)]->setText(number);
  for (; field < 4; ++field) fields_[static_cast<size_t>(field)]->clear();
}

QString CWenPIPAddressEx::GetWindowText() const {
  QStringList parts;
  for (const QLineEdit* f : fields_) parts << f->text();
  return parts.join(QLatin1Char('.'));
}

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
