#pragma once
// The salvo editor page of a system controller (control type 29): a group
// change becomes one salvo-group change item, an entry change one
// salvo-entry item carrying the group's engineering name, for the
// online-update pane.
#include "corvane/editors/DlgSalvoEditor.h"
#include "vorlign/controls/SCEditorHost.h"

class COnlineUpdateSvgItem;
class COnlineUpdateSvEntryItem;

namespace VkControl {

// The salvo page's hooks over the pair's interface and its salvo-group and
// salvo-entry items.
template <class Interface, class GroupItem, class EntryItem>
class CSCSalvoEditorHostOf : public CSCEditorHost<CDlgSalvoEditor, true, Interface> {
 public:
  using CSCEditorHost<CDlgSalvoEditor, true, Interface>::CSCEditorHost;

 protected:
  void DoUpdateSvgEngName(p2_salvo_group_data* group, const QString& oldName, const QString& newName) override;
  void DoUpdateSvgNickName(p2_salvo_group_data* group, const QString& oldName, const QString& newName) override;
  void DoUpdateSvgName(p2_salvo_group_data* group, const QString& oldName, const QString& newName) override;
  void DoAddSvg(p2_salvo_group_data* group) override;
  void DoUpdateSveDesID(p2_com_salvo_entry_data* entry, const QString& groupEngName, int oldDest, int newDest,
                        const QString& oldDestName, const QString& newDestName) override;
  void DoUpdateSveSrcID(p2_com_salvo_entry_data* entry, const QString& groupEngName, SalvoSrcChanges& changes) override;
  void DoAddSve(p2_com_salvo_entry_data* entry, const QString& groupEngName) override;
};

class CSCSalvoEditorCtrl
    : public CSCSalvoEditorHostOf<CSCConfigControl, COnlineUpdateSvgItem, COnlineUpdateSvEntryItem> {
  Q_OBJECT

 public:
  explicit CSCSalvoEditorCtrl(QWidget* parent = nullptr);
  ~CSCSalvoEditorCtrl() override;
};

}  // namespace VkControl
