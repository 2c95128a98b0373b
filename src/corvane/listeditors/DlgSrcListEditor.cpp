/*
 * Passes the shared include-list editor's reports on to typed hooks for source include lists. The
 * raw list bytes become a local record, and its address is handed to the hook for a rename, a flag
 * change or a new list. Unlike the salvo editor, this class overrides no undo report.
 */
#include "corvane/listeditors/DlgSrcListEditor.h"

namespace VkControl {

CDlgSrcListEditor::CDlgSrcListEditor(QWidget* parent) : CDlgIncludeListEditor(kSrcListFamily, parent) {}

CDlgSrcListEditor::~CDlgSrcListEditor() = default;

void CDlgSrcListEditor::ReportName(const std::vector<uint8_t>& list, const QString& oldName, const QString& newName) {
  auto record = ListRecord<p2_com_source_inc_list_data>(list);
  DoUpdateSrcIncListName(&record, oldName, newName);
}

void CDlgSrcListEditor::ReportFlags(const std::vector<uint8_t>& list, Changes& changes) {
  auto record = ListRecord<p2_com_source_inc_list_data>(list);
  // The changes are converted to the source kind first, because the hook takes only that type; the
  // result lives until this method returns.
  auto typed = IncludeListChangesAs<SRCLIST_SRC_CHANGE>(changes);
  DoUpdateSrcFlags(&record, typed);
}

void CDlgSrcListEditor::ReportAdd(const std::vector<uint8_t>& list) {
  auto record = ListRecord<p2_com_source_inc_list_data>(list);
  DoAddSrcIncList(&record);
}

void CDlgSrcListEditor::DoUpdateSrcIncListName(p2_com_source_inc_list_data*, const QString&, const QString&) {}
void CDlgSrcListEditor::DoUpdateSrcFlags(p2_com_source_inc_list_data*, SrcListChanges&) {}
void CDlgSrcListEditor::DoAddSrcIncList(p2_com_source_inc_list_data*) {}

}  // namespace VkControl
