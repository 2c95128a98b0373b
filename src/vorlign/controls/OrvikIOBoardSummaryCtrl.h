#pragma once
// The I/O Ports summary of an audio frame's board container (control type
// 67): a row for each board the container holds, refreshed one row at a time
// as its board data or a card change arrives; the tick has every active
// board fetch its board data.
#include <cstdint>

#include "corvane/audio/DlgOrvikIOBoardSummary.h"
#include "vorlign/controls/OrvikHost.h"
#include "vorlign/controls/OrvikIOBoardsControl.h"

namespace VkControl {

class COrvikIOBoardSummaryCtrl : public COrvikHost<CDlgOrvikIOBoardSummary, COrvikIOBoardsControl> {
 public:
  explicit COrvikIOBoardSummaryCtrl(QWidget* parent = nullptr);
  ~COrvikIOBoardSummaryCtrl() override;

  void InitControl() override;
  void RefreshNotify(const P2_STATUS_NOTIFY* notify) override;
  void RefreshOnTimer() override;
  // The page stays with the view.
  void DoDestroy() override {}

 private:
  // AddRecord (or RefreshRecord) with the board's values; false without the board.
  bool ShowBoard(uint16_t number, bool refresh);
};

}  // namespace VkControl
