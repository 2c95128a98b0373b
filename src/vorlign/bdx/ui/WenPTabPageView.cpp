/*
 * Lays out the zones of one page in a scrolling view. CreateView and RefreshView walk the zones in
 * page order, each starting at the point the one before it returned; CreateControl and
 * RefreshControl leave the single control to the factory, with this view as parent and the
 * inherited containers as the shared store. Parameter changes, device text and condition checks
 * are passed to the owner. Page and owner are plain pointers that are not deleted here, and the
 * calls that need them do nothing or answer empty without them.
 */
#include "vorlign/bdx/ui/WenPTabPageView.h"

#include "vorlign/bdx/VkBDXTabPage.h"
#include "vorlign/bdx/VkBDXZone.h"
#include "vorlign/controls/VkControl.h"
#include "vorlign/bdx/ui/VkWenPControlFactroy.h"
#include "vorlign/core/VkException.h"

CWenPTabPageView::CWenPTabPageView(QWidget* parent) : CVkControlView(parent) {}

// Virtual calls made during destruction stop at this class, so an override of DestroyControl in a
// derived view would not run from here.
CWenPTabPageView::~CWenPTabPageView() { OnDestroy(); }

void CWenPTabPageView::OnDestroy() {
  VK_TRY
    DestroyControl();
  VK_CATCH_VOID("CWenPTabPageView::OnDestroy()")
}

QPoint CWenPTabPageView::CreateControl(VkBDXData::CVkControlDefine* define, QWidget*, int x, int y, bool enabled) {
  // After an exception the incoming point is returned, so the layout goes on from the same place.
  VK_TRY
    return CVkWenPControlFactroy::CreateControl(define, this, namedControls_, controls_, x, y, enabled, {});
  VK_CATCH_RETURN("CWenPTabPageView::CreateControl()", QPoint(x, y))
}

QPoint CWenPTabPageView::RefreshControl(VkBDXData::CVkControlDefine* define, QWidget*, int x, int y, bool enabled,
                                        bool show, const std::string& filter) {
  VK_TRY
    return CVkWenPControlFactroy::RefreshControl(define, this, namedControls_, controls_, x, y, enabled, show, filter);
  VK_CATCH_RETURN("CWenPTabPageView::RefreshControl()", QPoint(x, y))
}

void CWenPTabPageView::DestroyControl() { CVkControlView::DestroyControl(); }

void CWenPTabPageView::CreateView() {
  VK_TRY
    if (!page_) return;
    std::lock_guard<std::recursive_mutex> guard(lock_);
    ResetOrigin();
    windowRects_.clear();
    QPoint at(cursorX_, cursorY_);
    // A zone that cannot be fetched leaves the point unchanged, so the next one takes its place
    // without a gap.
    for (int i = 0; i < page_->GetZoneCount(); ++i) {
      VkBDXData::CVkBDXZone* zone = nullptr;
      if (page_->GetZone(i, zone) && zone) at = CreateZone(zone, at.x(), at.y(), true);
    }
    MoveWindows();
    // The point returned by the last zone, plus the margin, sets the scroll range; RefreshView
    // works it out anew because a filter can change the layout.
    SetScrollSizes(at.x() + kZoneMargin, at.y() + kZoneMargin);
    for (auto& [id, control] : controls_)
      if (control) control->SetDefaultFocus();
  VK_CATCH_VOID("CWenPTabPageView::CreateView()")
}

void CWenPTabPageView::RefreshView(const std::string& filter) {
  VK_TRY
    if (!page_) return;
    ResetOrigin();
    windowRects_.clear();
    QPoint at(cursorX_, cursorY_);
    for (int i = 0; i < page_->GetZoneCount(); ++i) {
      VkBDXData::CVkBDXZone* zone = nullptr;
      if (page_->GetZone(i, zone) && zone) at = RefreshZone(zone, at.x(), at.y(), true, true, filter);
    }
    MoveWindows();
    SetScrollSizes(at.x() + kZoneMargin, at.y() + kZoneMargin);
  VK_CATCH_VOID("CWenPTabPageView::RefreshView()")
}

void CWenPTabPageView::SetControlEnable(bool enabled) {
  // Entries for which the factory gives no widget are skipped.
  VK_TRY
    for (auto& [id, control] : controls_)
      if (QWidget* w = CVkWenPControlFactroy::GetWnd(control.get())) w->setEnabled(enabled);
  VK_CATCH_VOID("CWenPTabPageView::SetControlEnable()")
}

void CWenPTabPageView::SetPara(const std::string& code, const std::string& value) {
  VK_TRY
    if (owner_) owner_->SetPara(code, value);
  VK_CATCH_VOID("CWenPTabPageView::SetPara()")
}

std::string CWenPTabPageView::GetDeviceText() {
  VK_TRY
    return owner_ ? owner_->GetDeviceText() : std::string();
  VK_CATCH_RETURN("CWenPTabPageView::GetDeviceText()", std::string())
}

bool CWenPTabPageView::IsConditionUnread(const VkBDXData::CVkConditionDefine* condition) const {
  return owner_ && owner_->IsConditionUnread(condition);
}
