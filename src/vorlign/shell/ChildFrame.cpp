/*
 * Builds the frame around a device view: a dockable menu pane whose placement is stored in the
 * settings and restored by the next frame constructed. The constructor loads that layout first and
 * connects the saving afterwards; if nothing could be restored, the first show sets a default
 * width instead. F1 is claimed in two steps, first as a shortcut override in event() and then as a
 * key press that opens the device's help file. An accepted close also schedules the surrounding
 * tab for deletion.
 */
#include "vorlign/shell/ChildFrame.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QDockWidget>
#include <QKeyEvent>
#include <QShowEvent>
#include <QMdiSubWindow>
#include <QUrl>

#include "platform/Settings.h"
#include "vorlign/core/VkException.h"
#include "vorlign/uiinterfaces/VkDeviceUIInterfaceManager.h"

namespace {
constexpr const char* kLayoutValue = "State";
// The static lives inside the function, so it is constructed at the first call and does not depend
// on the initialisation order of other files.
std::function<bool(const QUrl&)>& OpenUrlSeam() {
  static std::function<bool(const QUrl&)> seam;
  return seam;
}
}  // namespace

CChildFrame::CChildFrame(QWidget* parent) : QMainWindow(parent) {
  setObjectName("ChildFrame");
  // Closing only hides the widget; closeEvent frees it along with its tab through deleteLater.
  setAttribute(Qt::WA_DeleteOnClose, false);
  // A click into the view makes the frame the key's receiver (F1), also
  // where the view has no control that takes the focus.
  setFocusPolicy(Qt::ClickFocus);
  menuPane_ = new QDockWidget(this);
  // saveState and restoreState identify a dock by its object name, so a changed name would orphan
  // the layouts already stored.
  menuPane_->setObjectName(QString::number(kMenuPaneId));
  // Docked only: the pane never floats.
  menuPane_->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
  menuPane_->setWidget(new QWidget(menuPane_));
  addDockWidget(Qt::RightDockWidgetArea, menuPane_);
  // Must follow addDockWidget, as restoreState places only docks the window already has, and
  // precede the connections, so that restoring does not write the layout straight back.
  layoutPlaced_ = LoadLayout();
  // Every move, float or close of the pane is kept for the next frame.
  connect(menuPane_, &QDockWidget::dockLocationChanged, this, [this] { SaveLayout(); });
  // The pane also reports a change when the whole frame is hidden, for example on a tab switch.
  // The check keeps that from being stored as a closed pane.
  connect(menuPane_, &QDockWidget::visibilityChanged, this, [this] {
    if (isVisible()) SaveLayout();
  });
}

CChildFrame::~CChildFrame() { DetachHandle(); }

platform::LRESULT CChildFrame::HandleMessage(platform::Message&) { return 0; }

void CChildFrame::SaveLayout() {
  VK_TRY
    platform::settings::SetString(kLayoutName, kLayoutValue, saveState().toBase64().toStdString());
  VK_CATCH_VOID_IN("ChildFrm", "CChildFrame::OnDockingPaneNotify()")
}

bool CChildFrame::LoadLayout() {
  VK_TRY
    const std::string text = platform::settings::GetString(kLayoutName, kLayoutValue, "");
    // False leaves layoutPlaced_ unset, and showEvent then applies the default width.
    if (text.empty()) return false;
    return restoreState(QByteArray::fromBase64(QByteArray::fromStdString(text)));
  VK_CATCH_RETURN_IN("ChildFrm", "CChildFrame::OnCreate()", false)
}

bool CChildFrame::OpenHelpFile(const std::string& path) {
  if (path.empty()) return false;
  // Handed to the desktop as a file, never through a command line.
  const QUrl url = QUrl::fromLocalFile(QString::fromStdString(path));
  return OpenUrlSeam() ? OpenUrlSeam()(url) : QDesktopServices::openUrl(url);
}

void CChildFrame::SetOpenUrl(std::function<bool(const QUrl&)> openUrl) { OpenUrlSeam() = std::move(openUrl); }

void CChildFrame::showEvent(QShowEvent* e) {
  QMainWindow::showEvent(e);
  // Runs once per frame, and not at all after a restored layout, so a width the user dragged
  // survives later shows.
  if (layoutPlaced_ || !menuPane_) return;
  layoutPlaced_ = true;
  resizeDocks({menuPane_}, {kMenuPaneWidth}, Qt::Horizontal);
}

void CChildFrame::keyPressEvent(QKeyEvent* e) {
  if (e->key() != Qt::Key_F1) {
    QMainWindow::keyPressEvent(e);
    return;
  }
  e->accept();
  VK_TRY
    if (device_) OpenHelpFile(device_->GetHelpFilePath());
  VK_CATCH_VOID_IN("ChildFrm", "CChildFrame::PreTranslateMessage()")
}

bool CChildFrame::event(QEvent* e) {
  if (e->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F1 &&
      static_cast<QKeyEvent*>(e)->modifiers() == Qt::NoModifier) {
    // Accepted, the key comes to keyPressEvent instead of the main window's help.
    e->accept();
    return true;
  }
  return QMainWindow::event(e);
}

void CChildFrame::closeEvent(QCloseEvent* e) {
  QMainWindow::closeEvent(e);
  // A refused close must leave the tab standing.
  if (!e->isAccepted()) return;
  // Not closed again: the frame's own close has run.
  if (auto* tab = qobject_cast<QMdiSubWindow*>(parentWidget())) tab->deleteLater();
}

void CChildFrame::LoadView(const CVkDevicePtr&, int, int) {}
void CChildFrame::SelectMenuItem(int, int) {}
void CChildFrame::RefreshWndForAuth(int) {}
void CChildFrame::SetDeviceConnect() {}
void CChildFrame::SetDeviceDisconnect() {}
void CChildFrame::OnRequestNotify() {}
void CChildFrame::ReconnectAndNotify() {}
void CChildFrame::RefreshMenuTree() {}
int CChildFrame::RefreshIfOnlineUpdateAllowed() { return 1; }
void CChildFrame::RefreshView(const P2_STATUS_NOTIFY&) {}
void CChildFrame::RefreshView(const std::string&, const std::string&) {}
void CChildFrame::RefreshView() {}

void CChildFrame::CheckForChangedData() {}

void CChildFrame::RefreshMenuTreeTitle() {
  if (!menuPane_ || !device_) return;
  menuPane_->setWindowTitle(
      QString::fromStdString(UIInterfaces().For(device_).Call(&CVkDeviceUIInterface::GetMenuTreeTitle)));
}

void CChildFrame::SetDefaultLayout() {
  if (!menuPane_) return;
  menuPane_->setFloating(false);
  addDockWidget(Qt::RightDockWidgetArea, menuPane_);
}

void CChildFrame::ShowMenuPane(bool) {
  if (!menuPane_) return;
  // The argument is ignored: this is a toggle. isHidden() reports the pane's own state, so a pane
  // that is open in a frame not yet on screen still counts as open.
  menuPane_->setVisible(menuPane_->isHidden());
}

bool CChildFrame::IsMenuPaneClose() const { return menuPane_ && !menuPane_->isHidden(); }

void CChildFrame::UpdateStyle() {
  if (menuPane_) menuPane_->update();
}
