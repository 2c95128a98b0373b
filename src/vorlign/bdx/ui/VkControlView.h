#pragma once
// The scrolling page on which the controls of one menu or tab page are built.
// It walks the zones of the description in file order, places each child
// below or beside the previous one, picks the branch of each condition,
// frames the visible zones and keeps the rectangle each frame must take, so
// the subclasses move everything in one pass. Layout coordinates are those of
// the content widget; operations return the bottom-right corner of what they
// placed, or their start point when they placed nothing.
#include <QPoint>
#include <QSize>
#include <QScrollArea>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "vkdialog/QtMessageTarget.h"
#include "vorlign/bdx/BDXRect.h"
#include "vorlign/controls/VkControl.h"

class QGroupBox;

namespace VkBDXData {
class CVkBDXZone;
class CVkBDXTab;
class CVkConditionDefine;
class CVkControlDefine;
}  // namespace VkBDXData

namespace VkControl {
class IVkControl;
class CVkTabCtrl;
}  // namespace VkControl

class CVkControlView : public QScrollArea, public vkui::QtMessageTarget {
  Q_OBJECT

 public:
  // Children are 20 pixels apart and a framed zone is inset by 20.
  static constexpr int kZoneMargin = 20;
  // The key of an exhausted child list; the walk of a zone ends on it.
  static constexpr int64_t kOrderEnd = 29999;

  using ZoneBoxMap = std::map<std::string, QGroupBox*>;
  using TabCtrlMap = std::map<std::string, VkControl::CVkTabCtrl*>;
  using WindowRectMap = std::map<QWidget*, VkBDXData::BDX_RECT>;

  explicit CVkControlView(QWidget* parent = nullptr);
  ~CVkControlView() override;

  // --- what the subclasses supply --------------------------------------------------
  virtual QPoint CreateControl(VkBDXData::CVkControlDefine* define, QWidget* parent, int x, int y, bool enabled);
  virtual QPoint RefreshControl(VkBDXData::CVkControlDefine* define, QWidget* parent, int x, int y, bool enabled,
                                bool show, const std::string& filter);
  virtual QPoint CreateTab(VkBDXData::CVkBDXTab* tab, QWidget* parent, int x, int y, bool enabled);
  virtual QPoint RefreshTab(VkBDXData::CVkBDXTab* tab, QWidget* parent, int x, int y, bool enabled, bool show,
                            const std::string& filter);
  // Deletes every control, frame and tab control the view made.
  virtual void DestroyControl();
  virtual void CreateView();
  virtual void RefreshView(const std::string& filter);
  virtual void SetControlEnable(bool enabled);
  virtual void SetPara(const std::string& code, const std::string& value);
  // The device as a control's log line names it; empty here.
  virtual std::string GetDeviceText();
  // The tooltip a control asks its host for; empty here.
  virtual std::string OnToolTipNotify(QWidget* control);
  // True when the value the condition tests could not be read for the shown
  // page: it then shows neither branch. False here.
  virtual bool IsConditionUnread(const VkBDXData::CVkConditionDefine* condition) const;

  // --- layout ----------------------------------------------------------------------------
  void ResetOrigin();
  QPoint CreateZone(VkBDXData::CVkBDXZone* zone, int x, int y, bool enabled);
  QPoint RefreshZone(VkBDXData::CVkBDXZone* zone, int x, int y, bool enabled, bool show, const std::string& filter);
  QPoint CreateCondition(VkBDXData::CVkConditionDefine* condition, int x, int y, bool enabled);
  QPoint RefreshCondition(VkBDXData::CVkConditionDefine* condition, int x, int y, bool enabled, bool show,
                          const std::string& filter);
  // Gives the stored rectangle of every framed sub-zone that height; the
  // number of sub-zones.
  int ModifyZoneHeight(VkBDXData::CVkBDXZone* zone, int height);
  bool CreateZoneFrame(VkBDXData::CVkBDXZone* zone, const VkBDXData::BDX_RECT& rect, bool enabled);
  bool RefreshZoneFrame(VkBDXData::CVkBDXZone* zone, const VkBDXData::BDX_RECT& rect, bool enabled, bool show);
  // Moves every window whose geometry differs from its stored rectangle.
  void MoveWindows();

  // The widget the frames and controls live on.
  QWidget* GetContent() const { return content_; }
  // The page size; the content is at least as large as the visible area and
  // as the windows that size themselves (WindowsExtent).
  void SetScrollSizes(int width, int height);

  VkControl::NamedControlMap& GetNamedControls() { return namedControls_; }
  VkControl::ControlMap& GetControls() { return controls_; }
  const ZoneBoxMap& GetZoneBoxes() const { return zoneBoxes_; }
  TabCtrlMap& GetTabCtrls() { return tabCtrls_; }
  const WindowRectMap& GetWindowRects() const { return windowRects_; }
  int GetContentWidth() const { return contentWidth_; }
  int GetContentHeight() const { return contentHeight_; }

  platform::LRESULT HandleMessage(platform::Message& m) override;

 protected:
  int contentWidth_ = 0;
  int contentHeight_ = 0;
  int cursorX_ = 0;
  int cursorY_ = 0;
  VkControl::NamedControlMap namedControls_;
  VkControl::ControlMap controls_;
  ZoneBoxMap zoneBoxes_;
  TabCtrlMap tabCtrls_;
  WindowRectMap windowRects_;

  // The bottom-right corner of the windows that take their own size rather
  // than their definition's, in content coordinates; empty here.
  virtual QSize WindowsExtent() const;

 private:
  struct Walk;
  QPoint WalkZone(VkBDXData::CVkBDXZone* zone, int x, int y, bool enabled, bool refresh, bool show,
                  const std::string& filter);

  QWidget* content_ = nullptr;
};
