#pragma once
// The Status page of an audio frame's Pelto pair (control type 62): both
// modules' rails, temperature, links with their SFP readings and the boards'
// port connections; the SFP data is asked for every 5 seconds and on the
// 60-second tick.
#include "corvane/audio/DlgOrvikPeltoStatus.h"
#include "vorlign/controls/OrvikHost.h"
#include "vorlign/controls/OrvikPeltoControl.h"

namespace VkControl {

class COrvikPeltoStatusCtrl : public COrvikHost<CDlgOrvikPeltoStatus, COrvikPeltoControl> {
 public:
  explicit COrvikPeltoStatusCtrl(QWidget* parent = nullptr);
  ~COrvikPeltoStatusCtrl() override;

  void InitControl() override;
  void DoDestroy() override;
  void RefreshNotify(const P2_STATUS_NOTIFY* notify) override;
  void RefreshOnTimer() override;

 protected:
  int GetPriBoardData(uint16_t board, p2_present_board_data* out) override;
  int GetRedBoardData(uint16_t board, p2_present_board_data* out) override;
  int GetPriBoardSfpData(p2_present_sfp_data* out) override;
  int GetRedBoardSfpData(p2_present_sfp_data* out) override;
  int IsRedundant() override;
  void RequestBoardSfpData() override;

 private:
  int BoardDataOf(bool primary, uint16_t board, p2_present_board_data* out);
  int SfpDataOf(bool primary, p2_present_sfp_data* out);
};

}  // namespace VkControl
