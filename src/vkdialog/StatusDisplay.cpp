/*
 * Draws a text in a background colour, text colour and font of its own instead of leaving it to
 * QLabel. The setters change the stored values and, if asked, repaint at once; with redraw false
 * the change shows at the next paint. Font changes pass through ApplyFont, which sets the weight
 * from bold_ and stores the result in font_, apart from the widget's own font().
 */
#include "vkdialog/StatusDisplay.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <cmath>

namespace VkControl {

namespace {
// Longest face name a font description holds (32 with the terminating zero).
constexpr int kMaxFaceName = 31;

// Rounds to the nearest whole number, halves away from zero: 10 points at 96 dpi are 13.33, so 13.
int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  return static_cast<int>(std::lround(static_cast<double>(a) * b / c));
}
}  // namespace

CStatusDisplay::CStatusDisplay(QWidget* parent) : QLabel(parent) {
  // textColor_ has no default in the class, so it has to be set here before the first paint.
  textColor_ = vkui::FromQColor(palette().color(QPalette::ButtonText));
  // A Windows static: left aligned, top, word-wrapped unless told otherwise.
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  PreSubclassWindow();
}

CStatusDisplay::~CStatusDisplay() = default;

void CStatusDisplay::PreSubclassWindow() {
  // A Qt widget always has a font (the dialog's, or the application's GUI font).
  font_ = font();
}

void CStatusDisplay::SetTextColor(COLORREF color, bool redraw) {
  textColor_ = color;
  Redraw(redraw);
}

void CStatusDisplay::SetBackgroundColor(COLORREF color, bool redraw) {
  backColor_ = color;
  Redraw(redraw);
}

void CStatusDisplay::SetFont(const QFont* font, bool redraw) {
  if (!font) return;
  ApplyFont(*font, redraw);
}

void CStatusDisplay::SetFont(const QString& faceName, int pointSize, bool redraw) {
  QFont f;
  if (!faceName.isNull()) {
    f.setFamily(faceName.left(kMaxFaceName));
  } else {
    f = font();
  }
  // GetFontHeight returns a negative height, so 9 points at 96 dpi come back as -12 and become 12
  // pixels. The lower bound of 1 is there because Qt refuses a pixel size of 0 or less.
  f.setPixelSize(std::max(1, -GetFontHeight(pointSize)));
  ApplyFont(f, redraw);
}

void CStatusDisplay::SetBold(bool bold, bool redraw) {
  bold_ = bold;
  // Starts from the widget's font(), which ApplyFont leaves alone, so a face or size given earlier
  // to SetFont is not carried over.
  ApplyFont(font(), redraw);
}

int CStatusDisplay::GetFontHeight(int pointSize) {
  int dpi = 96;
  if (const QScreen* screen = QGuiApplication::primaryScreen()) dpi = static_cast<int>(screen->logicalDotsPerInchY());
  return -MulDiv(pointSize, dpi, 72);
}

void CStatusDisplay::ApplyFont(QFont f, bool redraw) {
  f.setWeight(bold_ ? QFont::Bold : QFont::Normal);
  font_ = f;
  Redraw(redraw);
}

void CStatusDisplay::Redraw(bool redraw) {
  if (redraw) repaint();
}

void CStatusDisplay::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect r = rect();
  p.fillRect(r, vkui::ToQColor(backColor_));
  p.setFont(font_);
  p.setPen(vkui::ToQColor(textColor_));
  const Qt::Alignment a = alignment();
  int flags = 0;
  if (a & Qt::AlignHCenter)
    flags |= Qt::AlignHCenter;
  else if (a & Qt::AlignRight)
    flags |= Qt::AlignRight;
  else
    flags |= Qt::AlignLeft;
  if (a & Qt::AlignVCenter)
    flags |= Qt::AlignVCenter | Qt::TextSingleLine;
  else
    flags |= Qt::AlignTop | Qt::TextWordWrap;
  p.drawText(r, flags, text());
}

}  // namespace VkControl
