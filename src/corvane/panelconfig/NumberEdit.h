#pragma once
// An edit that takes digits and Backspace from the keyboard and drops every
// other character; pasted text is not filtered.
#include <QLineEdit>

namespace VkControl {

class CNumberEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit CNumberEdit(QWidget* parent = nullptr);
  ~CNumberEdit() override;

  // Whether a typed character reaches the edit.
  static bool IsAccepted(char32_t ch) { return (ch >= '0' && ch <= '9') || ch == 8; }

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void OnChar(QKeyEvent* e);
};

}  // namespace VkControl
