#pragma once
// The page for the reentries of a system controller's router database: a
// destination led back in as a source, with its own source and destination
// ids and numbers. One reentry is edited at a time; each field is stored
// when it loses the focus, and every stored change is reported through a
// hook the control host overrides. There is no status line: a refused text
// goes back, a refused number is explained in a message box.
#include <QString>
#include <cstdint>

#include "corvane/controls/SCCfgDlg.h"
#include "corvane/model/P2ConfigRecords.h"

class CSCCommonCfg;
class CListCtrlEx;
class QLineEdit;

namespace VkControl {

class CDlgReentryEditor : public CSCCfgDlg {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 824;
  static constexpr int IDC_ENG_NAME = 1090, IDC_NICKNAME = 1089, IDC_NAME = 1074, IDC_SRC_NUMBER = 1059,
                       IDC_DEST_NUMBER = 1064, IDC_REENTRIES = 1214, IDC_ADD = 1215, IDC_DELETE = 1216;

  explicit CDlgReentryEditor(QWidget* parent = nullptr);
  ~CDlgReentryEditor() override;

  // Binds the configuration (not owned) and fills the list.
  void InitData(CSCCommonCfg* config);
  // Commits nickname, name, engineering name, source and destination number.
  void CheckForChangedData() override;

 protected:
  bool IsOnlineUpdate() override;

  // Hooks, called after the model holds the change; empty here. The record
  // is the current one, already holding the new values.
  virtual void DoUpdateName(p2_com_reentry_data* record, const QString& oldName, const QString& newName);
  virtual void DoUpdateNickName(p2_com_reentry_data* record, const QString& oldName, const QString& newName);
  virtual void DoUpdateEngName(p2_com_reentry_data* record, const QString& oldName, const QString& newName);
  virtual void DoUpdateSrcNumber(p2_com_reentry_data* record, int oldNumber, int newNumber);
  virtual void DoUpdateDesNumber(p2_com_reentry_data* record, int oldNumber, int newNumber);
  virtual void DoAddReentry(p2_com_reentry_data* record);

  const p2_com_reentry_data& GetCurrentReentry() const { return m_Reentry; }

  bool OnCommand(int id) override;
  platform::LRESULT OnListNotify(vkui::NMLISTVIEW& notify) override;
  void OnCtrlNotify(int id, int code) override;
  void closeEvent(QCloseEvent* e) override;

  void OnKillfocusRtyEngName();
  void OnKillfocusReentryName();
  void OnKillfocusRtyNickname();
  void OnKillfocusSrcId();
  void OnKillfocusDstId();
  void OnBnClickedButtonAddReentry();
  void OnBnClickedButtonDelReentry();
  // The window goes: pending edits are committed first.
  void OnDestroy();

 private:
  void OnInitDialog();
  void UpdateValToCtrl();
  bool SetReentryData();
  bool IsV1() const;
  int FindRow(uint16_t id) const;
  enum class Text { Name, NickName, EngName };
  void CommitText(Text which);
  void CommitNumber(bool source);

  CSCCommonCfg* m_pConfig = nullptr;
  p2_com_reentry_data m_Reentry{};
  bool m_bDestroyed = false;

  QLineEdit* m_edEngName = nullptr;
  QLineEdit* m_edNickName = nullptr;
  QLineEdit* m_edName = nullptr;
  QLineEdit* m_edSrcNumber = nullptr;
  QLineEdit* m_edDestNumber = nullptr;
  CListCtrlEx* m_lstReentries = nullptr;
};

}  // namespace VkControl
