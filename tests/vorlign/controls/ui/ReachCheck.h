#pragma once
// What a mouse and an eye reach on a shown window: every visible enabled
// control (button, check, radio, edit that takes typing, combo, slider,
// spin, address control; a list or grid) is the widget under its own centre,
// scrolled to where it lies outside its scroll area's view, no two of them
// overlap, and no visible label's text runs past the label
// or past what its parents show of it. Each fault is one line naming the
// window, the control and what lies over it.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringList>
#include <QStyle>
#include <QTabBar>
#include <QTextDocument>
#include <QWidget>
#include <algorithm>
#include <utility>
#include <vector>

#include "vkdialog/DialogBase.h"
#include "vkdialog/IPAddressCtrl.h"
#include "vkdialog/UpDownCtrl.h"

namespace reach {

// A control the user clicks or types into, as one piece.
inline bool IsControl(const QWidget* w) {
  if (qobject_cast<const QScrollBar*>(w)) return false;
  if (auto* edit = qobject_cast<const QLineEdit*>(w)) return !edit->isReadOnly();
  return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QComboBox*>(w) ||
         qobject_cast<const QAbstractSlider*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
         qobject_cast<const vkui::IPAddressCtrl*>(w) || qobject_cast<const vkui::UpDownCtrl*>(w);
}

// Lists and grids: they must be reached, but their own parts (cell editors,
// headers, scroll bars) are theirs to place.
inline bool IsView(const QWidget* w) { return qobject_cast<const QAbstractItemView*>(w) != nullptr; }

// Parts of a control or a view, and the buttons of a tab bar, are not
// controls of the window; nor is what lies in a document window behind the
// current one.
inline bool InsidePiece(const QWidget* w, const QWidget* top) {
  for (const QWidget* p = w->parentWidget(); p && p != top; p = p->parentWidget()) {
    if (IsControl(p) || IsView(p) || qobject_cast<const QTabBar*>(p)) return true;
    if (auto* sub = qobject_cast<const QMdiSubWindow*>(p);
        sub && sub->mdiArea() && sub->mdiArea()->currentSubWindow() != sub)
      return true;
  }
  return false;
}

inline QString Describe(const QWidget* w) {
  QString text;
  if (auto* b = qobject_cast<const QAbstractButton*>(w)) text = b->text();
  if (auto* l = qobject_cast<const QLabel*>(w)) text = l->text();
  if (auto* g = qobject_cast<const QGroupBox*>(w)) text = g->title();
  QString out = QString::fromLatin1(w->metaObject()->className());
  if (!text.isEmpty()) out += QStringLiteral(" \"%1\"").arg(text.left(40));
  const int id = vkui::CtrlId(w);
  if (id > 0) out += QStringLiteral(" #%1").arg(id);
  if (!w->objectName().isEmpty()) out += QStringLiteral(" '%1'").arg(w->objectName());
  // A bare widget is known by where it sits.
  if (out == QLatin1String("QWidget") && w->parentWidget())
    out += QStringLiteral(" at %1,%2 %3x%4 in %5")
               .arg(w->x())
               .arg(w->y())
               .arg(w->width())
               .arg(w->height())
               .arg(Describe(w->parentWidget()));
  return out;
}

inline QRect InTop(const QWidget* w, const QWidget* top) { return QRect(w->mapTo(top, QPoint(0, 0)), w->size()); }

// What the ancestors below `top` (and `top` itself) leave visible of `w`;
// within a scroll area, what its content shows (the user scrolls to it).
inline QRect ShownPart(const QWidget* w, const QWidget* top) {
  QRect shown = InTop(w, top);
  for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
    if (p->parentWidget() && qobject_cast<const QAbstractScrollArea*>(p->parentWidget()->parentWidget()) &&
        static_cast<const QAbstractScrollArea*>(p->parentWidget()->parentWidget())->viewport() == p->parentWidget())
      break;
    shown &= InTop(p, top);
    if (p == top) break;
  }
  return shown;
}

// Whether the centre of `w` lies outside the viewport of a scroll area that
// holds it, the page's own or one around it (a tab page's view on a page):
// the user scrolls to it.
inline bool ScrolledAway(const QWidget* w, const QWidget* top) {
  const QPoint centre = w->mapTo(top, w->rect().center());
  for (const QWidget* p = w->parentWidget(); p && p != top; p = p->parentWidget())
    if (auto* area = qobject_cast<const QAbstractScrollArea*>(p);
        area && area->viewport()->isAncestorOf(w) && !InTop(area->viewport(), top).contains(centre))
      return true;
  return false;
}

// The innermost scroll area whose view holds `w`, below `top`; null when none.
inline const QAbstractScrollArea* AreaOf(const QWidget* w, const QWidget* top) {
  for (const QWidget* p = w->parentWidget(); p && p != top; p = p->parentWidget())
    if (auto* area = qobject_cast<const QAbstractScrollArea*>(p); area && area->viewport()->isAncestorOf(w))
      return area;
  return nullptr;
}

// What of `w` is on the screen now, its scroll areas' views included.
inline QRect VisiblePart(const QWidget* w, const QWidget* top) {
  QRect shown = InTop(w, top);
  for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
    shown &= InTop(p, top);
    if (p == top) break;
  }
  return shown;
}

// Scrolls every scroll area that holds `w`, the innermost first, so that
// its centre comes to the middle of the area as far as the scroll bars go,
// as a user does; the bars' earlier values, to put them back.
inline std::vector<std::pair<QScrollBar*, int>> ScrollTo(const QWidget* w, const QWidget* top) {
  std::vector<std::pair<QScrollBar*, int>> before;
  for (QWidget* p = w->parentWidget(); p && p != top; p = p->parentWidget()) {
    auto* area = qobject_cast<QAbstractScrollArea*>(p);
    if (!area || !area->viewport()->isAncestorOf(w)) continue;
    const QPoint off = w->mapTo(area->viewport(), w->rect().center()) - area->viewport()->rect().center();
    for (auto [bar, by] :
         {std::pair{area->horizontalScrollBar(), off.x()}, std::pair{area->verticalScrollBar(), off.y()}}) {
      before.emplace_back(bar, bar->value());
      bar->setValue(bar->value() + by);
    }
  }
  return before;
}

// Whether the mouse meets `w` at its centre.
inline bool Reached(const QWidget* w, QWidget* top) {
  QWidget* hit = top->childAt(w->mapTo(top, w->rect().center()));
  return hit == w || w->isAncestorOf(hit);
}

inline bool RichText(const QLabel* l) {
  return l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text()));
}

// The label's text, laid out as the label lays it out, in the label's
// coordinates (one-line and broken texts; wrapped and rich ones are the
// label's to fit).
inline QRect TextRect(const QLabel* l) {
  const QFontMetrics fm(l->font());
  const QStringList lines = l->text().split(QLatin1Char('\n'));
  int width = 0;
  for (const QString& line : lines) width = std::max(width, fm.horizontalAdvance(line));
  const int height = fm.height() + (static_cast<int>(lines.size()) - 1) * fm.lineSpacing();
  QRect cr = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
  int indent = l->indent();
  if (indent < 0 && l->frameWidth() > 0) indent = fm.horizontalAdvance(QLatin1Char('x')) / 2;
  if (indent > 0) {
    const Qt::Alignment a = l->alignment();
    if (a & Qt::AlignLeft) cr.setLeft(cr.left() + indent);
    if (a & Qt::AlignRight) cr.setRight(cr.right() - indent);
    if (a & Qt::AlignTop) cr.setTop(cr.top() + indent);
    if (a & Qt::AlignBottom) cr.setBottom(cr.bottom() - indent);
  }
  return QStyle::alignedRect(l->layoutDirection(), l->alignment(), QSize(width, height), cr);
}

// Faults of a shown window, each prefixed with `where`: of its controls,
// and of its labels.
struct Found {
  QStringList controls;
  QStringList labels;
};

inline Found Faults(QWidget* top, const QString& where) {
  Found found;
  QStringList& faults = found.controls;
  std::vector<QWidget*> controls;
  for (QWidget* w : top->findChildren<QWidget*>()) {
    if (w->isWindow() || !w->isVisibleTo(top) || InsidePiece(w, top)) continue;
    {
      if (auto* l = qobject_cast<QLabel*>(w);
          l && !l->text().isEmpty() && !l->wordWrap() && !RichText(l) && l->pixmap().isNull()) {
        const QRect text = TextRect(l).translated(l->mapTo(top, QPoint(0, 0)));
        const QRect shown = ShownPart(l, top);
        const QFontMetrics fm(l->font());
        // Side bearings and the lower part of descenders may touch the edge.
        const bool wide = text.left() < shown.left() - 1 || text.right() > shown.right() + 1;
        const bool tall = text.top() < shown.top() - 1 || text.top() + fm.ascent() > shown.bottom() + 2;
        if (wide || tall)
          found.labels << QStringLiteral("%1: %2 %3 is cut (text %4x%5, shown %6x%7)")
                              .arg(where, Describe(l), wide ? QStringLiteral("width") : QStringLiteral("height"))
                              .arg(text.width())
                              .arg(text.height())
                              .arg(shown.width())
                              .arg(shown.height());
      }
    }
    if (!w->isEnabled()) continue;
    const bool control = IsControl(w);
    if (!control && !IsView(w)) continue;
    // A control outside its scroll area's view is reached once the user
    // scrolls to it: the page must scroll that far.
    std::vector<std::pair<QScrollBar*, int>> scrolled;
    if (!Reached(w, top) && ScrolledAway(w, top)) {
      scrolled = ScrollTo(w, top);
      if (ScrolledAway(w, top)) faults << QStringLiteral("%1: %2 cannot be scrolled into view").arg(where, Describe(w));
    }
    const QPoint centre = w->mapTo(top, w->rect().center());
    QWidget* hit = top->childAt(centre);
    if (hit != w && !w->isAncestorOf(hit) && !ScrolledAway(w, top)) {
      // Where it lies, and in what.
      QStringList chain;
      for (const QWidget* p = w; p && p != top; p = p->parentWidget()) {
        const QRect r = InTop(p, top);
        chain << QStringLiteral("%1 %2,%3 %4x%5")
                     .arg(QString::fromLatin1(p->metaObject()->className()))
                     .arg(r.x())
                     .arg(r.y())
                     .arg(r.width())
                     .arg(r.height());
      }
      faults << QStringLiteral("%1: %2 is under %3 [%4]")
                    .arg(where, Describe(w), hit ? Describe(hit) : QStringLiteral("nothing"),
                         chain.join(QStringLiteral(" < ")));
    }
    for (auto it = scrolled.rbegin(); it != scrolled.rend(); ++it) it->first->setValue(it->second);
    if (control) controls.push_back(w);
  }
  for (size_t i = 0; i < controls.size(); ++i)
    for (size_t j = i + 1; j < controls.size(); ++j) {
      // Two controls of one scrolled page overlap wherever the page is
      // scrolled; a control of a page and one outside it only where both show.
      const bool onePage = AreaOf(controls[i], top) == AreaOf(controls[j], top);
      const QRect a = onePage ? ShownPart(controls[i], top) : VisiblePart(controls[i], top);
      const QRect b = onePage ? ShownPart(controls[j], top) : VisiblePart(controls[j], top);
      if (a.intersects(b))
        faults << QStringLiteral("%1: %2 and %3 overlap").arg(where, Describe(controls[i]), Describe(controls[j]));
    }
  return found;
}

}  // namespace reach
