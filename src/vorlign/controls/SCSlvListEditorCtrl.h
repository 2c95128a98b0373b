#pragma once
// The salvo include list page of a system controller (control type 33): every
// stored rename, move and new list of the editor becomes one salvo include-list
// change item for the online-update pane; deleting reports nothing.
#include "corvane/listeditors/DlgSlvListEditor.h"
#include "vorlign/controls/SCEditorHost.h"

class COnlineUpdateSVIncListItem;

namespace VkControl {

// The salvo include-list page's hooks over the pair's interface and its
// list item.
template <class Interface, class Item>
class CSCSlvListEditorHostOf : public CSCEditorHost<CDlgSlvListEditor, true, Interface> {
 public:
  using CSCEditorHost<CDlgSlvListEditor, true, Interface>::CSCEditorHost;

 protected:
  void DoUpdateSVIncListName(p2_salvo_inc_list_data* list, const QString& oldName, const QString& newName) override;
  void DoUpdateSVIncFlag(p2_salvo_inc_list_data* list, int oldWord, int newWord) override;
  void DoUpdateSVFlags(p2_salvo_inc_list_data* list, SvListChanges& changes) override;
  void DoAddSVIncList(p2_salvo_inc_list_data* list) override;
};

class CSCSlvListEditorCtrl : public CSCSlvListEditorHostOf<CSCConfigControl, COnlineUpdateSVIncListItem> {
  Q_OBJECT

 public:
  explicit CSCSlvListEditorCtrl(QWidget* parent = nullptr);
  ~CSCSlvListEditorCtrl() override;
};

}  // namespace VkControl
