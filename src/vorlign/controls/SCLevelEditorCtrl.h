#pragma once
// The level editor page of a system controller (control type 21): every
// change of a stored level, and every new level, becomes one level change
// item for the online-update pane. The page keeps its place when the view
// moves its controls.
#include "corvane/editors/DlgLevelEditor.h"
#include "vorlign/controls/SCEditorHost.h"

class COnlineUpdateLevItem;

namespace VkControl {

// The level page's hooks over the pair's interface and its level item.
template <class Interface, class Item>
class CSCLevelEditorHostOf : public CSCEditorHost<CDlgLevelEditor, false, Interface> {
 public:
  using CSCEditorHost<CDlgLevelEditor, false, Interface>::CSCEditorHost;

 protected:
  void DoUpdateNickName(const QString& oldText, const QString& newText) override;
  void DoUpdateName(const QString& oldText, const QString& newText) override;
  void DoUpdateInput(int oldCount, int newCount) override;
  void DoUpdateOutput(int oldCount, int newCount) override;
  void DoUpdateChopMode(int oldChop, int newChop, int oldPort, int newPort) override;
  void DoUpdateDescription(const QString& oldText, const QString& newText) override;
  void DoAddLevel() override;
};

class CSCLevelEditorCtrl : public CSCLevelEditorHostOf<CSCConfigControl, COnlineUpdateLevItem> {
  Q_OBJECT

 public:
  explicit CSCLevelEditorCtrl(QWidget* parent = nullptr);
  ~CSCLevelEditorCtrl() override;
};

}  // namespace VkControl
