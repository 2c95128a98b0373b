#pragma once
// Stored colours (0x00BBGGRR) turned into QColor at the point of drawing, and back.
#include <QColor>

#include "vkshared/ColorRef.h"

namespace vkui {

inline QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
inline COLORREF FromQColor(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

}  // namespace vkui
