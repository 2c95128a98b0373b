/*
 * Draws a dial from a scale, a value and a set of nested rectangles. SetScale and SetScaleInt only
 * set fields; the SetValue that follows clamps the value to the new range, recalculates the
 * rectangles with CalcLayout and asks for a repaint. paintEvent then copies the image from Render,
 * which takes its ticks from MajorTicks and its label boxes from LabelRects. Angles are degrees
 * counted anticlockwise from the right, so a rising value lowers the angle.
 */
#include "vorlign/bdx/ui/Thermometer.h"
#include "vkdialog/DialogLayout.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace VkControl {

namespace {

constexpr double kMinExtent = 1.1920929e-7;
constexpr unsigned kRed = 0xFFFF0000;
constexpr unsigned kBlack = 0xFF000000;
constexpr unsigned kGreen = 0xFF008000;
constexpr unsigned kOrange = 0xFFFF8000;

// fromRgba keeps the alpha byte, which the translucent outlines and the glass need; QColor's
// constructor from a QRgb ignores it.
QColor Argb(unsigned c) { return QColor::fromRgba(c); }

// The insets can exceed a small widget: at 30 pixels wide r1_ is 28 and r2_ is 28 - 42 = -14,
// which fails here.
bool Drawable(const QRectF& r) { return r.width() > kMinExtent && r.height() > kMinExtent; }

QRectF Shrink(const QRectF& r, double d) { return r.adjusted(d, d, -d, -d); }

QLinearGradient Vertical(const QRectF& r, unsigned top, unsigned bottom) {
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0, Argb(top));
  g.setColorAt(1, Argb(bottom));
  return g;
}

QFont DialFont(const char* family, int points, bool bold, bool italic) {
  QFont font(QString::fromLatin1(family));
  font.setPointSize(points);
  font.setBold(bold);
  font.setItalic(italic);
  return font;
}

}  // namespace

CThermometer::CThermometer(QWidget* parent) : QWidget(parent) {}
CThermometer::~CThermometer() = default;

bool CThermometer::Create(const QRect& rect, QWidget* parent, int) {
  if (rect.width() < 120 || rect.height() < 120) return false;
  setParent(parent);
  setGeometry(rect);
  setWindowTitle(QStringLiteral("Meter"));
  show();
  // Must follow setGeometry, because CalcLayout reads the widget's rectangle.
  InitDefaults();
  return true;
}

void CThermometer::InitDefaults() {
  faceBottom_ = 0xFFA4C3EB;
  ringWidth_ = 6;
  maximum_ = 70;
  minimum_ = 0;
  third_ = 0;
  step_ = 5;
  clockwise_ = true;
  startAngle_ = 225;
  anglePerStep_ = 25;
  minorDivisions_ = 1;
  unit_ = vkui::DegreesCelsius();
  title_ = QStringLiteral("Thermometer");
  value_ = minimum_;
  integerLabels_ = true;
  CalcLayout();
}

void CThermometer::SetScale(float first, float second, float third, float fourth, const QString& unit,
                            const QString& title) {
  minimum_ = first;
  maximum_ = fourth;
  step_ = second - first;
  third_ = third;
  startAngle_ = 215;
  // The whole range spans 250 degrees: 0, 10 and 100 as first, second and fourth give 10 * 250 /
  // 100 = 25 degrees per step. Equal ends divide by zero; the result is stored, and HasScale
  // rejects the scale when it is drawn.
  anglePerStep_ = step_ * 250 / (maximum_ - minimum_);
  unit_ = unit;
  title_ = title;
  integerLabels_ = false;
}

void CThermometer::SetScaleInt(int first, int second, int third, int fourth, const QString& unit,
                               const QString& title) {
  SetScale(float(first), float(second), float(third), float(fourth), unit, title);
  // Taken again from the integers, since a float cannot tell 16777216 from 16777217 and would give
  // a step of 0; 64 bits keep the difference from overflowing. The label flag is set afterwards
  // because SetScale clears it.
  step_ = float(int64_t(second) - int64_t(first));
  anglePerStep_ = step_ * 250 / (maximum_ - minimum_);
  integerLabels_ = true;
}

void CThermometer::SetValue(float value) {
  // A NaN passes both comparisons and is stored; Render leaves out the value text and the needle
  // for it.
  if (value < minimum_) value = minimum_;
  if (value > maximum_) value = maximum_;
  value_ = value;
  CalcLayout();
  update(QRectF(r6_).toRect().adjusted(5, 5, -5, -5));
}

void CThermometer::SetStartAngle(int angle) { startAngle_ = angle > 360 ? 360 : angle; }

void CThermometer::SetAnglePerStep(int angle) { anglePerStep_ = angle <= 0 ? 0.0f : float(angle); }

void CThermometer::SetMinorDivisions(int divisions) {
  // Allows at most one division per degree of the current step, so the scale must be set first;
  // other counts are ignored.
  if (divisions >= 1 && float(divisions) <= anglePerStep_) minorDivisions_ = divisions;
}

void CThermometer::CalcLayout() {
  const QRectF c = rect();
  f_ = QRectF(c.left() + 1, c.top() + 1, c.width() - 3, c.height() - 3);
  r1_ = QRectF(c.left() - 0.5, c.top() - 0.5, c.width() - 2, c.height() - 2);
  // With a ring width of 6 the insets from r1_ are r3_ 12, r6_ 13, r4_ 16, r5_ 19 and r2_ 21.
  // Major ticks run from r5_ out to r4_, minor ones from r4_ to r3_; the needle's tip lies on r6_
  // and the labels sit inside r2_.
  r2_ = Shrink(r1_, 21);
  r3_ = Shrink(r1_, ringWidth_ + 6);
  r4_ = Shrink(r2_, -5);
  r5_ = Shrink(r2_, -2);
  r6_ = Shrink(r2_, -8);
  r7_ = Shrink(r2_, r2_.width() / 6);
}

QPointF CThermometer::PointOnEllipse(const QRectF& r, float angle) {
  const double a = angle * 3.1415926 / 180;
  // Screen y grows downwards, hence the minus: 90 degrees is the top of the ellipse.
  return {r.x() + r.width() / 2 + std::cos(a) * r.width() / 2, r.y() + r.height() / 2 - std::sin(a) * r.height() / 2};
}

// Rounds halves away from zero: with 0 decimals 2.5 gives 3 and -2.5 gives -3. The correction
// catches products such as 100.99999999999999, which floor would cut to 100.
double CThermometer::RoundTo(double value, int decimals) {
  const double c = std::pow(10.0, decimals);
  if (value >= 0) {
    const double e = c * (value + 0.5 / c);
    double f = std::floor(e);
    if (e - f > 0.9999999999) f += 1;
    return f / c;
  }
  const double e = c * (value - 0.5 / c);
  double f = std::ceil(e);
  if (f - e > 0.9999999999) f -= 1;
  return f / c;
}

bool CThermometer::HasScale() const {
  return std::isfinite(step_) && step_ > 0 && std::isfinite(minimum_) && std::isfinite(maximum_) &&
         maximum_ > minimum_ && std::isfinite(anglePerStep_);
}

// Covers one step at either end: on 0 to 100 by 10, values up to 10 and from 90 on. ValueColor
// turns these orange unless the value sits on an end.
bool CThermometer::IsRed(float v) const { return v <= minimum_ + step_ || v >= maximum_ - step_; }

std::vector<CThermometer::Tick> CThermometer::MajorTicks() const {
  std::vector<Tick> ticks;
  if (!HasScale()) return ticks;
  float angle = float(startAngle_);
  // A range that is no multiple of the step ends early: 0 to 25 by 10 gives ticks at 0, 10 and 20.
  for (float v = minimum_; v <= maximum_ && int(ticks.size()) < kMaxTicks; v += step_) {
    const QString label =
        integerLabels_ ? QString::number(int64_t(RoundTo(v, 0))) : QString::asprintf("%.1f", double(v));
    ticks.push_back({v, angle, label, IsRed(v) ? kRed : kBlack});
    angle -= anglePerStep_;
    if (v + step_ == v) break;  // the step no longer moves v
  }
  return ticks;
}

std::vector<QRectF> CThermometer::LabelRects(const std::vector<Tick>& ticks) const {
  std::vector<QRectF> rects;
  if (!Drawable(r2_)) return rects;
  const QFontMetricsF labelMetrics(DialFont("Arial", 6, true, true));
  for (const Tick& t : ticks) {
    const QSizeF s = labelMetrics.size(Qt::TextSingleLine, t.label);
    const double a = t.angle * 3.1415926 / 180;
    QPointF at = PointOnEllipse(r2_, t.angle);
    // Moves the box to the inner side of its point: left by its full width at 0 degrees, not at
    // all at 180, and hanging below the point at 90.
    at -= QPointF((std::cos(a) + 1) * s.width() / 2, (1 - std::sin(a)) * s.height() / 2);
    rects.emplace_back(at, s);
  }
  return rects;
}

unsigned CThermometer::ValueColor() const {
  if (value_ <= minimum_ || value_ >= maximum_) return kRed;
  if (IsRed(value_)) return kOrange;
  return kGreen;
}

QString CThermometer::ValueText() const {
  // Cuts the fraction, so 9.9 shows as 9. The finite check is needed because converting NaN or
  // infinity to an integer is undefined.
  if (integerLabels_) return QString::number(std::isfinite(value_) ? int64_t(value_) : 0);
  return QString::asprintf("%.1f", double(value_));
}

QImage CThermometer::Render() const {
  QImage image(size(), QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  // 1. Outline, 2. face.
  if (Drawable(f_)) {
    p.setPen(QPen(Argb(0x3C000000), 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(f_);
  }
  if (Drawable(r1_)) {
    p.setPen(Qt::NoPen);
    p.setBrush(Vertical(r1_, 0xFFF0F0F0, faceBottom_));
    p.drawEllipse(r1_);
  }
  // 3. Ring: no texture is shipped, so only its upper highlight.
  const QRectF ring = Shrink(r1_, ringWidth_ / 2);
  if (Drawable(ring)) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QBrush(Vertical(r1_, 0xFFFFFFFF, 0xC8FFFFFF)), ringWidth_));
    p.drawArc(ring, 0, 180 * 16);
  }
  // 4. Inner outline.
  const QRectF inner = Shrink(r1_, ringWidth_ + 1);
  if (Drawable(inner)) {
    p.setPen(QPen(QBrush(Vertical(r1_, 0x3C000000, 0x1EFFFFFF)), 2));
    // No brush is active here: this rectangle is smaller than the ring's, so the branch above has
    // run and removed the face's fill.
    p.drawEllipse(inner);
  }
  const std::vector<Tick> ticks = MajorTicks();
  // 5. Major ticks.
  if (Drawable(r4_) && Drawable(r5_)) {
    for (const Tick& t : ticks) {
      p.setPen(QPen(Argb(t.argb), 3));
      p.drawLine(PointOnEllipse(r5_, t.angle), PointOnEllipse(r4_, t.angle));
    }
  }
  // 6. Minor ticks.
  if (!ticks.empty() && Drawable(r3_) && Drawable(r4_)) {
    const int n = minorDivisions_;
    const int count = int((ticks.size() - 1) * size_t(n));
    const float delta = anglePerStep_ / float(n);
    int i = 0;
    if (delta > 0) {
      // Walks from the last major tick back up to the start angle. Eleven ticks 25 degrees apart
      // with 5 divisions give a count of 50 and marks 5 degrees apart; marks 0 to 5 and 45 to 50
      // are red, like the end steps. The extra half degree absorbs rounding, so the mark at the
      // start angle is not lost.
      for (float a = ticks.back().angle; a <= float(startAngle_) + 0.5f && i <= kMaxTicks * n; a += delta, ++i) {
        p.setPen(QPen(Argb(i <= n || i >= count - n ? kRed : kBlack), 0.5));
        p.drawLine(PointOnEllipse(r4_, a), PointOnEllipse(r3_, a));
      }
    }
  }
  // 7. Labels just inside the dial.
  p.setFont(DialFont("Arial", 6, true, true));
  const std::vector<QRectF> labels = LabelRects(ticks);
  for (size_t i = 0; i < labels.size(); ++i) {
    p.setPen(Argb(ticks[i].argb));
    p.drawText(labels[i], Qt::AlignLeft | Qt::AlignTop, ticks[i].label);
  }
  // 8. Centre texts.
  const QPointF centre = r2_.center();
  auto centred = [&](const QString& text, const QFont& font, double top, unsigned argb) {
    if (text.isEmpty()) return;
    const QSizeF s = QFontMetricsF(font).size(Qt::TextSingleLine, text);
    p.setFont(font);
    p.setPen(Argb(argb));
    p.drawText(QRectF(QPointF(centre.x() - s.width() / 2, top), s), Qt::AlignLeft | Qt::AlignTop, text);
  };
  if (std::isfinite(value_))
    centred(ValueText(), DialFont("Arial", 10, true, false), centre.y() - r2_.height() / 4, ValueColor());
  centred(unit_, DialFont("Arial", 8, true, false), centre.y() + r2_.height() / 4, kBlack);
  centred(title_, DialFont("Bodoni MT", 8, false, true), centre.y() + 3 * r2_.height() / 8, kBlack);
  // 9. Needle.
  if (HasScale() && std::isfinite(value_) && Drawable(r6_) && Drawable(r7_)) {
    // On 0 to 100 by 10, with 25 degrees per step and a start of 215, the value 50 gives 215 - 5 *
    // 25 = 90, straight up. The two tail points lie on the opposite side, 10 degrees apart.
    const float angle = float(startAngle_) - (value_ - minimum_) / step_ * anglePerStep_;
    QPolygonF needle;
    needle << PointOnEllipse(r6_, angle) << PointOnEllipse(r7_, angle - 170) << PointOnEllipse(r7_, angle - 180);
    p.setPen(Qt::NoPen);
    p.setBrush(Argb(kBlack));
    p.drawPolygon(needle);
  }
  // 10. Glass highlight.
  const QRectF glass = Shrink(r1_, ringWidth_);
  if (Drawable(glass)) {
    QPainterPath path;
    path.arcMoveTo(glass, 0);
    path.arcTo(glass, 0, 180);
    const QRectF flat(glass.x(), glass.center().y(), glass.width(), glass.height() / 16);
    // The first arc ran over the top from right to left; the lower half of this thin ellipse leads
    // back, giving the glass a slightly curved lower edge.
    path.arcTo(flat, 180, 180);
    path.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(Vertical(r1_, 0x00FFFFFF, 0x64FFFFFF));
    p.drawPath(path);
  }
  return image;
}

void CThermometer::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, Render());
}

}  // namespace VkControl
