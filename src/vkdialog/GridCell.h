#pragma once
// One cell of the grid kit: a text or a number, a parameter, colours, a font,
// an alignment, a read-only flag, a cell type with its extended style and a
// label (a drop list's options, a check box's caption). A property that is not
// set on the cell comes from the column's default cell, then from the grid's.
#include <QFont>
#include <QString>
#include <cstdint>

#include "vkdialog/ColorConvert.h"

namespace vkgrid {

// Results of the kit's operations.
inline constexpr int kSuccess = 0;
inline constexpr int kError = 1;

// Cell types every grid has; further types get ids from AddCellType.
inline constexpr int kCellTypeText = 0;
inline constexpr int kCellTypeDropList = 1;
inline constexpr int kCellTypeCheckBox = 2;

// Alignment flags.
inline constexpr short kAlignLeft = 1;
inline constexpr short kAlignRight = 2;
inline constexpr short kAlignCenter = 4;
inline constexpr short kAlignTop = 8;
inline constexpr short kAlignBottom = 16;
inline constexpr short kAlignVCenter = 32;

// Extended styles of the built-in cell types.
inline constexpr long kCheckBoxCross = 256;       // sunken box, ticked state drawn as a cross
inline constexpr long kDropListHideButton = 512;  // the drop button shows on the current cell only

class GridCell {
 public:
  enum Property : uint32_t {
    kPropText = 1u << 0,
    kPropParam = 1u << 1,
    kPropBackColor = 1u << 2,
    kPropTextColor = 1u << 3,
    kPropReadOnly = 1u << 4,
    kPropCellType = 1u << 5,
    kPropCellTypeEx = 1u << 6,
    kPropLabel = 1u << 7,
    kPropAlignment = 1u << 8,
    kPropFont = 1u << 9,
  };

  // Text and number.
  void SetText(const QString& text);
  const QString& GetText() const { return text_; }
  bool HasText() const { return !text_.isEmpty(); }
  void SetNumber(double value);
  bool IsNumber() const { return isNumber_; }
  // The number of a number cell; a text cell's text read as a number (the
  // leading number, thousands separators and currency signs ignored; 0 when
  // there is none).
  double GetNumber() const;

  // The parameter value; 0 when none was set.
  void SetParam(long value);
  long GetParam() const { return (props_ & kPropParam) ? param_ : 0; }

  void SetBackColor(COLORREF color);
  void ClearBackColor();
  bool HasBackColor() const { return props_ & kPropBackColor; }
  COLORREF GetBackColor() const { return backColor_; }

  void SetTextColor(COLORREF color);
  bool HasTextColor() const { return props_ & kPropTextColor; }
  COLORREF GetTextColor() const { return textColor_; }

  void SetReadOnly(bool readOnly);
  bool GetReadOnly() const { return readOnly_; }

  void SetCellType(int type);
  int GetCellType() const { return cellType_; }
  void SetCellTypeEx(long style);
  long GetCellTypeEx() const { return cellTypeEx_; }

  void SetLabelText(const QString& label);
  const QString& GetLabelText() const { return label_; }

  void SetAlignment(short align);
  short GetAlignment() const { return alignment_; }

  void SetFont(const QFont& font);
  // The cell's font, null when it has none.
  const QFont* GetFont() const { return (props_ & kPropFont) ? &font_ : nullptr; }

  bool IsSet(Property p) const { return props_ & p; }
  // Takes every property that is not set here from def.
  void Inherit(const GridCell& def);
  // Back to an empty cell with no property set.
  void ClearAll() { *this = GridCell(); }

  // The display text of a number.
  static QString FormatNumber(double value);
  // The leading number of a text, as the grid reads numbers.
  static double ParseNumber(const QString& text);

 private:
  uint32_t props_ = 0;
  QString text_;
  double number_ = 0;
  bool isNumber_ = false;
  long param_ = 0;
  COLORREF backColor_ = 0xFFFFFF;
  COLORREF textColor_ = 0;
  bool readOnly_ = false;
  int cellType_ = kCellTypeText;
  long cellTypeEx_ = 0;
  QString label_;
  short alignment_ = kAlignLeft | kAlignVCenter;
  QFont font_;
};

}  // namespace vkgrid
