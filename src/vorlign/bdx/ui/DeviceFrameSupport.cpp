/*
 * Gives device frames shared steps as free functions that work on the frame, view and tree passed
 * in; they keep no state of their own, so WatchTab remembers its tab in the caller's pointer.
 */
#include "vorlign/bdx/ui/DeviceFrameSupport.h"

#include <QDockWidget>
#include <QFrame>
#include <QMdiSubWindow>
#include <QScrollArea>

#include "vorlign/bdx/ui/VkMenuTreeView.h"
#include "vorlign/bdx/ui/VkMenuView.h"
#include "vorlign/shell/ChildFrame.h"

namespace devframe {

void PlaceMenuTree(CChildFrame& frame, CVkMenuTreeView* tree) {
  QDockWidget* pane = frame.GetMenuPane();
  QWidget* placeholder = pane->widget();
  // A pane lower than the toolbar and some rows of pages scrolls to them,
  // as wide as it is.
  auto* scroll = new QScrollArea(pane);
  scroll->setObjectName(QStringLiteral("MenuTreeScroll"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setWidgetResizable(true);
  scroll->setWidget(tree);
  pane->setWidget(scroll);
  // QDockWidget::setWidget does not delete the widget it replaces, so the old one is deleted here,
  // once it is out of the pane.
  delete placeholder;
  tree->SetDockingPane(pane);
}

bool LoadView(CChildFrame& frame, CVkMenuView* view, CVkMenuTreeView* tree, const CVkDevicePtr& device, int alarmCode) {
  if (!view || !device) return false;
  view->SetDevice(device);
  tree->LoadView(view, device, alarmCode);
  frame.RefreshMenuTreeTitle();
  return true;
}

void WatchTab(QWidget& frame, QWidget*& watched, const TabStateChanged& changed) {
  auto* tab = qobject_cast<QMdiSubWindow*>(frame.parentWidget());
  // Without the comparison, a second call for the same tab would connect again and report each
  // change twice.
  if (!tab || tab == watched) return;
  watched = tab;
  QObject::connect(tab, &QMdiSubWindow::windowStateChanged, &frame, changed);
}

}  // namespace devframe
