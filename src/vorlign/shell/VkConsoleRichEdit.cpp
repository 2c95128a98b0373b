/*
 * Turns key presses into characters posted to the console's handle, and menu picks into calls of
 * the stored command. A key that yields a character stops here and is not passed to QTextEdit, so
 * the key press itself does not edit the text.
 */
#include "vorlign/shell/VkConsoleRichEdit.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>

#include "vkshared/messages.h"

CVkConsoleRichEdit::CVkConsoleRichEdit(platform::HWND console, std::function<void(int)> command, QWidget* parent)
    : QTextEdit(parent), console_(console), command_(std::move(command)) {
  setObjectName("ConsoleRichEdit");
  setAcceptRichText(false);
  setUndoRedoEnabled(false);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setLineWrapMode(QTextEdit::WidgetWidth);
}

void CVkConsoleRichEdit::keyPressEvent(QKeyEvent* e) {
  // Stays -1 for keys that yield no character; those go on to QTextEdit.
  int ch = -1;
  switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      ch = '\r';
      break;
    case Qt::Key_Backspace:
      ch = '\b';
      break;
    case Qt::Key_Escape:
      ch = 0x1B;
      break;
    case Qt::Key_Delete:
      return;  // swallowed
    default:
      // With Control held, a letter is sent as its place in the alphabet: Ctrl+C gives 3 and
      // Ctrl+Z gives 26, so Ctrl+C goes to the console instead of copying.
      if (!e->text().isEmpty() && e->text().at(0).unicode() >= 0x20 && !(e->modifiers() & Qt::ControlModifier))
        ch = e->text().at(0).unicode();
      else if ((e->modifiers() & Qt::ControlModifier) && e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z)
        ch = e->key() - Qt::Key_A + 1;  // control characters reach the box as typed
      break;
  }
  if (ch >= 0) {
    platform::PostMessage(console_, vkmsg::UM_CONSOLE_INPUT_CHAR, static_cast<platform::WPARAM>(ch));
    return;
  }
  // Arrows and page keys move the caret and the selection only.
  QTextEdit::keyPressEvent(e);
}

// The base handler is not called, so QTextEdit's own menu does not appear.
void CVkConsoleRichEdit::contextMenuEvent(QContextMenuEvent* e) {
  QMenu menu(this);
  menu.addAction("Copy", [this] { command_(ID_COPY); });
  menu.addAction("Paste to Host", [this] { command_(ID_PASTE_TO_HOST); });
  menu.addSeparator();
  menu.addAction("Select All", [this] { command_(ID_SELECT_ALL); });
  menu.exec(e->globalPos());
}
