#pragma once
// The category editor page of a system controller (control type 23): a
// rename and a new category each become one category change item for the
// online-update pane; deletions queue none (they are refused online).
#include "corvane/editors/DlgCatEditor.h"
#include "vorlign/controls/SCEditorHost.h"

namespace VkControl {

class CSCCatEditorCtrl : public CSCEditorHost<CDlgCatEditor> {
  Q_OBJECT

 public:
  explicit CSCCatEditorCtrl(QWidget* parent = nullptr);
  ~CSCCatEditorCtrl() override;

 protected:
  void DoUpdateCatName(p2_category_data* record, const QString& oldName, const QString& newName) override;
  void DoAddCat(p2_category_data* record) override;
};

}  // namespace VkControl
