/*
 * Shows the properties of another pane, the source, in a grid under a small toolbar with two sort
 * orders. Refresh lets the source fill the grid and keeps the context it returns; when the user
 * changes or expands an item, the grid notifies this pane, which hands the item back to that
 * source with the same context. The sort order is held by the grid alone, and the toolbar's check
 * marks are derived from it.
 */
#include "vorlign/shell/VkDevicePropertiesPane.h"

#include <QAction>
#include <QApplication>
#include <QResizeEvent>
#include <QStyle>

#include "vorlign/core/VkException.h"

CVkDevicePropertiesPane::CVkDevicePropertiesPane(QWidget* parent) : CVkPaneHolder(parent) {
  VK_TRY
    setObjectName("VkDevicePropertiesPane");
    toolbar_ = new QToolBar(this);
    toolbar_->setObjectName(QString::number(kToolBarId));
    toolbar_->setIconSize(QSize(16, 15));
    toolbar_->setFont(QApplication::font());
    categorized_ = toolbar_->addAction(style()->standardIcon(QStyle::SP_FileDialogDetailedView), "Categorized");
    alphabetic_ = toolbar_->addAction(style()->standardIcon(QStyle::SP_FileDialogListView), "Alphabetical");
    categorized_->setCheckable(true);
    alphabetic_->setCheckable(true);
    categorized_->setData(ID_SORT_CATEGORIZED);
    alphabetic_->setData(ID_SORT_ALPHABETIC);
    connect(categorized_, &QAction::triggered, this, [this] { OnCommand(ID_SORT_CATEGORIZED); });
    connect(alphabetic_, &QAction::triggered, this, [this] { OnCommand(ID_SORT_ALPHABETIC); });
    grid_ = new vkprop::PropertyGrid(this);
    grid_->setObjectName("PropertyGrid");
    grid_->SetNotifyReceiver(this);
    // Needs both actions and the grid, as the check marks are read from the grid's sort order.
    UpdateChecks();
  VK_CATCH_VOID("CVkDevicePropertiesPane::OnCreate()")
}

CVkDevicePropertiesPane::~CVkDevicePropertiesPane() {
  // The grid is a child widget, deleted by the QWidget destructor after this one has run, so it
  // must not notify a pane that is already half destroyed.
  if (grid_) grid_->SetNotifyReceiver(nullptr);
}

QAction* CVkDevicePropertiesPane::GetAction(int id) const {
  if (id == ID_SORT_CATEGORIZED) return categorized_;
  if (id == ID_SORT_ALPHABETIC) return alphabetic_;
  return nullptr;
}

void CVkDevicePropertiesPane::Refresh(CVkPaneHolder* source) {
  VK_TRY
    if (!grid_) return;
    source_ = source;
    grid_->BeginUpdate();
    // With a null source nothing is filled in and context_ keeps its old value;
    // OnPropertyGridNotify then ignores changes because source_ is null.
    if (source_) context_ = source_->RefreshPropertyGrid(grid_);
    grid_->EndUpdate();
  VK_CATCH_VOID("CVkDevicePropertiesPane::Refresh()")
}

platform::LRESULT CVkDevicePropertiesPane::OnPropertyGridNotify(int code, vkprop::PropertyGridItem* item) {
  VK_TRY
    if (!context_ || !item || !source_) return 0;
    if (code == vkprop::PGN_ITEMVALUE_CHANGED) source_->SetPropertyGridValueChanged(context_, item);
    if (code == vkprop::PGN_ITEMEXPAND_CHANGED) source_->SetPropertyGridItemExpanded(context_, item);
    return 0;
  VK_CATCH_RETURN("CVkDevicePropertiesPane::OnPropertyGridNotify()", -1)
}

bool CVkDevicePropertiesPane::OnCommand(int id) {
  if (!grid_) return false;
  if (id == ID_SORT_CATEGORIZED) {
    grid_->SetPropertySort(vkprop::kSortCategorized);
  } else if (id == ID_SORT_ALPHABETIC) {
    grid_->SetPropertySort(vkprop::kSortAlphabetical);
  } else {
    return false;
  }
  // A click toggles a checkable action by itself, so clicking the order already in use would clear
  // its mark; this sets both marks again from the grid.
  UpdateChecks();
  return true;
}

bool CVkDevicePropertiesPane::IsCommandChecked(int id) const {
  if (!grid_) return false;
  if (id == ID_SORT_CATEGORIZED) return grid_->GetPropertySort() == vkprop::kSortCategorized;
  if (id == ID_SORT_ALPHABETIC) return grid_->GetPropertySort() == vkprop::kSortAlphabetical;
  return false;
}

void CVkDevicePropertiesPane::UpdateChecks() {
  // setChecked does not emit triggered, so this cannot run OnCommand again.
  categorized_->setChecked(IsCommandChecked(ID_SORT_CATEGORIZED));
  alphabetic_->setChecked(IsCommandChecked(ID_SORT_ALPHABETIC));
}

void CVkDevicePropertiesPane::resizeEvent(QResizeEvent* e) {
  VK_TRY
    CVkPaneHolder::resizeEvent(e);
    const int cx = e->size().width();
    const int cy = e->size().height();
    int top = 0;
    if (toolbar_) {
      top = toolbar_->sizeHint().height();
      toolbar_->setGeometry(0, 0, cx, top);
    }
    // The grid gets what the toolbar leaves: with a height of 200 and a toolbar of 24 it is 176
    // high, and in a pane lower than the toolbar it is 0 instead of negative.
    if (grid_) grid_->setGeometry(0, top, cx, std::max(0, cy - top));
  VK_CATCH_VOID("CVkDevicePropertiesPane::OnSize()")
}
