#pragma once
// A slider turned into a read-only bar meter: a channel filled from the left
// up to the value, a scale of ticks with labels below it, the caption at the
// top left and the value with its unit at the top right, on a light-blue
// gradient. Fill and labels are red near the ends of the range and take the
// warning colour near the limits.
//
// Ranges come from description files. A range whose step or tick count is not
// positive, or whose scale top is not above its bottom, has no scale: it is
// drawn without ticks and fill, and reported once with qWarning when it is set.
#include <QRect>
#include <QSlider>
#include <QString>
#include <cstdint>
#include <vector>

using ARGB = uint32_t;

class CSliderCtrlEx : public QSlider {
  Q_OBJECT

 public:
  static constexpr ARGB kNormalFill = 0xFF008000;
  static constexpr ARGB kAlarm = 0xFFFF0000;
  static constexpr ARGB kLabel = 0xFF000000;
  static constexpr ARGB kBackgroundBlue = 0xFFA4C3EB;
  static constexpr ARGB kWhite = 0xFFFFFFFF;
  static constexpr ARGB kOrange = 0xFFFF8000;

  explicit CSliderCtrlEx(QWidget* parent = nullptr);
  ~CSliderCtrlEx() override;

  // Integer scale: decimals 1, labels as whole numbers.
  void SetRange(int minimum, int low, int high, int maximum, const QString& unit, const QString& caption);
  // The same, under the name the status dialogs use.
  void SetScale(int lowest, int low, int high, int highest, const QString& unit, const QString& caption) {
    SetRange(lowest, low, high, highest, unit, caption);
  }
  // Float scale with its own label format.
  void SetRange(float minimum, float low, float high, float maximum, const QString& unit, const QString& caption,
                bool decimalFormat, int decimals);
  // The number of scale intervals a range whose minimum equals its low
  // limit is divided into (10 unless set); a later SetRange uses it.
  void SetTickCount(int count) { tickCount_ = count; }
  // Clamps the value to the drawn range and repaints.
  void SetPosValue(float value);
  // No reading: the scale without fill, value or unit, until the next
  // SetPosValue. A meter shows nothing rather than a number that was never read.
  void ClearValue();
  bool HasValue() const { return hasValue_; }

  float GetValue() const { return value_; }
  float GetScaleTop() const { return scaleTop_; }
  float GetScaleBottom() const { return scaleBottom_; }
  float GetStep() const { return step_; }
  int GetTickCount() const { return tickCount_; }
  int GetDecimals() const { return decimals_; }
  const QString& GetUnit() const { return unit_; }
  const QString& GetCaption() const { return caption_; }
  ARGB GetWarningColor() const { return warningColor_; }
  void SetShowBar(int show) { showBar_ = show; }
  void SetBackground(int draw) { background_ = draw; }

  // Whether the range can be drawn as a scale.
  bool HasScale() const;
  // The colour of a number: red near the ends, warning near the limits, else
  // green for the fill and black for labels.
  ARGB AlarmColor(float x, bool forLabel) const;
  // A number as the labels show it.
  QString FormatNumber(float x) const;
  // One tick of the scale as drawn in a rectangle: its number, the tick's
  // left edge and its label's text and box (an empty label ends the scale).
  struct ScaleMark {
    float value = 0.0f;
    int tickX = 0;
    QString label;
    QRect labelRect;
  };
  // The scale's ticks in the rectangle; empty when there is no scale.
  std::vector<ScaleMark> ScaleMarks(const QRect& r) const;

 protected:
  explicit CSliderCtrlEx(ARGB warningColor, QWidget* parent);
  void paintEvent(QPaintEvent* e) override;

 private:
  float Tolerance() const;
  void CheckScale();
  void DrawBackground(QPainter& p, const QRect& r) const;
  void DrawChannel(QPainter& p, const QRect& r) const;
  void DrawScale(QPainter& p, const QRect& r) const;

  int showBar_ = 100;
  float value_ = 71.0f;
  bool hasValue_ = true;
  int background_ = 1;
  int tickCount_ = 10;
  float maximum_ = 100.0f;
  float minimum_ = 0.0f;
  float high_ = 95.0f;
  float low_ = 5.0f;
  float step_ = 5.0f;
  // Before the first SetRange: the defaults' maximum plus step and minimum minus step.
  float scaleTop_ = 105.0f;
  float scaleBottom_ = -5.0f;
  int decimals_ = 1;
  int decimalFormat_ = 0;
  QString unit_;
  QString caption_;
  ARGB warningColor_ = kOrange;
};

// The same meter with black as its warning colour.
class CSliderCtrlExP2 : public CSliderCtrlEx {
  Q_OBJECT

 public:
  explicit CSliderCtrlExP2(QWidget* parent = nullptr) : CSliderCtrlEx(0xFF000000, parent) {}
};
