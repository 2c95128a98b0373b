#pragma once
// The source editor page of a system controller (control type 24): every
// edit of the editor becomes one source change item for the online-update
// pane.
#include "corvane/editors/DlgSourceEditor.h"
#include "vorlign/controls/SCEditorHost.h"

class COnlineUpdateSrcItem;

namespace VkControl {

// The source page's hooks over the pair's interface and its source item.
template <class Interface, class Item>
class CSCSourceEditorHostOf : public CSCEditorHost<CDlgSourceEditor, true, Interface> {
 public:
  using CSCEditorHost<CDlgSourceEditor, true, Interface>::CSCEditorHost;

  void SetDefaultFocus() override;

 protected:
  void BeforeInitData() override;

  void DoUpdateEngName(p2_com_source_data* source, const QString& oldName, const QString& newName) override;
  void DoUpdateNickName(p2_com_source_data* source, const QString& oldName, const QString& newName) override;
  void DoUpdateName(p2_com_source_data* source, const QString& oldName, const QString& newName) override;
  void DoUpdateOrder(p2_com_source_data* source, const int& oldNumber, const int& newNumber) override;
  void DoUpdateLevInput(p2_com_source_data* source, LevelInputChanges& changes) override;
  void DoAddSrc(p2_com_source_data* source) override;
};

class CSCSourceEditorCtrl : public CSCSourceEditorHostOf<CSCConfigControl, COnlineUpdateSrcItem> {
  Q_OBJECT

 public:
  explicit CSCSourceEditorCtrl(QWidget* parent = nullptr);
  ~CSCSourceEditorCtrl() override;
};

}  // namespace VkControl
