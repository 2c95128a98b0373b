// The model's headers come before any Qt header: they use words Qt takes as macros.
#include "corvane/model/ITextBitmapRenderer.h"
#include "corvane/model/SCCommonCfg.h"

#include "corvane/TextBitmap.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <memory>

namespace {

constexpr int kMaxFaceLength = 31;
constexpr int kSmallestFitHeight = 7;

bool HasLineBreak(const QString& text) { return text.contains(QLatin1Char('\n')); }

// The horizontal start of a text centred in [left, left + room).
int CentredX(int left, int room, int textWidth) { return left + (room - textWidth) / 2; }

}  // namespace

TextBitmap::TextBitmap(QPaintDevice* dc, int height, int width) : dc_(dc), height_(height), width_(width) {}

TextBitmap::~TextBitmap() = default;

QFont TextBitmap::DescribeFont(const QString& faceName, int bold, int fontHeight) {
  QFont font(faceName.left(kMaxFaceLength));
  font.setWeight(bold ? QFont::Bold : QFont::Normal);
  font.setItalic(false);
  font.setUnderline(false);
  font.setStrikeOut(false);
  font.setStyleStrategy(QFont::NoAntialias);
  font.setHintingPreference(QFont::PreferFullHinting);
  const int cell = std::max(1, fontHeight);
  font.setPixelSize(cell);
  // The height names the whole glyph cell; a font's em is smaller than that.
  const int measured = QFontMetrics(font).height();
  if (measured > cell) font.setPixelSize(std::max(1, cell * cell / measured));
  return font;
}

void TextBitmap::SplitLines(const QString& text, QStringList& lines) {
  // Runs of line breaks give no empty lines.
  for (const QString& token : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) lines.append(token);
}

bool TextBitmap::FitsIn(QPainter& dc, const QString& text, int width, int height, int raise, int overlap) const {
  const QFontMetrics fm = dc.fontMetrics();
  if (!HasLineBreak(text)) {
    const int right = fm.horizontalAdvance(text);
    const int bottom = fm.height();
    return bottom < height && right < width;
  }
  QStringList lines;
  SplitLines(text, lines);
  int total = 0;
  for (const QString& line : lines) {
    const int right = fm.horizontalAdvance(line);
    if (right >= width) return false;
    total += fm.height() - overlap - raise + 1;
  }
  return total <= height;
}

int TextBitmap::DrawLines(QPainter& dc, const QString& text, const QRect& rect, int raise, int overlap) const {
  const QFontMetrics fm = dc.fontMetrics();
  const int left = rect.left();
  const int room = rect.width();
  if (!HasLineBreak(text)) {
    // One line, centred both ways.
    const int lineHeight = fm.height();
    const int top = rect.top() + (rect.height() - lineHeight) / 2;
    dc.drawText(QPoint(CentredX(left, room, fm.horizontalAdvance(text)), top + fm.ascent()), text);
    return lineHeight;
  }
  // The block starts raise pixels above the top, each line overlapping the
  // one above it; centred horizontally only.
  QStringList lines;
  SplitLines(text, lines);
  int top = rect.top() - raise;
  for (const QString& line : lines) {
    dc.drawText(QPoint(CentredX(left, room, fm.horizontalAdvance(line)), top + fm.ascent()), line);
    const int bottom = top + fm.height();
    top = bottom - overlap - raise + 1;
  }
  return rect.bottom() + 1;
}

QImage TextBitmap::CreateBitmap(const QString& text, const QString& faceName, int bold, COLORREF background,
                                int fontHeight, bool fit) const {
  if (width_ <= 0 || height_ <= 0) return QImage();
  QImage bitmap(width_, height_, QImage::Format_RGB32);
  if (bitmap.isNull()) return QImage();
  bitmap.fill(vkui::ToQColor(background));
  {
    QPainter dc(&bitmap);
    if (!dc.isActive()) return QImage();
    dc.setRenderHint(QPainter::Antialiasing, false);
    dc.setRenderHint(QPainter::TextAntialiasing, false);
    dc.setPen(Qt::black);
    dc.setBackgroundMode(Qt::TransparentMode);

    int h = fontHeight;
    if (fit) {
      for (;;) {
        dc.setFont(DescribeFont(faceName, bold, h));
        const int m = (h + 1) / 7;
        if (FitsIn(dc, text, width_, height_, m + 2, m + 1)) break;
        --h;
        if (h < kSmallestFitHeight) break;  // keeps the font just tried
      }
    } else {
      dc.setFont(DescribeFont(faceName, bold, h));
    }
    const int m = (h + 1) / 7;
    DrawLines(dc, text, QRect(0, 0, width_, height_), m + 2, m + 1);
  }
  if (dc_ && dc_->depth() == 1) return bitmap.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither | Qt::MonoOnly);
  return bitmap;
}

namespace corvane {

namespace {

// The device the model's key pictures are made compatible with: black and white.
QImage& MonoDevice() {
  static QImage device(1, 1, QImage::Format_Mono);
  return device;
}

class QtTextBitmapRenderer : public ITextBitmapRenderer {
 public:
  std::unique_ptr<TextBitmapImage> CreateBitmap(void* /*dc*/, int height, int width, const std::string& text,
                                                const std::string& faceName, int bold, uint32_t background,
                                                int fontHeight, bool fit) override {
    // Fonts exist only once the application object does.
    if (!qGuiApp) return nullptr;
    // The model's device context only says that pictures are wanted; they are
    // always drawn black and white.
    TextBitmap renderer(&MonoDevice(), height, width);
    const QImage image = renderer.CreateBitmap(QString::fromStdString(text), QString::fromStdString(faceName), bold,
                                               background, fontHeight, fit);
    if (image.isNull()) return nullptr;
    return std::make_unique<TextBitmapImage>(ToTextBitmapImage(image));
  }
};

}  // namespace

TextBitmapImage ToTextBitmapImage(const QImage& image, int bitsPerPixel) {
  TextBitmapImage out;
  out.width = image.width();
  out.height = image.height();
  out.bitsPerPixel = bitsPerPixel > 0 ? bitsPerPixel : image.depth();
  out.pixels.reserve(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) out.pixels.push_back(vkui::FromQColor(QColor(image.pixel(x, y))));
  return out;
}

std::shared_ptr<ITextBitmapRenderer> MakeQtTextBitmapRenderer() {
  if (!CSCCommonCfg::GetDC()) CSCCommonCfg::SetDC(&MonoDevice());
  return std::make_shared<QtTextBitmapRenderer>();
}

void InstallQtTextBitmapRenderer() { InstallTextBitmapRenderer(MakeQtTextBitmapRenderer()); }

}  // namespace corvane
