#pragma once
// The page on which an engineer edits a system controller's destinations:
// the twin of the source page, with outputs for inputs. An output may appear
// once per component, and each destination takes one of the system's sync
// references per level.
#include <QString>
#include <cstdint>

#include "corvane/editors/RecordGridEditor.h"

namespace VkControl {

class CDlgDestinationEditor : public CDlgRecordGridEditor<DestinationGridTraits> {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 810;
  static constexpr int ID_SET_SYNC_REFERENCE = 1000;

  explicit CDlgDestinationEditor(QWidget* parent = nullptr);
  ~CDlgDestinationEditor() override;

  using CDlgRecordGridEditor::IsLevelConflict;

 protected:
  // Hooks, called after the change is stored; empty here.
  virtual void DoUpdateEngName(p2_com_destination_data* dest, const QString& oldName, const QString& newName);
  virtual void DoUpdateNickName(p2_com_destination_data* dest, const QString& oldName, const QString& newName);
  virtual void DoUpdateName(p2_com_destination_data* dest, const QString& oldName, const QString& newName);
  virtual void DoUpdateOrder(p2_com_destination_data* dest, const int& oldNumber, const int& newNumber);
  virtual void DoUpdateLevOutput(p2_com_destination_data* dest, LevelOutputChanges& changes);
  virtual void DoAddDest(p2_com_destination_data* dest);

  void OnAddDesRange() { OnAddRange(); }
  void AddDestinationRange(uint16_t count, long row, p2_com_destination_data* record) { AddRange(count, row, record); }

  // The sync reference of one destination on one level; false when the
  // configuration refuses the definition.
  bool SetSyncReferenceDefData(uint16_t destKey, uint16_t levelId, uint16_t reference);
  void OnSetSyncRef(int col, long row);

 private:
  void ReportOrder(p2_com_destination_data* record, const int& oldNumber, const int& newNumber) override;
  void ReportLevels(p2_com_destination_data* record, LevelOutputChanges& changes) override;
  void ReportAdd(p2_com_destination_data* record) override;
  void OnCellCommand(int col, long row) override { OnSetSyncRef(col, row); }
  void ApplySyncRef(long row, int col, uint16_t levelId, uint16_t reference);
};

}  // namespace VkControl
