/*
 * Paints a horizontal bar meter: a sunken channel filled up to the current value, the value as
 * text, and a row of numbered ticks below. SetRange turns the four limits into a step, a tick
 * count and a scale that reaches one step beyond both ends. SetPosValue clamps to that scale, so
 * the range has to be set first. HasScale decides whether the fill and the ticks can be drawn, and
 * AlarmColor picks the colours of fill, value and tick numbers by the same limits.
 */
#include "vkdialog/SliderCtrlEx.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <algorithm>
#include <climits>
#include <cmath>

namespace {
// More ticks than this cannot be told apart on any control; such a scale is
// treated like one that cannot be drawn, so a paint never runs for minutes.
constexpr double kMaxTicks = 10000.0;

// fromRgba keeps the alpha byte, which the plain QColor(QRgb) constructor ignores.
QColor ColorOf(ARGB c) { return QColor::fromRgba(c); }

QFont ArialBold(int points) {
  QFont f(QStringLiteral("Arial"));
  f.setPointSize(points);
  f.setBold(true);
  return f;
}

// Integer arithmetic of the integer scale, done wide; out of int range gives 0.
int ClampToInt(int64_t v) { return v < INT_MIN || v > INT_MAX ? 0 : static_cast<int>(v); }
}  // namespace

CSliderCtrlEx::CSliderCtrlEx(QWidget* parent) : CSliderCtrlEx(kOrange, parent) {}

CSliderCtrlEx::CSliderCtrlEx(ARGB warningColor, QWidget* parent)
    : QSlider(Qt::Horizontal, parent), warningColor_(warningColor) {
  setFocusPolicy(Qt::NoFocus);
  // Qt no longer clears the background before a paint, so paintEvent must cover the whole
  // rectangle itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

CSliderCtrlEx::~CSliderCtrlEx() = default;

void CSliderCtrlEx::SetRange(int minimum, int low, int high, int maximum, const QString& unit, const QString& caption) {
  minimum_ = static_cast<float>(minimum);
  low_ = static_cast<float>(low);
  high_ = static_cast<float>(high);
  maximum_ = static_cast<float>(maximum);
  decimals_ = 1;
  decimalFormat_ = 0;
  // The distance from minimum to low is the step. Limits 0, 20, 80, 100 give step 20 and a scale
  // from -20 to 120. The sums are done in 64 bits, since limits near the ends of int would
  // overflow.
  const int64_t step = static_cast<int64_t>(low) - minimum;
  scaleTop_ = static_cast<float>(static_cast<int64_t>(maximum) + step);
  scaleBottom_ = static_cast<float>(static_cast<int64_t>(minimum) - step);
  if (minimum == low) {
    // A tick count of 0 or less leaves no step (and no scale) instead of a division by zero.
    step_ = tickCount_ > 0 ? static_cast<float>((static_cast<int64_t>(maximum) - minimum) / tickCount_) : 0.0f;
  } else {
    step_ = static_cast<float>(step);
    // This is the scale length divided by the step, with both margins written out: for 0, 20, 80,
    // 100 it is (40 + 100 - 0) / 20 = 7 intervals, hence 8 marks.
    tickCount_ = ClampToInt((2 * static_cast<int64_t>(low) + maximum - 3 * static_cast<int64_t>(minimum)) / step);
  }
  unit_ = unit;
  caption_ = caption;
  // Comes after caption_ is set, because the warning names the meter by it.
  CheckScale();
  repaint();
}

void CSliderCtrlEx::SetRange(float minimum, float low, float high, float maximum, const QString& unit,
                             const QString& caption, bool decimalFormat, int decimals) {
  minimum_ = minimum;
  low_ = low;
  high_ = high;
  maximum_ = maximum;
  step_ = low - minimum;
  scaleTop_ = maximum + step_;
  scaleBottom_ = minimum - step_;
  // A step below 0.001 is not used; the step is then worked out from the tick count already held,
  // while the scale ends stay as set above.
  if (step_ >= 0.001f) {
    const double ticks = (static_cast<double>(scaleTop_) - scaleBottom_) / step_;
    // Casting a double outside int's range is undefined, so such a count becomes 0, which HasScale
    // rejects.
    tickCount_ = std::isfinite(ticks) && ticks <= INT_MAX ? static_cast<int>(ticks) : 0;
  } else {
    step_ = tickCount_ > 0 ? (maximum - minimum) / static_cast<float>(tickCount_) : 0.0f;
  }
  decimalFormat_ = decimalFormat ? 1 : 0;
  decimals_ = decimals;
  unit_ = unit;
  caption_ = caption;
  CheckScale();
  repaint();
}

void CSliderCtrlEx::SetPosValue(float value) {
  // NaN compares false with both ends and would slip through the clamping, so it is tested by name
  // and shown as the bottom of the scale.
  if (std::isnan(value) || value < scaleBottom_)
    value = scaleBottom_;
  else if (value > scaleTop_)
    value = scaleTop_;
  value_ = value;
  hasValue_ = true;
  repaint();
}

void CSliderCtrlEx::ClearValue() {
  hasValue_ = false;
  repaint();
}

bool CSliderCtrlEx::HasScale() const {
  if (!std::isfinite(step_) || !std::isfinite(scaleTop_) || !std::isfinite(scaleBottom_)) return false;
  // The last test is written negated so that it also fails for values that cannot be ordered.
  if (step_ <= 0.0f || tickCount_ <= 0 || !(scaleTop_ > scaleBottom_)) return false;
  return (static_cast<double>(scaleTop_) - scaleBottom_) / step_ <= kMaxTicks;
}

void CSliderCtrlEx::CheckScale() {
  // A meter without a scale still works: it shows its channel and value text, but no fill and no
  // ticks.
  if (HasScale()) return;
  qWarning("Bar meter \"%s\" has no scale: step %g, tick count %d, scale %g to %g", qUtf8Printable(caption_),
           static_cast<double>(step_), tickCount_, static_cast<double>(scaleBottom_), static_cast<double>(scaleTop_));
}

// Half a unit of the last decimal place: 1 decimal gives 0.05, 2 decimals give 0.005.
float CSliderCtrlEx::Tolerance() const { return 0.5f * std::pow(10.0f, static_cast<float>(-decimals_)); }

ARGB CSliderCtrlEx::AlarmColor(float x, bool forLabel) const {
  const float t = Tolerance();
  // The outer limits are tested first, so alarm wins over warning. With limits 0, 20, 80, 100 and
  // one decimal, 0 is an alarm, 20.04 a warning and 20.1 normal.
  if (x <= minimum_ + t || x >= maximum_ - t) return kAlarm;
  if (x <= low_ + t || x >= high_ - t) return warningColor_;
  return forLabel ? kLabel : kNormalFill;
}

QString CSliderCtrlEx::FormatNumber(float x) const {
  // The clamp applies to the printed digits only; Tolerance uses decimals_ as it was given.
  if (decimalFormat_) return QString::number(static_cast<double>(x), 'f', std::clamp(decimals_, 0, 20));
  // "%d" of the value cut to an integer, without the cast's overflow.
  return QString::number(std::trunc(static_cast<double>(x)), 'f', 0);
}

void CSliderCtrlEx::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect r = rect();
  // The order matters: each later step paints over the earlier ones.
  p.fillRect(r, palette().color(QPalette::Window));
  if (background_) DrawBackground(p, r);
  DrawChannel(p, r);
  DrawScale(p, r);
}

void CSliderCtrlEx::DrawBackground(QPainter& p, const QRect& r) const {
  const int left = r.left();
  const int top = r.top();
  const int right = r.left() + r.width();
  const int bottom = r.top() + r.height();
  const int middle = right / 2;
  const QColor white = ColorOf(kWhite);
  const QColor blue = ColorOf(kBackgroundBlue);
  auto mix = [&](const QColor& from, const QColor& to, double f) {
    return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * f,
                            from.greenF() + (to.greenF() - from.greenF()) * f,
                            from.blueF() + (to.blueF() - from.blueF()) * f);
  };
  QLinearGradient first(QPointF(left, top), QPointF(middle, top));
  first.setSpread(QGradient::RepeatSpread);
  first.setColorAt(0.0, white);
  first.setColorAt(0.6, mix(white, blue, 0.4));
  first.setColorAt(1.0, blue);
  // Defined over the left half but used for the right one: the repeating spread starts the
  // gradient again at the middle. Its colours run the other way, so the background is blue in the
  // middle and white at the edges.
  QLinearGradient second(QPointF(left, top), QPointF(middle, top));
  second.setSpread(QGradient::RepeatSpread);
  second.setColorAt(0.0, blue);
  second.setColorAt(0.4, mix(blue, white, 0.6));
  second.setColorAt(1.0, white);
  p.fillRect(QRect(left, top, middle - left, bottom - top), first);
  p.fillRect(QRect(middle, top, right - middle, bottom - top), second);
  p.setPen(blue);
  p.drawLine(middle, top, middle, bottom - 1);

  // The unit is measured in the widget's own font although it is drawn in bold Arial. DrawChannel
  // measures it the same way to place the number just left of it, so change both together.
  const QFontMetrics dcMetrics(font());
  p.setPen(ColorOf(kLabel));
  p.setFont(ArialBold(10));
  p.drawText(QRect(left + 10, top, std::max(right - left - 10, 0), bottom - top), Qt::AlignLeft | Qt::AlignTop,
             caption_);
  if (!hasValue_) return;
  const int unitWidth = dcMetrics.horizontalAdvance(unit_);
  p.drawText(QRect(right - unitWidth - 10, top, std::max(unitWidth + 10, 0), bottom - top),
             Qt::AlignLeft | Qt::AlignTop, unit_);
}

namespace {
// A 2-pixel sunken edge around the rectangle; returns the inside.
QRect DrawSunkenEdge(QPainter& p, const QRect& rc, const QPalette& pal) {
  const int l = rc.left();
  const int t = rc.top();
  // Right and bottom are the last pixels inside the rectangle, hence the -1.
  const int r = rc.left() + rc.width() - 1;
  const int b = rc.top() + rc.height() - 1;
  // Turned off for crisp one-pixel lines and left off; DrawChannel turns it on again for the fill.
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(pal.color(QPalette::Dark));
  p.drawLine(l, t, r, t);
  p.drawLine(l, t, l, b);
  p.setPen(pal.color(QPalette::Light));
  p.drawLine(l, b, r, b);
  p.drawLine(r, t, r, b);
  p.setPen(pal.color(QPalette::Shadow));
  p.drawLine(l + 1, t + 1, r - 1, t + 1);
  p.drawLine(l + 1, t + 1, l + 1, b - 1);
  p.setPen(pal.color(QPalette::Midlight));
  p.drawLine(l + 1, b - 1, r - 1, b - 1);
  p.drawLine(r - 1, t + 1, r - 1, b - 1);
  // The edge takes two pixels on each side, so a channel 7 pixels high leaves 3 for the bar.
  return rc.adjusted(2, 2, -2, -2);
}
}  // namespace

void CSliderCtrlEx::DrawChannel(QPainter& p, const QRect& r) const {
  const int left = r.left();
  const int top = r.top();
  const int right = r.left() + r.width();
  // Too narrow for the normal channel and its edges: a small groove is drawn, without fill or
  // number.
  if (r.width() < 19) {
    DrawSunkenEdge(p, QRect(left + 3, top + 12, right - 3 - (left + 3), 3), palette());
    return;
  }
  const QRect inner = DrawSunkenEdge(p, QRect(left + 8, top + 18, right - 8 - (left + 8), 7), palette());
  if (!hasValue_) return;
  p.setRenderHint(QPainter::Antialiasing, true);
  const ARGB color = AlarmColor(value_, false);
  // The inside can still be empty here: a control 20 pixels wide has a channel of 4, all of it
  // edge.
  if (showBar_ && HasScale() && inner.width() > 0) {
    // On a scale from -20 to 120 a value of 50 lies 70 of 140 up, so it fills half the inner
    // width.
    double length = (static_cast<double>(value_) - scaleBottom_) * inner.width() / (scaleTop_ - scaleBottom_);
    // SetRange does not clamp a value already held, so it may lie outside the new scale.
    length = std::clamp(length, 0.0, static_cast<double>(inner.width()));
    p.fillRect(QRectF(9.0, inner.top(), length, inner.height()), ColorOf(color));
  }
  const QFontMetrics dcMetrics(font());
  const QString text = FormatNumber(value_);
  const int x = right - (dcMetrics.horizontalAdvance(text) + dcMetrics.horizontalAdvance(unit_) + 10);
  p.setFont(ArialBold(8));
  p.setPen(ColorOf(color));
  p.drawText(QPoint(x, top + 1 + QFontMetrics(p.font()).ascent()), text);
}

std::vector<CSliderCtrlEx::ScaleMark> CSliderCtrlEx::ScaleMarks(const QRect& r) const {
  std::vector<ScaleMark> marks;
  const float t = Tolerance();
  // The HasScale test also protects the division by tickCount_ below.
  if (!HasScale() || scaleBottom_ > scaleTop_ + t) return marks;
  const int left = r.left();
  const int top = r.top();
  const int right = r.left() + r.width();
  const QFontMetrics fm(ArialBold(8));
  // Leaves 18 pixels free at the sides in all: a width of 298 with 7 intervals spaces the ticks 40
  // apart, the first at x 7 and the next at 47.
  const double spacing = static_cast<double>(right - 18) / tickCount_;
  // Bounded also when a huge tolerance (negative decimals) keeps every number in range.
  for (int count = 0; count <= static_cast<int>(kMaxTicks) + 1; ++count) {
    // Each number from the bottom, not by adding steps: a float sum can stall.
    const float n = static_cast<float>(static_cast<double>(scaleBottom_) + static_cast<double>(count) * step_);
    // The tolerance keeps the top mark when rounding puts it slightly above scaleTop_.
    if (!(n <= scaleTop_ + t)) break;
    ScaleMark mark;
    mark.value = n;
    mark.tickX = static_cast<int>(count * spacing + left + 8 + 0.5) - 1;
    mark.label = FormatNumber(n);
    const int width = fm.horizontalAdvance(mark.label);
    // The tick is drawn, but the scale stops at a label wider than the control.
    if (width > r.width()) {
      // An empty label tells DrawScale that this tick is the last one.
      mark.label.clear();
      marks.push_back(mark);
      break;
    }
    // Centred under the tick, then pushed inside the control. The width test above ensures that
    // the shift from the right cannot pass the left edge.
    int lx = mark.tickX + 1 - width / 2;
    if (lx < left) lx = left;
    if (lx + width > right) lx = right - width;
    mark.labelRect = QRect(lx, top + 34, width, fm.height());
    marks.push_back(mark);
  }
  return marks;
}

void CSliderCtrlEx::DrawScale(QPainter& p, const QRect& r) const {
  const std::vector<ScaleMark> marks = ScaleMarks(r);
  if (marks.empty()) return;
  p.setRenderHint(QPainter::Antialiasing, true);
  // Must be the font ScaleMarks measured with, or the numbers no longer fit their rectangles.
  p.setFont(ArialBold(8));
  const QFontMetrics fm(p.font());
  for (const ScaleMark& mark : marks) {
    p.setPen(QPen(ColorOf(kLabel), 1));
    p.setBrush(Qt::NoBrush);
    // Half-pixel offsets keep the 1-pixel outline on whole pixels.
    p.drawRect(QRectF(mark.tickX + 0.5, r.top() + 26 + 0.5, 2, 8));
    if (mark.label.isEmpty()) break;
    // Each number is coloured by its own value, not the meter's, so the scale shows where the
    // warning and alarm zones lie.
    p.setPen(ColorOf(AlarmColor(mark.value, true)));
    p.drawText(QPoint(mark.labelRect.left(), mark.labelRect.top() + fm.ascent()), mark.label);
  }
}
