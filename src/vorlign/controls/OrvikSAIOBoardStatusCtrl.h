#pragma once
// The Status page of a standalone I/O board (control type 79): rails,
// temperature and, for board types 28, 30 and 44, the supply and fan grids,
// filled once the board holds a board-data record and rebuilt when the next
// one arrives; the tick fetches the board data.
#include "corvane/audio/DlgOrvikSAIOBrdStatus.h"
#include "vorlign/controls/OrvikSABoardHost.h"

namespace VkControl {

class COrvikSAIOBoardStatusCtrl : public COrvikSABoardHost<CDlgOrvikSAIOBrdStatus> {
 public:
  explicit COrvikSAIOBoardStatusCtrl(QWidget* parent = nullptr);
  ~COrvikSAIOBoardStatusCtrl() override;

  void InitControl() override;
  void DoDestroy() override;

  bool IsNeedShowPowerCtrl() override;
  bool IsNeedShowFanCtrl() override;
};

}  // namespace VkControl
