#pragma once
// The Information page of an audio frame's I/O board (control type 68): the
// board's picture and layout by kind, identity, temperature, supplies and
// rails in the texts each kind has, rebuilt when its board data arrives.
#include "corvane/audio/DlgOrvikIOBrdInfo.h"
#include "vorlign/controls/OrvikHost.h"
#include "vorlign/controls/OrvikIOBoardControl.h"

namespace VkControl {

class COrvikIOBoardInfoCtrl : public COrvikHost<CDlgOrvikIOBrdInfo, COrvikIOBoardControl> {
 public:
  explicit COrvikIOBoardInfoCtrl(QWidget* parent = nullptr);
  ~COrvikIOBoardInfoCtrl() override;

  void InitControl() override;
  void RefreshNotify(const P2_STATUS_NOTIFY* notify) override;
  void RefreshOnTimer() override;

 private:
  void FillSupplies(unsigned type);
  void FillRails(unsigned type);
};

}  // namespace VkControl
