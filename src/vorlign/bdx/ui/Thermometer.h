#pragma once
// A round dial gauge: a shaded face, ticks and labels on a 250-degree arc,
// the value with its unit and title in the centre, and a needle. It knows
// nothing of devices.
#include <QRectF>
#include <QString>
#include <QWidget>
#include <vector>

namespace VkControl {

class CThermometer : public QWidget {
  Q_OBJECT

 public:
  // Ticks drawn at most per scale, so a scale from a file cannot stall.
  static constexpr int kMaxTicks = 10000;

  explicit CThermometer(QWidget* parent = nullptr);
  ~CThermometer() override;

  // False, creating nothing, when the rectangle is below 120 by 120 pixels.
  bool Create(const QRect& rect, QWidget* parent, int id);
  void InitDefaults();
  void SetScale(float first, float second, float third, float fourth, const QString& unit, const QString& title);
  void SetScaleInt(int first, int second, int third, int fourth, const QString& unit, const QString& title);
  void SetValue(float value);
  void SetStartAngle(int angle);
  void SetAnglePerStep(int angle);
  void SetMinorDivisions(int divisions);

  // The face drawn off screen at the widget's size.
  QImage Render() const;

  float GetMinimum() const { return minimum_; }
  float GetMaximum() const { return maximum_; }
  float GetStep() const { return step_; }
  float GetAnglePerStep() const { return anglePerStep_; }
  int GetStartAngle() const { return startAngle_; }
  float GetValue() const { return value_; }
  bool GetIntegerLabels() const { return integerLabels_; }
  const QString& GetUnit() const { return unit_; }
  const QString& GetTitle() const { return title_; }

  // One major tick as drawn: its value, angle, label and colour.
  struct Tick {
    float value;
    float angle;
    QString label;
    unsigned argb;
  };
  // The major ticks; empty when the scale cannot be drawn.
  std::vector<Tick> MajorTicks() const;
  // Where the ticks' labels are drawn, one box each (none when the dial is
  // too small for them).
  std::vector<QRectF> LabelRects(const std::vector<Tick>& ticks) const;
  // Whether the scale can be drawn: a positive finite step and a finite
  // range with its maximum above its minimum.
  bool HasScale() const;
  unsigned ValueColor() const;
  QString ValueText() const;
  // A point on the ellipse of the rectangle at the angle in degrees.
  static QPointF PointOnEllipse(const QRectF& r, float angle);
  static double RoundTo(double value, int decimals);
  QRectF TickRect() const { return r4_; }
  QRectF InnerTickRect() const { return r5_; }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  void CalcLayout();
  bool IsRed(float v) const;

  QRectF f_, r1_, r2_, r3_, r4_, r5_, r6_, r7_;
  unsigned faceBottom_ = 0xFFA4C3EB;
  int ringWidth_ = 6;
  float maximum_ = 70;
  float minimum_ = 0;
  float third_ = 0;
  float step_ = 5;
  bool clockwise_ = true;
  int startAngle_ = 225;
  float anglePerStep_ = 25;
  int minorDivisions_ = 1;
  QString unit_;
  QString title_;
  float value_ = 0;
  bool integerLabels_ = true;
};

}  // namespace VkControl
