#pragma once
// The audio matrix's Pelto Summary page (control type 60): two rows per frame
// (primary and redundant module), refreshed one row at a time as board data
// and redundancy changes arrive; the tick has every active module fetch its
// own board data.
#include <memory>

#include "corvane/audio/DlgOrvikPeltoSummary.h"
#include "vorlign/controls/OrvikHost.h"
#include "vorlign/controls/OrvikMatrixControl.h"

class CVkOrvikPelto;
class CVkOrvikHAPelto;

namespace VkControl {

class COrvikPeltoSummaryCtrl : public COrvikHost<CDlgOrvikPeltoSummary, COrvikMatrixControl> {
 public:
  explicit COrvikPeltoSummaryCtrl(QWidget* parent = nullptr);
  ~COrvikPeltoSummaryCtrl() override;

  void InitControl() override;
  void RefreshNotify(const P2_STATUS_NOTIFY* notify) override;
  void RefreshOnTimer() override;
  // The page stays with the view.
  void DoDestroy() override {}

 private:
  int FrameCount() const;
};

}  // namespace VkControl
