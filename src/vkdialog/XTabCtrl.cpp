/*
 * A tab bar that paints itself and shows one page window at a time below its tabs. AddTab stores
 * the page as the tab's data and its enabled flag in tabStates_ under the same index, so tabs have
 * to be added through it. A selection change reaches OnSelChange, which swaps the pages or returns
 * to previousTab_. Mouse moves, the timer and painting share mouseOverTab_, which TextColorOf
 * reads to choose the text colour.
 */
#include "vkdialog/XTabCtrl.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace {
constexpr int kTextLimit = 63;
constexpr int kPageLeft = 4;
constexpr int kPageTop = 24;
constexpr int kEdgeHeight = 2;  // the system edge height
}  // namespace

CXTabCtrl::CXTabCtrl(QWidget* parent) : QTabBar(parent), mouseTimer_(new QTimer(this)) {
  setDrawBase(false);
  setExpanding(false);
  setMouseTracking(true);
  mouseTimer_->setInterval(10);
  connect(mouseTimer_, &QTimer::timeout, this, &CXTabCtrl::OnMouseTimer);
  connect(this, &QTabBar::currentChanged, this, &CXTabCtrl::OnSelChange);
}

CXTabCtrl::~CXTabCtrl() = default;

int CXTabCtrl::AddTab(QWidget* page, const QString& label, const QIcon& icon) {
  const int index = icon.isNull() ? addTab(label) : addTab(icon, label);
  // Adding the first tab makes it current and signals OnSelChange before this flag exists, so that
  // call does nothing. The page's visibility and previousTab_ are therefore set below.
  tabStates_.insert(tabStates_.begin() + index, true);
  setTabData(index, QVariant::fromValue(static_cast<QObject*>(page)));
  if (page) {
    page->setParent(this);
    page->setVisible(index == currentIndex());
  }
  if (currentIndex() == index) previousTab_ = index;
  LayoutPages();
  return index;
}

// Gives null for a tab added without a page and for an index out of range.
QWidget* CXTabCtrl::GetPage(int index) const { return qobject_cast<QWidget*>(tabData(index).value<QObject*>()); }

// Changes only the flag and the look: disabling the current tab leaves it selected and its page
// shown.
void CXTabCtrl::EnableTab(int index, bool enable) {
  if (index < 0 || index >= static_cast<int>(tabStates_.size())) return;
  tabStates_[index] = enable;
  update(tabRect(index));
}

bool CXTabCtrl::IsTabEnabled(int index) const {
  return index >= 0 && index < static_cast<int>(tabStates_.size()) && tabStates_[index];
}

void CXTabCtrl::SetSelectedColor(COLORREF color) {
  selectedColor_ = color;
  // A separate flag is needed because colour 0 is a valid black.
  useSelectedColor_ = true;
  update();
}

void CXTabCtrl::SetNormalColor(COLORREF color) {
  normalColor_ = color;
  useNormalColor_ = true;
  update();
}

void CXTabCtrl::SetDisabledColor(COLORREF color) {
  disabledColor_ = color;
  useDisabledColor_ = true;
  update();
}

void CXTabCtrl::SetMouseOverColor(COLORREF color) {
  mouseOverColor_ = color;
  useMouseOverColor_ = true;
  update();
}

// The corners (4, 24) and (W - 8, H - 28), the far corner outside the area.
QRect CXTabCtrl::PageRect() const {
  // QRect counts both corners as inside, hence the extra - 1. A 300 x 200 control gives the
  // corners (4, 24) and (291, 171), an area of 288 x 148.
  return QRect(QPoint(kPageLeft, kPageTop), QPoint(width() - 8 - 1, height() - 28 - 1));
}

void CXTabCtrl::LayoutPages() {
  if (currentIndex() < 0) return;
  for (int i = 0; i < count(); ++i) {
    QWidget* page = GetPage(i);
    if (!page) break;
    page->setGeometry(PageRect());
    page->update();
  }
}

void CXTabCtrl::resizeEvent(QResizeEvent* e) {
  QTabBar::resizeEvent(e);
  LayoutPages();
}

QSize CXTabCtrl::minimumSizeHint() const { return QSize(0, kPageTop); }

QSize CXTabCtrl::sizeHint() const {
  const QSize tabs = QTabBar::sizeHint();
  return QSize(tabs.width(), std::max(tabs.height(), kPageTop) + 100);
}

void CXTabCtrl::OnSelChange(int index) {
  if (reverting_) return;
  const int previous = previousTab_;
  if (IsTabEnabled(index)) {
    if (QWidget* old = GetPage(previous); old && previous != index) old->hide();
    if (QWidget* page = GetPage(index)) page->show();
    previousTab_ = index;
  } else if (previous >= 0 && previous < count()) {
    // setCurrentIndex signals before it returns; the flag makes that nested call leave at once.
    // The previous page was not hidden, so nothing has to be shown again.
    reverting_ = true;
    setCurrentIndex(previous);
    reverting_ = false;
  }
}

void CXTabCtrl::mouseMoveEvent(QMouseEvent* e) {
  QTabBar::mouseMoveEvent(e);
  if (!useMouseOverColor_) return;
  // Each move restarts the 10 ms interval, so the timer first fires when the mouse rests or has
  // left.
  mouseTimer_->start();
  const QPoint pt = e->position().toPoint();
  if (mouseOverTab_ >= 0 && !tabRect(mouseOverTab_).contains(pt)) {
    const int old = mouseOverTab_;
    mouseOverTab_ = -1;
    update(tabRect(old));
    return;
  }
  // Looks for a tab once, then waits until OnMouseTimer clears mouseOver_. Between tabs tabAt
  // gives -1, which IsTabEnabled refuses.
  if (!mouseOver_) {
    mouseOver_ = true;
    const int tab = tabAt(pt);
    if (IsTabEnabled(tab)) {
      mouseOverTab_ = tab;
      update(tabRect(tab));
    }
  }
}

// Moves stop arriving once the cursor is outside the control, so the timer polls its position. It
// keeps running while the cursor is on the lit tab, otherwise it stops and clears the mouse-over
// state.
void CXTabCtrl::OnMouseTimer() {
  const QPoint pt = mapFromGlobal(QCursor::pos());
  if (mouseOverTab_ >= 0 && tabRect(mouseOverTab_).contains(pt)) return;
  mouseTimer_->stop();
  mouseOver_ = false;
  const int old = mouseOverTab_;
  mouseOverTab_ = -1;
  if (old >= 0) update(tabRect(old));
}

QColor CXTabCtrl::TextColorOf(int index) const {
  const QColor buttonText = palette().color(QPalette::ButtonText);
  // The order decides: disabled wins over selected, and selected over mouse-over.
  if (!IsTabEnabled(index))
    return useDisabledColor_ ? vkui::ToQColor(disabledColor_) : palette().color(QPalette::Disabled, QPalette::Text);
  if (index == currentIndex()) return useSelectedColor_ ? vkui::ToQColor(selectedColor_) : buttonText;
  if (useMouseOverColor_ && index == mouseOverTab_) return vkui::ToQColor(mouseOverColor_);
  return useNormalColor_ ? vkui::ToQColor(normalColor_) : buttonText;
}

void CXTabCtrl::DrawItem(QPainter& p, int index) {
  if (index < 0) return;
  // Inside the tab's border.
  QRect rect = tabRect(index).adjusted(2, 2, -2, -kEdgeHeight - 1);
  p.save();
  // Background and icon lie 2 pixels lower than the text, which is moved back before drawing. For
  // a tab 24 high at y 0 the rows are 4 to 22 here and 2 to 20 for the text.
  rect.translate(0, kEdgeHeight);
  p.fillRect(rect, palette().color(QPalette::Button));
  // Has to come before TextColorOf, which reads mouseOverTab_ in this same pass.
  if (rect.contains(mapFromGlobal(QCursor::pos()))) mouseOverTab_ = index;
  const QIcon icon = tabIcon(index);
  if (!icon.isNull()) {
    const int blank = p.fontMetrics().horizontalAdvance(QLatin1Char(' '));
    const QSize size = iconSize();
    const QRect iconRect(rect.left() + blank, rect.top() + (rect.height() - size.height()) / 2, size.width(),
                         size.height());
    icon.paint(&p, iconRect);
    // The text is centred in what remains to the right of the icon.
    rect.setLeft(iconRect.right() + 1);
  }
  rect.translate(0, -kEdgeHeight);
  p.setPen(TextColorOf(index));
  p.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, tabText(index).left(kTextLimit));
  p.restore();
}

void CXTabCtrl::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The frame of the page area and of each tab stand for the system's; the
  // inside of each tab is owner-drawn.
  int tabsBottom = 0;
  for (int i = 0; i < count(); ++i) tabsBottom = std::max(tabsBottom, tabRect(i).bottom() + 1);
  const QColor line = palette().color(QPalette::Mid);
  p.fillRect(QRect(0, tabsBottom, width(), height() - tabsBottom), palette().color(QPalette::Window));
  p.setPen(line);
  // drawRect reaches one pixel beyond the given size, so the frame ends on the control's last row
  // and column. Its top line runs along the last row of the tabs.
  p.drawRect(QRect(0, tabsBottom - 1, width() - 1, height() - tabsBottom));
  for (int i = 0; i < count(); ++i) {
    const bool selected = i == currentIndex();
    // Other tabs are drawn narrower and 2 pixels lower, so the selected one stands out.
    const QRect r = selected ? tabRect(i) : tabRect(i).adjusted(1, 2, -1, 0);
    p.fillRect(r, palette().color(QPalette::Button));
    p.setPen(line);
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topRight(), r.bottomRight());
    if (selected) {
      p.setPen(palette().color(QPalette::Button));
      // Paints over the frame's line below the selected tab, which then opens into the page area.
      p.drawLine(r.left() + 1, r.bottom(), r.right() - 1, r.bottom());
    }
    DrawItem(p, i);
  }
}
