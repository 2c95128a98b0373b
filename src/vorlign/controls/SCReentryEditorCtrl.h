#pragma once
// The reentry editor page of a system controller (control type 26): every
// change of a stored reentry, and every new one, becomes one reentry change
// item for the online-update pane. The page keeps its place when the view
// moves its controls.
#include "corvane/editors/DlgReentryEditor.h"
#include "vorlign/controls/SCEditorHost.h"

namespace VkControl {

class CSCReentryEditorCtrl : public CSCEditorHost<CDlgReentryEditor, false> {
  Q_OBJECT

 public:
  explicit CSCReentryEditorCtrl(QWidget* parent = nullptr);
  ~CSCReentryEditorCtrl() override;

 protected:
  void DoUpdateName(p2_com_reentry_data* record, const QString& oldName, const QString& newName) override;
  void DoUpdateNickName(p2_com_reentry_data* record, const QString& oldName, const QString& newName) override;
  void DoUpdateEngName(p2_com_reentry_data* record, const QString& oldName, const QString& newName) override;
  void DoUpdateSrcNumber(p2_com_reentry_data* record, int oldNumber, int newNumber) override;
  void DoUpdateDesNumber(p2_com_reentry_data* record, int oldNumber, int newNumber) override;
  void DoAddReentry(p2_com_reentry_data* record) override;
};

}  // namespace VkControl
