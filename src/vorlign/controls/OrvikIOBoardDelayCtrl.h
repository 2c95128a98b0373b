#pragma once
// The Delay page of a framed audio I/O board (control type 69).
#include "vorlign/controls/OrvikDelayHost.h"
#include "vorlign/controls/OrvikIOBoardControl.h"

namespace VkControl {

class COrvikIOBoardDelayCtrl : public COrvikDelayHost<COrvikIOBoardControl, COrvikFramedEdit> {
 public:
  explicit COrvikIOBoardDelayCtrl(QWidget* parent = nullptr);
  ~COrvikIOBoardDelayCtrl() override;
};

}  // namespace VkControl
