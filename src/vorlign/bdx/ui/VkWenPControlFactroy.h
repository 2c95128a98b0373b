#pragma once
// Turns a description's control into a row of Wen controls on a view (title,
// control, slider edit, unit), finds the row again to refresh, move, show or
// enable it, and builds tab controls with one page view per page.
#include <QFont>
#include <QPoint>
#include <QRect>
#include <functional>
#include <string>

#include "vorlign/bdx/ui/VkControlView.h"

class QWidget;

namespace VkBDXData {
class CVkBDXTab;
class CVkControlDefine;
}  // namespace VkBDXData

namespace VkControl {
class IWenPControl;
class CVkTabCtrl;
}  // namespace VkControl

class CWenPTabPageView;

class CVkWenPControlFactroy {
 public:
  using TabCtrlMap = CVkControlView::TabCtrlMap;
  // Makes the view of one tab page (in place of a runtime class).
  using PageViewMaker = std::function<CVkControlView*(QWidget* parent)>;

  // Process-wide identifiers, never reset.
  static int s_nControlId;     // 44000, incremented before use
  static int s_nTitleId;       // 24000
  static int s_nUnitId;        // 28000
  static int s_nRadioId;       // 32000
  static int s_nSliderEditId;  // 36000
  static int s_nTabId;         // 23000, incremented after use

  // Rows: the right and bottom edges of what was placed, or the origin.
  static QPoint CreateControl(VkBDXData::CVkControlDefine* define, CVkControlView* view,
                              VkControl::NamedControlMap& named, VkControl::ControlMap& controls, int x, int y,
                              bool enabled, const std::string& name);
  static QPoint RefreshControl(VkBDXData::CVkControlDefine* define, CVkControlView* view,
                               VkControl::NamedControlMap& named, VkControl::ControlMap& controls, int x, int y,
                               bool enabled, bool show, const std::string& name);

  // One control at the definition's rectangle.
  static bool CreateOneControl(VkBDXData::CVkControlDefine* define, CVkControlView* view,
                               VkControl::NamedControlMap& named, VkControl::ControlMap& controls, bool enabled);
  static bool RefreshOneControl(VkBDXData::CVkControlDefine* define, CVkControlView* view,
                                VkControl::NamedControlMap& named, VkControl::ControlMap& controls, bool enabled,
                                bool show, const std::string& name);
  static bool CreateRadiobuttonGroup(VkBDXData::CVkControlDefine* define, CVkControlView* view,
                                     VkControl::NamedControlMap& named, VkControl::ControlMap& controls, bool enabled);
  static bool RefreshRadiobuttonGroup(VkBDXData::CVkControlDefine* define, CVkControlView* view,
                                      VkControl::NamedControlMap& named, VkControl::ControlMap& controls, bool enabled,
                                      bool show, const std::string& name);
  static bool CreateTitle(VkBDXData::CVkControlDefine* define, CVkControlView* view, VkControl::NamedControlMap& named,
                          VkControl::ControlMap& controls, const QRect& rect);
  static bool RefreshTitle(VkBDXData::CVkControlDefine* define, CVkControlView* view, VkControl::NamedControlMap& named,
                           VkControl::ControlMap& controls, const QRect& rect, bool show);
  static bool CreateUnit(VkBDXData::CVkControlDefine* define, CVkControlView* view, VkControl::NamedControlMap& named,
                         VkControl::ControlMap& controls, const QRect& rect, bool enabled);
  static bool RefreshUnit(VkBDXData::CVkControlDefine* define, CVkControlView* view, VkControl::NamedControlMap& named,
                          VkControl::ControlMap& controls, const QRect& rect, bool enabled, bool show);
  static bool CreateSliderEdit(VkBDXData::CVkControlDefine* define, CVkControlView* view,
                               VkControl::NamedControlMap& named, VkControl::ControlMap& controls, const QRect& rect,
                               bool enabled);
  static bool RefreshSliderEdit(VkBDXData::CVkControlDefine* define, CVkControlView* view,
                                VkControl::NamedControlMap& named, VkControl::ControlMap& controls, const QRect& rect,
                                bool enabled, bool show);

  // Tab controls; the maker gives the page views (CWenPTabPageView by default).
  static bool CreateTab(CVkControlView* view, const QRect& rect, const QFont& font, bool enabled,
                        VkBDXData::CVkBDXTab* tab, TabCtrlMap& tabs, const PageViewMaker& maker = {});
  static bool RefreshZone(CVkControlView* view, const QRect& rect, const QFont& font, bool enabled, bool show,
                          VkBDXData::CVkBDXTab* tab, TabCtrlMap& tabs, const std::string& name,
                          const PageViewMaker& maker = {});
  static CVkControlView* CreateTabPage(CVkControlView* view, VkControl::CVkTabCtrl* tabs, const PageViewMaker& maker,
                                       const QString& title);

  // The window of a control; null for types without one.
  static QWidget* GetWnd(VkControl::IVkControl* control);

  static std::string GetTitleName(const std::string& id) { return "ControlTitle___" + id; }
  static std::string GetRadioTitleName(const std::string& id, int n) {
    return id + "RadioTitle___" + std::to_string(n);
  }
  static std::string GetSliderEditName(const std::string& id) { return "SliderEditTitle___" + id; }
  static std::string GetUnitName(const std::string& id) { return "ControlUnit___" + id; }

  // The enable rule: the view's flag (forced on for local parameters), the
  // definition's Editable and whether the value was received.
  static bool ForcedFlag(const VkBDXData::CVkControlDefine* define, bool enabled);
  static bool IsEnabled(const VkBDXData::CVkControlDefine* define, bool flag);
  // The font every window that gets one is given.
  static QFont UIFont();
};
