#pragma once
// The Panel Status page of a panel network (control type 115), also placed
// on a system controller: the panels of the device's panel interface (the
// panel network's own, else the pair's); their reset and refresh go to that
// device. "Sort Panel Lists" changes nothing, the page keeps its place, and
// the tick asks for nothing.
#include "corvane/status/DlgDrelmPanelStatus.h"
#include "vorlign/controls/PanelStatusHost.h"

namespace VkControl {

class CDrelmPanelStatusCtrl : public CPanelStatusHost<CDlgDrelmPanelStatus> {
 public:
  explicit CDrelmPanelStatusCtrl(QWidget* parent = nullptr);
  ~CDrelmPanelStatusCtrl() override;

  void MoveControl(const VkBDXData::BDX_RECT&) override {}
  void RefreshOnTimer() override {}

 protected:
  bool RebuildsOn(uint32_t code) const override;
  void InitSortNames() override {}
  bool OnCommand(int id) override;
};

}  // namespace VkControl
