#pragma once
// The dial meter of a numeric parameter; it sends nothing.
#include "vorlign/bdx/ui/Thermometer.h"
#include "vorlign/bdx/ui/WenPControl.h"

namespace VkControl {

class CWenPThermometer : public CThermometer, public IWenPControl {
  Q_OBJECT

 public:
  explicit CWenPThermometer(QWidget* parent = nullptr);
  ~CWenPThermometer() override;

  void InitControl() override;
  void RefreshControl() override;
};

}  // namespace VkControl
