#pragma once
// The "Device Properties" pane (dock 52): a small toolbar over a property
// grid. It knows nothing of devices: its source pane fills the grid and hears
// of every edit.
#include <QToolBar>

#include "vkdialog/PropertyGrid.h"
#include "vorlign/shell/VkPaneHolder.h"

class QAction;

class CVkDevicePropertiesPane : public CVkPaneHolder, public vkprop::PropertyGridNotifyReceiver {
  Q_OBJECT

 public:
  static constexpr int ID_SORT_CATEGORIZED = 830;
  static constexpr int ID_SORT_ALPHABETIC = 831;
  static constexpr int kToolBarId = 0xE800;

  explicit CVkDevicePropertiesPane(QWidget* parent = nullptr);
  ~CVkDevicePropertiesPane() override;

  // Has the source fill the grid (nothing before the pane has its window).
  void Refresh(CVkPaneHolder* source);
  platform::LRESULT OnPropertyGridNotify(int code, vkprop::PropertyGridItem* item) override;
  bool OnCommand(int id);
  // Whether the toolbar shows the command pressed.
  bool IsCommandChecked(int id) const;

  vkprop::PropertyGrid* GetGrid() const { return grid_; }
  QToolBar* GetToolBar() const { return toolbar_; }
  QAction* GetAction(int id) const;
  CVkPaneHolder* GetSource() const { return source_; }
  Context GetContext() const { return context_; }

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  void UpdateChecks();

  QToolBar* toolbar_ = nullptr;
  vkprop::PropertyGrid* grid_ = nullptr;
  QAction* categorized_ = nullptr;
  QAction* alphabetic_ = nullptr;
  CVkPaneHolder* source_ = nullptr;
  Context context_ = 0;
};
