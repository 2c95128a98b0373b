#pragma once
// The Information page of a standalone I/O board (control type 78): type,
// serial number, I/O range, sync reference and versions, rebuilt when its
// board data arrives; the tick fetches the board data.
#include "corvane/audio/DlgOrvikSAIOBrdInfo.h"
#include "vorlign/controls/OrvikSABoardHost.h"

namespace VkControl {

class COrvikSAIOBoardInfoCtrl : public COrvikSABoardHost<CDlgOrvikSAIOBrdInfo> {
 public:
  explicit COrvikSAIOBoardInfoCtrl(QWidget* parent = nullptr);
  ~COrvikSAIOBoardInfoCtrl() override;

  void InitControl() override;
  void DoDestroy() override;
};

}  // namespace VkControl
