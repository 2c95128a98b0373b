#pragma once
// What a soft-source or soft-destination key selects, per panel: the data-key
// list editor gives the dialog the configuration, the key number and the
// list's panel type, runs it and, after OK, writes the returned records into
// the configuration. The dialogs themselves never write the configuration.
#include <QComboBox>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "corvane/model/P2ConfigRecords.h"
#include "vkdialog/DialogBase.h"

class CSCCommonCfg;
class MyCug;
class QLabel;

namespace VkControl {

// A sorted drop-down list of panel ids that tells its dialog before its list
// drops down.
class CSoftPanelCombo : public QComboBox {
  Q_OBJECT

 public:
  explicit CSoftPanelCombo(QWidget* parent) : QComboBox(parent) {}
  // Inserts the text where the text order puts it ("10" before "9").
  void AddSorted(const QString& text);
  std::function<void()> onDropDown;
  void showPopup() override;
};

// The common part: the panel combo, the key-number text and the grid of what
// can be picked ("None", then sources or destinations, then reentries).
class CSoftKeyDlgBase : public vkui::DialogBase {
  Q_OBJECT

 public:
  CSoftKeyDlgBase(unsigned templateId, int labelId, int comboId, int keyLabelId, QWidget* parent);
  ~CSoftKeyDlgBase() override;

  // Runs the dialog modally through the seam; IDOK or IDCANCEL.
  int DoModal();

  CSCCommonCfg* m_pConfig = nullptr;
  uint16_t m_nKeyNumber = 0;
  uint32_t m_nPanelType = 0;

  CSoftPanelCombo* GetPanelCombo() const { return m_ComboPanel; }
  MyCug* GetAvailableGrid() const { return m_pAvailableGrid; }
  QString GetKeyNumberText() const { return m_strKeyNumber; }

 protected:
  // The shown panel's id; false when no panel is selected.
  bool SelectedPanel(uint16_t& panel) const;
  void InitAvailableGrid(int placeId, const char* heading, int width, bool destinations);
  void FillPanels();
  // Adds the configuration's definition of the key for the panel, if any.
  virtual void LoadStoredRecord(uint16_t panel) = 0;
  virtual void ShowPanel(uint16_t panel) = 0;
  virtual void CreateGrids() = 0;
  void OnSelchangePanel();
  void OnInitDialog();

  CSoftPanelCombo* m_ComboPanel = nullptr;
  QLabel* m_KeyNumberLabel = nullptr;
  QString m_strKeyNumber;
  int m_nComboIndex = -1;
  MyCug* m_pAvailableGrid = nullptr;
};

class CSoftSourceDlg : public CSoftKeyDlgBase {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 827;
  static constexpr int IDC_PANEL_LABEL = 1147, IDC_COMBO_PANEL = 1150, IDC_KEY_NUMBER = 1148, IDC_DEFINE_GRID = 1151,
                       IDC_AVAILABLE_GRID = 1149;

  explicit CSoftSourceDlg(QWidget* parent = nullptr);
  ~CSoftSourceDlg() override;

  std::vector<p2_com_softsource_data> m_Records;

  MyCug* GetDefinitionGrid() const { return m_pDefineGrid; }

 protected:
  void CreateGrids() override;
  void LoadStoredRecord(uint16_t panel) override;
  void ShowPanel(uint16_t panel) override;
  void OnOK() override;
  platform::LRESULT OnGridNotify(MyCugNotify& notify) override;

 private:
  void StoreShownPanel();
  void OnAvailableDClick(int col, long row);
  void OnDefinitionEditFinish(int col, long row);
  void SetDefinitionName(long row, const QString& name);

  MyCug* m_pDefineGrid = nullptr;
  // The name each definition row showed last, put back over a typed name
  // that names nothing.
  std::vector<QString> m_shownNames;
};

class CSoftDestDlg : public CSoftKeyDlgBase {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 828;
  static constexpr int IDC_PANEL_LABEL = 1143, IDC_COMBO_PANEL = 1146, IDC_KEY_NUMBER = 1144, IDC_AVAILABLE_GRID = 1145;

  explicit CSoftDestDlg(QWidget* parent = nullptr);
  ~CSoftDestDlg() override;

  std::vector<p2_softdest_data> m_Records;

 protected:
  void CreateGrids() override;
  void LoadStoredRecord(uint16_t panel) override;
  void ShowPanel(uint16_t panel) override;
  platform::LRESULT OnGridNotify(MyCugNotify& notify) override;

 private:
  void StoreShownPanel();
};

}  // namespace VkControl
