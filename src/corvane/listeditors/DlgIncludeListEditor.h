#pragma once
// The one implementation of the include-list editors (level lists, source,
// destination and salvo include lists): the stored lists of one kind in a
// list control and, for the current list, two read-only grids of the items
// in the list and of those still available to it, with ">>" and "<<" to
// move the selected items, a name field and Add and Delete. Every change is
// stored in the configuration at once and then reported through the kind's
// hooks, which the four editor classes declare; deleting is never reported.
// What the kinds differ in comes from their row of the family table.
#include <QString>
#include <cstdint>
#include <cstring>
#include <vector>

#include "corvane/controls/SCCfgDlg.h"
#include "corvane/listeditors/IncludeListChanges.h"
#include "corvane/listeditors/IncludeListFamily.h"

class CSCCommonCfg;
class CListCtrlEx;
class MySourceCug;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace VkControl {

class CDlgIncludeListEditor : public CSCCfgDlg {
  Q_OBJECT

 public:
  ~CDlgIncludeListEditor() override;

  // Binds the configuration (not owned) and fills the page; with none the
  // page stays empty. Called once, after the window exists.
  void InitData(CSCCommonCfg* config);
  // Commits a pending edit of the name field.
  void CheckForChangedData() override;

  const IncludeListFamily& Family() const { return m_Family; }
  MySourceCug* GetListGrid() const { return m_pListGrid; }
  MySourceCug* GetAvailableGrid() const { return m_pAvailableGrid; }

 protected:
  CDlgIncludeListEditor(const IncludeListFamily& family, QWidget* parent);

  bool IsOnlineUpdate() override;

  // The current list's record bytes (all zero when no list is current).
  const std::vector<uint8_t>& CurrentList() const { return m_List; }

  // A record of the kind from a list's bytes, for a hook.
  template <class Record>
  static Record ListRecord(const std::vector<uint8_t>& bytes) {
    Record r;
    std::memcpy(static_cast<void*>(&r), bytes.data(), sizeof r);
    return r;
  }

  // What the four editors report through their own hooks; the bytes are
  // the stored list.
  using Changes = std::vector<IncludeListMemberChange<-1>>;
  virtual void ReportName(const std::vector<uint8_t>& list, const QString& oldName, const QString& newName) = 0;
  virtual void ReportUndo(const std::vector<uint8_t>& list, int oldWord, int newWord);
  virtual void ReportFlags(const std::vector<uint8_t>& list, Changes& changes) = 0;
  virtual void ReportAdd(const std::vector<uint8_t>& list) = 0;

  // Message handlers.
  bool OnCommand(int id) override;
  platform::LRESULT OnListNotify(vkui::NMLISTVIEW& notify) override;
  void OnCtrlNotify(int id, int code) override;
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

  void OnKillfocusListName();
  void OnMoveLeft();
  void OnMoveRight();
  void OnBnClickedButtonAdd();
  void OnBnClickedButtonDelete();
  void OnDestroy();
  void OnSize();

  // The steps: add a record (id 0 takes the lowest free id, an empty name
  // the first free default name), store one, delete one, refresh.
  bool AddList(std::vector<uint8_t>& record);
  bool SetListData(const std::vector<uint8_t>& record);
  bool DeleteList(const std::vector<uint8_t>& record);
  void UpdateValToCtrl();

 private:
  void OnInitDialog();
  void InitGrid(MySourceCug& grid, int placeholder, const char* caption);
  void Move(bool into);
  int FindListRow(uint16_t id) const;
  uint16_t IdOf(const std::vector<uint8_t>& record) const;
  void SetId(std::vector<uint8_t>& record, uint16_t id) const;
  QString NameOf(const std::vector<uint8_t>& record) const;
  // Writes a name into the cleared field; the name as now stored.
  QString PutName(std::vector<uint8_t>& record, const QString& name) const;
  bool Flag(const std::vector<uint8_t>& record, uint16_t id) const;

  const IncludeListFamily& m_Family;
  CSCCommonCfg* m_pConfig = nullptr;
  std::vector<uint8_t> m_List;
  bool m_bCommitting = false;
  bool m_bDestroyed = false;

  QLineEdit* m_edName = nullptr;
  QPushButton* m_btnMoveOut = nullptr;
  QPushButton* m_btnMoveIn = nullptr;
  QPushButton* m_btnAdd = nullptr;
  QPushButton* m_btnDelete = nullptr;
  QGroupBox* m_grpLists = nullptr;
  QGroupBox* m_grpInformation = nullptr;
  QLabel* m_lblNote = nullptr;
  CListCtrlEx* m_lstLists = nullptr;
  MySourceCug* m_pListGrid = nullptr;
  MySourceCug* m_pAvailableGrid = nullptr;
};

}  // namespace VkControl
