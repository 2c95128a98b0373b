#pragma once
// "Sync Reference Assignment": which of the system's two sync references a
// destination uses on one level, and whether the choice applies to that
// destination, to all destinations or to the selected ones. Enter and Escape
// act as in any modal dialog.
#include <QString>
#include <cstdint>

#include "vkdialog/DialogBase.h"

class CSCCommonCfg;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

class CSyncRefDlg : public vkui::DialogBase {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 823;
  static constexpr int IDC_LEVEL = 1133;
  static constexpr int IDC_DESTINATION = 1134;
  static constexpr int IDC_REFERENCE_LABEL = 1135;
  static constexpr int IDC_REFERENCE_LIST = 1136;
  static constexpr int IDC_APPLY_GROUP = 1137;
  static constexpr int IDC_CURRENT_DESTINATION = 1138;
  static constexpr int IDC_ALL_DESTINATIONS = 1139;
  static constexpr int IDC_SELECTED_DESTINATIONS = 1141;

  explicit CSyncRefDlg(QWidget* parent = nullptr);
  ~CSyncRefDlg() override;

  void SetConfiguration(CSCCommonCfg* config) { m_pConfig = config; }

  // Runs the dialog's set-up, then the dialog modally through the seam.
  int DoModal();

  QPushButton* m_btnOK = nullptr;
  QPushButton* m_btnCancel = nullptr;
  QComboBox* m_cbSyncRef = nullptr;
  QLabel* m_stLevel = nullptr;
  QLabel* m_stDestination = nullptr;
  QGroupBox* m_grpApplyTo = nullptr;
  QString m_strDestination;
  QString m_strLevel;
  int m_nSyncRef = -1;  // 0 the first (default) reference, 1 the second
  int m_nApplyTo = -1;  // 0 current, 1 all, 2 selected destinations
  uint16_t m_nDestKey = 0;
  uint16_t m_nLevelId = 0;

 protected:
  void OnInitDialog();
  void OnOK() override;

 private:
  // Members to controls (true) or controls to members (false).
  void DoDataExchange(bool toControls);
  QRadioButton* m_rbApply[3] = {};
  CSCCommonCfg* m_pConfig = nullptr;
};
