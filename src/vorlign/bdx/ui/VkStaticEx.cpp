/*
 * Gives a widget a white background through its own palette, which shows because the widget is
 * also told to fill its background before painting.
 */
#include "vorlign/bdx/ui/VkStaticEx.h"

#include <QPalette>

namespace VkControl {

void PaintOnWhite(QWidget* widget) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, QColor(255, 255, 255));
  palette.setColor(QPalette::Button, QColor(255, 255, 255));
  widget->setPalette(palette);
  widget->setAutoFillBackground(true);
}

CVkStaticEx::CVkStaticEx(QWidget* parent) : QLabel(parent) { PaintOnWhite(this); }
CVkStaticEx::~CVkStaticEx() = default;

}  // namespace VkControl
