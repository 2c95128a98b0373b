#pragma once
// The console's text control: typing never changes the text; each typed
// character (Enter, Backspace and Escape too) is posted to the console as
// UM_CONSOLE_INPUT_CHAR. The context menu offers Copy, Paste to Host and
// Select All as commands of the console.
#include <QTextEdit>
#include <functional>

#include "platform/Messages.h"

class CVkConsoleRichEdit : public QTextEdit {
  Q_OBJECT

 public:
  enum { ID_COPY = 32804, ID_PASTE_TO_HOST = 32805, ID_SELECT_ALL = 32806 };

  // console: the handle typed characters go to; command runs a menu command.
  CVkConsoleRichEdit(platform::HWND console, std::function<void(int)> command, QWidget* parent);

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;

 private:
  platform::HWND console_;
  std::function<void(int)> command_;
};
