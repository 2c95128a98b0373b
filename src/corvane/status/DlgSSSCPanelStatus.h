#pragma once
// The panels of the system controller inside a small-scale controller: 80
// rows in id order, each with a "Reset" button from the start; the
// configured name and address come from the controller's configuration.
// "Reset All Panels" goes to the host's hook.
#include <QString>
#include <cstdint>

#include "corvane/model/P2StatusRecords.h"
#include "vkdialog/DialogEx.h"
#include "vkshared/MapIdToPtr.h"

class CSCCommonCfg;
class MyCug;

namespace VkControl {

class CDlgSSSCPanelStatus : public CDialogEx {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 848;
  enum : int {
    IDC_PANEL_GRID = 1962,
    IDC_RESET_ALL = 1963,
    IDC_REFRESH = 1965,
  };
  static constexpr long kRows = 80;
  static constexpr int kPanelPort = 18002;

  explicit CDlgSSSCPanelStatus(QWidget* parent = nullptr);
  ~CDlgSSSCPanelStatus() override;

  void InitData(CMapIdToPtr<p2_com_present_panel_status_data>* status, CSCCommonCfg* config);
  MyCug* GetGrid() const { return m_pGrid; }

 protected:
  virtual void DoResetAllPanels();

  void InsertPanelStatusByGridRow(long row, const p2_com_present_panel_status_data& record);
  long GetGridRowByPanelId(uint16_t id) const;
  void ReSizeGrids() {}
  void Fill();
  void OnResetAllPanels() { DoResetAllPanels(); }
  void OnRefreshPanelStatus() { Fill(); }
  platform::LRESULT OnCellTypeButtonPressed(platform::LPARAM row);
  platform::LRESULT OnStatusMessage(platform::WPARAM status, platform::LPARAM address);
  QString PortCell(uint32_t address, bool online) const;

  bool OnCommand(int id) override;
  platform::LRESULT OnMessage(platform::Message& m) override;

  MyCug* m_pGrid = nullptr;
  CMapIdToPtr<p2_com_present_panel_status_data>* m_pStatus = nullptr;
  CSCCommonCfg* m_pConfig = nullptr;
};

}  // namespace VkControl
