#pragma once
// What the P2 and Wen device frames do alike: the menu tree placed in the
// frame's pane, the view and device bound and the tree loaded, and the
// state changes of the frame's tab followed.
#include <QWidget>
#include <functional>

#include "vorlign/devices/VkDevice.h"

class CChildFrame;
class CVkMenuTreeView;
class CVkMenuView;

namespace devframe {

// Puts the tree into the frame's menu pane in place of its placeholder,
// in a scroll area: a pane lower than the tree's least height scrolls.
void PlaceMenuTree(CChildFrame& frame, CVkMenuTreeView* tree);

// LoadView of both frames: the view and the tree get the device, the tree
// selects the menu of the alarm (else the first), the pane gets its title.
// False when there is no view or no device.
bool LoadView(CChildFrame& frame, CVkMenuView* view, CVkMenuTreeView* tree, const CVkDevicePtr& device, int alarmCode);

// Calls back for every state change of the frame's tab, once per tab.
using TabStateChanged = std::function<void(Qt::WindowStates before, Qt::WindowStates now)>;
void WatchTab(QWidget& frame, QWidget*& watched, const TabStateChanged& changed);

}  // namespace devframe
