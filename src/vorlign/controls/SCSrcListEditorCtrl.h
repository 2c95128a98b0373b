#pragma once
// The source include list page of a system controller (control type 31): every
// stored rename, move and new list of the editor becomes one source include-list
// change item for the online-update pane; deleting reports nothing.
#include "corvane/listeditors/DlgSrcListEditor.h"
#include "vorlign/controls/SCEditorHost.h"

namespace VkControl {

class CSCSrcListEditorCtrl : public CSCEditorHost<CDlgSrcListEditor> {
  Q_OBJECT

 public:
  explicit CSCSrcListEditorCtrl(QWidget* parent = nullptr);
  ~CSCSrcListEditorCtrl() override;

 protected:
  void DoUpdateSrcIncListName(p2_com_source_inc_list_data* list, const QString& oldName,
                              const QString& newName) override;
  void DoUpdateSrcFlags(p2_com_source_inc_list_data* list, SrcListChanges& changes) override;
  void DoAddSrcIncList(p2_com_source_inc_list_data* list) override;
};

}  // namespace VkControl
