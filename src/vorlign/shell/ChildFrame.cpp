#include "vorlign/shell/ChildFrame.h"

#include <QCloseEvent>
#include <QDockWidget>
#include <QMdiSubWindow>

#include "vorlign/uiinterfaces/VkDeviceUIInterfaceManager.h"

CChildFrame::CChildFrame(QWidget* parent) : QMainWindow(parent) {
  setObjectName("ChildFrame");
  setAttribute(Qt::WA_DeleteOnClose, false);
  menuPane_ = new QDockWidget(this);
  menuPane_->setObjectName(QString::number(kMenuPaneId));
  // Docked only: the pane never floats.
  menuPane_->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
  menuPane_->setWidget(new QWidget(menuPane_));
  addDockWidget(Qt::RightDockWidgetArea, menuPane_);
  resizeDocks({menuPane_}, {210}, Qt::Horizontal);
}

CChildFrame::~CChildFrame() = default;

void CChildFrame::closeEvent(QCloseEvent* e) {
  QMainWindow::closeEvent(e);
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

void CChildFrame::RefreshMenuTreeTitle() {
  if (!menuPane_ || !device_) return;
  menuPane_->setWindowTitle(
      QString::fromStdString(CVkDeviceUIInterfaceManager::GetInstance()->GetMenuTreeTitle(device_)));
}

void CChildFrame::SetDefaultLayout() {
  if (!menuPane_) return;
  menuPane_->setFloating(false);
  addDockWidget(Qt::RightDockWidgetArea, menuPane_);
}

void CChildFrame::ShowMenuPane(bool) {
  if (!menuPane_) return;
  menuPane_->setVisible(menuPane_->isHidden());
}

bool CChildFrame::IsMenuPaneClose() const { return menuPane_ && !menuPane_->isHidden(); }

void CChildFrame::UpdateStyle() {
  if (menuPane_) menuPane_->update();
}
