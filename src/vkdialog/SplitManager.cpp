/*
 * Divides a parent widget between two child widgets with a draggable bar and keeps the split as a
 * percentage of the parent's size. The panes and any orientation or thickness have to be set
 * before Create, which embeds everything in the parent and places it; from then on Layout
 * recomputes the places from position_ whenever the caller reports a new size. During a drag only
 * a rubber-band frame moves; the release moves the bar and panes and turns the pixel place back
 * into position_. Panes are held through QPointer, so one destroyed elsewhere reads as null.
 */
#include "vkdialog/SplitManager.h"

#include <QMouseEvent>
#include <QRubberBand>
#include <algorithm>

#include "vkdialog/DialogBase.h"

namespace {
constexpr unsigned WS_VISIBLE = 0x10000000;

// A rectangle from its four edges, right and bottom exclusive.
QRect Edges(int left, int top, int right, int bottom) {
  // QRect counts its right and bottom pixel as inside, hence the minus 1: edges 0 and 195 give a
  // width of 195, and equal edges give a width of 0.
  return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}
}  // namespace

CSplitManager::CSplitManager(QWidget* parent) : QLabel(parent) {}

// Both pointers are null if Qt has already deleted the widget with its parent, and deleting null
// does nothing.
CSplitManager::~CSplitManager() {
  // The second child is the bar's; the first belongs to whoever made it.
  delete second_.data();
  delete dragFrame_.data();
}

int CSplitManager::SetFirstPane(QWidget* child, unsigned position, int templateId) {
  if (!child) return 0;
  // The parameter is unsigned, so a negative argument arrives as a huge number and also ends up as
  // 100.
  position_ = static_cast<int>(std::min(position, 100u));
  first_ = child;
  firstTemplate_ = templateId;
  return 1;
}

int CSplitManager::SetSecondPane(QWidget* child, int templateId) {
  if (!child) return 0;
  second_ = child;
  secondTemplate_ = templateId;
  return 1;
}

// With width 200, thickness 5 and position 25 the bar takes 50 to 55, the first pane 0 to 50 and
// the second 55 to 200. At position 100 the bar's left edge is held at 195, while the second pane
// starts at 205 and gets width -5, which Place turns into 0.
CSplitManager::SplitLayout CSplitManager::ComputeLayout(int width, int height) const {
  SplitLayout l;
  if (orientation_ == kVertical) {
    const int x = width * position_ / 100;
    const int barLeft = std::min(x, width - thickness_);
    l.bar = Edges(barLeft, 0, x + thickness_, height);
    l.first = Edges(0, 0, barLeft, height);
    l.second = Edges(x + thickness_, 0, width, height);
  } else {
    const int y = height * position_ / 100;
    const int barTop = std::min(y, height - thickness_);
    l.bar = Edges(0, barTop, width, y + thickness_);
    l.first = Edges(0, 0, width, barTop);
    l.second = Edges(0, y + thickness_, width, height);
  }
  return l;
}

void CSplitManager::Place(QWidget* w, const QRect& r) {
  if (!w) return;
  w->setGeometry(r.left(), r.top(), std::max(r.width(), 0), std::max(r.height(), 0));
}

void CSplitManager::EmbedChild(QWidget* child) {
  // A child made from a dialog template lives inside the parent, not as a window of its own.
  child->setParent(parent_, Qt::Widget);
}

int CSplitManager::Create(const QString& text, unsigned style, QWidget* parent, int id) {
  // The first parent given stays: a later Create with another one still uses the stored parent.
  if (!parent_) parent_ = parent;
  if (!parent_ || !first_ || !second_) return 0;
  const QRect client = parent_->rect();
  const SplitLayout l = ComputeLayout(client.width(), client.height());
  setParent(parent_);
  setText(text);
  vkui::SetCtrlId(this, id);
  setCursor(orientation_ == kVertical ? Qt::SizeHorCursor : Qt::SizeVerCursor);
  Place(this, l.bar);
  setVisible((style & WS_VISIBLE) != 0);
  raise();
  // Qt hides a widget when setParent changes its parent, so each pane has to be shown after it is
  // embedded.
  EmbedChild(second_);
  second_->show();
  Place(second_, l.second);
  EmbedChild(first_);
  first_->show();
  Place(first_, l.first);
  return 1;
}

int CSplitManager::ReplaceSecondPane(QWidget* child, int templateId) {
  if (!second_) return 1;
  second_->hide();
  // The place has to be read before the delete, as the new child takes it over unchanged. With a
  // null child the pane stays empty, and Layout does nothing until a second pane is set again.
  const QRect old = second_->geometry();
  delete second_.data();
  second_ = child;
  secondTemplate_ = templateId;
  if (!child) return 0;
  EmbedChild(child);
  Place(child, old);
  child->show();
  return 1;
}

void CSplitManager::Layout(int width, int height) {
  if (!parent_ || !first_ || !second_) return;
  const SplitLayout l = ComputeLayout(width, height);
  Place(this, l.bar);
  Place(first_, l.first);
  Place(second_, l.second);
  parent_->update();
}

void CSplitManager::ShowDragFrame(const QRect& r) {
  if (!parent_) return;
  if (!dragFrame_) dragFrame_ = new QRubberBand(QRubberBand::Rectangle, parent_);
  dragFrame_->setGeometry(r.normalized());
  dragFrame_->show();
  dragFrame_->raise();
  lastDragRect_ = r;
}

void CSplitManager::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && !dragging_ && parent_) {
    // Kept in the bar's own coordinates: the distance from the bar's edge to the pointer, which
    // the later handlers subtract so that the bar does not jump to the pointer.
    dragStart_ = e->position().toPoint();
    dragging_ = 1;
    dragRect_ = geometry();
    ShowDragFrame(dragRect_);
  }
  QLabel::mousePressEvent(e);
}

void CSplitManager::mouseMoveEvent(QMouseEvent* e) {
  if (dragging_ && (e->buttons() & Qt::LeftButton) && parent_) {
    const QPoint pt = mapToParent(e->position().toPoint());
    const QRect client = parent_->rect();
    if (orientation_ == kVertical) {
      // The bar stays put while the frame moves, so mapToParent keeps a fixed base. A bar at 60
      // grabbed at 2 and pulled 10 to the right gives 72 - 2 = 70. Outside the parent the frame
      // waits at its last valid place.
      const int x = pt.x() - dragStart_.x();
      if (x >= 0 && x <= client.width() - thickness_) {
        dragRect_ = Edges(x, 0, x + thickness_, height());
        ShowDragFrame(dragRect_);
      }
    } else {
      const int y = pt.y() - dragStart_.y();
      if (y >= 0 && y <= client.height() - thickness_) {
        dragRect_ = Edges(0, y, client.width(), y + thickness_);
        ShowDragFrame(dragRect_);
      }
    }
  }
  QLabel::mouseMoveEvent(e);
}

void CSplitManager::mouseReleaseEvent(QMouseEvent* e) {
  if (dragging_ && parent_) {
    dragging_ = 0;
    const QPoint pt = mapToParent(e->position().toPoint());
    const QRect client = parent_->rect();
    const int w = client.width();
    const int h = client.height();
    QRect bar;
    if (orientation_ == kVertical) {
      // The inner max keeps the upper bound from falling below 0 when the parent is narrower than
      // the bar; std::clamp needs ordered bounds.
      const int left = std::clamp(pt.x() - dragStart_.x(), 0, std::max(w - thickness_, 0));
      const int right = left + thickness_;
      bar = Edges(left, 0, right, h);
      // A bar touching the far edge is stored as 100, so that it stays at that edge when the
      // parent is resized. With w 200 and thickness 5, left 195 gives 100 and left 50 gives 25;
      // fractions are cut off.
      if (w > 0) position_ = (right >= w ? right : left) * 100 / w;
      Place(first_, Edges(0, 0, left, h));
      Place(second_, Edges(right, 0, w, h));
    } else {
      const int top = std::clamp(pt.y() - dragStart_.y(), 0, std::max(h - thickness_, 0));
      const int bottom = top + thickness_;
      bar = Edges(0, top, w, bottom);
      if (h > 0) position_ = (bottom >= h ? bottom : top) * 100 / h;
      Place(first_, Edges(0, 0, w, top));
      Place(second_, Edges(0, bottom, w, h));
    }
    if (dragFrame_) dragFrame_->hide();
    Place(this, bar);
    parent_->update();
  }
  QLabel::mouseReleaseEvent(e);
}
