/*
 * Passes the shared include-list editor's reports on to typed hooks for salvo include lists. Each
 * report arrives with the list as raw bytes, which are turned into a local record whose address
 * goes to the matching hook. The hook bodies are empty, so the page also works when nothing
 * overrides them.
 */
#include "corvane/listeditors/DlgSlvListEditor.h"

namespace VkControl {

CDlgSlvListEditor::CDlgSlvListEditor(QWidget* parent) : CDlgIncludeListEditor(kSlvListFamily, parent) {}

CDlgSlvListEditor::~CDlgSlvListEditor() = default;

void CDlgSlvListEditor::ReportName(const std::vector<uint8_t>& list, const QString& oldName, const QString& newName) {
  auto record = ListRecord<p2_salvo_inc_list_data>(list);
  DoUpdateSVIncListName(&record, oldName, newName);
}

void CDlgSlvListEditor::ReportUndo(const std::vector<uint8_t>& list, int oldWord, int newWord) {
  auto record = ListRecord<p2_salvo_inc_list_data>(list);
  DoUpdateSVIncFlag(&record, oldWord, newWord);
}

void CDlgSlvListEditor::ReportFlags(const std::vector<uint8_t>& list, Changes& changes) {
  auto record = ListRecord<p2_salvo_inc_list_data>(list);
  // The hook gets this local set of changes by reference; nothing here writes it back into the
  // caller's changes.
  auto typed = IncludeListChangesAs<SVLIST_SVG_CHANGE>(changes);
  DoUpdateSVFlags(&record, typed);
}

void CDlgSlvListEditor::ReportAdd(const std::vector<uint8_t>& list) {
  auto record = ListRecord<p2_salvo_inc_list_data>(list);
  DoAddSVIncList(&record);
}

void CDlgSlvListEditor::DoUpdateSVIncListName(p2_salvo_inc_list_data*, const QString&, const QString&) {}
void CDlgSlvListEditor::DoUpdateSVIncFlag(p2_salvo_inc_list_data*, int, int) {}
void CDlgSlvListEditor::DoUpdateSVFlags(p2_salvo_inc_list_data*, SvListChanges&) {}
void CDlgSlvListEditor::DoAddSVIncList(p2_salvo_inc_list_data*) {}

}  // namespace VkControl
