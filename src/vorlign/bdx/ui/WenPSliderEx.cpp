/*
 * Maps a numeric parameter onto the integer positions of a slider and reports the user's changes
 * through OnValueChanged. Three forms of the number meet here: the raw value, the display value
 * that the content converts it to, and the position, which is the display value times scale_.
 * InitControl has to run first, since it sets the scale, range and ticks that the other methods
 * rely on. Steps start from the parameter's current raw value, while releasing the mouse reads the
 * thumb's position back into a raw value.
 */
#include "vorlign/bdx/ui/WenPSliderEx.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionSlider>
#include <QToolTip>
#include <QWheelEvent>

#include "platform/NumberFormat.h"
#include "vorlign/bdx/VkBDXControlContent.h"
#include "vorlign/bdx/VkConditionTool.h"
#include "vorlign/bdx/ui/VkControlView.h"
#include "vorlign/bdx/ui/VkStaticEx.h"
#include "vorlign/core/VkException.h"

namespace VkControl {

CWenPSliderEx::CWenPSliderEx(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
  PaintOnWhite(this);
  setFocusPolicy(Qt::StrongFocus);
}
CWenPSliderEx::~CWenPSliderEx() = default;

// Truncation alone could lose a position to floating-point error: a display value of 0.29 at scale
// 100 gives 28.999..., which would become 28. Moving 0.1 away from zero first gives 29.09... and
// so 29. Callers check that there is numeric content before they call this.
int CWenPSliderEx::PositionOf(double raw) const {
  const VkBDXData::CVkBDXControlContent* c = NumericContent();
  double p = c->ToDisplayValue(raw) * scale_;
  if (p > 0) p += 0.1;
  if (p < 0) p -= 0.1;
  return platform::TruncToInt32(p);
}

void CWenPSliderEx::InitControl() {
  VK_TRY
    const VkBDXData::CVkBDXControlContent* c = NumericContent();
    if (!c) return;
    // One factor of 10 per display decimal makes the smallest shown digit one position: with two
    // decimals, 2.50 sits at 250.
    for (int i = 0; i < c->GetDisplayDecimals(); ++i) scale_ *= 10;
    const double lo = c->GetDisplayMin() * scale_;
    const double hi = c->GetDisplayMax() * scale_;
    setRange(platform::TruncToInt32(lo), platform::TruncToInt32(hi));
    const int step = platform::TruncToInt32(c->GetDisplayStep() * scale_);
    setSingleStep(step);
    setPageStep(step);
    ticks_.clear();
    tickFrequency_ = 0;
    // The distance between ticks when the range is cut into 20 parts. With 0 to 10.5 and one
    // decimal, 10.5 / 20 * 10 is 5.25, truncated to 5.
    const int t = platform::TruncToInt32((c->GetDisplayMax() - c->GetDisplayMin()) / 20 * scale_);
    // Single ticks are used only when a step is finer than a twentieth of the range; otherwise
    // there is one tick per step. In the example above a step of 0.1 is 1 position, less than 5,
    // so ticks fall at 5, 10 and on to 100.
    if (c->GetDisplayStep() * scale_ < t) {
      const int first = platform::TruncToInt32(lo);
      for (int i = 1; i <= 20; ++i)
        ticks_.push_back(platform::TruncToInt32(static_cast<double>(first) + double(t) * i));
      // Truncated distances can stop short of the end, so the maximum gets its own tick: 105 after
      // 100 in the example.
      ticks_.push_back(platform::TruncToInt32(hi));
    } else {
      tickFrequency_ = step;
    }
    setValue(PositionOf(c->GetDefaultNumber()));
    update();
  VK_CATCH_VOID_IN(IWenPControl::kLogSource, "CWenPSliderEx::InitControl()")
}

void CWenPSliderEx::RefreshControl() {
  VK_TRY
    if (!NumericContent()) return;
    setValue(PositionOf(VkBDXData::CVkConditionTool::StringToDouble(CurrentValue())));
  VK_CATCH_VOID_IN(IWenPControl::kLogSource, "CWenPSliderEx::RefreshControl()")
}

QString CWenPSliderEx::GetDispValue() {
  VK_TRY
    const VkBDXData::CVkBDXControlContent* c = NumericContent();
    if (!c) return {};
    return ToQ(platform::FormatWithDecimals(double(value()) / scale_, c->GetDisplayDecimals(), c->GetFormat()));
  VK_CATCH_RETURN_IN(IWenPControl::kLogSource, "CWenPSliderEx::GetDispValue()", QString())
}

QString CWenPSliderEx::GetValue() {
  VK_TRY
    const VkBDXData::CVkBDXControlContent* c = NumericContent();
    if (!c) return {};
    // Undoes the scale, then converts display to raw, and formats with the raw value's decimals,
    // which may differ from the displayed ones.
    return ToQ(platform::FormatWithDecimals(c->FromDisplayValue(double(value()) / scale_), c->GetValueDecimals(),
                                            c->GetFormat()));
  VK_CATCH_RETURN_IN(IWenPControl::kLogSource, "CWenPSliderEx::GetValue()", QString())
}

// Formats a number that is already raw, so neither the scale nor the display conversion applies.
QString CWenPSliderEx::GetPosValue(double raw) {
  VK_TRY
    const VkBDXData::CVkBDXControlContent* c = NumericContent();
    if (!c) return {};
    return ToQ(platform::FormatWithDecimals(raw, c->GetValueDecimals(), c->GetFormat()));
  VK_CATCH_RETURN_IN(IWenPControl::kLogSource, "CWenPSliderEx::GetPosValue()", QString())
}

void CWenPSliderEx::StepUp(int) {
  const VkBDXData::CVkBDXControlContent* c = NumericContent();
  if (!c) return;
  const double now = VkBDXData::CVkConditionTool::StringToDouble(CurrentValue());
  // Stops at the maximum instead of passing it: from 9.8 with step 0.5 and maximum 10, the sum
  // 10.3 is too large and 10 is sent. The step comes from the content, not from the argument, so
  // page and arrow keys move by the same amount.
  const double next = c->GetValueMax() > now + c->GetValueStep() ? now + c->GetValueStep() : c->GetValueMax();
  OnValueChanged(host_, GetPosValue(next), GetDispValue() + QStringLiteral(" ") + ToQ(c->GetUnit()));
}

void CWenPSliderEx::StepDown(int) {
  const VkBDXData::CVkBDXControlContent* c = NumericContent();
  if (!c) return;
  const double now = VkBDXData::CVkConditionTool::StringToDouble(CurrentValue());
  // The mirror of StepUp: a step that would reach or pass the minimum sends the minimum.
  const double next = c->GetValueMin() < now - c->GetValueStep() ? now - c->GetValueStep() : c->GetValueMin();
  OnValueChanged(host_, GetPosValue(next), GetDispValue() + QStringLiteral(" ") + ToQ(c->GetUnit()));
}

void CWenPSliderEx::OnReleasedcapture() {
  const VkBDXData::CVkBDXControlContent* c = NumericContent();
  const QString unit = c ? ToQ(c->GetUnit()) : QString();
  OnValueChanged(host_, GetValue(), GetDispValue() + QStringLiteral(" ") + unit);
}

void CWenPSliderEx::OnMouseWheel(int delta) {
  // The wheel's sign is reversed first, so turning it away steps up.
  if (-delta <= 0)
    StepUp(singleStep());
  else
    StepDown(singleStep());
}

bool CWenPSliderEx::PreTranslateKey(int key) {
  VK_TRY
    switch (key) {
      case Qt::Key_PageUp:
        StepUp(pageStep());
        break;
      case Qt::Key_Up:
      case Qt::Key_Right:
        StepUp(singleStep());
        break;
      case Qt::Key_PageDown:
        StepDown(pageStep());
        break;
      case Qt::Key_Down:
      case Qt::Key_Left:
        StepDown(singleStep());
        break;
      default:
        break;
    }
  VK_CATCH_VOID_IN(IWenPControl::kLogSource, "CWenPSliderEx::PreTranslateMessage()")
  return true;
}

bool CWenPSliderEx::event(QEvent* e) {
  if (e->type() == QEvent::KeyPress) {
    PreTranslateKey(static_cast<QKeyEvent*>(e)->key());
    e->accept();
    return true;
  }
  if (e->type() == QEvent::ToolTip) {
    // The tip's text comes from the host; without a host or a text, a tip still on screen is
    // hidden.
    const std::string tip = host_ ? host_->OnToolTipNotify(this) : std::string();
    if (tip.empty())
      QToolTip::hideText();
    else
      QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(), ToQ(tip), this);
    return true;
  }
  return QSlider::event(e);
}

void CWenPSliderEx::wheelEvent(QWheelEvent* e) {
  OnMouseWheel(e->angleDelta().y());
  QSlider::wheelEvent(e);
}

void CWenPSliderEx::mouseReleaseEvent(QMouseEvent* e) {
  // The base class ends the drag first, so the value read afterwards is the thumb's final one.
  QSlider::mouseReleaseEvent(e);
  OnReleasedcapture();
}

void CWenPSliderEx::paintEvent(QPaintEvent* e) {
  QSlider::paintEvent(e);
  // An empty range has no distance to spread ticks over.
  if (maximum() <= minimum()) return;
  QStyleOptionSlider opt;
  initStyleOption(&opt);
  const QRect groove = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, this);
  const QRect handle = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, this);
  QPainter p(this);
  p.setPen(QColor(0, 0, 0));
  auto draw = [&](int pos) {
    if (orientation() == Qt::Horizontal) {
      // The thumb's centre travels the groove's length less one thumb, starting half a thumb in.
      // Ticks use the same span and offset so that they line up with the centre.
      const int span = groove.width() - handle.width();
      const int x = groove.x() + handle.width() / 2 + QStyle::sliderPositionFromValue(minimum(), maximum(), pos, span);
      p.drawLine(x, height() - 5, x, height() - 1);
    } else {
      // Same geometry along the height; the last argument of the position call turns the scale
      // over, so the maximum is at the top.
      const int span = groove.height() - handle.height();
      const int y =
          groove.y() + handle.height() / 2 + QStyle::sliderPositionFromValue(minimum(), maximum(), pos, span, true);
      p.drawLine(width() - 5, y, width() - 1, y);
    }
  };
  if (!ticks_.empty()) {
    for (int pos : ticks_) draw(pos);
  } else if (tickFrequency_ > 0) {
    // The 64-bit counter cannot overflow when the maximum is near the int limit, and the second
    // condition ends the loop after 1000 intervals, so a tiny step in a huge range cannot stall
    // painting.
    for (int64_t pos = minimum(); pos <= maximum() && pos - minimum() <= 1000LL * tickFrequency_; pos += tickFrequency_)
      draw(static_cast<int>(pos));
  }
}

void CWenPSliderEx::contextMenuEvent(QContextMenuEvent* e) {
  ShowResetMenu(this, e->globalPos());
  e->accept();
}

}  // namespace VkControl
