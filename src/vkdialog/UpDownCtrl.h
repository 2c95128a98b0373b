#pragma once
// An up-down control: two arrow buttons beside a buddy edit that step the
// number the edit holds within a range, as do the Up and Down keys in the
// edit. It writes the buddy's text; the buddy's own checks still apply.
#include <QWidget>

class QLineEdit;
class QToolButton;

namespace vkui {

class UpDownCtrl : public QWidget {
  Q_OBJECT

 public:
  explicit UpDownCtrl(QWidget* parent = nullptr);

  void SetBuddy(QLineEdit* buddy);
  QLineEdit* GetBuddy() const { return buddy_; }
  void SetRange(int lower, int upper);
  int GetLower() const { return lower_; }
  int GetUpper() const { return upper_; }
  // Moves the buddy's number by delta, kept within the range.
  void Step(int delta);

  // The number at the start of a text as the edit's readers take it: blanks,
  // a sign and the digits up to the first other character; 0 without digits.
  static int ParseNumber(const QString& text);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLineEdit* buddy_ = nullptr;
  QToolButton* up_ = nullptr;
  QToolButton* down_ = nullptr;
  int lower_ = 0;
  int upper_ = 100;
};

}  // namespace vkui
