#pragma once
// The slider of a numeric parameter. Positions are shown values times a scale
// of 10 per display decimal. Keys and the wheel step the device's value; the
// thumb follows when the new value comes back.
#include <QSlider>
#include <vector>

#include "vorlign/bdx/ui/WenPControl.h"

namespace VkControl {

class CWenPSliderEx : public QSlider, public IWenPControl {
  Q_OBJECT

 public:
  explicit CWenPSliderEx(QWidget* parent = nullptr);
  ~CWenPSliderEx() override;

  void InitControl() override;
  void RefreshControl() override;
  QString GetValue() override;
  QString GetPosValue(double raw);
  QString GetDispValue();
  void StepUp(int size);
  void StepDown(int size);
  void OnReleasedcapture();
  // A wheel delta as Windows gives it (positive away from the user).
  void OnMouseWheel(int delta);

  int GetScale() const { return scale_; }
  // The tick positions set one by one; empty when a frequency is used.
  const std::vector<int>& GetTicks() const { return ticks_; }
  int GetTickFrequency() const { return tickFrequency_; }

 protected:
  bool event(QEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;

 private:
  int PositionOf(double raw) const;
  // Keys step the value; every key is consumed.
  bool PreTranslateKey(int key);

  int scale_ = 1;
  std::vector<int> ticks_;
  int tickFrequency_ = 0;
};

}  // namespace VkControl
