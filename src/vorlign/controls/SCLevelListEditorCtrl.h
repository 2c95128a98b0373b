#pragma once
// The level list page of a system controller (control type 30): every
// stored rename, move and new list of the editor becomes one level-list
// change item for the online-update pane; deleting reports nothing.
#include "corvane/listeditors/DlgLevelListEditor.h"
#include "vorlign/controls/SCEditorHost.h"

namespace VkControl {

class CSCLevelListEditorCtrl : public CSCEditorHost<CDlgLevelListEditor> {
  Q_OBJECT

 public:
  explicit CSCLevelListEditorCtrl(QWidget* parent = nullptr);
  ~CSCLevelListEditorCtrl() override;

 protected:
  void DoUpdateLevListName(p2_com_level_list_data* list, const QString& oldName, const QString& newName) override;
  void DoUpdateLevFlags(p2_com_level_list_data* list, LevelListChanges& changes) override;
  void DoAddLevList(p2_com_level_list_data* list) override;
};

}  // namespace VkControl
