#pragma once
// The editor of a system controller's salvo include lists: which salvo groups, and whether the UNDO salvo, a panel may
// fire. The shared implementation does the work; this class names the kind and its hooks, which the control host
// overrides. A hook's record and changes are valid only during the call.
#include "corvane/listeditors/DlgIncludeListEditor.h"
#include "corvane/model/P2ConfigRecords.h"

namespace VkControl {

class CDlgSlvListEditor : public CDlgIncludeListEditor {
  Q_OBJECT

 public:
  explicit CDlgSlvListEditor(QWidget* parent = nullptr);
  ~CDlgSlvListEditor() override;

 protected:
  // Hooks, called after the configuration has stored the change; empty here.
  virtual void DoUpdateSVIncListName(p2_salvo_inc_list_data* list, const QString& oldName, const QString& newName);
  virtual void DoUpdateSVIncFlag(p2_salvo_inc_list_data* list, int oldWord, int newWord);
  virtual void DoUpdateSVFlags(p2_salvo_inc_list_data* list, SvListChanges& changes);
  virtual void DoAddSVIncList(p2_salvo_inc_list_data* list);

 private:
  void ReportName(const std::vector<uint8_t>& list, const QString& oldName, const QString& newName) override;
  void ReportUndo(const std::vector<uint8_t>& list, int oldWord, int newWord) override;
  void ReportFlags(const std::vector<uint8_t>& list, Changes& changes) override;
  void ReportAdd(const std::vector<uint8_t>& list) override;
};

}  // namespace VkControl
