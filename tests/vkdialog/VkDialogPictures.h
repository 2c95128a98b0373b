#pragma once
// Pictures of the dialog kit's widgets: saved for a person to look at, and
// the pixels and colours the tests check.
#include <QColor>
#include <QImage>
#include <QRect>
#include <QWidget>
#include <QtTest>

#include "TestPictures.h"
#include "vkshared/ColorRef.h"

namespace vktest {

inline QColor PixelOf(QWidget* w, QPoint p) { return w->grab().toImage().pixelColor(p); }

inline QRgb Rgb(COLORREF c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }

// Pixels of the area within `tolerance` of the colour in each channel.
inline int CountColor(const QImage& image, const QRect& area, QRgb color, int tolerance = 0) {
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      if (!image.valid(x, y)) continue;
      const QRgb p = image.pixel(x, y);
      if (qAbs(qRed(p) - qRed(color)) <= tolerance && qAbs(qGreen(p) - qGreen(color)) <= tolerance &&
          qAbs(qBlue(p) - qBlue(color)) <= tolerance)
        ++n;
    }
  return n;
}

}  // namespace vktest
