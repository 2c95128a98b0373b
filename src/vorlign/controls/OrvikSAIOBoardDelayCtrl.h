#pragma once
// The Delay page of a standalone router's I/O board (control type 80).
#include "vorlign/controls/OrvikDelayHost.h"
#include "vorlign/controls/OrvikSASubBoardControl.h"

namespace VkControl {

class COrvikSAIOBoardDelayCtrl : public COrvikDelayHost<COrvikSASubBoardControl, COrvikStandaloneEdit> {
 public:
  explicit COrvikSAIOBoardDelayCtrl(QWidget* parent = nullptr);
  ~COrvikSAIOBoardDelayCtrl() override;
};

}  // namespace VkControl
