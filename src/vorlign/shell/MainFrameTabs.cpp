// The main frame's device child frames and their tabs: opening, finding,
// naming and colouring them, the connection each tab holds, tiling and the
// tab commands.
#include <QApplication>
#include <QContextMenuEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QTabBar>
#include <cmath>

#include "vkdialog/ModalSeam.h"
#include "vkdialog/ThreadHandover.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/devices/VkDeviceType.h"
#include "vorlign/shell/ChildFrame.h"
#include "vorlign/shell/DocTemplateTable.h"
#include "vorlign/shell/MainFrame.h"
#include "vorlign/shell/VkAuthority.h"
#include "vorlign/shell/VkDeviceViewPane.h"
#include "vorlign/uiinterfaces/VkDeviceUIInterfaceManager.h"

namespace {

// Tab backgrounds as SetTableViewColor picks them. The virtual pair is for devices that report
// IsVirtualController(), and kTabAlarmed goes before both pairs.
const QColor kTabNormal(192, 192, 192);
const QColor kTabNormalVirtual(62, 167, 189);
const QColor kTabSelected(255, 200, 135);
const QColor kTabSelectedVirtual(39, 108, 123);
const QColor kTabAlarmed(255, 51, 0);

// Frames, slots, panels, the Bremt boxes and their pairs open as Wen views.
const char* TemplateNameFor(int32_t type) {
  // Types 1 to 5 and 19 to 22 open as WenPDevice and the rest as P2Device: 5 gives the first, 6
  // the second. The 0 that LoadDevice passes when there is no view device also ends in P2Device.
  if ((type >= 1 && type <= 5) || (type >= 19 && type <= 22)) return "WenPDevice";
  return "P2Device";
}

// Null for a null tab as well as for a tab whose widget is of another class, so callers need to
// test only the result.
CChildFrame* FrameOf(QMdiSubWindow* tab) { return tab ? qobject_cast<CChildFrame*>(tab->widget()) : nullptr; }

}  // namespace

// QMdiArea offers no accessor for its tab bar, so it is looked up among the child widgets. There
// is no such bar in subwindow view, so callers have to allow for null.
QTabBar* CMainFrame::GetTabBar() const { return mdi_ ? mdi_->findChild<QTabBar*>() : nullptr; }

// Compares with the device stored for each tab, which is the view device. LoadDevice and
// GetDeviceChildFrame therefore map their device through GetViewDevice before they search.
QMdiSubWindow* CMainFrame::FindDeviceTab(const CVkDevicePtr& device) const {
  if (!mdi_ || !device) return nullptr;
  for (QMdiSubWindow* tab : mdi_->subWindowList())
    if (GetTabDevice(tab) == device) return tab;
  return nullptr;
}

QMdiSubWindow* CMainFrame::GetSelectedTab() const {
  if (!mdi_) return nullptr;
  const QList<QMdiSubWindow*> tabs = mdi_->subWindowList(QMdiArea::CreationOrder);
  if (QTabBar* bar = GetTabBar(); bar && mdi_->viewMode() == QMdiArea::TabbedView) {
    // The bar's entries and the list in creation order run in parallel, so index 2 is the third
    // subwindow created. An index outside the list falls through to the area's own current
    // subwindow.
    const int index = bar->currentIndex();
    if (index >= 0 && index < tabs.size()) return tabs.at(index);
  }
  return mdi_->currentSubWindow();
}

// Opens the view of a device, or finds the one already open, and returns true if there is a tab
// for it. An open tab is brought forward and given menuIndex only when activate is set; a new tab
// is shown either way.
bool CMainFrame::LoadDevice(const CVkDevicePtr& device, bool activate, int menuIndex) {
  VK_TRY
    if (!device || !mdi_) return false;
    CVkDeviceUIInterfaceManager* ui = &UIInterfaces();
    // Tabs are kept by view device, so the search and the steps that build a new tab use this one
    // and not the device passed in.
    const CVkDevicePtr viewDevice = ui->For(device).Call(&CVkDeviceUIInterface::GetViewDevice);
    const int level = CVkAuthority::GetInstance()->GetCurrentUserLevel();
    if (QMdiSubWindow* tab = FindDeviceTab(viewDevice)) {
      if (activate) {
        if (mdi_->viewMode() == QMdiArea::TabbedView) tab->showMaximized();
        mdi_->setActiveSubWindow(tab);
        if (QTabBar* bar = GetTabBar()) {
          const int index = mdi_->subWindowList(QMdiArea::CreationOrder).indexOf(tab);
          if (index >= 0) bar->setCurrentIndex(index);
        }
        if (CChildFrame* frame = FrameOf(tab)) frame->SelectMenuItem(level, menuIndex);
      }
      ShowAllTabView();
      return true;
    }
    CDocTemplateTable& templates = CDocTemplateTable::Instance();
    const CDocTemplateTable::Row* row = templates.Find(TemplateNameFor(viewDevice ? viewDevice->GetDeviceType() : 0));
    if (!row) return false;
    // Tiling ends before the new view connects, because LeaveTiledMode disconnects and reconnects
    // the tabs that are open and the new one must not be among them.
    if (CVkWorkSpace::GetInstance()->GetTiledViews() != 0) LeaveTiledMode();
    ui->For(viewDevice).Call(&CVkDeviceUIInterface::ViewConnect);
    const uint32_t iconId = ui->For(viewDevice)->GetChildFrameIconID();
    QWidget* made = row->factory ? row->factory(viewDevice, nullptr) : nullptr;
    auto* frame = qobject_cast<CChildFrame*>(made);
    if (!frame) {
      // The factory may have given nothing or a widget of another class. Deleting a null pointer
      // does nothing, so both cases end here.
      delete made;
      vkui::MessageBox(this, "Failed to create empty document.");
      return false;
    }
    frame->setProperty("iconId", iconId);
    // Qt only hides a closed widget by default. With this attribute on the frame and on its
    // subwindow, closing destroys them.
    frame->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow* tab = mdi_->addSubWindow(frame);
    tab->setAttribute(Qt::WA_DeleteOnClose);
    tab->setWindowTitle(QString::fromStdString(GetDeviceViewTitle(viewDevice)));
    // The bar must be under the event filter for its tabs to be painted in their colours. If it is
    // already watched, the call returns at once.
    WatchTabBar();
    tab->showMaximized();
    frame->LoadView(viewDevice, level, menuIndex);
    // Stores the device with the tab, which has to come before ShowAllTabView, as that colours
    // each tab by its stored device.
    SetTableViewData(tab, viewDevice);
    ShowAllTabView();
    return true;
  VK_CATCH_RETURN_IN(CMainFrame::kLogModule, "CMainFrame::LoadDevice()", false)
}

// Goes through GetViewDevice first, so a device that is shown in the view of another one leads to
// that other one's frame.
CChildFrame* CMainFrame::GetDeviceChildFrame(const CVkDevicePtr& device) const {
  VK_TRY
    if (!device) return nullptr;
    return FrameOf(FindDeviceTab(UIInterfaces().For(device).Call(&CVkDeviceUIInterface::GetViewDevice)));
  VK_CATCH_RETURN_IN(CMainFrame::kLogModule, "CMainFrame::GetDeviceChildFrame()", nullptr)
}

// The device is compared as given, without a step through GetViewDevice, so this is true only for
// the device stored with the selected tab.
bool CMainFrame::IsActiveDeviceChildFrame(const CVkDevicePtr& device) const {
  VK_TRY
    QMdiSubWindow* tab = FindDeviceTab(device);
    return tab && tab == GetSelectedTab();
  VK_CATCH_RETURN_IN(CMainFrame::kLogModule, "CMainFrame::IsActiveDeviceChildFrame()", false)
}

void CMainFrame::SetTableViewData(QMdiSubWindow* tab, const CVkDevicePtr& device) {
  VK_TRY
    if (!tab) return;
    SetTabDevice(tab, device);
    tab->setToolTip(QString::fromStdString(GetDeviceViewTitle(device)));
    if (QTabBar* bar = GetTabBar()) {
      const int index = mdi_->subWindowList(QMdiArea::CreationOrder).indexOf(tab);
      // indexOf gives -1 for a subwindow that is not in the list, and the bar may have fewer
      // entries than the list, so the index is checked at both ends.
      if (index >= 0 && index < bar->count()) bar->setTabToolTip(index, tab->toolTip());
    }
  VK_CATCH_VOID_IN(CMainFrame::kLogModule, "CMainFrame::SetTableViewData()")
}

std::string CMainFrame::GetDeviceViewTitle(const CVkDevicePtr& device) const {
  VK_TRY
    std::string title = UIInterfaces().For(device).Call(&CVkDeviceUIInterface::GetDeviceViewTitle);
    // A kind that gives its views no title (a control panel) is named as the
    // tree names it, so that no tab goes without a name.
    if (title.empty() && device) title = device->GetAlias();
    return title;
  VK_CATCH_RETURN_IN(CMainFrame::kLogModule, "CMainFrame::GetDeviceViewTitle()", std::string())
}

// Works out the names again for tabs that have both a device and a frame. The window title is also
// the text of the tab, which PaintTabs reads back from the bar; SetTableViewData then renews the
// tooltip.
void CMainFrame::FreshDeviceTitle() {
  VK_TRY
    if (!mdi_) return;
    for (QMdiSubWindow* tab : mdi_->subWindowList()) {
      CVkDevicePtr device = GetTabDevice(tab);
      CChildFrame* frame = FrameOf(tab);
      if (!device || !frame) continue;
      const QString title = QString::fromStdString(GetDeviceViewTitle(device));
      tab->setWindowTitle(title);
      frame->RefreshMenuTreeTitle();
      SetTableViewData(tab, device);
    }
  VK_CATCH_VOID_IN(CMainFrame::kLogModule, "CMainFrame::FreshDeviceTitle()")
}

// Mode 1 takes the selected colour, mode 0 asks GetSelectedTab, and other values take the normal
// one. The colour is only recorded in tabColors_ here; PaintTabs reads it when the bar is next
// painted, hence the update at the end.
void CMainFrame::SetTableViewColor(const CVkDevicePtr& device, int mode) {
  VK_TRY
    if (!device) return;
    QMdiSubWindow* tab = FindDeviceTab(device);
    if (tab) {
      const bool isVirtual = device->IsVirtualController();
      QColor colour;
      // An alarm goes before selection, but only while the workspace option is on. With it off, a
      // selected virtual device with alarms still gets kTabSelectedVirtual.
      if (device->GetAlarmCount() > 0 && CVkWorkSpace::GetInstance()->GetShowAlarmedDeviceInRed() != 0) {
        colour = kTabAlarmed;
      } else {
        const bool selected = mode == 1 || (mode == 0 && tab == GetSelectedTab());
        colour =
            selected ? (isVirtual ? kTabSelectedVirtual : kTabSelected) : (isVirtual ? kTabNormalVirtual : kTabNormal);
      }
      tabColors_[tab] = colour;
    }
    if (QTabBar* bar = GetTabBar()) bar->update();
  VK_CATCH_VOID_IN(CMainFrame::kLogModule, "CMainFrame::SetTableViewColor()")
}

QColor CMainFrame::GetTabColor(const CVkDevicePtr& device) const {
  auto it = tabColors_.find(FindDeviceTab(device));
  // An invalid QColor tells the caller that no colour is recorded for the device.
  return it == tabColors_.end() ? QColor() : it->second;
}

// Works through all the tabs because a change of selection alters two of them, the one left and
// the one entered.
void CMainFrame::ShowAllTabView() {
  if (!mdi_) return;
  for (QMdiSubWindow* tab : mdi_->subWindowList()) SetTableViewColor(GetTabDevice(tab), 0);
  if (QTabBar* bar = GetTabBar()) bar->update();
}

// May be called repeatedly: the filter and the connection are added only when the bar differs from
// the one last watched. A new call is needed after a switch to tabbed view, since QMdiArea then
// makes a new bar.
void CMainFrame::WatchTabBar() {
  QTabBar* bar = GetTabBar();
  if (!bar || bar == watchedTabBar_) return;
  watchedTabBar_ = bar;
  bar->installEventFilter(this);
  // With this policy a right click arrives as a ContextMenu event, which eventFilter turns into
  // the tab menu.
  bar->setContextMenuPolicy(Qt::DefaultContextMenu);
  connect(bar, &QTabBar::currentChanged, this, [this] { ShowAllTabView(); });
}

QColor CMainFrame::GetTabTextColor(const QColor& background) {
  // Black or white, whichever stands out more from the tab's colour (sRGB relative luminance).
  auto channel = [](int v) {
    const double x = v / 255.0;
    return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
  };
  const double l =
      0.2126 * channel(background.red()) + 0.7152 * channel(background.green()) + 0.0722 * channel(background.blue());
  // Compares the contrast against black on the left with that against white on the right; they
  // meet at a luminance of about 0.18. kTabAlarmed has about 0.24, giving 5.7 against 3.7 and so
  // black text. kTabSelectedVirtual has about 0.13, giving 3.5 against 6.0 and so white.
  return (l + 0.05) / 0.05 >= 1.05 / (l + 0.05) ? QColor(Qt::black) : QColor(Qt::white);
}

void CMainFrame::PaintTabs(QTabBar* bar) {
  QPainter painter(bar);
  // Creation order is needed here, as it is the order of the bar's entries; another order would
  // give tabs the colours of their neighbours.
  const QList<QMdiSubWindow*> tabs = mdi_->subWindowList(QMdiArea::CreationOrder);
  for (int i = 0; i < bar->count(); ++i) {
    const QRect rect = bar->tabRect(i);
    QColor colour = kTabNormal;
    if (i < tabs.size()) {
      auto it = tabColors_.find(tabs.at(i));
      if (it != tabColors_.end()) colour = it->second;
    }
    painter.fillRect(rect, colour);
    painter.setPen(colour.darker(140));
    // drawRect with a thin pen covers one pixel more than the rectangle's width and height, so the
    // outline is drawn one smaller to stay inside the tab.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    painter.setPen(GetTabTextColor(colour));
    // The close box stands at the tab's end: its right, or its left when mirrored.
    const bool mirrored = bar->isRightToLeft();
    // Keeps 22 pixels free on the side of the close box and 6 on the other. A tab 150 pixels wide
    // leaves 122 for the name, and a longer name is cut with an ellipsis.
    QRect textRect = mirrored ? rect.adjusted(22, 0, -6, 0) : rect.adjusted(6, 0, -22, 0);
    painter.drawText(textRect, Qt::AlignVCenter | (mirrored ? Qt::AlignRight : Qt::AlignLeft),
                     bar->fontMetrics().elidedText(bar->tabText(i), Qt::ElideRight, textRect.width()));
  }
}

// Handles painting, left double clicks on a tab and the context menu for the watched bar.
// Returning true keeps the event from the bar; what is not handled goes on to QMainWindow.
bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
  QTabBar* bar = qobject_cast<QTabBar*>(watched);
  if (!bar || bar != watchedTabBar_ || !mdi_) return QMainWindow::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::Paint:
      PaintTabs(bar);
      // The bar's own painting must not follow, or it would draw over the coloured tabs.
      return true;
    case QEvent::MouseButtonDblClick: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      // A double click beside the tabs gives -1 and is left to the default handling.
      if (mouse->button() == Qt::LeftButton && SelectTabAtPoint(mouse->position().toPoint()) >= 0) {
        SelectTabDevice();
        return true;
      }
      break;
    }
    case QEvent::ContextMenu:
      OnTabContextMenu(static_cast<QContextMenuEvent*>(event)->pos());
      return true;
    default:
      break;
  }
  return QMainWindow::eventFilter(watched, event);
}

// The point is in the bar's coordinates. Returns -1 and leaves the selection alone when there is
// no bar or no tab at the point. A changed index also recolours the tabs, through the connection
// made in WatchTabBar.
int CMainFrame::SelectTabAtPoint(const QPoint& point) {
  QTabBar* bar = GetTabBar();
  if (!bar) return -1;
  const int index = bar->tabAt(point);
  if (index >= 0) bar->setCurrentIndex(index);
  return index;
}

void CMainFrame::OnTabContextMenu(const QPoint& point) {
  QTabBar* bar = GetTabBar();
  // The tab under the pointer is made current before the menu opens, because the close and select
  // commands act on GetSelectedTab and take no tab of their own.
  if (!bar || SelectTabAtPoint(point) < 0) return;
  const std::vector<vkui::MenuItem> items = {{ID_CLOSE_TAB, "Close"},
                                             {ID_CLOSE_ALL_TABS, "Close All"},
                                             {ID_CLOSE_OTHER_TABS, "Close All But This"},
                                             {ID_SELECT_TAB_DEVICE, "Select Device"}};
  const int chosen = vkui::Modal().TrackPopupMenu(bar, items, bar->mapToGlobal(point));
  // A result of 0 runs no command. Other results take the same way as a command from elsewhere.
  if (chosen != 0) OnCommand(chosen);
}

void CMainFrame::SetDeviceFrameConnect(const CVkDevicePtr& device) {
  VK_TRY
    if (CChildFrame* frame = GetDeviceChildFrame(device)) {
      // GetDeviceChildFrame gives no frame for a null device, so the pointer is not null here.
      if (device->IsActive()) {
        frame->SetDeviceConnect();
      } else {
        frame->SetDeviceDisconnect();
      }
    }
  VK_CATCH_VOID_IN(CMainFrame::kLogModule, "CMainFrame::SetDeviceFrameConnect()")
}

void CMainFrame::SetDeviceFrameDirectConnect(const CVkDevicePtr& device) {
  VK_TRY
    if (CChildFrame* frame = GetDeviceChildFrame(device)) frame->SetDeviceConnect();
  VK_CATCH_VOID_IN(CMainFrame::kLogModule, "CMainFrame::SetDeviceFrameDirectConnect()")
}

void CMainFrame::SetDeviceFrameDisconnect(const CVkDevicePtr& device) {
  VK_TRY
    if (deviceView_) deviceView_->SetDeviceDisconnect(device);
    // The device pane has been told already, so it learns of the disconnection even when no tab is
    // open for the device.
    if (CChildFrame* frame = GetDeviceChildFrame(device)) frame->SetDeviceDisconnect();
  VK_CATCH_VOID_IN(CMainFrame::kLogModule, "CMainFrame::SetDeviceFrameDisconnect()")
}

void CMainFrame::DestroyDeviceFrame(const CVkDevicePtr& device) {
  VK_TRY
    CChildFrame* frame = GetDeviceChildFrame(device);
    if (!frame) return;
    QMdiSubWindow* tab = FindDeviceTab(UIInterfaces().For(device).Call(&CVkDeviceUIInterface::GetViewDevice));
    // Both maps are keyed by the subwindow's address. Their entries go before the delete, as a
    // later subwindow could be given the same address and would pick up the old device and colour.
    tabDevices_.erase(tab);
    tabColors_.erase(tab);
    // Takes effect at once, unlike the queued close of the tab commands. The frame is a child of
    // the subwindow and is destroyed with it, so it must not be used after this.
    delete tab;
    if (QTabBar* bar = GetTabBar()) bar->update();
  VK_CATCH_VOID_IN(CMainFrame::kLogModule, "CMainFrame::DestroyDeviceFrame()")
}

// Works from the bottom up: the frames below a device are gone before the device itself is
// disconnected and loses its own.
void CMainFrame::DestroyDeviceFrames(const CVkDevicePtr& device) {
  if (!device) return;
  CVkDeviceList children;
  device->GetChildren(children);
  for (const CVkDevicePtr& child : children) DestroyDeviceFrames(child);
  device->Disconnect();
  DestroyDeviceFrame(device);
}

// Closes the connection behind a device's view, but only when no other tab still depends on it.
void CMainFrame::DisconnectCloseView(const CVkDevicePtr& device) {
  VK_TRY
    if (!device) return;
    CVkDeviceUIInterfaceManager* ui = &UIInterfaces();
    if (CVkWorkSpace::GetInstance()->GetTiledViews() != 0) {
      // TileView connects each active device for itself, so while tiled only this device is
      // disconnected and no sharing is looked for.
      ui->For(device).Call(&CVkDeviceUIInterface::DisconnectDevice);
      return;
    }
    const CVkDevicePtr connection = ui->For(device).Call(&CVkDeviceUIInterface::GetConnectionDevice);
    if (!connection) return;
    for (QMdiSubWindow* tab : mdi_ ? mdi_->subWindowList() : QList<QMdiSubWindow*>()) {
      CVkDevicePtr other = GetTabDevice(tab);
      // If tabs A and B have the same connection device, closing A's view stops here because of B.
      // Closing B's view once A's tab is gone gets through to ViewClose.
      if (other && other != device && ui->For(other).Call(&CVkDeviceUIInterface::GetConnectionDevice) == connection)
        return;
    }
    ui->For(connection).Call(&CVkDeviceUIInterface::ViewClose);
  VK_CATCH_VOID_IN(CMainFrame::kLogModule, "CMainFrame::DisconnectCloseView()")
}

// Reverses TileView in a fixed order: the devices' own connections are dropped while the tiled
// flag is still set, and the views are connected again only after it is cleared.
void CMainFrame::LeaveTiledMode() {
  CVkDeviceUIInterfaceManager* ui = &UIInterfaces();
  const QList<QMdiSubWindow*> tabs = mdi_ ? mdi_->subWindowList() : QList<QMdiSubWindow*>();
  for (QMdiSubWindow* tab : tabs) ui->For(GetTabDevice(tab)).Call(&CVkDeviceUIInterface::DisconnectDevice);
  CVkWorkSpace::GetInstance()->SetTiledViews(0);
  for (QMdiSubWindow* tab : tabs) ui->For(GetTabDevice(tab)).Call(&CVkDeviceUIInterface::ViewConnect);
  if (mdi_ && mdi_->viewMode() != QMdiArea::TabbedView) {
    // The switch creates a new tab bar, which has no event filter until WatchTabBar is called.
    mdi_->setViewMode(QMdiArea::TabbedView);
    WatchTabBar();
  }
}

void CMainFrame::DisconnectTiledWnd() {
  VK_TRY
    LeaveTiledMode();
    QMdiSubWindow* tab = GetSelectedTab();
    CVkDevicePtr device = GetTabDevice(tab);
    // The views have just been connected anew, so the selected frame asks for its notifications
    // again if its device is active.
    if (CChildFrame* frame = FrameOf(tab); frame && device && device->IsActive()) frame->OnRequestNotify();
  VK_CATCH_VOID_IN(CMainFrame::kLogModule, "CMainFrame::DisconnectTiledWnd()")
}

// Changes only the connections and the flag; TileSubWindows does the arranging. On false the tile
// commands stop, so more than four tabs, or an exception, leave the layout as it was.
bool CMainFrame::TileView() {
  VK_TRY
    if (!mdi_) return false;
    const QList<QMdiSubWindow*> tabs = mdi_->subWindowList();
    if (tabs.size() > 4) {
      vkui::MessageBox(this, "Maximum 4 devices allowed for tiling. \nPlease close the tabs not required for tiling.");
      return false;
    }
    CVkDeviceUIInterfaceManager* ui = &UIInterfaces();
    // The views of all tabs are disconnected before the flag changes and before the first device
    // connects for itself.
    for (QMdiSubWindow* tab : tabs) ui->For(GetTabDevice(tab)).Call(&CVkDeviceUIInterface::ViewDisconnect);
    CVkWorkSpace::GetInstance()->SetTiledViews(1);
    for (QMdiSubWindow* tab : tabs) {
      CVkDevicePtr device = GetTabDevice(tab);
      // Tabs with an inactive device stay open but are not connected again.
      if (!device || !device->IsActive()) continue;
      ui->For(device).Call(&CVkDeviceUIInterface::ConnectDevice);
      if (CChildFrame* frame = FrameOf(tab)) frame->ReconnectAndNotify();
    }
    return true;
  VK_CATCH_RETURN_IN(CMainFrame::kLogModule, "CMainFrame::TileView()", false)
}

// Horizontal means rows of full width, one above the other; otherwise the subwindows stand side by
// side as columns.
void CMainFrame::TileSubWindows(bool horizontal) {
  if (!mdi_) return;
  mdi_->setViewMode(QMdiArea::SubWindowView);
  const QList<QMdiSubWindow*> tabs = mdi_->subWindowList(QMdiArea::CreationOrder);
  if (tabs.isEmpty()) return;
  const QRect area = mdi_->viewport()->rect();
  const int n = static_cast<int>(tabs.size());
  for (int i = 0; i < n; ++i) {
    QMdiSubWindow* tab = tabs.at(i);
    // LoadDevice opens subwindows maximised, so they go back to normal before they are given a
    // geometry.
    tab->showNormal();
    if (horizontal) {
      // Whole-number division can leave a few pixels over: three tabs in a height of 1000 get 333
      // each, at 0, 333 and 666, and the last row of pixels stays free.
      const int h = area.height() / n;
      tab->setGeometry(0, i * h, area.width(), h);
    } else {
      const int w = area.width() / n;
      tab->setGeometry(i * w, 0, w, area.height());
    }
  }
}

void CMainFrame::OnTileHorizontal() {
  // The test reads as (!tiled) != 0, so TileView runs only when tiling is not yet on. If it is on,
  // the command just arranges the subwindows anew.
  if (!CVkWorkSpace::GetInstance()->GetTiledViews() != 0 && !TileView()) return;
  TileSubWindows(true);
}

void CMainFrame::OnTileVertical() {
  if (!CVkWorkSpace::GetInstance()->GetTiledViews() != 0 && !TileView()) return;
  TileSubWindows(false);
}

void CMainFrame::OnCloseTab() {
  // The close is queued so that the command, which may come from the tab bar's own menu, has
  // returned before the frame deletes itself.
  if (CChildFrame* frame = FrameOf(GetSelectedTab())) vkui::InvokeQueued(frame, [frame] { frame->close(); });
}

void CMainFrame::OnCloseOtherTabs() {
  if (!mdi_) return;
  QMdiSubWindow* selected = GetSelectedTab();
  for (QMdiSubWindow* tab : mdi_->subWindowList()) {
    // With nothing selected this is never equal, so all tabs that hold a child frame are closed.
    if (tab == selected) continue;
    if (CChildFrame* frame = FrameOf(tab)) vkui::InvokeQueued(frame, [frame] { frame->close(); });
  }
}

void CMainFrame::OnSelectDevice() { SelectTabDevice(); }

// Shows the selected tab's device in the device tree. Nothing happens if the tab has no device or
// the tree has no item for it.
void CMainFrame::SelectTabDevice() {
  CVkDevicePtr device = GetTabDevice(GetSelectedTab());
  if (!device || !deviceView_) return;
  CVkDeviceTreeCtrl* tree = deviceView_->GetTree();
  QTreeWidgetItem* item = deviceView_->FindItem(device);
  if (!item) return;
  // Opens each level above the item, since an item under a collapsed parent would be selected out
  // of sight.
  for (QTreeWidgetItem* up = item->parent(); up; up = up->parent()) up->setExpanded(true);
  tree->SelectItems(item, item);
}

void CMainFrame::UpdateBDXPane() {
  VK_TRY
    if (!mdi_) return;
    for (QMdiSubWindow* tab : mdi_->subWindowList()) {
      CVkDevicePtr device = GetTabDevice(tab);
      if (!device || !device->IsActive() || !device->GetBDXPane()) return;
      UIInterfaces().For(device).Call(&CVkDeviceUIInterface::OnOpenDevice);
      if (!LoadDevice(device, false, -1)) return;
    }
  VK_CATCH_VOID_IN(CMainFrame::kLogModule, "CMainFrame::UpdateBDXPane()")
}

void CMainFrame::OnSetMenuPane() {
  VK_TRY
    if (CChildFrame* frame = FrameOf(mdi_ ? mdi_->currentSubWindow() : nullptr)) frame->ShowMenuPane(true);
  VK_CATCH_VOID_IN(CMainFrame::kLogModule, "CMainFrame::OnSetMenuPane()")
}

void CMainFrame::UpdateChildFrameStyle() {
  VK_TRY
    if (!mdi_) return;
    for (QMdiSubWindow* tab : mdi_->subWindowList())
      if (CChildFrame* frame = FrameOf(tab)) frame->UpdateStyle();
  VK_CATCH_VOID_IN(CMainFrame::kLogModule, "CMainFrame::UpdateChildFrameStyle()")
}
