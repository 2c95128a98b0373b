#pragma once
// The source include list page of a system controller (control type 31): every
// stored rename, move and new list of the editor becomes one source include-list
// change item for the online-update pane; deleting reports nothing.
#include "corvane/listeditors/DlgSrcListEditor.h"
#include "vorlign/controls/SCEditorHost.h"

class COnlineUpdateSrcIncListItem;

namespace VkControl {

// The source include-list page's hooks over the pair's interface and its
// list item.
template <class Interface, class Item>
class CSCSrcListEditorHostOf : public CSCEditorHost<CDlgSrcListEditor, true, Interface> {
 public:
  using CSCEditorHost<CDlgSrcListEditor, true, Interface>::CSCEditorHost;

 protected:
  void DoUpdateSrcIncListName(p2_com_source_inc_list_data* list, const QString& oldName,
                              const QString& newName) override;
  void DoUpdateSrcFlags(p2_com_source_inc_list_data* list, SrcListChanges& changes) override;
  void DoAddSrcIncList(p2_com_source_inc_list_data* list) override;
};

class CSCSrcListEditorCtrl : public CSCSrcListEditorHostOf<CSCConfigControl, COnlineUpdateSrcIncListItem> {
  Q_OBJECT

 public:
  explicit CSCSrcListEditorCtrl(QWidget* parent = nullptr);
  ~CSCSrcListEditorCtrl() override;
};

}  // namespace VkControl
