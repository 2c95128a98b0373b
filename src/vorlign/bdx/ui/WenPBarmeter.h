#pragma once
// The bar meter of a numeric parameter; it sends nothing.
#include <functional>

#include "vkdialog/SliderCtrlEx.h"
#include "vorlign/bdx/ui/WenPControl.h"

namespace VkControl {

class CWenPBarmeter : public CSliderCtrlEx, public IWenPControl {
  Q_OBJECT

 public:
  explicit CWenPBarmeter(QWidget* parent = nullptr);
  ~CWenPBarmeter() override;

  void InitControl() override;
  void RefreshControl() override;
};

// The four scale values of a meter definition (minimum, low, high, maximum),
// read from its parameters; false unless it has exactly four and a numeric
// content.
bool MeterScale(VkBDXData::CVkControlDefine* define, double scale[4]);
// Sets a meter's scale from its definition through the integer or the real
// setter (by the display decimals); false, setting nothing, when MeterScale
// fails.
using IntScaleSetter = std::function<void(const int32_t[4], const QString& unit, const QString& title)>;
using RealScaleSetter = std::function<void(const float[4], const QString& unit, const QString& title)>;
bool SetMeterScale(VkBDXData::CVkControlDefine* define, const IntScaleSetter& integer, const RealScaleSetter& real);
// The needle or bar value: the current value as shown.
double MeterValue(VkBDXData::CVkControlDefine* define);

}  // namespace VkControl
