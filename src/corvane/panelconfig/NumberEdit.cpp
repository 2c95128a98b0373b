#include "corvane/panelconfig/NumberEdit.h"

#include <QKeyEvent>

namespace VkControl {

CNumberEdit::CNumberEdit(QWidget* parent) : QLineEdit(parent) {}
CNumberEdit::~CNumberEdit() = default;

void CNumberEdit::keyPressEvent(QKeyEvent* e) {
  // Keys that type no character (arrows, Delete) and shortcuts (paste) are
  // not characters of the edit.
  const QString text = e->text();
  const bool shortcut = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  if (text.isEmpty() || shortcut || e->key() == Qt::Key_Delete) {
    QLineEdit::keyPressEvent(e);
    return;
  }
  OnChar(e);
}

void CNumberEdit::OnChar(QKeyEvent* e) {
  const char32_t ch = e->key() == Qt::Key_Backspace ? 8 : e->text().toUcs4().value(0);
  if (IsAccepted(ch))
    QLineEdit::keyPressEvent(e);
  else
    e->accept();
}

}  // namespace VkControl
