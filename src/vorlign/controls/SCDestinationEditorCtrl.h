#pragma once
// The destination editor page of a system controller (control type 25): every
// edit of the editor becomes one destination change item for the online-update
// pane.
#include "corvane/editors/DlgDestinationEditor.h"
#include "vorlign/controls/SCEditorHost.h"

class COnlineUpdateDesItem;

namespace VkControl {

// The destination page's hooks over the pair's interface and its destination
// item.
template <class Interface, class Item>
class CSCDestinationEditorHostOf : public CSCEditorHost<CDlgDestinationEditor, true, Interface> {
 public:
  using CSCEditorHost<CDlgDestinationEditor, true, Interface>::CSCEditorHost;

  void SetDefaultFocus() override;

 protected:
  void BeforeInitData() override;

  void DoUpdateEngName(p2_com_destination_data* dest, const QString& oldName, const QString& newName) override;
  void DoUpdateNickName(p2_com_destination_data* dest, const QString& oldName, const QString& newName) override;
  void DoUpdateName(p2_com_destination_data* dest, const QString& oldName, const QString& newName) override;
  void DoUpdateOrder(p2_com_destination_data* dest, const int& oldNumber, const int& newNumber) override;
  void DoUpdateLevOutput(p2_com_destination_data* dest, LevelOutputChanges& changes) override;
  void DoAddDest(p2_com_destination_data* dest) override;
};

class CSCDestinationEditorCtrl : public CSCDestinationEditorHostOf<CSCConfigControl, COnlineUpdateDesItem> {
  Q_OBJECT

 public:
  explicit CSCDestinationEditorCtrl(QWidget* parent = nullptr);
  ~CSCDestinationEditorCtrl() override;
};

}  // namespace VkControl
