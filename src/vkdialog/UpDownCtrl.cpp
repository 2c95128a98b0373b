/*
 * Steps the number in a buddy edit by one from two arrow buttons or the edit's Up and Down keys.
 * Both ways end in Step, which parses the text, adds the delta, clamps the sum and writes it back,
 * so the edit's text is the only place the number is kept.
 */
#include "vkdialog/UpDownCtrl.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdint>

namespace vkui {

UpDownCtrl::UpDownCtrl(QWidget* parent) : QWidget(parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  up_ = new QToolButton(this);
  up_->setObjectName("Up");
  up_->setArrowType(Qt::UpArrow);
  down_ = new QToolButton(this);
  down_->setObjectName("Down");
  down_->setArrowType(Qt::DownArrow);
  for (QToolButton* b : {up_, down_}) {
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    b->setAutoRepeat(true);
    // Clicking an arrow leaves the keyboard focus where it was, such as in the edit.
    b->setFocusPolicy(Qt::NoFocus);
    column->addWidget(b);
  }
  connect(up_, &QToolButton::clicked, this, [this] { Step(1); });
  connect(down_, &QToolButton::clicked, this, [this] { Step(-1); });
}

void UpDownCtrl::SetBuddy(QLineEdit* buddy) {
  // buddy_ is a plain pointer, so call SetBuddy(nullptr) before destroying an edit that this
  // control will outlive.
  if (buddy_) buddy_->removeEventFilter(this);
  buddy_ = buddy;
  if (buddy_) buddy_->installEventFilter(this);
}

void UpDownCtrl::SetRange(int lower, int upper) {
  lower_ = std::min(lower, upper);
  upper_ = std::max(lower, upper);
}

int UpDownCtrl::ParseNumber(const QString& text) {
  int i = 0;
  while (i < text.size() && text[i].isSpace()) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  // Capping at 2147483648 after each digit keeps long input from overflowing, yet still lets
  // -2147483648 through. " -12ab" gives -12, and 99999999999 ends as 2147483647.
  long long n = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    n = std::min(n * 10 + (text[i].unicode() - '0'), 1LL << 31);
  n = negative ? -n : n;
  return static_cast<int>(std::clamp<long long>(n, INT32_MIN, INT32_MAX));
}

void UpDownCtrl::Step(int delta) {
  if (!buddy_ || !isEnabled()) return;
  // The sum is formed in 64 bits, so stepping up from 2147483647 cannot overflow. With range 0 to
  // 100, a text of 250 stepped down gives 249 and is written as 100.
  long long n = static_cast<long long>(ParseNumber(buddy_->text())) + delta;
  buddy_->setText(QString::number(std::clamp<long long>(n, lower_, upper_)));
}

bool UpDownCtrl::eventFilter(QObject* watched, QEvent* event) {
  if (watched == buddy_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
      Step(key->key() == Qt::Key_Up ? 1 : -1);
      // The key is used up here even if Step did nothing, so the edit does not see it.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace vkui
