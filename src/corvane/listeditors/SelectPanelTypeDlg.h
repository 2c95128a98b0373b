#pragma once
// "Select Panel Type": the panel type a new data-key or salvo-key list is
// made for. The opening editor sets the members, runs it and reads the
// chosen display text; the dialog writes no configuration.
#include <QString>

#include "corvane/model/P2ConfigRecords.h"
#include "vkdialog/DialogBase.h"

class CSCCommonCfg;
class QPushButton;

namespace vkui {
class ListCtrl;
}

class CSelectPanelTypeDlg : public vkui::DialogBase {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 826;
  static constexpr int IDC_LIST_PANEL_TYPE = 1142;

  explicit CSelectPanelTypeDlg(QWidget* parent = nullptr);
  ~CSelectPanelTypeDlg() override;

  // Fills the list, then runs the dialog modally through the seam.
  int DoModal();

  vkui::ListCtrl* m_listPanelType = nullptr;
  QString m_strPanelType;  // the chosen display text after OK
  int m_nSalvoKeyFilter = 0;
  int m_nDataKeyFilter = 0;
  CSCCommonCfg* m_pConfig = nullptr;
  SC_CONFIGURE_VERSION m_nConfigVersion = SC_CONFIGURE_VERSION(0);

 protected:
  bool OnInitDialog();
  void OnOK() override;

 private:
  QPushButton* m_btnOK = nullptr;
  QPushButton* m_btnCancel = nullptr;
};
