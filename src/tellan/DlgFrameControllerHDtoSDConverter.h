#pragma once
// How the HD-to-SD down-converters of a range of a frame's outputs format
// the picture: aspect ratio, safe graticule, side crop and focus mode.
#include "tellan/DlgOutputRange.h"

namespace VkControl {

class CDlgFrameControllerHDtoSDConverter : public COutputRangeDialog {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 1817;

  explicit CDlgFrameControllerHDtoSDConverter(QWidget* parent = nullptr);
  ~CDlgFrameControllerHDtoSDConverter() override;

  using COutputRangeDialog::EnableControl;
  using COutputRangeDialog::InitData;

  bool IsAspect4X3() const;
  bool IsSafeGraticule() const;
  bool IsSideCrop() const;
  bool IsFocusMode() const;
};

}  // namespace VkControl
