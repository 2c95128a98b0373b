#pragma once
// The editor of a system controller's source include lists: which sources (and reentries) a panel may use. The shared
// implementation does the work; this class names the kind and its hooks,
// which the control host overrides. A hook's record and changes are valid
// only during the call.
#include "corvane/listeditors/DlgIncludeListEditor.h"
#include "corvane/model/P2ConfigRecords.h"

namespace VkControl {

class CDlgSrcListEditor : public CDlgIncludeListEditor {
  Q_OBJECT

 public:
  explicit CDlgSrcListEditor(QWidget* parent = nullptr);
  ~CDlgSrcListEditor() override;

 protected:
  // Hooks, called after the configuration has stored the change; empty here.
  virtual void DoUpdateSrcIncListName(p2_com_source_inc_list_data* list, const QString& oldName,
                                      const QString& newName);
  virtual void DoUpdateSrcFlags(p2_com_source_inc_list_data* list, SrcListChanges& changes);
  virtual void DoAddSrcIncList(p2_com_source_inc_list_data* list);

 private:
  void ReportName(const std::vector<uint8_t>& list, const QString& oldName, const QString& newName) override;
  void ReportFlags(const std::vector<uint8_t>& list, Changes& changes) override;
  void ReportAdd(const std::vector<uint8_t>& list) override;
};

}  // namespace VkControl
