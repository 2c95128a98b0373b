#pragma once
// The bar meter of a numeric parameter; it sends nothing.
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
// The needle or bar value: the current value as shown.
double MeterValue(VkBDXData::CVkControlDefine* define);

}  // namespace VkControl
