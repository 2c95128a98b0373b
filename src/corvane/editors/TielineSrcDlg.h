#pragma once
// "Tieline Source Definition": for one source on one level, the level and
// the input on that level from which the source is fed through a tieline.
// It only collects the choice; the source editor stores it.
#include <QString>

#include "vkdialog/BDialog.h"

class CSCCommonCfg;
class QComboBox;
class QLabel;
class QPushButton;

class CTielineSrcDlg : public CBDialog {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 822;
  static constexpr int IDC_INPUT_LIST = 1125;
  static constexpr int IDC_LEVEL_LIST = 1126;
  static constexpr int IDC_INPUT_LABEL = 1127;
  static constexpr int IDC_LEVEL_LABEL = 1128;
  static constexpr int IDC_SOURCE_LEVEL = 1130;
  static constexpr unsigned IDB_BACKGROUND = 919;
  static constexpr unsigned IDB_BACKGROUND_MASK = 920;

  explicit CTielineSrcDlg(QWidget* parent = nullptr);
  ~CTielineSrcDlg() override;

  void SetConfiguration(CSCCommonCfg* config) { m_pConfig = config; }

  // Runs the dialog's set-up, then the dialog modally through the seam.
  int DoModal();

  QPushButton* m_btnCancel = nullptr;
  QPushButton* m_btnOK = nullptr;
  QComboBox* m_cbLevel = nullptr;
  QLabel* m_stSourceLevel = nullptr;
  QComboBox* m_cbInput = nullptr;
  int m_nInputIndex = 0;
  int m_nLevelIndex = 0;
  QString m_strSourceName;
  QString m_strSourceLevel;
  QString m_strTielineLevel;

 protected:
  void OnInitDialog();
  void OnOK() override;
  void OnSelchangeLevel();

 private:
  // The inputs 1 to n of the level named by the text; false when it is none.
  bool FillInputs(const QString& levelNickName);

  CSCCommonCfg* m_pConfig = nullptr;
  bool m_bFilling = false;
};
