/*
 * Constructing the button hands it to PaintOnWhite; nothing else about it is customised.
 */
#include "vorlign/bdx/ui/VkButtonEx.h"

#include "vorlign/bdx/ui/VkStaticEx.h"

namespace VkControl {

CVkButtonEx::CVkButtonEx(QWidget* parent) : QPushButton(parent) { PaintOnWhite(this); }
CVkButtonEx::~CVkButtonEx() = default;

}  // namespace VkControl
