/*
 * Lays out the zones of one menu as a scrollable page of controls and keeps that page in step with
 * the size of the viewport. CreateView() and RefreshView() walk the zones with a running point,
 * and the point they end on sets the scroll size. ownSizes_ links the sizing code: WatchHost()
 * fills it, LeastSize(), WindowsExtent() and eventFilter() read it, and DestroyControl() empties
 * it. Painting and activation pass a colour state for the device to the main frame.
 */
#include "vorlign/bdx/ui/VkMenuView.h"

#include <QEvent>
#include <QRect>
#include <QResizeEvent>
#include <QWidget>
#include <algorithm>

#include "platform/Messages.h"
#include "vkshared/messages.h"
#include "vorlign/bdx/VkBDXMenu.h"
#include "vorlign/bdx/VkBDXZone.h"
#include "vorlign/bdx/VkControlDefine.h"
#include "vorlign/controls/VkControl.h"
#include "vorlign/bdx/ui/VkStaticEx.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/shell/HarnwellApp.h"
#include "vorlign/shell/MainFrame.h"

CVkMenuView::CVkMenuView(QWidget* parent) : CVkControlView(parent) {
  messageLabel_ = new VkControl::CVkStaticEx(viewport());
  messageLabel_->setProperty("ctrlId", kMessageLabelId);
  messageLabel_->setAlignment(Qt::AlignCenter);
  messageLabel_->setGeometry(0, 0, kMessageLabelWidth, kMessageLabelHeight);
  messageLabel_->raise();
}

// While this destructor runs, GetDevice() resolves to this class's own version, so the notice
// carries a null device unless it was sent earlier.
CVkMenuView::~CVkMenuView() { NotifyViewClosed(); }

void CVkMenuView::NotifyViewClosed() {
  if (closedSent_) return;
  // Set before the send, so that a second call, even one made while the message is being handled,
  // returns at once.
  closedSent_ = true;
  VK_TRY
    const platform::HWND main = CVkWorkSpace::GetInstance()->GetMainFrame();
    const CVkDevicePtr device = GetDevice();
    if (main != 0)
      platform::SendMessage(main, vkmsg::UM_DEVICE_VIEW_CLOSED, reinterpret_cast<platform::WPARAM>(device.get()), 0,
                            platform::MakePayload(DeviceRef{device}));
  VK_CATCH_VOID("CVkMenuView::OnDestroy()")
}

void CVkMenuView::SetDevice(const CVkDevicePtr&) {}
// While this returns null, OnDraw() and OnActivateView() leave the main frame alone.
CVkDevicePtr CVkMenuView::GetDevice() const { return nullptr; }
void CVkMenuView::SetMenu(VkBDXData::CVkBDXMenu*, const CVkDevicePtr&) {}
void CVkMenuView::OnCancelLoad() {}
void CVkMenuView::LoadMenu(VkBDXData::CVkBDXMenu*) {}
void CVkMenuView::SetControlEnable(bool) {}

void CVkMenuView::SetBusy(bool busy) {
  busy_ = busy;
  viewport()->setCursor(busy ? Qt::WaitCursor : Qt::ArrowCursor);
}

// Falls back to the application's frame when the view's top-level window is not the main frame.
// The result can be null, so callers test it.
CMainFrame* CVkMenuView::GetMainFrame() const {
  if (auto* main = qobject_cast<CMainFrame*>(window())) return main;
  CHarnwellApp* app = CHarnwellApp::Instance();
  return app ? app->GetMainFrame() : nullptr;
}

void CVkMenuView::CreateView() {
  VK_TRY
    if (!menu_) return;
    std::lock_guard<std::recursive_mutex> guard(lock_);
    ResetOrigin();
    windowRects_.clear();
    QPoint at(cursorX_, cursorY_);
    // Each zone starts at the point the one before it returned; a zone that can't be fetched
    // leaves the point where it was.
    for (int i = 0; i < menu_->GetZoneCount(); ++i) {
      VkBDXData::CVkBDXZone* zone = nullptr;
      if (menu_->GetZone(i, zone) && zone) at = CreateZone(zone, at.x(), at.y(), true);
    }
    MoveWindows();
    SetScrollSizes(at.x() + kZoneMargin, at.y() + kZoneMargin);
    for (auto& [id, control] : controls_)
      if (control) control->SetDefaultFocus();
    messageLabel_->hide();
  VK_CATCH_VOID("CVkMenuView::CreateView()")
}

void CVkMenuView::RefreshView(const std::string& name) {
  VK_TRY
    if (!menu_) return;
    ResetOrigin();
    windowRects_.clear();
    QPoint at(cursorX_, cursorY_);
    // The same walk as in CreateView(), but over existing zones, with the name handed on to each.
    for (int i = 0; i < menu_->GetZoneCount(); ++i) {
      VkBDXData::CVkBDXZone* zone = nullptr;
      if (menu_->GetZone(i, zone) && zone) at = RefreshZone(zone, at.x(), at.y(), true, true, name);
    }
    MoveWindows();
    SetScrollSizes(at.x() + kZoneMargin, at.y() + kZoneMargin);
    messageLabel_->hide();
  VK_CATCH_VOID("CVkMenuView::RefreshView()")
}

void CVkMenuView::ClearPage() {
  setUpdatesEnabled(false);
  messageLabel_->hide();
  DestroyControl();
  // Must come before the repaint, which Qt ignores while updates are off.
  setUpdatesEnabled(true);
  SetScrollSizes(0, 0);
  viewport()->repaint();
}

void CVkMenuView::StretchControls() {
  const QSize area = viewport()->size();
  for (auto& [id, control] : controls_) {
    if (!control || !control->GetControlDefine()) continue;
    const QSize least = LeastSize(*control);
    VkBDXData::BDX_RECT rect{3, 3, area.width(), area.height()};
    // The widest demand wins: with a viewport of 200 and a defined width of 300, right is max(200,
    // 3 + 300) = 303. An invalid least size counts as -1 and so gives only 2.
    rect.right = std::max({rect.right, rect.left + control->GetControlDefine()->GetWidth(), rect.left + least.width()});
    rect.bottom = std::max(rect.bottom, rect.top + least.height());
    control->MoveControl(rect);
  }
  // After the stretch: a control that keeps a size of its own larger than
  // the view makes the page scroll to it.
  SetScrollSizes(contentWidth_, contentHeight_);
}

// Only a control whose definition lacks a positive width or height has a least size; otherwise the
// result is an invalid QSize.
QSize CVkMenuView::LeastSize(const VkControl::IVkControl& control) const {
  const VkBDXData::CVkControlDefine* define = control.GetControlDefine();
  if (!define || (define->GetWidth() > 0 && define->GetHeight() > 0)) return {};
  auto it = ownSizes_.find(define->GetControlID());
  return it == ownSizes_.end() ? QSize() : it->second;
}

void CVkMenuView::WatchHost(const VkBDXData::CVkControlDefine& define) {
  auto it = namedControls_.find(define.GetControlID());
  if (it == namedControls_.end()) return;
  auto* window = dynamic_cast<QWidget*>(it->second);
  if (!window) return;
  window->installEventFilter(this);
  // emplace keeps the first size recorded for an id, so a later call can't replace it with a
  // stretched one.
  ownSizes_.emplace(define.GetControlID(), window->size());
}

QSize CVkMenuView::WindowsExtent() const {
  QSize extent;
  for (const auto& [id, size] : ownSizes_) {
    auto it = namedControls_.find(id);
    const auto* window = it == namedControls_.end() ? nullptr : dynamic_cast<const QWidget*>(it->second);
    if (!window || window->isHidden() || window->parentWidget() != GetContent()) continue;
    // Position plus size is used because QRect::right() is one less: x 3 and width 300 give 303,
    // not 302.
    const QRect r = window->geometry();
    extent = extent.expandedTo(QSize(r.x() + r.width(), r.y() + r.height()));
  }
  return extent;
}

void CVkMenuView::DestroyControl() {
  // Emptied first, so that resizes during the teardown don't pass the test in eventFilter() and
  // the next page records fresh sizes.
  ownSizes_.clear();
  CVkControlView::DestroyControl();
}

bool CVkMenuView::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize && watched->parent() == GetContent() && !ownSizes_.empty())
    SetScrollSizes(contentWidth_, contentHeight_);
  return CVkControlView::eventFilter(watched, event);
}

void CVkMenuView::resizeEvent(QResizeEvent* e) {
  CVkControlView::resizeEvent(e);
  VK_TRY
    const QSize area = viewport()->size();
    // In a viewport smaller than the label the offsets turn negative, which cuts the label evenly
    // on both sides.
    messageLabel_->setGeometry((area.width() - kMessageLabelWidth) / 2, (area.height() - kMessageLabelHeight) / 2,
                               kMessageLabelWidth, kMessageLabelHeight);
    messageLabel_->update();
    StretchControls();
  VK_CATCH_VOID("CVkMenuView::OnSize()")
}

bool CVkMenuView::viewportEvent(QEvent* e) {
  if (e->type() == QEvent::Paint) OnDraw();
  return CVkControlView::viewportEvent(e);
}

void CVkMenuView::OnDraw() {
  VK_TRY
    CVkDevicePtr device = GetDevice();
    if (CMainFrame* main = GetMainFrame(); main && device) main->SetTableViewColor(device, 0);
  VK_CATCH_VOID("CVkMenuView::OnDraw()")
}

void CVkMenuView::OnActivateView(bool active) {
  VK_TRY
    CVkDevicePtr device = GetDevice();
    // Passes 1 on activation and 2 on deactivation; OnDraw() passes 0.
    if (CMainFrame* main = GetMainFrame(); main && device) main->SetTableViewColor(device, active ? 1 : 2);
  VK_CATCH_VOID("CVkMenuView::OnActivateView()")
}
