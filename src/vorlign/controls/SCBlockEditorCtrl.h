#pragma once
// The block editor page of a system controller (control type 28): every new
// block becomes one block change item, named by its source and destination,
// for the online-update pane.
#include "corvane/editors/DlgBlockEditor.h"
#include "vorlign/controls/SCEditorHost.h"

class COnlineUpdateBlockItem;

namespace VkControl {

// The block page's hook over the pair's interface and its block item.
template <class Interface, class Item>
class CSCBlockEditorHostOf : public CSCEditorHost<CDlgBlockEditor, true, Interface> {
 public:
  using CSCEditorHost<CDlgBlockEditor, true, Interface>::CSCEditorHost;

 protected:
  void DoAddBlocking(p2_blocking_data* block, const QString& srcEngName, const QString& destEngName) override;
};

class CSCBlockEditorCtrl : public CSCBlockEditorHostOf<CSCConfigControl, COnlineUpdateBlockItem> {
  Q_OBJECT

 public:
  explicit CSCBlockEditorCtrl(QWidget* parent = nullptr);
  ~CSCBlockEditorCtrl() override;
};

}  // namespace VkControl
