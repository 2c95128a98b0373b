// The bar meter: its scale from the four limits, the colours near the ends
// and limits, clamping, and ranges from description files that cannot make a
// scale (drawn without one, reported once, never a hang or a division by zero).
#include <QDir>
#include <QtTest>
#include <cmath>
#include <limits>

#include "vkdialog/SliderCtrlEx.h"
#include "QtTestMain.h"
#include "VkDialogPictures.h"

using vktest::SavePng;

namespace {
// Counts the meter's own warnings. It lives at namespace scope because a Qt message handler is a
// plain function and cannot carry an object.
int g_warnings = 0;
QtMessageHandler g_previous = nullptr;
// Swallows and counts warnings that start with "Bar meter" and passes everything else to the
// handler that was there before, so other output is not lost.
void CountWarnings(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtWarningMsg && text.startsWith(QStringLiteral("Bar meter"))) {
    ++g_warnings;
    return;
  }
  if (g_previous) g_previous(type, context, text);
}

// QRect's bottom() and right() are inclusive, hence the <= in both loops. Points outside the image
// are skipped, so an area that misses the image gives false; a negated check proves something only
// where the area overlaps the picture.
bool HasPixel(const QImage& image, const QRect& area, const std::function<bool(QColor)>& test) {
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (image.valid(x, y) && test(QColor(image.pixel(x, y)))) return true;
  return false;
}
bool IsBlack(QColor c) { return c.red() < 40 && c.green() < 40 && c.blue() < 40; }
// Red and blue must both be low, so a green blended into a light background does not count as
// fill.
bool IsGreen(QColor c) { return c.green() > 100 && c.red() < 40 && c.blue() < 40; }
}  // namespace

// The message handler is installed for the whole run, while the counter is reset before each test
// function and each data row. Counts within one function therefore add up from 0.
class TestBarMeter : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { g_previous = qInstallMessageHandler(CountWarnings); }
  void cleanupTestCase() { qInstallMessageHandler(g_previous); }
  void init() { g_warnings = 0; }

  // The step is low less minimum, 5. The scale reaches one step past both limits, from -5 to 105,
  // and the tick count is (2 x 5 + 100 - 0) / 5 = 22.
  void IntegerScaleFromTheLimits() {
    CSliderCtrlEx meter;
    meter.SetRange(0, 5, 95, 100, QStringLiteral("%"), QStringLiteral("Level"));
    QCOMPARE(meter.GetStep(), 5.0f);
    QCOMPARE(meter.GetScaleBottom(), -5.0f);
    QCOMPARE(meter.GetScaleTop(), 105.0f);
    QCOMPARE(meter.GetTickCount(), 22);
    QCOMPARE(meter.GetDecimals(), 1);
    QVERIFY(meter.HasScale());
    // 3 lies between the minimum and the low limit and only warns, while -2 is below the minimum
    // and alarms. Reaching the maximum exactly, as 100 does, is already an alarm.
    QCOMPARE(meter.AlarmColor(3, false), CSliderCtrlEx::kOrange);
    QCOMPARE(meter.AlarmColor(-2, false), CSliderCtrlEx::kAlarm);
    QCOMPARE(meter.AlarmColor(50, false), CSliderCtrlEx::kNormalFill);
    QCOMPARE(meter.AlarmColor(50, true), CSliderCtrlEx::kLabel);
    QCOMPARE(meter.AlarmColor(100, true), CSliderCtrlEx::kAlarm);
    // Without decimals the number is cut off, not rounded.
    QCOMPARE(meter.FormatNumber(71.9f), QStringLiteral("71"));
    QCOMPARE(g_warnings, 0);
  }

  void ToleranceFollowsTheDecimals() {
    CSliderCtrlEx meter;
    meter.SetRange(0.0f, 5.0f, 95.1f, 100.0f, QStringLiteral("dB"), QStringLiteral("Gain"), true, 1);
    // 95.04 is 0.06 below the high limit of 95.1 and still normal; 95.06 is 0.04 below it and
    // already warns. With one decimal a value thus counts as being at the limit once it is within
    // about half of the last digit.
    QCOMPARE(meter.AlarmColor(95.04f, false), CSliderCtrlEx::kNormalFill);
    QCOMPARE(meter.AlarmColor(95.06f, false), CSliderCtrlEx::kOrange);
    QCOMPARE(meter.FormatNumber(95.04f), QStringLiteral("95.0"));
    QCOMPARE(meter.GetTickCount(), 22);
    meter.SetRange(0.0f, 0.5f, 9.5f, 10.0f, QString(), QString(), true, 2);
    QCOMPARE(meter.GetTickCount(), 22);
    QCOMPARE(meter.FormatNumber(1.5f), QStringLiteral("1.50"));
  }

  void ValueIsClampedToTheDrawnRange() {
    CSliderCtrlEx meter;
    meter.SetRange(0, 5, 95, 100, QString(), QString());
    meter.SetPosValue(1000.0f);
    QCOMPARE(meter.GetValue(), 105.0f);
    meter.SetPosValue(-1000.0f);
    QCOMPARE(meter.GetValue(), -5.0f);
    // Comparisons with a NaN are false, so it would slip through a clamp made only of "less than"
    // and "greater than" tests. The meter must still end up with a value on the scale.
    meter.SetPosValue(std::numeric_limits<float>::quiet_NaN());
    QCOMPARE(meter.GetValue(), -5.0f);
  }

  void MinimumEqualToLowKeepsTheTickCount() {
    CSliderCtrlEx meter;
    meter.SetScale(0, 0, 100, 100,
                   QStringLiteral("\u02DA"
                                  "C"),
                   QStringLiteral("Temperature"));
    // Low less minimum would give a step of 0 here, so the tick count of 10 is kept and the step
    // comes from it: (100 - 0) / 10 = 10. The scale then ends at the limits themselves, without an
    // extra step on either side.
    QCOMPARE(meter.GetTickCount(), 10);
    QCOMPARE(meter.GetStep(), 10.0f);
    QCOMPARE(meter.GetScaleBottom(), 0.0f);
    QCOMPARE(meter.GetScaleTop(), 100.0f);
    QCOMPARE(meter.AlarmColor(0, false), CSliderCtrlEx::kAlarm);
    QCOMPARE(meter.AlarmColor(100, false), CSliderCtrlEx::kAlarm);
    // The status dialogs' other scale: -10 to 80 in steps of 10.
    meter.SetScale(0, 10, 60, 70,
                   QStringLiteral("\u02DA"
                                  "C"),
                   QStringLiteral("Temperature"));
    QCOMPARE(meter.GetScaleBottom(), -10.0f);
    QCOMPARE(meter.GetScaleTop(), 80.0f);
    QCOMPARE(meter.GetStep(), 10.0f);
    // Here low is above the minimum, so the count is worked out again: (2 x 10 + 70 - 0) / 10 = 9.
    QCOMPARE(meter.GetTickCount(), 9);
    // Float form: the step is the range divided by the tick count.
    CSliderCtrlEx floats;
    floats.SetRange(0.0f, 0.0f, 8.0f, 10.0f, QString(), QString(), true, 1);
    QCOMPARE(floats.GetTickCount(), 10);
    QCOMPARE(floats.GetStep(), 1.0f);
  }

  // Only the warning colour differs in this variant; the alarm colour is the same as in the base
  // meter.
  void P2MeterWarnsInBlack() {
    CSliderCtrlExP2 meter;
    meter.SetRange(0, 5, 95, 100, QString(), QString());
    QCOMPARE(meter.AlarmColor(3, false), ARGB(0xFF000000));
    QCOMPARE(meter.AlarmColor(-2, false), CSliderCtrlEx::kAlarm);
  }

  void DrawsChannelFillAndScale() {
    CSliderCtrlEx meter;
    meter.resize(260, 52);
    meter.SetRange(0, 5, 95, 100,
                   QStringLiteral("\u02DA"
                                  "C"),
                   QStringLiteral("Temperature"));
    meter.SetPosValue(50.0f);
    SavePng(meter, "bar_meter");
    const QImage image = meter.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The value 50 is 55 above the scale bottom of -5, on a scale 110 long: 9 + 55 x 240 / 110 =
    // 129. The checks stay a few pixels to either side of that edge, so rounding does not decide
    // the result.
    const int fillEnd = 9 + static_cast<int>((50.0 + 5.0) * (260 - 20) / 110.0);
    QVERIFY(HasPixel(image, QRect(12, 20, 10, 3), IsGreen));
    QVERIFY(HasPixel(image, QRect(fillEnd - 6, 20, 4, 3), IsGreen));
    QVERIFY(!HasPixel(image, QRect(fillEnd + 4, 20, 10, 3), IsGreen));
    // First and last ticks.
    QVERIFY(HasPixel(image, QRect(6, 27, 4, 6), IsBlack));
    // The 22nd interval ends at 242 + 8.5 = 250.5, which is cut to 250 and, less 1, gives 249.
    const int lastTick = static_cast<int>(22 * (260.0 - 18) / 22 + 8 + 0.5) - 1;
    QVERIFY(HasPixel(image, QRect(lastTick - 1, 27, 4, 6), IsBlack));

    CSliderCtrlEx narrow;
    // Narrower than the 20 pixels taken off for margins, so the drawing width would be negative.
    // Painting only has to return.
    narrow.resize(15, 40);
    narrow.SetRange(0, 5, 95, 100, QString(), QString());
    narrow.grab();
  }

  void NoReadingShowsTheScaleWithoutFillValueOrUnit() {
    CSliderCtrlEx meter;
    meter.resize(260, 52);
    meter.SetRange(0, 5, 95, 100,
                   QStringLiteral("\u02DA"
                                  "C"),
                   QStringLiteral("Temperature"));
    meter.SetPosValue(50.0f);
    const QRect fill(10, 20, 240, 3);
    const QRect valueAndUnit(180, 0, 80, 16);
    // The picture with a reading proves that the sampled areas really cover the fill, value and
    // unit. Without it, the later checks that they are empty could pass in the wrong place.
    const QImage read = meter.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QVERIFY(HasPixel(read, fill, IsGreen));
    QVERIFY(HasPixel(read, valueAndUnit, IsGreen));  // the value
    QVERIFY(HasPixel(read, valueAndUnit, IsBlack));  // the unit

    meter.ClearValue();
    QVERIFY(!meter.HasValue());
    SavePng(meter, "bar_meter_no_reading");
    const QImage empty = meter.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QVERIFY(!HasPixel(empty, fill, IsGreen));
    QVERIFY(!HasPixel(empty, valueAndUnit, [](QColor c) { return IsGreen(c) || IsBlack(c); }));
    QVERIFY(HasPixel(empty, QRect(6, 27, 4, 6), IsBlack));    // the scale stays
    QVERIFY(HasPixel(empty, QRect(10, 0, 60, 16), IsBlack));  // and the caption

    // Setting a value is enough to end the state without a reading; the range need not be set
    // again.
    meter.SetPosValue(20.0f);
    QVERIFY(meter.HasValue());
    QVERIFY(HasPixel(meter.grab().toImage().convertToFormat(QImage::Format_RGB32), fill, IsGreen));
  }

  void RangesWithoutAScaleAreDrawnWithoutOne_data() {
    QTest::addColumn<int>("form");  // 0 integer, 1 float
    QTest::addColumn<float>("minimum");
    QTest::addColumn<float>("low");
    QTest::addColumn<float>("high");
    QTest::addColumn<float>("maximum");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Minimum and low are equal, so the step is the range over the tick count, and 5 / 10 is 0 in
    // whole numbers.
    QTest::newRow("integer step 0") << 0 << 0.0f << 0.0f << 5.0f << 5.0f;
    // The step is 5, which puts the bottom at 95 and the top at 5.
    QTest::newRow("integer top below bottom") << 0 << 100.0f << 105.0f << 0.0f << 0.0f;
    QTest::newRow("integer too many ticks") << 0 << 0.0f << 1.0f << 1e6f << 1e6f;
    QTest::newRow("float all equal") << 1 << 0.0f << 0.0f << 0.0f << 0.0f;
    QTest::newRow("float negative step") << 1 << 10.0f << 5.0f << 0.0f << 0.0f;
    // A step of 0.001 over a range of 1e9 needs about 1e12 ticks, more than an int can hold.
    QTest::newRow("float ticks past int") << 1 << 0.0f << 0.001f << 1e9f << 1e9f;
    QTest::newRow("float not a number") << 1 << nan << 5.0f << 95.0f << 100.0f;
    // Near 1e8 neighbouring floats are 8 apart, so this step is the smallest that can be
    // represented there. The range is some 1250 steps long, so a scale may be possible, and the
    // test accepts either outcome.
    QTest::newRow("float large values") << 1 << 1e8f << 1e8f + 8.0f << 1.0001e8f << 1.0001e8f;
  }

  void RangesWithoutAScaleAreDrawnWithoutOne() {
    QFETCH(int, form);
    QFETCH(float, minimum);
    QFETCH(float, low);
    QFETCH(float, high);
    QFETCH(float, maximum);
    CSliderCtrlEx meter;
    meter.resize(260, 52);
    if (form == 0)
      meter.SetRange(static_cast<int>(minimum), static_cast<int>(low), static_cast<int>(high),
                     static_cast<int>(maximum), QString(), QStringLiteral("Bad"));
    else
      meter.SetRange(minimum, low, high, maximum, QString(), QStringLiteral("Bad"), true, 1);
    meter.SetPosValue(3.0f);
    const QImage image = meter.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Further paints must not warn again: the count below stays at 1 for one bad range, however
    // often it is drawn.
    meter.repaint();
    meter.grab();
    if (meter.HasScale()) {
      // A scale that can be drawn must stay within the tick bound.
      QVERIFY((meter.GetScaleTop() - meter.GetScaleBottom()) / meter.GetStep() <= 10000.0f);
      QCOMPARE(g_warnings, 0);
      return;
    }
    QCOMPARE(g_warnings, 1);
    // The band holds the tick marks, and the next check covers the fill, which must be missing too
    // although a value was set.
    QVERIFY(!HasPixel(image, QRect(0, 26, 260, 8), IsBlack));
    QVERIFY(!HasPixel(image, QRect(10, 20, 240, 3), IsGreen));
  }

  void NegativeDecimalsStillEndTheScale() {
    CSliderCtrlEx meter;
    meter.resize(200, 52);
    // A tolerance too big for a float: every number counts as within range.
    meter.SetRange(0.0f, 5.0f, 95.0f, 100.0f, QString(), QStringLiteral("Wide"), true, -60);
    QVERIFY(meter.HasScale());
    meter.SetPosValue(50.0f);
    meter.grab();
    // 50 is in the middle of the normal zone, but with such a tolerance it also counts as being at
    // a limit, and the alarm colour wins.
    QCOMPARE(meter.AlarmColor(50.0f, false), CSliderCtrlEx::kAlarm);
  }

  void ZeroTickCountMeetsAnEqualMinimum() {
    CSliderCtrlEx meter;
    meter.resize(200, 52);
    // (2 x 10 - 15 - 0) / 10 = 0 intervals.
    meter.SetRange(0, 10, -20, -15, QString(), QStringLiteral("Odd"));
    QCOMPARE(meter.GetTickCount(), 0);
    QCOMPARE(g_warnings, 1);
    // The next range divides by that tick count.
    meter.SetRange(0, 0, 100, 100, QString(), QStringLiteral("Odd"));
    QVERIFY(!meter.HasScale());
    QCOMPARE(g_warnings, 2);
    meter.SetRange(0.0f, 0.0f, 100.0f, 100.0f, QString(), QStringLiteral("Odd"), false, 1);
    QVERIFY(!meter.HasScale());
    QCOMPARE(g_warnings, 3);
    meter.grab();
    // A good range brings the scale back.
    meter.SetRange(0, 5, 95, 100, QString(), QString());
    // This range takes its step from low less minimum, so the 0 kept from before has no effect,
    // and no further warning is counted.
    QVERIFY(meter.HasScale());
    QCOMPARE(g_warnings, 3);
  }
};

VK_QTEST_MAIN(TestBarMeter)
#include "test_barmeter.moc"
