#pragma once
// The grid's button item as the device view pane makes it from a button
// record: the kit's button over its row (hand cursor included), asking the
// "Change IP" question on a click.
#include "vkdialog/PropertyGridItem.h"

class CVkPropertyGridItemButton : public vkprop::PropertyGridItemButton {
 public:
  CVkPropertyGridItemButton(const QString& caption, bool wholeRow, bool checked);
  void OnButtonClicked() override;
};
