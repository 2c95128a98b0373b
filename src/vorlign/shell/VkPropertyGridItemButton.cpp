/*
 * Connects a grid button to CVkInplaceButton by finding the properties pane around the grid and
 * passing on that pane's source.
 */
#include "vorlign/shell/VkPropertyGridItemButton.h"

#include "vkdialog/PropertyGrid.h"
#include "vorlign/shell/VkDevicePropertiesPane.h"
#include "vorlign/shell/VkInplaceButton.h"

CVkPropertyGridItemButton::CVkPropertyGridItemButton(const QString& caption, bool wholeRow, bool checked)
    : vkprop::PropertyGridItemButton(caption, wholeRow, checked) {}

void CVkPropertyGridItemButton::OnButtonClicked() {
  vkprop::PropertyGrid* grid = GetGrid();
  CVkDevicePropertiesPane* pane = nullptr;
  // Climbs the parent widgets to the nearest properties pane; if there is none, the source passed
  // on is null.
  for (QWidget* w = grid; w && !pane; w = w->parentWidget()) pane = qobject_cast<CVkDevicePropertiesPane*>(w);
  CVkInplaceButton::OnClicked(GetButton(), pane ? pane->GetSource() : nullptr);
}
