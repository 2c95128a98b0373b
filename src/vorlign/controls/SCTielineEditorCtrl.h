#pragma once
// The tieline editor page of a system controller (control type 27): every
// change of a stored tieline, and every new one, becomes one tieline change
// item for the online-update pane, built from the tieline the page edits.
// The page keeps its place when the view moves its controls.
#include "corvane/editors/DlgTielineEditor.h"
#include "vorlign/controls/SCEditorHost.h"

namespace VkControl {

class CSCTielineEditorCtrl : public CSCEditorHost<CDlgTielineEditor, false> {
  Q_OBJECT

 public:
  explicit CSCTielineEditorCtrl(QWidget* parent = nullptr);
  ~CSCTielineEditorCtrl() override;

 protected:
  void DoUpdateEngName(const QString& oldText, const QString& newText) override;
  void DoUpdateNickName(const QString& oldText, const QString& newText) override;
  void DoUpdateName(const QString& oldText, const QString& newText) override;
  void DoUpdateOutputLev(int oldLevelId, int newLevelId, const QString& oldLevelName,
                         const QString& newLevelName) override;
  void DoUpdateOutputNum(int oldNumber, int newNumber) override;
  void DoUpdateInputLev(int oldLevelId, int newLevelId, const QString& oldLevelName,
                        const QString& newLevelName) override;
  void DoUpdateInputNum(int oldNumber, int newNumber) override;
  void DoAddTieline() override;
};

}  // namespace VkControl
