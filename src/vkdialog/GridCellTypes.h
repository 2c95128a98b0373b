#pragma once
// The grid kit's cell types: how a cell of a type is drawn and how it takes
// clicks and keys. Each reports what happens through the grid's cell-type
// notification (message and parameter below); a refusal undoes the action.
#include <QPalette>
#include <QPoint>
#include <QRect>
#include <Qt>

#include "vkdialog/GridCell.h"

class QPainter;

namespace vkgrid {

class GridCtrl;

// Messages of the cell types.
inline constexpr int kButtonClicked = 1;    // button: clicked
inline constexpr int kCheckBoxSet = 53;     // check box: toggled, parameter the new value (already stored)
inline constexpr int kDropListStart = 100;  // drop list: about to open
inline constexpr int kDropListFinal =
    101;  // drop list: parameter address of the chosen text (QString*); refusal keeps the old text
inline constexpr int kDropListSelect = 102;  // drop list: an option is about to be chosen, parameter its index
inline constexpr int kDropListDone = 103;    // drop list: the cell took the text, parameter its address (QString*)
inline constexpr int kSliderMoved = 100;     // slider: parameter the new position (0 to 120)
inline constexpr int kRadioClicked = 100;    // radio: parameter the chosen option's index
inline constexpr int kSpinUp = 100;          // spin button: parameter the new value
inline constexpr int kSpinDown = 101;        // spin button: parameter the new value
inline constexpr int kSliderMax = 120;

struct CellPaintState {
  bool pressed = false;  // a button cell held down
  bool current = false;  // the grid's current cell
};

class CellType {
 public:
  virtual ~CellType() = default;
  // Draws the content of a cell whose background is already painted.
  virtual void Paint(QPainter& p, const QRect& r, const GridCell& cell, const CellPaintState& state,
                     const QPalette& pal) const;
  // The left button went down or up in the cell; true when the type used it.
  virtual bool OnLButton(GridCtrl&, int /*typeId*/, int /*col*/, long /*row*/, const QRect& /*r*/, const QPoint& /*pt*/,
                         bool /*down*/) {
    return false;
  }
  virtual bool OnMouseMove(GridCtrl&, int, int, long, const QRect&, const QPoint&) { return false; }
  // A key pressed while the cell is current; true when the type used it.
  virtual bool OnKey(GridCtrl&, int /*typeId*/, int /*col*/, long /*row*/, int /*qtKey*/, Qt::KeyboardModifiers) {
    return false;
  }

 protected:
  static void PaintText(QPainter& p, const QRect& r, const GridCell& cell, const QString& text, const QPalette& pal);
};

class DropListType : public CellType {
 public:
  void Paint(QPainter& p, const QRect& r, const GridCell& cell, const CellPaintState& state,
             const QPalette& pal) const override;
  bool OnLButton(GridCtrl& g, int id, int col, long row, const QRect& r, const QPoint& pt, bool down) override;
  bool OnKey(GridCtrl& g, int id, int col, long row, int key, Qt::KeyboardModifiers mods) override;
  static QRect ButtonRect(const QRect& r);
};

class CheckBoxType : public CellType {
 public:
  void Paint(QPainter& p, const QRect& r, const GridCell& cell, const CellPaintState& state,
             const QPalette& pal) const override;
  bool OnLButton(GridCtrl& g, int id, int col, long row, const QRect& r, const QPoint& pt, bool down) override;
  bool OnKey(GridCtrl& g, int id, int col, long row, int key, Qt::KeyboardModifiers mods) override;
  static void Toggle(GridCtrl& g, int id, int col, long row);
};

class ButtonType : public CellType {
 public:
  void Paint(QPainter& p, const QRect& r, const GridCell& cell, const CellPaintState& state,
             const QPalette& pal) const override;
  bool OnLButton(GridCtrl& g, int id, int col, long row, const QRect& r, const QPoint& pt, bool down) override;
  bool OnKey(GridCtrl& g, int id, int col, long row, int key, Qt::KeyboardModifiers mods) override;
};

class SliderType : public CellType {
 public:
  void Paint(QPainter& p, const QRect& r, const GridCell& cell, const CellPaintState& state,
             const QPalette& pal) const override;
  bool OnLButton(GridCtrl& g, int id, int col, long row, const QRect& r, const QPoint& pt, bool down) override;
  bool OnMouseMove(GridCtrl& g, int id, int col, long row, const QRect& r, const QPoint& pt) override;
  static int PositionAt(const QRect& r, const QPoint& pt);

 private:
  void MoveTo(GridCtrl& g, int id, int col, long row, int pos);
};

class SpinButtonType : public CellType {
 public:
  void Paint(QPainter& p, const QRect& r, const GridCell& cell, const CellPaintState& state,
             const QPalette& pal) const override;
  bool OnLButton(GridCtrl& g, int id, int col, long row, const QRect& r, const QPoint& pt, bool down) override;
  static QRect UpRect(const QRect& r);
  static QRect DownRect(const QRect& r);
};

class RadioType : public CellType {
 public:
  void Paint(QPainter& p, const QRect& r, const GridCell& cell, const CellPaintState& state,
             const QPalette& pal) const override;
  bool OnLButton(GridCtrl& g, int id, int col, long row, const QRect& r, const QPoint& pt, bool down) override;
  // The option under the point, -1 when none.
  static int OptionAt(const QRect& r, const GridCell& cell, const QPoint& pt);
};

// The options of a drop list or radio label: one per line, each line ended by
// a line feed; a last line without one is not an option.
QStringList LabelOptions(const QString& label);

}  // namespace vkgrid
