#pragma once
// The panels of a panel network that are on-line, in id order, each with
// its "Reset" button: a panel going off-line loses its row, one coming
// on-line is appended.
#include "corvane/status/DlgPanelStatus.h"

namespace VkControl {

class CDlgDrelmPanelStatus : public CDlgPanelStatus {
  Q_OBJECT

 public:
  explicit CDlgDrelmPanelStatus(QWidget* parent = nullptr);
  ~CDlgDrelmPanelStatus() override;

  void InitData(CMapIdToPtr<p2_com_present_panel_status_data>* status, PanelList* panels);

 protected:
  void InitControl();
  void InsertPanelStatusByGridRow(long row, const p2_com_present_panel_status_data& record) override;
  platform::LRESULT OnStatusMessage(platform::WPARAM status, platform::LPARAM address) override;
};

}  // namespace VkControl
