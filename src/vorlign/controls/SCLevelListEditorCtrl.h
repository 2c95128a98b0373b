#pragma once
// The level list page of a system controller (control type 30): every
// stored rename, move and new list of the editor becomes one level-list
// change item for the online-update pane; deleting reports nothing.
#include "corvane/listeditors/DlgLevelListEditor.h"
#include "vorlign/controls/SCEditorHost.h"

class COnlineUpdateLevListItem;

namespace VkControl {

// The level-list page's hooks over the pair's interface and its level-list
// item.
template <class Interface, class Item>
class CSCLevelListEditorHostOf : public CSCEditorHost<CDlgLevelListEditor, true, Interface> {
 public:
  using CSCEditorHost<CDlgLevelListEditor, true, Interface>::CSCEditorHost;

 protected:
  void DoUpdateLevListName(p2_com_level_list_data* list, const QString& oldName, const QString& newName) override;
  void DoUpdateLevFlags(p2_com_level_list_data* list, LevelListChanges& changes) override;
  void DoAddLevList(p2_com_level_list_data* list) override;
};

class CSCLevelListEditorCtrl : public CSCLevelListEditorHostOf<CSCConfigControl, COnlineUpdateLevListItem> {
  Q_OBJECT

 public:
  explicit CSCLevelListEditorCtrl(QWidget* parent = nullptr);
  ~CSCLevelListEditorCtrl() override;
};

}  // namespace VkControl
