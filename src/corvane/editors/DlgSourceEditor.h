#pragma once
// The page on which an engineer edits a system controller's sources: one
// grid row per source with its number, its three names and its input on
// every level. Each edit is checked against the configuration, stored in it
// at once and reported through a hook that the control host overrides.
#include <QString>
#include <cstdint>
#include <vector>

#include "corvane/editors/RecordGridEditor.h"

namespace VkControl {

class CDlgSourceEditor : public CDlgRecordGridEditor<SourceGridTraits> {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 809;
  static constexpr int ID_SET_TIELINE_SOURCE = 1000;

  explicit CDlgSourceEditor(QWidget* parent = nullptr);
  ~CDlgSourceEditor() override;

 protected:
  // Hooks, called after the change is stored; empty here.
  virtual void DoUpdateEngName(p2_com_source_data* source, const QString& oldName, const QString& newName);
  virtual void DoUpdateNickName(p2_com_source_data* source, const QString& oldName, const QString& newName);
  virtual void DoUpdateName(p2_com_source_data* source, const QString& oldName, const QString& newName);
  virtual void DoUpdateOrder(p2_com_source_data* source, const int& oldNumber, const int& newNumber);
  virtual void DoUpdateLevInput(p2_com_source_data* source, LevelInputChanges& changes);
  virtual void DoAddSrc(p2_com_source_data* source);

  void OnAddSrcRange() { OnAddRange(); }
  void AddSourceRange(uint16_t count, long row, p2_com_source_data* record) { AddRange(count, row, record); }

 private:
  void ReportOrder(p2_com_source_data* record, const int& oldNumber, const int& newNumber) override;
  void ReportLevels(p2_com_source_data* record, LevelInputChanges& changes) override;
  void ReportAdd(p2_com_source_data* record) override;
  void OnCellCommand(int col, long row) override { OnSetTielineSource(col, row); }
  void ShowLevelExtras(long row, const p2_com_source_data& source) override;
  bool GuardLevelEdit(int col, long row, uint16_t id, uint16_t levelId) override;
  bool ClearLevelExtras(uint16_t id, uint16_t levelId) override { return DeleteTielineSourceData(id, levelId); }

  // The source's tieline sources, one entry per level; false (and none) when
  // the configuration cannot give them.
  bool ReadTielineSources(uint16_t sourceId, std::vector<p2_tieline_source_data>& out);
  QString TielineText(const p2_tieline_source_data& entry);
  bool DeleteTielineSourceData(uint16_t sourceId, uint16_t levelId);
  bool SetTielineSourceData(p2_tieline_source_data& record);
  void OnSetTielineSource(int col, long row);

  std::vector<p2_tieline_source_data> m_arrTielineSrc;
};

}  // namespace VkControl
