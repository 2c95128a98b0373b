/*
 * Holds a cell's values with a bit mask telling which were set, so that defaults can fill the
 * rest. Each setter stores a value and raises its bit; Inherit copies only what is still unset. As
 * the first source wins, the nearer default must be inherited before the wider one. Text and
 * number share one bit, with FormatNumber and ParseNumber converting between them.
 */
#include "vkdialog/GridCell.h"

#include <cmath>

namespace vkgrid {

// Empty text still raises the bit, so an emptied cell does not take the default's text.
void GridCell::SetText(const QString& text) {
  text_ = text;
  isNumber_ = false;
  number_ = 0;
  props_ |= kPropText;
}

void GridCell::SetNumber(double value) {
  number_ = value;
  isNumber_ = true;
  // The text is for display; GetNumber returns the stored double, not these rounded digits.
  text_ = FormatNumber(value);
  props_ |= kPropText;
}

double GridCell::GetNumber() const { return isNumber_ ? number_ : ParseNumber(text_); }

void GridCell::SetParam(long value) {
  param_ = value;
  props_ |= kPropParam;
}

void GridCell::SetBackColor(COLORREF color) {
  backColor_ = color;
  props_ |= kPropBackColor;
}

void GridCell::ClearBackColor() {
  backColor_ = 0xFFFFFF;
  props_ &= ~kPropBackColor;
}

void GridCell::SetTextColor(COLORREF color) {
  textColor_ = color;
  props_ |= kPropTextColor;
}

// An explicit false also counts as set and so overrides a read-only default.
void GridCell::SetReadOnly(bool readOnly) {
  readOnly_ = readOnly;
  props_ |= kPropReadOnly;
}

void GridCell::SetCellType(int type) {
  cellType_ = type;
  props_ |= kPropCellType;
}

void GridCell::SetCellTypeEx(long style) {
  cellTypeEx_ = style;
  props_ |= kPropCellTypeEx;
}

void GridCell::SetLabelText(const QString& label) {
  label_ = label;
  props_ |= kPropLabel;
}

void GridCell::SetAlignment(short align) {
  alignment_ = align;
  props_ |= kPropAlignment;
}

void GridCell::SetFont(const QFont& font) {
  font_ = font;
  props_ |= kPropFont;
}

void GridCell::Inherit(const GridCell& def) {
  auto take = [&](Property p) { return !(props_ & p) && (def.props_ & p); };
  if (take(kPropText)) {
    text_ = def.text_;
    number_ = def.number_;
    isNumber_ = def.isNumber_;
  }
  if (take(kPropParam)) param_ = def.param_;
  if (take(kPropBackColor)) backColor_ = def.backColor_;
  if (take(kPropTextColor)) textColor_ = def.textColor_;
  if (take(kPropReadOnly)) readOnly_ = def.readOnly_;
  if (take(kPropCellType)) cellType_ = def.cellType_;
  if (take(kPropCellTypeEx)) cellTypeEx_ = def.cellTypeEx_;
  if (take(kPropLabel)) label_ = def.label_;
  if (take(kPropAlignment)) alignment_ = def.alignment_;
  if (take(kPropFont)) font_ = def.font_;
  // Merged last, because take() tests the old mask.
  props_ |= def.props_;
}

QString GridCell::FormatNumber(double value) {
  // Negative zero prints as "0" here. Other values get at most 15 significant digits, so 0.1 + 0.2
  // gives "0.3".
  if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15)
    return QString::number(static_cast<long long>(value));
  return QString::number(value, 'g', 15);
}

double GridCell::ParseNumber(const QString& text) {
  // Leading blanks, a sign, digits with thousands separators, a decimal
  // part; currency signs are skipped. The rest of the text is ignored.
  int i = 0;
  const int n = text.size();
  auto skippable = [](QChar c) { return c == QLatin1Char('$') || c.category() == QChar::Symbol_Currency; };
  while (i < n && (text[i].isSpace() || skippable(text[i]))) ++i;
  bool negative = false;
  if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
    negative = text[i] == QLatin1Char('-');
    ++i;
  }
  while (i < n && skippable(text[i])) ++i;
  // Traced for "-$1,234.5x": the sign and "$" are passed, 1234 builds up across the comma, 5 * 0.1
  // is added, the x ends it, and the result is -1234.5.
  double value = 0;
  // A comma counts only after a digit: "12,5" reads as 125, ",5" as 0.
  bool any = false;
  for (; i < n; ++i) {
    const QChar c = text[i];
    // isDigit also accepts digits of other scripts, for which subtracting '0' would give a wrong
    // value.
    if (c.isDigit() && c.unicode() < 128) {
      value = value * 10 + (c.unicode() - '0');
      any = true;
    } else if (c == QLatin1Char(',') && any) {
      continue;
    } else {
      break;
    }
  }
  if (i < n && text[i] == QLatin1Char('.')) {
    double scale = 0.1;
    for (++i; i < n && text[i].isDigit() && text[i].unicode() < 128; ++i, scale /= 10)
      value += (text[i].unicode() - '0') * scale;
  }
  return negative ? -value : value;
}

}  // namespace vkgrid
