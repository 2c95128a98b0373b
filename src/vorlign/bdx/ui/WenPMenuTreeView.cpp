/*
 * Rebuilds the menu tree when a parameter changes that the device's description lists as a
 * condition parameter, then selects the earlier menu again if the new tree still has it.
 * SetDevice() has to come first, since RefreshMenu() does nothing without a device.
 */
#include "vorlign/bdx/ui/WenPMenuTreeView.h"

#include <QItemSelectionModel>
#include <QSignalBlocker>
#include <QTreeWidget>

#include "vorlign/bdx/VkBDXPane.h"
#include "vorlign/core/VkException.h"
#include "vorlign/shell/VkTreeCtrl.h"

CWenPMenuTreeView::CWenPMenuTreeView(QWidget* parent) : CVkMenuTreeView(parent) {}
CWenPMenuTreeView::~CWenPMenuTreeView() = default;

void CWenPMenuTreeView::SetDevice(const CVkDevicePtr& device) {
  CVkMenuTreeView::SetDevice(device);
  wenDevice_ = device;
}

void CWenPMenuTreeView::RefreshMenu(const std::string& name) {
  VK_TRY
    if (!wenDevice_) return;
    auto pane = wenDevice_->GetBDXPane();
    if (!pane || pane->GetConditionParas().count(name) == 0) return;
    VkBDXData::CVkBDXMenu* selected = GetSelectedMenu();
    {
      // Rebuilding clears the tree; the menu view keeps what it shows.
      const QSignalBlocker quiet(GetTree()->selectionModel());
      CreateMenuTree();
      if (QTreeWidgetItem* item = selected ? FindMenuItem(GetRootItem(), selected) : nullptr) {
        GetTree()->setCurrentItem(item);
        return;
      }
    }
    // The blocker's scope has ended, so this change of selection is signalled.
    SelectFirstMenu();
  VK_CATCH_VOID_IN("WenPMenuTreeView", "CWenPMenuTreeView::RefreshMenu()")
}
