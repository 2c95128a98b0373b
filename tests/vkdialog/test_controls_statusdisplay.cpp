// The editors' status line: its own colours and font, and how it aligns.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QtTest>

#include "vkdialog/StatusDisplay.h"
#include "QtTestMain.h"
#include "VkDialogPictures.h"

using vktest::SavePng;

using VkControl::CStatusDisplay;

namespace {
// Leftmost and rightmost columns holding a pixel other than the background.
std::pair<int, int> InkSpan(const QImage& image, QRgb back) {
  // The start values cross over, so an image without any ink gives left = width and right = -1.
  // Colours are compared exactly, so both must carry the same alpha.
  int left = image.width();
  int right = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != back) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
  return {left, right};
}
}  // namespace

class TestStatusDisplay : public QObject {
  Q_OBJECT

 private:
  // Parent of each status line made below. As a member it outlives those locals, which destroy
  // themselves first.
  QWidget dialog_;

 private slots:
  // The font must be set before any status line is built, since they take their face from the
  // dialog.
  void initTestCase() { dialog_.setFont(QFont(QStringLiteral("Tahoma"), 8)); }

  void StartsWithTheDialogFontAndWhiteBackground() {
    CStatusDisplay status(&dialog_);
    // family() reports the name asked for, so this holds even where the font is not installed.
    QCOMPARE(status.GetDrawFont().family(), QStringLiteral("Tahoma"));
    QCOMPARE(status.GetBackgroundColor(), COLORREF(0xFFFFFF));
    QVERIFY(!status.IsBold());
  }

  void NullFontKeepsTheCurrentFont() {
    CStatusDisplay status(&dialog_);
    status.SetFont(QStringLiteral("Courier New"), 12);
    const QFont before = status.GetDrawFont();
    // The cast picks the overload that takes a font pointer.
    status.SetFont(static_cast<const QFont*>(nullptr));
    QCOMPARE(status.GetDrawFont(), before);
  }

  void FontDescriptionTakesTheBoldFlag() {
    CStatusDisplay status(&dialog_);
    status.SetBold(true);
    QFont light(QStringLiteral("Courier New"));
    light.setWeight(QFont::Light);
    // The bold flag set earlier wins over the Light weight of the font passed in.
    status.SetFont(&light);
    QCOMPARE(status.GetDrawFont().family(), QStringLiteral("Courier New"));
    QCOMPARE(status.GetDrawFont().weight(), QFont::Bold);
  }

  void LongFaceNameIsCutTo31Characters() {
    CStatusDisplay status(&dialog_);
    const QString face = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghij");  // 36 characters
    status.SetFont(face, 9);
    // The 26 capitals and "abcde" remain; "fghij" is dropped.
    QCOMPARE(status.GetDrawFont().family(), face.left(31));
  }

  void NullFaceKeepsTheControlFontWithTheNewSize() {
    CStatusDisplay status(&dialog_);
    status.SetFont(QString(), 20);
    QCOMPARE(status.GetDrawFont().family(), QStringLiteral("Tahoma"));
    // GetFontHeight is negative by convention, so its sign is turned to compare it with a pixel
    // size.
    QCOMPARE(status.GetDrawFont().pixelSize(), -CStatusDisplay::GetFontHeight(20));
  }

  void BoldReturnsToTheDialogFontFace() {
    CStatusDisplay status(&dialog_);
    status.SetFont(QStringLiteral("Courier New"), 14);
    // Changing the weight starts again from the dialog's font, so the Courier New face set just
    // before is lost.
    status.SetBold(true);
    QCOMPARE(status.GetDrawFont().family(), QStringLiteral("Tahoma"));
    QCOMPARE(status.GetDrawFont().weight(), QFont::Bold);
    status.SetBold(false);
    QCOMPARE(status.GetDrawFont().weight(), QFont::Normal);
  }

  void FontHeightFollowsTheDisplayResolution() {
    // The resolution is cut to a whole number first. At 96 dots per inch, 12 points give -(12 * 96
    // / 72) = -16.
    const int dpi = static_cast<int>(QGuiApplication::primaryScreen()->logicalDotsPerInchY());
    QCOMPARE(CStatusDisplay::GetFontHeight(12), -qRound(12.0 * dpi / 72.0));
    QCOMPARE(CStatusDisplay::GetFontHeight(0), 0);
  }

  void PaintsItsColoursAndAlignment() {
    CStatusDisplay status(&dialog_);
    status.resize(240, 24);
    status.setText(QStringLiteral("Level name is empty"));
    status.SetBackgroundColor(RGB(255, 255, 0), false);
    status.SetTextColor(RGB(255, 0, 0), false);
    status.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Built from its channels: a COLORREF keeps red in its lowest byte, a QRgb keeps blue there,
    // so the two values are not interchangeable.
    const QRgb back = qRgb(255, 255, 0);
    // Format_RGB32 gives each pixel full alpha, as qRgb does, which the exact comparisons rely on.
    QImage image = status.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(image.pixel(0, 0), back);
    // The last pixel of the 240 x 24 area, so together with (0, 0) it shows that the fill reaches
    // both corners.
    QCOMPARE(image.pixel(239, 23), back);
    // The limits leave room for smoothed glyph edges. The yellow background has green at 255 and
    // cannot pass as text.
    bool red = false;
    for (int y = 0; y < image.height() && !red; ++y)
      for (int x = 0; x < image.width() && !red; ++x)
        red = qRed(image.pixel(x, y)) > 200 && qGreen(image.pixel(x, y)) < 60;
    QVERIFY(red);
    const auto left = InkSpan(image, back);
    SavePng(status, "status_display_left");

    status.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    image = status.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const auto right = InkSpan(image, back);
    QVERIFY(left.first < 10);
    QVERIFY(right.second > 225);
    // The start of the text must move as well; a text filling the whole line would meet the two
    // checks above under either alignment.
    QVERIFY(right.first > left.first + 50);

    status.setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    image = status.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const auto centre = InkSpan(image, back);
    // centre.first is the margin on the left, 239 - centre.second the one on the right. Up to 3
    // pixels of difference are allowed for glyph bearings and rounding.
    QVERIFY(qAbs(centre.first - (239 - centre.second)) <= 3);
    SavePng(status, "status_display_centre");
  }

  void WrapsLongTextWithoutTheCentreImageStyle() {
    CStatusDisplay status(&dialog_);
    status.resize(120, 80);
    status.setText(QStringLiteral("This value is already used by another record of the list"));
    status.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    const QRgb white = qRgb(255, 255, 255);
    const QImage wrapped = status.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Rows are scanned downwards, so the last one written is the lowest with ink. It stays -1 if
    // nothing was drawn.
    int lastInkRow = -1;
    for (int y = 0; y < wrapped.height(); ++y)
      for (int x = 0; x < wrapped.width(); ++x)
        if (wrapped.pixel(x, y) != white) lastInkRow = y;
    // With the text starting at the top, ink below two line heights means that it runs to at least
    // a third line.
    QVERIFY(lastInkRow > status.fontMetrics().height() * 2);
    SavePng(status, "status_display_wrapped");
  }
};

VK_QTEST_MAIN(TestStatusDisplay)
#include "test_controls_statusdisplay.moc"
