#pragma once
// The page for the tielines of a system controller's router database: an
// output of one level feeding an input of a level, with its names. The list
// marks each tieline that does not fit its levels (as they were when the
// rows were filled); one tieline is edited at a time, each field stored when
// it loses the focus, and every stored change is reported through a hook
// the control host overrides.
#include <QString>
#include <cstdint>

#include "corvane/controls/SCCfgDlg.h"
#include "corvane/model/P2ConfigRecords.h"

class CSCCommonCfg;
class CListCtrlEx;
class QComboBox;
class QLabel;
class QLineEdit;

namespace VkControl {

class CStatusDisplay;

class CDlgTielineEditor : public CSCCfgDlg {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 825;
  static constexpr int IDC_TIELINES = 1217, IDC_ADD = 1218, IDC_DELETE = 1219, IDC_ENG_NAME = 1092, IDC_NICKNAME = 1091,
                       IDC_NAME = 1076, IDC_OUTPUT_LEVEL = 1077, IDC_OUTPUT_NUMBER = 1084, IDC_INPUT_LEVEL = 1081,
                       IDC_INPUT_NUMBER = 1083, IDC_STATUS = 1124, IDC_LEGEND = 1682;
  // Indexes of the list's two icons.
  static constexpr int kValidIcon = 0, kInvalidIcon = 1;

  explicit CDlgTielineEditor(QWidget* parent = nullptr);
  ~CDlgTielineEditor() override;

  // Binds the configuration (not owned) and fills the page.
  void InitData(CSCCommonCfg* config);
  // Commits input level, input number, output level, output number,
  // engineering name, name and nickname.
  void CheckForChangedData() override;

  CStatusDisplay* GetStatusLine() const { return m_pStatus; }
  // The status text of a refusal code of the model's tieline store.
  static QString RefusalText(int code);

 protected:
  bool IsOnlineUpdate() override;

  // Hooks, called after the model holds the change; empty here. The edit
  // record already holds the new values.
  virtual void DoUpdateEngName(const QString& oldText, const QString& newText);
  virtual void DoUpdateNickName(const QString& oldText, const QString& newText);
  virtual void DoUpdateName(const QString& oldText, const QString& newText);
  virtual void DoUpdateOutputLev(int oldLevelId, int newLevelId, const QString& oldLevelName,
                                 const QString& newLevelName);
  virtual void DoUpdateOutputNum(int oldNumber, int newNumber);
  virtual void DoUpdateInputLev(int oldLevelId, int newLevelId, const QString& oldLevelName,
                                const QString& newLevelName);
  virtual void DoUpdateInputNum(int oldNumber, int newNumber);
  virtual void DoAddTieline();

  // The tieline shown and edited (id 0: a new one not yet stored).
  const p2_tieline_data& GetCurrentTieline() const { return m_Tieline; }

  bool OnCommand(int id) override;
  platform::LRESULT OnListNotify(vkui::NMLISTVIEW& notify) override;
  void OnCtrlNotify(int id, int code) override;
  void closeEvent(QCloseEvent* e) override;

  void OnKillfocusTieEngName();
  void OnKillfocusTieNickname();
  void OnKillfocusTielineName();
  void OnKillfocusOutputLevelname();
  void OnKillfocusOutputNumber();
  void OnKillfocusInputLevelname();
  void OnKillfocusInputNumber();
  void OnBnClickedButtonAddTieline();
  void OnBnClickedButtonDelTieline();
  // The window goes: pending edits are committed first.
  void OnDestroy();

 private:
  void OnInitDialog();
  void UpdateValToCtrl();
  bool SetTielineData();
  void ShowError(const QString& text);
  void ClearStatus();
  int FindRow(uint16_t id) const;
  bool FitsItsLevels(const p2_tieline_data& tieline);
  void SelectLevel(QComboBox* box, uint16_t levelId);
  enum class Text { EngName, NickName, Name };
  void CommitText(Text which);
  void CommitLevel(bool output);
  void CommitNumber(bool output);

  CSCCommonCfg* m_pConfig = nullptr;
  p2_tieline_data m_Tieline{};
  bool m_bDestroyed = false;

  CStatusDisplay* m_pStatus = nullptr;
  QLineEdit* m_edNickName = nullptr;
  QLineEdit* m_edName = nullptr;
  QLineEdit* m_edEngName = nullptr;
  QComboBox* m_cbOutputLevel = nullptr;
  QLineEdit* m_edOutputNumber = nullptr;
  QComboBox* m_cbInputLevel = nullptr;
  QLineEdit* m_edInputNumber = nullptr;
  CListCtrlEx* m_lstTielines = nullptr;
  QLabel* m_pLegend = nullptr;
};

}  // namespace VkControl
