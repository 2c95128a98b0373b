#pragma once
// An owner-drawn tab control whose tabs carry page windows. Tabs can be
// disabled (selecting one returns to the previous tab) and light up under
// the mouse when a mouse-over colour is set.
#include <QTabBar>
#include <vector>

#include "vkdialog/ColorConvert.h"

class QTimer;

class CXTabCtrl : public QTabBar {
  Q_OBJECT

 public:
  explicit CXTabCtrl(QWidget* parent = nullptr);
  ~CXTabCtrl() override;

  // Adds a tab whose page is a child window placed in the page area.
  int AddTab(QWidget* page, const QString& label, const QIcon& icon = QIcon());
  QWidget* GetPage(int index) const;

  void EnableTab(int index, bool enable);
  bool IsTabEnabled(int index) const;

  // Each colour switches its own use on; without it the system colour is used.
  void SetSelectedColor(COLORREF color);
  void SetNormalColor(COLORREF color);
  void SetDisabledColor(COLORREF color);
  void SetMouseOverColor(COLORREF color);

  int GetMouseOverTab() const { return mouseOverTab_; }
  // The page area in the control's client coordinates.
  QRect PageRect() const;

  // Draws one tab.
  virtual void DrawItem(QPainter& painter, int index);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  QSize minimumSizeHint() const override;
  QSize sizeHint() const override;

 private:
  void OnSelChange(int index);
  void OnMouseTimer();
  void LayoutPages();
  QColor TextColorOf(int index) const;

  std::vector<bool> tabStates_;
  int previousTab_ = -1;
  COLORREF selectedColor_ = 0;
  COLORREF disabledColor_ = 0;
  COLORREF normalColor_ = 0;
  COLORREF mouseOverColor_ = 0;
  int mouseOverTab_ = -1;
  bool mouseOver_ = false;
  bool useMouseOverColor_ = false;
  bool useNormalColor_ = false;
  bool useDisabledColor_ = false;
  bool useSelectedColor_ = false;
  bool reverting_ = false;
  QTimer* mouseTimer_;
};
