#pragma once
// The destination include list page of a system controller (control type 32): every
// stored rename, move and new list of the editor becomes one destination include-list
// change item for the online-update pane; deleting reports nothing.
#include "corvane/listeditors/DlgDestListEditor.h"
#include "vorlign/controls/SCEditorHost.h"

class COnlineUpdateDesIncListItem;

namespace VkControl {

// The destination include-list page's hooks over the pair's interface and
// its list item.
template <class Interface, class Item>
class CSCDestListEditorHostOf : public CSCEditorHost<CDlgDestListEditor, true, Interface> {
 public:
  using CSCEditorHost<CDlgDestListEditor, true, Interface>::CSCEditorHost;

 protected:
  void DoUpdateDesIncListName(p2_com_dest_inc_list_data* list, const QString& oldName, const QString& newName) override;
  void DoUpdateDesFlags(p2_com_dest_inc_list_data* list, DesListChanges& changes) override;
  void DoAddDesIncList(p2_com_dest_inc_list_data* list) override;
};

class CSCDestListEditorCtrl : public CSCDestListEditorHostOf<CSCConfigControl, COnlineUpdateDesIncListItem> {
  Q_OBJECT

 public:
  explicit CSCDestListEditorCtrl(QWidget* parent = nullptr);
  ~CSCDestListEditorCtrl() override;
};

}  // namespace VkControl
