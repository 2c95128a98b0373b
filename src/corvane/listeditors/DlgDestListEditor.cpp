/*
 * Adapts the include-list editor to destination lists by handing it kDestListFamily and turning
 * the raw record bytes it reports into typed records for the Do... methods, which do nothing here.
 */
#include "corvane/listeditors/DlgDestListEditor.h"

namespace VkControl {

CDlgDestListEditor::CDlgDestListEditor(QWidget* parent) : CDlgIncludeListEditor(kDestListFamily, parent) {}

CDlgDestListEditor::~CDlgDestListEditor() = default;

void CDlgDestListEditor::ReportName(const std::vector<uint8_t>& list, const QString& oldName, const QString& newName) {
  auto record = ListRecord<p2_com_dest_inc_list_data>(list);
  DoUpdateDesIncListName(&record, oldName, newName);
}

void CDlgDestListEditor::ReportFlags(const std::vector<uint8_t>& list, Changes& changes) {
  // The typed record and the change list are locals, so the pointer and the reference passed on
  // are good only until DoUpdateDesFlags returns.
  auto record = ListRecord<p2_com_dest_inc_list_data>(list);
  auto typed = IncludeListChangesAs<DESLIST_DES_CHANGE>(changes);
  DoUpdateDesFlags(&record, typed);
}

void CDlgDestListEditor::ReportAdd(const std::vector<uint8_t>& list) {
  auto record = ListRecord<p2_com_dest_inc_list_data>(list);
  DoAddDesIncList(&record);
}

void CDlgDestListEditor::DoUpdateDesIncListName(p2_com_dest_inc_list_data*, const QString&, const QString&) {}
void CDlgDestListEditor::DoUpdateDesFlags(p2_com_dest_inc_list_data*, DesListChanges&) {}
void CDlgDestListEditor::DoAddDesIncList(p2_com_dest_inc_list_data*) {}

}  // namespace VkControl
