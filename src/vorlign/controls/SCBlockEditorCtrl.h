#pragma once
// The block editor page of a system controller (control type 28): every new
// block becomes one block change item, named by its source and destination,
// for the online-update pane.
#include "corvane/editors/DlgBlockEditor.h"
#include "vorlign/controls/SCEditorHost.h"

namespace VkControl {

class CSCBlockEditorCtrl : public CSCEditorHost<CDlgBlockEditor> {
  Q_OBJECT

 public:
  explicit CSCBlockEditorCtrl(QWidget* parent = nullptr);
  ~CSCBlockEditorCtrl() override;

 protected:
  void DoAddBlocking(p2_blocking_data* block, const QString& srcEngName, const QString& destEngName) override;
};

}  // namespace VkControl
