#pragma once
// The control panels a system controller knows, one row per panel status
// record: address, model, configured name, on-line state, network port and
// a "Reset" button while the panel is on-line. Panel servers come first,
// each followed by the panels at its address. The host that derives from
// the dialog carries out the buttons, posts each status change to it and
// turns a "Reset" button into a reset request.
#include <QString>
#include <cstdint>
#include <vector>

#include "corvane/model/P2ConfigRecords.h"
#include "corvane/model/P2StatusRecords.h"
#include "corvane/model/SCCommonCfg.h"
#include "vkdialog/DialogEx.h"
#include "vkshared/MapIdToPtr.h"

class MyCug;

namespace vkmsg {
// Posted by the host when a panel's status changed: wParam the packed status
// word (bits 0-14 the panel id, bit 15 on-line, bits 16-31 the port; the
// small-scale page reads bits 0-9 and bit 14), lParam the panel's IPv4
// address, first byte in the high byte. The dialogs' own number, apart from
// the main frame's 0x465.
inline constexpr uint32_t UM_PANEL_STATUS_CHANGED = platform::WM_USER + 101;
static_assert(UM_PANEL_STATUS_CHANGED == 0x465);
}  // namespace vkmsg

namespace VkControl {

using PanelList = CfgRecordArray<p2_com_panel_data>;

class CDlgPanelStatus : public CDialogEx {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 802;
  enum : int {
    IDC_PANEL_GRID = 1035,
    IDC_RESET_ALL = 1037,
    IDC_REFRESH = 1039,
    IDC_SORT_NAMES = 2033,
    IDC_PANEL_GROUP = 2072,
  };

  explicit CDlgPanelStatus(QWidget* parent = nullptr);
  ~CDlgPanelStatus() override;

  void InitData(CMapIdToPtr<p2_com_present_panel_status_data>* status, PanelList* panels);
  void InitSortNamesState(int state);
  void InitSortPanelServer();

  MyCug* GetGrid() const { return m_pGrid; }
  int GetSortDirection() const { return m_nSortDirection; }

 protected:
  // The panel network's page shows four columns before the button.
  CDlgPanelStatus(bool networkColumns, QWidget* parent);

  void SortPanelServer();
  virtual void InsertPanelStatusByGridRow(long row, const p2_com_present_panel_status_data& record);
  void InitPanelStatusGrid();
  void ReSizeGrids();
  const p2_com_panel_data* GetPanelbyID(uint16_t id) const;
  long GetGridRowByPanelId(uint16_t id) const;
  QString NameOfPanel(uint16_t id) const;

  // The registered button message: wParam the column, lParam the row.
  virtual platform::LRESULT OnCellTypeButtonPressed(platform::WPARAM col, platform::LPARAM row);
  virtual platform::LRESULT OnStatusMessage(platform::WPARAM status, platform::LPARAM address);
  void OnGridPanelClick(int col, long row);

  platform::LRESULT OnMessage(platform::Message& m) override;
  platform::LRESULT OnGridNotify(MyCugNotify& notify) override;
  void resizeEvent(QResizeEvent* e) override;

  MyCug* m_pGrid = nullptr;
  CMapIdToPtr<p2_com_present_panel_status_data>* m_pStatus = nullptr;
  PanelList* m_pPanels = nullptr;
  std::vector<p2_com_present_panel_status_data> m_otherPanels;
  int m_nSortDirection = 0;
  const bool m_bNetwork;
};

}  // namespace VkControl
