// The text-to-bitmap renderer on the offscreen platform: readable black text
// on the background, centred, never anti-aliased, the font lowered to fit.
// Each drawn picture is also saved as a PNG (enlarged) into the test output.
// The model's headers come before any Qt header: they use words Qt takes as macros.
#include "corvane/model/ITextBitmapRenderer.h"
#include "corvane/model/SCCommonCfg.h"
#include "corvane/model/SystemCtrlConfig_V3.h"

#include <QDir>
#include <QImage>
#include <QtTest>
#include <cstring>

#include "corvane/TextBitmap.h"
#include "QtTestMain.h"

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;

struct Ink {
  int left = -1, top = -1, right = -1, bottom = -1;  // inclusive; -1 when no ink
  int count = 0;
  bool Empty() const { return count == 0; }
  int Width() const { return right - left + 1; }
  int Height() const { return bottom - top + 1; }
};

Ink InkOf(const QImage& image) {
  Ink ink;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (QColor(image.pixel(x, y)) != QColor(Qt::black)) continue;
      if (ink.count++ == 0) {
        ink.left = ink.right = x;
        ink.top = ink.bottom = y;
      }
      ink.left = std::min(ink.left, x);
      ink.right = std::max(ink.right, x);
      ink.top = std::min(ink.top, y);
      ink.bottom = std::max(ink.bottom, y);
    }
  }
  return ink;
}

void SavePng(const QImage& image, const QString& name) {
  const QString dir = QStringLiteral(VK_TEST_OUTPUT_DIR) + QStringLiteral("/textbitmap");
  QVERIFY(QDir().mkpath(dir));
  const QImage big = image.convertToFormat(QImage::Format_RGB32).scaled(image.width() * 6, image.height() * 6);
  QVERIFY(big.save(dir + QLatin1Char('/') + name + QStringLiteral(".png")));
}

QImage Render(const QString& text, bool fit, COLORREF background = kWhite, QPaintDevice* dc = nullptr,
              int fontHeight = 24) {
  TextBitmap renderer(dc, 32, 64);
  return renderer.CreateBitmap(text, QStringLiteral("Arial Narrow"), 1, background, fontHeight, fit);
}

}  // namespace

class TestTextBitmap : public QObject {
  Q_OBJECT

 private slots:
  void drawsReadableCentredText() {
    const QImage image = Render(QStringLiteral("CAM 1"), true);
    SavePng(image, QStringLiteral("cam1"));
    QCOMPARE(image.size(), QSize(64, 32));
    // Only background and black: no anti-aliasing.
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QColor c(image.pixel(x, y));
        QVERIFY2(c == QColor(Qt::white) || c == QColor(Qt::black), "a grey pixel");
      }
    const Ink ink = InkOf(image);
    QVERIFY(ink.count > 40);
    // Centred both ways (within a pixel or two of glyph side bearings).
    QVERIFY(std::abs(ink.left - (63 - ink.right)) <= 3);
    QVERIFY(std::abs(ink.top - (31 - ink.bottom)) <= 5);
    // Several letters side by side: ink spread over most of the width, inside the picture.
    QVERIFY(ink.Width() > 20);
    QVERIFY(ink.left > 0 && ink.right < 63);
  }

  void fitLowersTheFontUntilTheTextFits() {
    const QString text = QStringLiteral("WWWWWWWW");
    const QImage clipped = Render(text, false);
    const QImage fitted = Render(text, true);
    SavePng(clipped, QStringLiteral("wide_nofit"));
    SavePng(fitted, QStringLiteral("wide_fit"));
    const Ink a = InkOf(clipped);
    const Ink b = InkOf(fitted);
    // Without fit the text runs off both edges at the given height (a gap
    // between letters may fall on an edge).
    QVERIFY(a.left <= 3);
    QVERIFY(a.right >= 60);
    // With fit it is smaller and stays off the edges.
    QVERIFY(b.left > 0 && b.right < 63);
    QVERIFY(b.Height() < a.Height());
  }

  void aTextTooLongForAnyHeightIsDrawnAtSeven() {
    const QString text = QStringLiteral("A VERY LONG SOURCE NAME THAT NEVER FITS");
    const QImage image = Render(text, true);
    SavePng(image, QStringLiteral("too_long"));
    const Ink ink = InkOf(image);
    QVERIFY(!ink.Empty());
    QVERIFY2(ink.Height() <= 8, qPrintable(QString::number(ink.Height())));
    // Drawn at 7 from the start gives the same picture.
    QCOMPARE(image, Render(text, false, kWhite, nullptr, 7));
  }

  void emptyTextOrOnlyBreaksGiveTheBackgroundAlone() {
    const COLORREF background = RGB(0x33, 0x80, 0xC0);
    for (const QString& text : {QString(), QStringLiteral("\n"), QStringLiteral("\n\n\n")}) {
      const QImage image = Render(text, true, background);
      QCOMPARE(image.size(), QSize(64, 32));
      for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) QCOMPARE(QColor(image.pixel(x, y)), vkui::ToQColor(background));
    }
  }

  void linesAreDrawnOneUnderAnother() {
    const QImage two = Render(QStringLiteral("AB\nCD"), true);
    SavePng(two, QStringLiteral("two_lines"));
    QVERIFY(!InkOf(two).Empty());
    // At one size the second line stands under the first, overlapping it by
    // design, so the ink is clearly taller than one line's; how close the
    // lines come (touching or not) depends on the font.
    const Ink one = InkOf(Render(QStringLiteral("AB"), false, kWhite, nullptr, 12));
    const Ink both = InkOf(Render(QStringLiteral("AB\nCD"), false, kWhite, nullptr, 12));
    QVERIFY2(2 * both.Height() >= 3 * one.Height(),
             qPrintable(QStringLiteral("%1 %2").arg(both.Height()).arg(one.Height())));
    // Runs of breaks draw the same lines as one break.
    QCOMPARE(Render(QStringLiteral("AB\n\nCD"), true), two);
    QCOMPARE(Render(QStringLiteral("\nAB\nCD\n"), true), two);
  }

  void aBlackAndWhiteDeviceGivesOneBitPictures() {
    QImage device(1, 1, QImage::Format_Mono);
    const QImage mono = Render(QStringLiteral("TAKE"), true, kWhite, &device);
    QCOMPARE(mono.depth(), 1);
    QCOMPARE(mono.convertToFormat(QImage::Format_RGB32), Render(QStringLiteral("TAKE"), true));
  }

  void fontDescription() {
    const QFont bold = TextBitmap::DescribeFont(QString(40, QLatin1Char('F')), 1, 24);
    QCOMPARE(bold.family().size(), 31);
    QCOMPARE(bold.weight(), QFont::Bold);
    QVERIFY(bold.styleStrategy() & QFont::NoAntialias);
    QVERIFY(QFontMetrics(bold).height() <= 24);
    QCOMPARE(TextBitmap::DescribeFont(QStringLiteral("Arial Narrow"), 0, 24).weight(), QFont::Normal);
  }

  void aPictureOfNoSizeCannotBeMade() {
    TextBitmap none(nullptr, 0, 64);
    QVERIFY(none.CreateBitmap(QStringLiteral("X"), QStringLiteral("Arial Narrow"), 1, kWhite, 24, true).isNull());
  }

  // The model's key pictures through the installed renderer: 64 x 32, one
  // bit per pixel, bottom row first, bit 0 the leftmost pixel, set for black.
  void theModelDrawsKeyPicturesWithIt() {
    corvane::InstallQtTextBitmapRenderer();
    QVERIFY(CSCCommonCfg::GetDC() != nullptr);
    auto renderer = corvane::GetTextBitmapRenderer();
    QVERIFY(renderer != nullptr);

    CSystemCtrlConfig_V3 cfg;
    uint8_t picture[256];
    std::memset(picture, 0, sizeof picture);
    cfg.Create72p("VTR 7", picture);

    const QImage expected = Render(QStringLiteral("VTR 7"), true);
    QImage decoded(64, 32, QImage::Format_RGB32);
    int black = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 64; ++x) {
        const int row = 31 - y;
        const bool set = (picture[row * 8 + x / 8] >> (x % 8)) & 1;
        black += set;
        decoded.setPixel(x, y, set ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
      }
    SavePng(decoded, QStringLiteral("model_key_picture"));
    QVERIFY(black > 20);
    QCOMPARE(decoded, expected);

    // The default control pictures are drawn too.
    p2_button_image take{};
    take.key = {P2_KEY_TAKE, 0, 0};
    QVERIFY(cfg.GetImage(take));
    bool any = false;
    for (uint8_t b : take.picture) any = any || b != 0;
    QVERIFY(any);
  }
};

VK_QTEST_MAIN(TestTextBitmap)
#include "test_textbitmap.moc"
