#pragma once
// The reclocking rate of a range of a frame's outputs.
#include "tellan/DlgOutputRange.h"

namespace VkControl {

class CDlgFrameControllerOutputReclock : public COutputRangeDialog {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 1816;

  explicit CDlgFrameControllerOutputReclock(QWidget* parent = nullptr);
  ~CDlgFrameControllerOutputReclock() override;

  using COutputRangeDialog::EnableControl;
  using COutputRangeDialog::InitData;

  // The code of the ticked rate (0 when none is ticked).
  int GetVideoClocking() const;
};

}  // namespace VkControl
