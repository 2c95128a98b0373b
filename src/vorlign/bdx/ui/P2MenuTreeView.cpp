/*
 * Gives the base class the device and keeps a pointer of its own for GetP2Device.
 */
#include "vorlign/bdx/ui/P2MenuTreeView.h"

CP2MenuTreeView::CP2MenuTreeView(QWidget* parent) : CVkMenuTreeView(parent) {}
CP2MenuTreeView::~CP2MenuTreeView() = default;

void CP2MenuTreeView::SetDevice(const CVkDevicePtr& device) {
  CVkMenuTreeView::SetDevice(device);
  p2Device_ = device;
}
