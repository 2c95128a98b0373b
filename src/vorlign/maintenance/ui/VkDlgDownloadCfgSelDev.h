#pragma once
// The choice of the connected system-controller pair that an offline
// configuration is sent to or loaded from (template 256, "Select Device"):
// one row per active pair of the kind asked (4 with its configuration
// version, 9, 13; 0 lists every active pair), the first row selected.
#include <memory>
#include <string>
#include <vector>

#include "vkdialog/DialogBase.h"

class CVkDevice;
class CVkHASystemcontroller;
namespace vkui {
class ListCtrl;
}

class CVkDlgDownloadCfgSelDev : public vkui::DialogBase {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 256;
  static constexpr int IDC_LIST = 1073;
  static constexpr int IDC_SELECT_OK = 1074;
  static constexpr int IDC_SELECT_CANCEL = 1075;

  explicit CVkDlgDownloadCfgSelDev(QWidget* parent = nullptr);

  int m_nKind = 0;                                   // the P2 entity class of the controllers offered
  int m_nConfigVersion = 1;                          // kind 4: the configuration version
  std::shared_ptr<CVkHASystemcontroller> m_pDevice;  // the choice, on OK

  // The column's title for a kind and version.
  static std::string ColumnTitle(int kind, int version);
  // The rows: their texts and pairs, in registry order.
  struct Row {
    std::string text;
    std::shared_ptr<CVkHASystemcontroller> pair;
  };
  static std::vector<Row> BuildRows(int kind, int version);

  vkui::ListCtrl* GetList() const { return m_pList; }

 protected:
  bool OnCommand(int id) override;
  void showEvent(QShowEvent* e) override;

 private:
  void OnInitDialog();
  void OnSelectOk();

  vkui::ListCtrl* m_pList = nullptr;
  std::vector<Row> m_rows;
  bool m_bInitialised = false;
};
