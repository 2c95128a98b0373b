#pragma once
// Turns a short text of one or more lines into a small picture: a background
// of one colour with the text centred on it in black, the font made smaller
// until the text fits when asked to. It draws the touch-panel key pictures
// (64 x 32) and the previews of the button colours.
#include <QFont>
#include <QImage>
#include <QString>
#include <QStringList>

#include <memory>

#include "corvane/model/ITextBitmapRenderer.h"
#include "vkdialog/ColorConvert.h"

class QPainter;
class QPaintDevice;

class TextBitmap {
 public:
  // dc: the device the pictures are made compatible with (not owned): one of
  // depth 1 gives black-and-white pictures, any other (or none) colour ones.
  TextBitmap(QPaintDevice* dc, int height, int width);
  ~TextBitmap();

  // A new picture of width x height, or a null image when it cannot be made.
  // Lines are separated by "\n". With fit the font height is lowered one step
  // at a time from fontHeight down to 7 until the text fits.
  QImage CreateBitmap(const QString& text, const QString& faceName, int bold, COLORREF background, int fontHeight,
                      bool fit) const;

  // The font of one drawing: fontHeight pixels from the top of the tallest
  // glyph cell to the bottom of the lowest (as a cell height, not an em size),
  // weight 700 for bold else 400, never anti-aliased, the face cut to its
  // first 31 characters.
  static QFont DescribeFont(const QString& faceName, int bold, int fontHeight);

 private:
  static void SplitLines(const QString& text, QStringList& lines);
  bool FitsIn(QPainter& dc, const QString& text, int width, int height, int raise, int overlap) const;
  int DrawLines(QPainter& dc, const QString& text, const QRect& rect, int raise, int overlap) const;

  QPaintDevice* dc_;
  int height_;
  int width_;
};

namespace corvane {

// A picture as the model's bitmaps hold it, made compatible with a device of
// the given depth (the picture's own when 0).
TextBitmapImage ToTextBitmapImage(const QImage& image, int bitsPerPixel = 0);

// Installs a renderer over TextBitmap for the configuration model's key
// pictures and, when none is set yet, the model's shared device context (a
// black-and-white one). The program calls it once at start, after its
// application object exists.
void InstallQtTextBitmapRenderer();
// The same renderer, for the program's start-up hooks; sets the shared
// device context the same way.
std::shared_ptr<ITextBitmapRenderer> MakeQtTextBitmapRenderer();

}  // namespace corvane
