#pragma once
// The salvo-key list page of a system controller (control type 35): every
// stored key assignment, rename and new list of the editor becomes one
// salvo-key list change item for the online-update pane, carrying the name
// of the list's panel type; deleting reports nothing.
#include "corvane/listeditors/DlgSKListEditor.h"
#include "vorlign/controls/SCEditorHost.h"

class COnlineUpdateSKListItem;

namespace VkControl {

// The salvo-key list page's hooks over the pair's interface and its list
// item.
template <class Interface, class Item>
class CSCSKListEditorHostOf : public CSCEditorHost<CDlgSKListEditor, true, Interface> {
 public:
  using CSCEditorHost<CDlgSKListEditor, true, Interface>::CSCEditorHost;

 protected:
  void DoUpdateSalvoID(p2_salvo_key_list_data* rec, int key, int oldId, int newId) override;
  void DoUpdateName(p2_salvo_key_list_data* rec, const QString& oldName, const QString& newName) override;
  void DoAddSalvo(p2_salvo_key_list_data* rec) override;

 private:
  // The name of the list's panel type; empty without a list.
  static QString TypeName(const p2_salvo_key_list_data* rec);
};

class CCSSKListEditorCtrl : public CSCSKListEditorHostOf<CSCConfigControl, COnlineUpdateSKListItem> {
  Q_OBJECT

 public:
  explicit CCSSKListEditorCtrl(QWidget* parent = nullptr);
  ~CCSSKListEditorCtrl() override;
};

}  // namespace VkControl
