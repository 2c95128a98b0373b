#pragma once
// A thin bar that divides its parent between two child windows, side by side
// (vertical bar) or one above the other (horizontal bar). The user drags the
// bar; it keeps its place in per cent of the parent's width or height.
// The second child is owned by the bar; the first is not.
#include <QLabel>
#include <QPointer>
#include <QRect>
#include <QRubberBand>

class CSplitManager : public QLabel {
  Q_OBJECT

 public:
  enum Orientation { kVertical = 0, kHorizontal = 1 };

  // Rectangles of one layout, in the parent's client coordinates. Edges are
  // kept as computed: a child pushed past the parent's edge has a negative size.
  struct SplitLayout {
    QRect bar;
    QRect first;
    QRect second;
  };

  explicit CSplitManager(QWidget* parent = nullptr);
  ~CSplitManager() override;

  void SetOrientation(int orientation) { orientation_ = orientation; }
  int GetOrientation() const { return orientation_; }
  void SetThickness(int thickness) { thickness_ = thickness; }
  int GetThickness() const { return thickness_; }
  int GetPosition() const { return position_; }
  QWidget* GetFirstPane() const { return first_; }
  QWidget* GetSecondPane() const { return second_; }
  bool IsDragging() const { return dragging_ != 0; }
  QRect GetDragRect() const { return dragRect_; }

  // 1 to 99 stay, 0 stays 0, 100 and more become 100. 0 for a null child.
  int SetFirstPane(QWidget* child, unsigned position, int templateId);
  int SetSecondPane(QWidget* child, int templateId);
  // Places the bar and both children in the parent; 0 without parent or children.
  int Create(const QString& text, unsigned style, QWidget* parent, int id);
  // Swaps the second child, keeping its place; the old one is deleted.
  int ReplaceSecondPane(QWidget* child, int templateId);
  // Lays the bar and both children out for a parent client area of that size.
  void Layout(int width, int height);

  SplitLayout ComputeLayout(int width, int height) const;

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  void Place(QWidget* w, const QRect& r);
  void ShowDragFrame(const QRect& r);
  void EmbedChild(QWidget* child);

  int orientation_ = kHorizontal;
  int thickness_ = 5;
  QWidget* parent_ = nullptr;
  QPointer<QWidget> first_;
  int firstTemplate_ = 0;
  QPointer<QWidget> second_;
  int secondTemplate_ = 0;
  int position_ = 0;
  int dragging_ = 0;
  QPoint dragStart_;
  QRect dragRect_;
  QRect lastDragRect_;
  QPointer<QRubberBand> dragFrame_;
};
