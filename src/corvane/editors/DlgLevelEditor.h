#pragma once
// The page on which an engineer edits the levels of a system controller's
// router database: the list of levels, and for the level shown its names,
// number, inputs and outputs, chop mode or port level, description and
// components. One current record is edited; each field is stored into the
// configuration when it loses the focus, and every change of a stored level
// (and every new level) is reported through a hook the control host
// overrides.
#include <QString>
#include <cstdint>

#include "corvane/controls/SCCfgDlg.h"
#include "corvane/model/P2ConfigRecords.h"
#include "corvane/model/SCCommonCfg.h"

class CListCtrlEx;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace vkui {
class ListCtrl;
}

namespace VkControl {

class CStatusDisplay;

class CDlgLevelEditor : public CSCCfgDlg {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 807;
  static constexpr int IDC_NICKNAME = 1193, IDC_NAME = 1003, IDC_INPUTS = 1007, IDC_OUTPUTS = 1009, IDC_CHOPMODE = 1185,
                       IDC_PORTLEVEL = 1186, IDC_DESCRIPTION = 1187, IDC_NUMBER = 1016, IDC_NUMBER_LABEL = 1019,
                       IDC_LEVELS = 1050, IDC_SELECTED = 1062, IDC_AVAILABLE = 1071, IDC_REMOVE = 1065,
                       IDC_INSERT = 1067, IDC_AVAILABLE_LABEL = 1190, IDC_SELECTED_LABEL = 1191, IDC_ADD = 1053,
                       IDC_DELETE = 1056, IDC_INFORMATION = 2040, IDC_STATUS = 1058;

  explicit CDlgLevelEditor(QWidget* parent = nullptr);
  ~CDlgLevelEditor() override;

  // Binds the configuration (not owned) and fills the page; with none the
  // page stays empty and inert.
  void InitData(CSCCommonCfg* config);
  // Commits every field of the current level.
  void CheckForChangedData() override;

  CStatusDisplay* GetStatusLine() const { return m_pStatus; }
  // The question asked before a level is deleted: its nickname and the kinds
  // of records that go with it, with how many of each.
  static QString LevelDeletionQuestion(const QString& nickName, const CSCCommonCfg::LevelDeletionReach& reach);

 protected:
  bool IsOnlineUpdate() override;

  // Hooks, called after the model holds the change; empty here. The
  // current record already holds the new values.
  virtual void DoUpdateNickName(const QString& oldText, const QString& newText);
  virtual void DoUpdateName(const QString& oldText, const QString& newText);
  virtual void DoUpdateInput(int oldCount, int newCount);
  virtual void DoUpdateOutput(int oldCount, int newCount);
  virtual void DoUpdateChopMode(int oldChop, int newChop, int oldPort, int newPort);
  virtual void DoUpdateDescription(const QString& oldText, const QString& newText);
  virtual void DoUpdateOrder(int oldNumber, int newNumber);
  // Never called: component membership is stored without a hook.
  virtual void DoUpdateComponent(const uint16_t* oldIds, const uint16_t* newIds);
  virtual void DoAddLevel();

  // The level shown and edited (id 0: a new level not yet stored).
  const p2_com_level_data& GetCurrentLevel() const { return m_Level; }

  // Hides the controls the bound variant lacks.
  void InitDialogControl();

  // Message handlers.
  bool OnCommand(int id) override;
  platform::LRESULT OnListNotify(vkui::NMLISTVIEW& notify) override;
  void OnCtrlNotify(int id, int code) override;
  void closeEvent(QCloseEvent* e) override;

  void OnBnClickedButtonAddLevel();
  void OnBnClickedButtonDelLevel();
  void OnKillfocusLevelNickname();
  void OnKillfocusLevelname();
  void OnKillfocusNuminputs();
  void OnKillfocusNumoutputs();
  void OnKillfocusNumber();
  void OnKillfocusLevelDesc();
  void OnChopmode();
  void OnPortLevel();
  void OnBnClickedInsertComp();
  void OnBnClickedRemoveComp();
  // The window goes: pending edits are committed first.
  void OnDestroy();

 private:
  void OnInitDialog();
  void UpdateValToCtrl();
  bool SetLevelData();
  void ShowError(const QString& text);
  bool IsSmallScale() const;  // variants 4 and 5
  int FindLevelRow(uint16_t id) const;
  // A number field committed: reads, checks the limit, stores.
  enum class Count { Inputs, Outputs };
  void CommitCount(Count which);
  enum class Text { NickName, Name, Description };
  void CommitText(Text which);

  CSCCommonCfg* m_pConfig = nullptr;
  p2_com_level_data m_Level{};
  bool m_bDestroyed = false;
  bool m_bNarrowed = false;

  CStatusDisplay* m_pStatus = nullptr;
  QLineEdit* m_edNickName = nullptr;
  QLineEdit* m_edName = nullptr;
  QLineEdit* m_edNumber = nullptr;
  QLineEdit* m_edInputs = nullptr;
  QLineEdit* m_edOutputs = nullptr;
  QCheckBox* m_chkChop = nullptr;
  QCheckBox* m_chkPort = nullptr;
  QPlainTextEdit* m_edDescription = nullptr;
  CListCtrlEx* m_lstLevels = nullptr;
  vkui::ListCtrl* m_lstSelected = nullptr;
  vkui::ListCtrl* m_lstAvailable = nullptr;
  QGroupBox* m_grpInformation = nullptr;
};

}  // namespace VkControl
