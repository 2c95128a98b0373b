#pragma once
// The salvo editor page of a system controller (control type 29): a group
// change becomes one salvo-group change item, an entry change one
// salvo-entry item carrying the group's engineering name, for the
// online-update pane.
#include "corvane/editors/DlgSalvoEditor.h"
#include "vorlign/controls/SCEditorHost.h"

namespace VkControl {

class CSCSalvoEditorCtrl : public CSCEditorHost<CDlgSalvoEditor> {
  Q_OBJECT

 public:
  explicit CSCSalvoEditorCtrl(QWidget* parent = nullptr);
  ~CSCSalvoEditorCtrl() override;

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

}  // namespace VkControl
