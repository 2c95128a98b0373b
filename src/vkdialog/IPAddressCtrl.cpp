#include "vkdialog/IPAddressCtrl.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <algorithm>

namespace vkui {

IPAddressCtrl::IPAddressCtrl(QWidget* parent) : QFrame(parent) {
  setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Base);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(2, 0, 2, 0);
  layout->setSpacing(0);
  for (int i = 0; i < kFields; ++i) {
    auto* field = new QLineEdit(this);
    field->setObjectName(QString("field%1").arg(i));
    field->setFrame(false);
    field->setMaxLength(3);
    field->setAlignment(Qt::AlignCenter);
    field->installEventFilter(this);
    connect(field, &QLineEdit::textEdited, this, [this, i] { OnTextEdited(i); });
    fields_[static_cast<size_t>(i)] = field;
    layout->addWidget(field, 1);
    if (i + 1 < kFields) {
      auto* dot = new QLabel(".", this);
      dot->setAlignment(Qt::AlignCenter);
      layout->addWidget(dot);
    }
  }
  setFocusProxy(fields_[0]);
}

IPAddressCtrl::~IPAddressCtrl() = default;

int IPAddressCtrl::GetAddress(uint32_t& address) const {
  address = 0;
  int filled = 0;
  for (QLineEdit* field : fields_) {
    const QString text = field->text();
    address <<= 8;
    if (text.isEmpty()) continue;
    ++filled;
    address |= static_cast<uint32_t>(std::min(text.toInt(), 255));
  }
  return filled;
}

int IPAddressCtrl::GetAddress(uint8_t& f0, uint8_t& f1, uint8_t& f2, uint8_t& f3) const {
  uint32_t a = 0;
  const int filled = GetAddress(a);
  f0 = static_cast<uint8_t>(a >> 24);
  f1 = static_cast<uint8_t>(a >> 16);
  f2 = static_cast<uint8_t>(a >> 8);
  f3 = static_cast<uint8_t>(a);
  return filled;
}

void IPAddressCtrl::SetAddress(uint32_t address) {
  for (int i = 0; i < kFields; ++i)
    fields_[static_cast<size_t>(i)]->setText(QString::number((address >> (24 - 8 * i)) & 0xFF));
  emit addressChanged();
}

void IPAddressCtrl::SetAddress(uint8_t f0, uint8_t f1, uint8_t f2, uint8_t f3) {
  SetAddress((uint32_t(f0) << 24) | (uint32_t(f1) << 16) | (uint32_t(f2) << 8) | f3);
}

void IPAddressCtrl::ClearAddress() {
  for (QLineEdit* field : fields_) field->clear();
  emit addressChanged();
}

bool IPAddressCtrl::IsBlank() const {
  uint32_t a = 0;
  return GetAddress(a) == 0;
}

QString IPAddressCtrl::AddressText() const {
  uint8_t f[4];
  GetAddress(f[0], f[1], f[2], f[3]);
  return QString("%1.%2.%3.%4").arg(f[0]).arg(f[1]).arg(f[2]).arg(f[3]);
}

void IPAddressCtrl::SetFieldFocus(int field) {
  if (field < 0 || field >= kFields) field = 0;
  MoveTo(field, true, false);
}

int IPAddressCtrl::IndexOf(QObject* field) const {
  for (int i = 0; i < kFields; ++i)
    if (fields_[static_cast<size_t>(i)] == field) return i;
  return -1;
}

void IPAddressCtrl::MoveTo(int field, bool selectAll, bool atEnd) {
  QLineEdit* edit = fields_[static_cast<size_t>(field)];
  edit->setFocus(Qt::OtherFocusReason);
  if (selectAll) {
    edit->selectAll();
  } else {
    edit->setCursorPosition(atEnd ? static_cast<int>(edit->text().size()) : 0);
  }
}

void IPAddressCtrl::OnTextEdited(int field) {
  QLineEdit* edit = fields_[static_cast<size_t>(field)];
  // A value above 255 becomes 255, as the system control corrects it.
  if (edit->text().toInt() > 255) edit->setText("255");
  emit addressChanged();
  if (edit->text().size() == 3 && edit->cursorPosition() == 3 && field + 1 < kFields) MoveTo(field + 1, true, false);
}

bool IPAddressCtrl::eventFilter(QObject* watched, QEvent* event) {
  const int field = IndexOf(watched);
  if (field < 0 || event->type() != QEvent::KeyPress) return QFrame::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  QLineEdit* edit = fields_[static_cast<size_t>(field)];
  const QString text = key->text();
  switch (key->key()) {
    case Qt::Key_Period:
    case Qt::Key_Space:
      // The next field, once this one holds a value.
      if (!edit->text().isEmpty() && !edit->hasSelectedText() && field + 1 < kFields) MoveTo(field + 1, true, false);
      return true;
    case Qt::Key_Backspace:
      if (edit->cursorPosition() == 0 && !edit->hasSelectedText() && field > 0) {
        MoveTo(field - 1, false, true);
        return true;
      }
      return false;
    case Qt::Key_Left:
      if (edit->cursorPosition() == 0 && field > 0) {
        MoveTo(field - 1, false, true);
        return true;
      }
      return false;
    case Qt::Key_Right:
      if (edit->cursorPosition() == edit->text().size() && field + 1 < kFields) {
        MoveTo(field + 1, false, false);
        return true;
      }
      return false;
    case Qt::Key_Home:
      MoveTo(0, false, false);
      return true;
    case Qt::Key_End:
      MoveTo(kFields - 1, false, true);
      return true;
    default:
      break;
  }
  // Only digits reach a field; keys without text (Tab, Enter, Delete...)
  // keep their usual meaning.
  if (!text.isEmpty() && text.at(0).isPrint() && !text.at(0).isDigit()) return true;
  return false;
}

void IPAddressCtrl::changeEvent(QEvent* event) {
  if (event->type() == QEvent::EnabledChange) setBackgroundRole(isEnabled() ? QPalette::Base : QPalette::Window);
  QFrame::changeEvent(event);
}

}  // namespace vkui
