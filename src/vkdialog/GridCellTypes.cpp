/*
 * Draws the grid's cells and handles their clicks and keys, one class per cell type. The classes
 * keep no state: Paint works from the cell it is given, and the handlers read the cell from the
 * grid by column and row when they need it. A change of value passes through IsReadOnly,
 * NotifyCellType and StoreNumber; the check box stores before it notifies, the slider, spin button
 * and radio after. A true result tells the grid that the event was used. Rectangle helpers such as
 * ButtonRect and UpRect serve both painting and hit testing, so the two stay in step.
 */
#include "vkdialog/GridCellTypes.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>

#include "vkdialog/GridCtrl.h"

namespace vkgrid {

// "A\n\nB\nC" gives three options: "A", an empty one and "B". Empty lines are kept, so an option's
// index is its line number counted from 0.
QStringList LabelOptions(const QString& label) {
  QStringList options;
  qsizetype start = 0;
  for (qsizetype i = 0; i < label.size(); ++i) {
    if (label[i] == QLatin1Char('\n')) {
      options << label.mid(start, i - start);
      start = i + 1;
    }
  }
  return options;
}

namespace {

Qt::Alignment ToQtAlignment(short a) {
  // When several flags are set, centre wins over right and top over bottom; with none the result
  // is left and vertically centred.
  Qt::Alignment q = (a & kAlignCenter) ? Qt::AlignHCenter : (a & kAlignRight) ? Qt::AlignRight : Qt::AlignLeft;
  q |= (a & kAlignTop) ? Qt::AlignTop : (a & kAlignBottom) ? Qt::AlignBottom : Qt::AlignVCenter;
  return q;
}

bool IsReadOnly(GridCtrl& g, int col, long row) {
  GridCell cell;
  // A cell that cannot be read counts as read-only, so the callers leave it alone.
  return g.GetCellIndirect(col, row, &cell) != kSuccess || cell.GetReadOnly();
}

// Stores a number in the cell's own record (the defaults keep theirs).
void StoreNumber(GridCtrl& g, int col, long row, double value) {
  // The whole record is read and written back, so its other properties survive the change.
  GridCell own;
  if (g.GetCell(col, row, &own) != kSuccess) return;
  own.SetNumber(value);
  g.SetCell(col, row, &own);
}

// Text is parsed by GridCell, so a cell with no leading number counts as 0.
double NumberOf(GridCtrl& g, int col, long row) {
  GridCell cell;
  g.GetCellIndirect(col, row, &cell);
  return cell.GetNumber();
}

}  // namespace

void CellType::PaintText(QPainter& p, const QRect& r, const GridCell& cell, const QString& text, const QPalette&) {
  // Font and pen stay set on the painter afterwards; a caller that draws on must choose its own
  // pen. With no font in the cell, the painter's current one is used.
  if (cell.GetFont()) p.setFont(*cell.GetFont());
  p.setPen(vkui::ToQColor(cell.GetTextColor()));
  p.drawText(r.adjusted(2, 1, -2, -1), static_cast<int>(ToQtAlignment(cell.GetAlignment())), text);
}

void CellType::Paint(QPainter& p, const QRect& r, const GridCell& cell, const CellPaintState&,
                     const QPalette& pal) const {
  PaintText(p, r, cell, cell.GetText(), pal);
}

// --- drop list ----------------------------------------------------------------

QRect DropListType::ButtonRect(const QRect& r) {
  const int w = std::min(16, r.width());
  // QRect::right() is left + width - 1, hence the + 1: a cell from 100 with width 80 has its
  // button at 164 to 179. A cell under 16 wide is all button.
  return QRect(r.right() - w + 1, r.top(), w, r.height());
}

void DropListType::Paint(QPainter& p, const QRect& r, const GridCell& cell, const CellPaintState& state,
                         const QPalette& pal) const {
  // A hidden button is hidden only off the current cell.
  const bool button = !(cell.GetCellTypeEx() & kDropListHideButton) || state.current;
  QRect text = r;
  if (button) {
    const QRect b = ButtonRect(r);
    text.setRight(b.left() - 1);
    p.fillRect(b, pal.color(QPalette::Button));
    p.setPen(pal.color(QPalette::Mid));
    p.drawRect(b.adjusted(0, 0, -1, -1));
    const QPoint c = b.center();
    QPolygon arrow;
    arrow << QPoint(c.x() - 3, c.y() - 1) << QPoint(c.x() + 3, c.y() - 1) << QPoint(c.x(), c.y() + 2);
    p.setBrush(pal.color(QPalette::ButtonText));
    p.setPen(Qt::NoPen);
    p.drawPolygon(arrow);
    // The brush is reset for later drawing; the pen need not be, as PaintText sets it.
    p.setBrush(Qt::NoBrush);
  }
  PaintText(p, text, cell, cell.GetText(), pal);
}

bool DropListType::OnLButton(GridCtrl& g, int, int col, long row, const QRect& r, const QPoint& pt, bool down) {
  GridCell cell;
  if (g.GetCellIndirect(col, row, &cell) != kSuccess) return false;
  const bool current = col == g.CurrentCol() && row == g.CurrentRow();
  // The test mirrors Paint: a button that is not drawn cannot be pressed. Releases and clicks on
  // the text return false.
  if (!down || ((cell.GetCellTypeEx() & kDropListHideButton) && !current) || !ButtonRect(r).contains(pt)) return false;
  g.OpenDropList(col, row);
  return true;
}

bool DropListType::OnKey(GridCtrl& g, int, int col, long row, int key, Qt::KeyboardModifiers mods) {
  if (key == Qt::Key_F4 || (key == Qt::Key_Down && (mods & Qt::AltModifier))) {
    g.OpenDropList(col, row);
    return true;
  }
  return false;
}

// --- check box ------------------------------------------------------------------

void CheckBoxType::Paint(QPainter& p, const QRect& r, const GridCell& cell, const CellPaintState&,
                         const QPalette& pal) const {
  const int size = std::min(13, r.height() - 2);
  const bool label = !cell.GetLabelText().isEmpty();
  int x = r.left() + 3;
  // Centring applies only without a label, which otherwise needs the room to the right of the box.
  if (!label && (cell.GetAlignment() & kAlignCenter)) x = r.center().x() - size / 2;
  const QRect box(x, r.center().y() - size / 2, size, size);
  p.fillRect(box, Qt::white);
  p.setPen(pal.color(QPalette::Dark));
  p.drawRect(box.adjusted(0, 0, -1, -1));
  if (cell.GetNumber() != 0) {
    p.setPen(QPen(Qt::black, 2));
    const QRect in = box.adjusted(3, 3, -3, -3);
    if (cell.GetCellTypeEx() & kCheckBoxCross) {
      p.drawLine(in.topLeft(), in.bottomRight());
      p.drawLine(in.topRight(), in.bottomLeft());
    } else {
      // In a box of 13 at the origin the inner rectangle runs from 3 to 9, and the tick goes
      // (3,6), (5,9), (9,3).
      p.drawLine(QPoint(in.left(), in.center().y()), QPoint(in.center().x() - 1, in.bottom()));
      p.drawLine(QPoint(in.center().x() - 1, in.bottom()), in.topRight());
    }
  }
  if (label) {
    GridCell text = cell;
    text.SetAlignment(static_cast<short>((cell.GetAlignment() & ~(kAlignCenter | kAlignRight)) | kAlignLeft));
    PaintText(p, r.adjusted(box.right() - r.left() + 3, 0, 0, 0), text, cell.GetLabelText(), pal);
  }
}

void CheckBoxType::Toggle(GridCtrl& g, int id, int col, long row) {
  if (IsReadOnly(g, col, row)) return;
  // 5 toggles to 0 and 0 to 1; the old number is kept as it was, so a refusal brings back 5 and
  // not 1.
  const double old = NumberOf(g, col, row);
  const int value = old != 0 ? 0 : 1;
  StoreNumber(g, col, row, value);
  // The new value is in the cell when it is reported; a refusal puts the old one back.
  if (!g.NotifyCellType(id, col, row, kCheckBoxSet, value)) StoreNumber(g, col, row, old);
}

bool CheckBoxType::OnLButton(GridCtrl& g, int id, int col, long row, const QRect& r, const QPoint& pt, bool down) {
  // Acts on the release, anywhere in the cell and not just on the box.
  if (down || !r.contains(pt)) return false;
  Toggle(g, id, col, row);
  return true;
}

bool CheckBoxType::OnKey(GridCtrl& g, int id, int col, long row, int key, Qt::KeyboardModifiers mods) {
  if (key != Qt::Key_Space || mods != Qt::NoModifier) return false;
  Toggle(g, id, col, row);
  return true;
}

// --- button ------------------------------------------------------------------------

void ButtonType::Paint(QPainter& p, const QRect& r, const GridCell& cell, const CellPaintState& state,
                       const QPalette& pal) const {
  const QRect b = r.adjusted(1, 1, -1, -1);
  p.fillRect(b, cell.HasBackColor() ? vkui::ToQColor(cell.GetBackColor()) : pal.color(QPalette::Button));
  // Light top and left edges look raised; swapping the colours and shifting the caption by one
  // pixel looks pushed in.
  p.setPen(state.pressed ? pal.color(QPalette::Dark) : pal.color(QPalette::Light));
  p.drawLine(b.topLeft(), b.topRight());
  p.drawLine(b.topLeft(), b.bottomLeft());
  p.setPen(state.pressed ? pal.color(QPalette::Light) : pal.color(QPalette::Dark));
  p.drawLine(b.bottomLeft(), b.bottomRight());
  p.drawLine(b.topRight(), b.bottomRight());
  GridCell text = cell;
  text.SetAlignment(kAlignCenter | kAlignVCenter);
  PaintText(p, state.pressed ? b.translated(1, 1) : b, text, cell.GetText(), pal);
}

bool ButtonType::OnLButton(GridCtrl& g, int id, int col, long row, const QRect& r, const QPoint& pt, bool down) {
  if (down) {
    g.SetPressedCell(col, row);
    return true;
  }
  // Cleared before the click is reported, and also when the release is outside the cell, which
  // cancels the click.
  g.SetPressedCell(-1, -1);
  if (r.contains(pt)) g.NotifyCellType(id, col, row, kButtonClicked, 0);
  return true;
}

bool ButtonType::OnKey(GridCtrl& g, int id, int col, long row, int key, Qt::KeyboardModifiers mods) {
  if (key != Qt::Key_Space || mods != Qt::NoModifier) return false;
  g.NotifyCellType(id, col, row, kButtonClicked, 0);
  return true;
}

// --- slider -------------------------------------------------------------------------

int SliderType::PositionAt(const QRect& r, const QPoint& pt) {
  const int left = r.left() + 4;
  const int width = std::max(1, r.width() - 8);
  // Multiplied before dividing to keep the fraction. A cell at 0 of width 68 has a 60-pixel track
  // from 4: x = 34 gives 30 * 120 / 60 = 60. Points beyond the track give 0 or 120.
  return std::clamp((pt.x() - left) * kSliderMax / width, 0, kSliderMax);
}

void SliderType::Paint(QPainter& p, const QRect& r, const GridCell& cell, const CellPaintState&,
                       const QPalette& pal) const {
  const int pos = std::clamp(static_cast<int>(cell.GetNumber()), 0, kSliderMax);
  const int left = r.left() + 4;
  const int width = std::max(1, r.width() - 8);
  const int y = r.center().y();
  p.setPen(pal.color(QPalette::Dark));
  p.drawLine(left, y, left + width, y);
  // The inverse of PositionAt: position 60 on a 60-pixel track starting at 4 is drawn at x = 34.
  const int x = left + pos * width / kSliderMax;
  p.fillRect(QRect(x - 3, r.top() + 3, 7, std::max(4, r.height() - 6)), pal.color(QPalette::Button));
  p.drawRect(QRect(x - 3, r.top() + 3, 6, std::max(3, r.height() - 7)));
}

void SliderType::MoveTo(GridCtrl& g, int id, int col, long row, int pos) {
  // An unchanged position is not reported, so a drag within one step sends nothing.
  if (IsReadOnly(g, col, row) || pos == static_cast<int>(NumberOf(g, col, row))) return;
  if (g.NotifyCellType(id, col, row, kSliderMoved, pos)) StoreNumber(g, col, row, pos);
}

bool SliderType::OnLButton(GridCtrl& g, int id, int col, long row, const QRect& r, const QPoint& pt, bool down) {
  // A press jumps to the point; the release only has to be used up, since the position is stored
  // already.
  if (down) MoveTo(g, id, col, row, PositionAt(r, pt));
  return true;
}

bool SliderType::OnMouseMove(GridCtrl& g, int id, int col, long row, const QRect& r, const QPoint& pt) {
  MoveTo(g, id, col, row, PositionAt(r, pt));
  return true;
}

// --- spin button ------------------------------------------------------------------------

QRect SpinButtonType::UpRect(const QRect& r) {
  const int w = std::min(14, r.width());
  return QRect(r.right() - w + 1, r.top(), w, r.height() / 2);
}

QRect SpinButtonType::DownRect(const QRect& r) {
  const QRect up = UpRect(r);
  // Takes what the upper half leaves: height 21 splits into 10 and 11, with no gap.
  return QRect(up.left(), up.bottom() + 1, up.width(), r.bottom() - up.bottom());
}

void SpinButtonType::Paint(QPainter& p, const QRect& r, const GridCell& cell, const CellPaintState&,
                           const QPalette& pal) const {
  const QRect up = UpRect(r);
  const QRect down = DownRect(r);
  PaintText(p, r.adjusted(0, 0, -up.width(), 0), cell, cell.GetText(), pal);
  for (const QRect& b : {up, down}) {
    p.fillRect(b, pal.color(QPalette::Button));
    p.setPen(pal.color(QPalette::Mid));
    p.drawRect(b.adjusted(0, 0, -1, -1));
  }
  p.setPen(pal.color(QPalette::ButtonText));
  const QPoint cu = up.center();
  const QPoint cd = down.center();
  p.drawLine(cu.x() - 2, cu.y() + 1, cu.x(), cu.y() - 1);
  p.drawLine(cu.x(), cu.y() - 1, cu.x() + 2, cu.y() + 1);
  p.drawLine(cd.x() - 2, cd.y() - 1, cd.x(), cd.y() + 1);
  p.drawLine(cd.x(), cd.y() + 1, cd.x() + 2, cd.y() - 1);
}

bool SpinButtonType::OnLButton(GridCtrl& g, int id, int col, long row, const QRect& r, const QPoint& pt, bool down) {
  if (!down || IsReadOnly(g, col, row)) return false;
  const bool up = UpRect(r).contains(pt);
  if (!up && !DownRect(r).contains(pt)) return false;
  // No limit is kept here: the receiver sets one by refusing. The parameter is cut to a whole
  // number, so 2.5 going up reports 3 and stores 3.5.
  const double value = NumberOf(g, col, row) + (up ? 1 : -1);
  if (g.NotifyCellType(id, col, row, up ? kSpinUp : kSpinDown, static_cast<intptr_t>(value)))
    StoreNumber(g, col, row, value);
  return true;
}

// --- radio buttons --------------------------------------------------------------------------

int RadioType::OptionAt(const QRect& r, const GridCell& cell, const QPoint& pt) {
  const int n = static_cast<int>(LabelOptions(cell.GetLabelText()).size());
  if (n == 0 || !r.contains(pt)) return -1;
  // Each option gets an equal share of the width, circle and text alike: width 90 with 3 options
  // and a point 45 in gives 45 * 3 / 90 = 1.
  return std::clamp((pt.x() - r.left()) * n / std::max(1, r.width()), 0, n - 1);
}

void RadioType::Paint(QPainter& p, const QRect& r, const GridCell& cell, const CellPaintState&,
                      const QPalette& pal) const {
  const QStringList options = LabelOptions(cell.GetLabelText());
  const int n = static_cast<int>(options.size());
  if (n == 0) return;
  const int chosen = static_cast<int>(cell.GetNumber());
  // An empty cell reads as 0, which would mark the first option, so it is told apart by its text.
  const bool none = !cell.HasText();
  p.setRenderHint(QPainter::Antialiasing);
  for (int i = 0; i < n; ++i) {
    const QRect part(r.left() + i * r.width() / n, r.top(), r.width() / n, r.height());
    const int size = std::min(11, r.height() - 4);
    const QRect circle(part.left() + 3, part.center().y() - size / 2, size, size);
    p.setPen(pal.color(QPalette::Dark));
    p.setBrush(Qt::white);
    p.drawEllipse(circle);
    if (!none && i == chosen) {
      p.setBrush(Qt::black);
      p.drawEllipse(circle.adjusted(3, 3, -3, -3));
    }
    p.setBrush(Qt::NoBrush);
    GridCell text = cell;
    text.SetAlignment(kAlignLeft | kAlignVCenter);
    PaintText(p, part.adjusted(size + 5, 0, 0, 0), text, options[i], pal);
  }
}

bool RadioType::OnLButton(GridCtrl& g, int id, int col, long row, const QRect& r, const QPoint& pt, bool down) {
  if (down || IsReadOnly(g, col, row)) return false;
  GridCell cell;
  g.GetCellIndirect(col, row, &cell);
  const int index = OptionAt(r, cell, pt);
  if (index < 0) return false;
  // The index is stored, not the option's text; Paint compares it with each option's place.
  if (g.NotifyCellType(id, col, row, kRadioClicked, index)) StoreNumber(g, col, row, index);
  return true;
}

}  // namespace vkgrid
