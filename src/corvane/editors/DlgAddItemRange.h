#pragma once
// "Add A Range Of ...": how many sources or destinations to add, their base
// name and each level's first input or output. It creates nothing itself;
// the editor reads the results after OK.
#include <QString>
#include <cstdint>

#include "corvane/model/P2ConfigRecords.h"
#include "vkdialog/DialogEx.h"

class CSCCommonCfg;
class MyCug;
class QLineEdit;
class QPushButton;

namespace VkControl {

class CDlgAddItemRange : public CDialogEx {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 829;
  static constexpr int IDC_ITEM_GRID = 1152;
  static constexpr int IDC_COUNT_LABEL = 1153;
  static constexpr int IDC_COUNT = 1154;

  explicit CDlgAddItemRange(QWidget* parent = nullptr);
  ~CDlgAddItemRange() override;

  void SetConfiguration(CSCCommonCfg* config) { m_pConfig = config; }

  // Runs the set-up, then the dialog modally through the seam.
  int DoModal();

  MyCug* GetGrid() const { return m_pGrid; }
  QLineEdit* GetCountEdit() const { return m_editCount; }

  // The name that the base name reaches after the count fits in 8 characters.
  bool CheckLastNameLength() const;

  QPushButton* m_btnOK = nullptr;
  QLineEdit* m_editCount = nullptr;
  uint32_t m_nItemCount = 0;
  QString m_strItemKind;  // "Sources" or "Destinations"
  QString m_strBaseName;
  uint16_t m_nStartNumber[P2_MAX_LEVELS] = {};
  QString m_strCaption;

  platform::LRESULT OnGridNotify(MyCugNotify& notify) override;

 protected:
  void OnInitDialog();
  void OnOK() override;
  void resizeEvent(QResizeEvent* e) override;
  void OnSize();

 private:
  // Members to controls (false) or controls to members (true).
  void DoDataExchange(bool save);
  void InitItemGrid();

  MyCug* m_pGrid = nullptr;
  CSCCommonCfg* m_pConfig = nullptr;
};

}  // namespace VkControl
