#pragma once
// A card container's report page (control type 57): one row per card; a
// double click opens the card's own view.
#include "tellan/DlgBoardReport.h"
#include "vorlign/controls/FCBoardsControl.h"
#include "vorlign/controls/FCCardHost.h"

namespace VkControl {

class CFCBoardReportCtrl : public CFCCardHost<CDlgBoardReport, CFCBoardsControl> {
 public:
  explicit CFCBoardReportCtrl(QWidget* parent = nullptr);
  ~CFCBoardReportCtrl() override;

  void InitControl() override;
  void RefreshNotify(const P2_STATUS_NOTIFY* notify) override;
  void RefreshOnTimer() override;

 protected:
  platform::LRESULT OnMessage(platform::Message& m) override;

 private:
  void FillRecord(uint16_t board, bool add);
};

}  // namespace VkControl
