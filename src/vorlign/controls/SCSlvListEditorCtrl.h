#pragma once
// The salvo include list page of a system controller (control type 33): every
// stored rename, move and new list of the editor becomes one salvo include-list
// change item for the online-update pane; deleting reports nothing.
#include "corvane/listeditors/DlgSlvListEditor.h"
#include "vorlign/controls/SCEditorHost.h"

namespace VkControl {

class CSCSlvListEditorCtrl : public CSCEditorHost<CDlgSlvListEditor> {
  Q_OBJECT

 public:
  explicit CSCSlvListEditorCtrl(QWidget* parent = nullptr);
  ~CSCSlvListEditorCtrl() override;

 protected:
  void DoUpdateSVIncListName(p2_salvo_inc_list_data* list, const QString& oldName, const QString& newName) override;
  void DoUpdateSVIncFlag(p2_salvo_inc_list_data* list, int oldWord, int newWord) override;
  void DoUpdateSVFlags(p2_salvo_inc_list_data* list, SvListChanges& changes) override;
  void DoAddSVIncList(p2_salvo_inc_list_data* list) override;
};

}  // namespace VkControl
