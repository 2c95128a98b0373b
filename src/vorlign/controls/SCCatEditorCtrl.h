#pragma once
// The category editor page of a system controller (control type 23): a
// rename and a new category each become one category change item for the
// online-update pane; deletions queue none (they are refused online).
#include "corvane/editors/DlgCatEditor.h"
#include "vorlign/controls/SCEditorHost.h"

class COnlineUpdateCatItem;

namespace VkControl {

// The category page's hooks over its dialog, the pair's interface and its
// category item.
template <class Dialog, class Interface, class Item>
class CSCCatEditorHostOf : public CSCEditorHost<Dialog, true, Interface> {
 public:
  using CSCEditorHost<Dialog, true, Interface>::CSCEditorHost;

 protected:
  void DoUpdateCatName(p2_category_data* record, const QString& oldName, const QString& newName) override;
  void DoAddCat(p2_category_data* record) override;
};

class CSCCatEditorCtrl : public CSCCatEditorHostOf<CDlgCatEditor, CSCConfigControl, COnlineUpdateCatItem> {
  Q_OBJECT

 public:
  explicit CSCCatEditorCtrl(QWidget* parent = nullptr);
  ~CSCCatEditorCtrl() override;
};

}  // namespace VkControl
