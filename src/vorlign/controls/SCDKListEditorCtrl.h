#pragma once
// The data-key list page of a system controller (control type 34): every
// stored key change, rename and new list of the editor becomes one data-key
// list change item for the online-update pane; deleting reports nothing.
// The editor follows the workspace's choice of the old panel interface.
#include "corvane/listeditors/DlgDKListEditor.h"
#include "vorlign/controls/SCEditorHost.h"

class COnlineUpdateDKListItem;

namespace VkControl {

// The data-key list page's hooks over the pair's interface and its list
// item.
template <class Interface, class Item>
class CSCDKListEditorHostOf : public CSCEditorHost<CDlgDKListEditor, true, Interface> {
 public:
  explicit CSCDKListEditorHostOf(QWidget* parent);

 protected:
  void DoUpdateKeyType(p2_com_data_key_list_data* list, int keyIndex, p2_key_type oldType,
                       p2_key_type newType) override;
  void DoUpdateKeyVal1(p2_com_data_key_list_data* list, int keyIndex, int oldValue, int newValue) override;
  void DoUpdateKeyVal2(p2_com_data_key_list_data* list, int keyIndex, int oldValue, int newValue) override;
  void DoUpdateName(p2_com_data_key_list_data* list, const QString& oldName, const QString& newName) override;
  void DoUpdateMultipleData(p2_com_data_key_list_data* list, DKListKeyTypeChanges& types, DKListKeyVal1Changes& values1,
                            DKListKeyVal2Changes& values2) override;
  void DoAddDKList(p2_com_data_key_list_data* list) override;
};

class CSCDKListEditorCtrl : public CSCDKListEditorHostOf<CSCConfigControl, COnlineUpdateDKListItem> {
  Q_OBJECT

 public:
  explicit CSCDKListEditorCtrl(QWidget* parent = nullptr);
  ~CSCDKListEditorCtrl() override;
};

}  // namespace VkControl
