/*
 * Lays out a tree of zones by recursion: WalkZone places the children of one zone, and the zone
 * and condition operations lead back into it for nested zones. Creating and refreshing share that
 * walk, so both reach their positions by the same arithmetic. Each step hands back the corner it
 * reached, and a result equal to the start point means that no space was taken. Frame rectangles
 * collect in windowRects_ on the way, and a changed one reaches an existing frame only when
 * MoveWindows runs.
 */
#include "vorlign/bdx/ui/VkControlView.h"

#include <QGroupBox>
#include <algorithm>

#include "vorlign/bdx/AuthorityConditionTool.h"
#include "vorlign/bdx/VkBDXTab.h"
#include "vorlign/bdx/VkBDXZone.h"
#include "vorlign/bdx/VkConditionDefine.h"
#include "vorlign/bdx/VkControlDefine.h"
#include "vorlign/controls/VkControl.h"
#include "vorlign/bdx/ui/VkControlFactroy.h"
#include "vorlign/bdx/ui/VkStaticEx.h"
#include "vorlign/bdx/ui/VkTabCtrl.h"
#include "vorlign/core/VkException.h"
#include "vorlign/shell/HarnwellApp.h"
#include "vorlign/shell/VkAuthority.h"

namespace {

constexpr int kButtonType = 3;

QFont UIFont() {
  if (CHarnwellApp* app = CHarnwellApp::Instance()) return app->GetControlFont();
  return CHarnwellApp::MakeControlFont();
}

bool AccessAllowed(const VkBDXData::CVkConditionDefine& condition) {
  return CAuthorityConditionTool::IsConditionAllowed(condition, CVkAuthority::GetInstance()->GetCurrentUserLevel());
}

// The order key of a list's next element; the end key when it is exhausted.
template <class T>
int64_t KeyOf(const VkBDXData::CVkBDXZone& zone, int index, bool (VkBDXData::CVkBDXZone::*get)(int, T*&) const) {
  T* item = nullptr;
  // A null element counts as the end of its list, so nothing behind it is reached. The walk also
  // stops at an order of 29999 or more.
  if (!(zone.*get)(index, item) || !item) return CVkControlView::kOrderEnd;
  return static_cast<int64_t>(item->GetOrder());
}

}  // namespace

CVkControlView::CVkControlView(QWidget* parent) : QScrollArea(parent) {
  content_ = new QWidget(this);
  content_->setObjectName("ControlViewContent");
  VkControl::PaintOnWhite(content_);
  VkControl::PaintOnWhite(viewport());
  setWidget(content_);
  // The content keeps the size SetScrollSizes gives it instead of being fitted to the viewport, so
  // a larger page can scroll.
  setWidgetResizable(false);
}

CVkControlView::~CVkControlView() {
  DetachHandle();
  // The subclass part is already gone here, so this class's DestroyControl is the one that runs.
  // The content widget still exists and is deleted later, by the base class.
  VK_TRY
    CVkControlView::DestroyControl();
  VK_CATCH_VOID("CVkControlView::OnDestroy()")
}

QPoint CVkControlView::CreateControl(VkBDXData::CVkControlDefine*, QWidget*, int, int, bool) { return {0, 0}; }
QPoint CVkControlView::RefreshControl(VkBDXData::CVkControlDefine*, QWidget*, int, int, bool, bool,
                                      const std::string&) {
  return {0, 0};
}
QPoint CVkControlView::CreateTab(VkBDXData::CVkBDXTab*, QWidget*, int, int, bool) { return {0, 0}; }
QPoint CVkControlView::RefreshTab(VkBDXData::CVkBDXTab*, QWidget*, int, int, bool, bool, const std::string&) {
  return {0, 0};
}
void CVkControlView::CreateView() {}
void CVkControlView::RefreshView(const std::string&) {}
void CVkControlView::SetControlEnable(bool) {}
void CVkControlView::SetPara(const std::string&, const std::string&) {}

std::string CVkControlView::GetDeviceText() { return {}; }

std::string CVkControlView::OnToolTipNotify(QWidget*) { return {}; }

bool CVkControlView::IsConditionUnread(const VkBDXData::CVkConditionDefine*) const { return false; }

platform::LRESULT CVkControlView::HandleMessage(platform::Message&) { return 0; }

void CVkControlView::ResetOrigin() {
  cursorX_ = 3;
  cursorY_ = 3;
}

void CVkControlView::SetScrollSizes(int width, int height) {
  contentWidth_ = width;
  contentHeight_ = height;
  const QSize own = WindowsExtent();
  // The largest of three extents wins in each direction: a 300 x 900 page in an 800 x 600 viewport
  // gives a content of 800 x 900 if no self-sized window reaches further.
  content_->resize(std::max({width, own.width(), viewport()->width()}),
                   std::max({height, own.height(), viewport()->height()}));
}

QSize CVkControlView::WindowsExtent() const { return {}; }

void CVkControlView::DestroyControl() {
  VK_TRY
    namedControls_.clear();
    for (auto& [id, control] : controls_) {
      // DoDestroy runs while the control is still whole; the pointer is released only after it.
      if (control) control->DoDestroy();
      control.reset();
    }
    controls_.clear();
    for (auto& [id, frame] : zoneBoxes_) delete frame;
    zoneBoxes_.clear();
    for (auto& [id, tab] : tabCtrls_) delete tab;
    tabCtrls_.clear();
  VK_CATCH_VOID("CVkControlView::DestroyControl()")
}

// One pass over the four child lists of a zone, creating or refreshing.
QPoint CVkControlView::WalkZone(VkBDXData::CVkBDXZone* zone, int x, int y, bool enabled, bool refresh, bool show,
                                const std::string& filter) {
  const int ox = x;
  const int oy = y;
  // Only a frame that will be seen takes up the margin; a zone hidden in a refresh is measured
  // without it.
  const bool framed = zone->IsVisible() && (!refresh || show);
  const int ix = framed ? x + kZoneMargin : x;
  const int iy = framed ? y + kZoneMargin : y;
  // maxX and maxY grow with the children, curX and curY are where the next child starts. A framed
  // zone at (3, 3) starts its first child at (23, 23).
  int maxX = ix, maxY = iy, curX = ix, curY = iy;
  int ic = 0, in = 0, iz = 0, it = 0;
  const bool horizontal = zone->GetHorizontal() != 0;
  for (;;) {
    const int64_t kc = KeyOf(*zone, ic, &VkBDXData::CVkBDXZone::GetControl);
    const int64_t kn = KeyOf(*zone, in, &VkBDXData::CVkBDXZone::GetCondition);
    const int64_t kz = KeyOf(*zone, iz, &VkBDXData::CVkBDXZone::GetZone);
    const int64_t kt = KeyOf(*zone, it, &VkBDXData::CVkBDXZone::GetTab);
    // The lists are merged by order key, each with its own index, and only the list that supplied
    // the smallest key advances.
    const int64_t key = std::min({kc, kn, kz, kt});
    if (key == kOrderEnd) break;
    QPoint r;
    // On equal keys: control, condition, zone, tab.
    if (kc == key) {
      VkBDXData::CVkControlDefine* define = nullptr;
      zone->GetControl(ic++, define);
      // Buttons in a vertical zone are aligned against the width reached so far. With ix 23, maxX
      // 223 and a button 100 wide, centring gives 23 + (223 - 100 - 23) / 2 = 73, and right
      // alignment gives 123.
      if (!horizontal && define->GetType() == kButtonType) {
        switch (define->GetAlignment()) {
          case 0:
            curX = ix;
            break;
          case 1:
            curX = ix + (maxX - define->GetWidth() - ix) / 2;
            break;
          case 2:
            // The maximum keeps a button wider than the column from starting left of the current
            // position.
            curX = std::max(curX, maxX - define->GetWidth());
            break;
          default:
            break;
        }
      }
      r = refresh ? RefreshControl(define, content_, curX, curY, enabled, show, filter)
                  : CreateControl(define, content_, curX, curY, enabled);
    } else if (kn == key) {
      VkBDXData::CVkConditionDefine* condition = nullptr;
      zone->GetCondition(in++, condition);
      r = refresh ? RefreshCondition(condition, curX, curY, enabled, show, filter)
                  : CreateCondition(condition, curX, curY, enabled);
    } else if (kz == key) {
      VkBDXData::CVkBDXZone* sub = nullptr;
      zone->GetZone(iz++, sub);
      r = refresh ? RefreshZone(sub, curX, curY, enabled, show, filter) : CreateZone(sub, curX, curY, enabled);
    } else {
      VkBDXData::CVkBDXTab* tab = nullptr;
      zone->GetTab(it++, tab);
      r = refresh ? RefreshTab(tab, content_, curX, curY, enabled, show, filter)
                  : CreateTab(tab, content_, curX, curY, enabled);
    }
    if (horizontal) {
      // An unchanged y means the child placed nothing, so neither the position nor the extent
      // moves. Otherwise a child from (23, 23) to (123, 43) sends the next one to (143, 23).
      if (r.y() != curY) {
        maxX = r.x();
        maxY = std::max(maxY, r.y());
        curX = r.x() + kZoneMargin;
        curY = iy;
      }
    } else if (r.x() != curX) {
      // The vertical counterpart tests x instead: after a child from (23, 23) to (123, 43) the
      // next one starts at (23, 63).
      maxY = r.y();
      maxX = std::max(maxX, r.x());
      curX = ix;
      curY = r.y() + kZoneMargin;
    }
  }
  // Done once the tallest child is known, so that framed sub-zones standing side by side end at
  // the same height.
  if (horizontal) ModifyZoneHeight(zone, maxY - iy);
  if (framed) {
    maxX += kZoneMargin;
    maxY += kZoneMargin;
    // The zone's own height and width are minimums, measured from its outer corner; larger
    // contents still stretch the frame.
    maxY = std::max(maxY, oy + zone->GetHeight());
    maxX = std::max(maxX, ox + zone->GetWidth());
  }
  const VkBDXData::BDX_RECT rect{ox, oy, maxX, maxY};
  if (refresh) {
    // Called for hidden zones too, since this is what hides a frame left from an earlier pass.
    RefreshZoneFrame(zone, rect, enabled, show && zone->IsVisible());
  } else if (framed) {
    CreateZoneFrame(zone, rect, enabled);
  }
  // An unframed zone without placed children returns its start point, so its parent reserves no
  // gap for it.
  return {maxX, maxY};
}

QPoint CVkControlView::CreateZone(VkBDXData::CVkBDXZone* zone, int x, int y, bool enabled) {
  // Worked out before the try block so that the error path has a point to return.
  const QPoint inner = zone && zone->IsVisible() ? QPoint(x + kZoneMargin, y + kZoneMargin) : QPoint(x, y);
  VK_TRY
    if (!zone) return {x, y};
    return WalkZone(zone, x, y, enabled, false, true, std::string());
  VK_CATCH_RETURN("CVkControlView::CreateZone()", inner)
}

QPoint CVkControlView::RefreshZone(VkBDXData::CVkBDXZone* zone, int x, int y, bool enabled, bool show,
                                   const std::string& filter) {
  const QPoint inner = zone && zone->IsVisible() && show ? QPoint(x + kZoneMargin, y + kZoneMargin) : QPoint(x, y);
  VK_TRY
    if (!zone) return {x, y};
    return WalkZone(zone, x, y, enabled, true, show, filter);
  VK_CATCH_RETURN("CVkControlView::RefreshZone()", inner)
}

QPoint CVkControlView::CreateCondition(VkBDXData::CVkConditionDefine* condition, int x, int y, bool enabled) {
  VK_TRY
    if (!condition) return {x, y};
    VkBDXData::CVkBDXZone* branch = nullptr;
    if (CAuthorityConditionTool::IsAuthorityCondition(*condition)) {
      // Laid out for everybody; editable only for the admitted levels.
      branch = condition->GetIfZone();
      enabled = enabled && AccessAllowed(*condition);
    } else if (!IsConditionUnread(condition)) {
      // An unread condition leaves the branch null and so takes no space; Evaluate is not called
      // for it.
      branch = condition->Evaluate() ? condition->GetIfZone() : condition->GetElseZone();
    }
    return branch ? CreateZone(branch, x, y, enabled) : QPoint(x, y);
  VK_CATCH_RETURN("CVkControlView::CreateCondition()", QPoint(x, y))
}

QPoint CVkControlView::RefreshCondition(VkBDXData::CVkConditionDefine* condition, int x, int y, bool enabled, bool show,
                                        const std::string& filter) {
  VK_TRY
    if (!condition) return {x, y};
    if (CAuthorityConditionTool::IsAuthorityCondition(*condition)) {
      VkBDXData::CVkBDXZone* branch = condition->GetIfZone();
      return branch ? RefreshZone(branch, x, y, enabled && AccessAllowed(*condition), show, filter) : QPoint(x, y);
    }
    // When the condition is hidden or unread, both flags end up false and both branches are
    // refreshed as hidden.
    const bool decided = show && !IsConditionUnread(condition);
    const bool holds = decided && condition->Evaluate();
    QPoint result(x, y);
    // Both branches, so the hidden one hides its windows.
    if (VkBDXData::CVkBDXZone* branch = condition->GetIfZone()) {
      const QPoint r = RefreshZone(branch, x, y, enabled, holds, filter);
      if (holds) result = r;
    }
    if (VkBDXData::CVkBDXZone* branch = condition->GetElseZone()) {
      const bool elseShown = decided && !holds;
      const QPoint r = RefreshZone(branch, x, y, enabled, elseShown, filter);
      // Only the shown branch's corner counts; the hidden one's is dropped, so it leaves no gap.
      if (elseShown) result = r;
    }
    return result;
  VK_CATCH_RETURN("CVkControlView::RefreshCondition()", QPoint(x, y))
}

int CVkControlView::ModifyZoneHeight(VkBDXData::CVkBDXZone* zone, int height) {
  VK_TRY
    if (!zone) return 0;
    const int count = zone->GetZoneCount();
    for (int i = 0; i < count; ++i) {
      VkBDXData::CVkBDXZone* sub = nullptr;
      if (!zone->GetZone(i, sub) || !sub) continue;
      auto box = zoneBoxes_.find(sub->GetId());
      if (box == zoneBoxes_.end()) continue;
      auto rect = windowRects_.find(box->second);
      if (rect == windowRects_.end()) continue;
      // Only the stored rectangle changes here. Sub-zones inside a condition are not direct
      // children and keep their height.
      if (rect->second.bottom - rect->second.top != height) rect->second.bottom = rect->second.top + height;
    }
    return count;
  VK_CATCH_RETURN("CVkControlView::ModifyZoneHeight()", 0)
}

bool CVkControlView::CreateZoneFrame(VkBDXData::CVkBDXZone* zone, const VkBDXData::BDX_RECT& rect, bool enabled) {
  const bool made = zoneBoxes_.count(zone->GetId()) == 0
                        ? CVkControlFactroy::CreateZone(content_, rect, UIFont(), enabled, *zone, zoneBoxes_)
                        : CVkControlFactroy::RefreshZone(content_, rect, UIFont(), enabled, true, *zone, zoneBoxes_);
  // Relies on the factory having entered the frame under the zone's id. A reused frame keeps its
  // old geometry until MoveWindows applies this rectangle.
  if (made) windowRects_[zoneBoxes_[zone->GetId()]] = rect;
  return made;
}

bool CVkControlView::RefreshZoneFrame(VkBDXData::CVkBDXZone* zone, const VkBDXData::BDX_RECT& rect, bool enabled,
                                      bool show) {
  // The factory call comes first so that hiding takes effect; a hidden frame keeps its previous
  // stored rectangle.
  if (!CVkControlFactroy::RefreshZone(content_, rect, UIFont(), enabled, show, *zone, zoneBoxes_) || !show)
    return false;
  windowRects_[zoneBoxes_[zone->GetId()]] = rect;
  return true;
}

void CVkControlView::MoveWindows() {
  for (const auto& [window, rect] : windowRects_) {
    const QRect target(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    // Windows already in place are skipped, which spares them a needless repaint.
    if (window && window->geometry() != target) {
      window->setGeometry(target);
      window->update();
    }
  }
}
