/*
 * Serves level lists through the shared include-list editor: the constructor hands over the level
 * family row, and the Report overrides turn the raw record bytes into a typed record for the
 * matching Do hook, whose body here is empty.
 */
#include "corvane/listeditors/DlgLevelListEditor.h"

namespace VkControl {

CDlgLevelListEditor::CDlgLevelListEditor(QWidget* parent) : CDlgIncludeListEditor(kLevelListFamily, parent) {}

CDlgLevelListEditor::~CDlgLevelListEditor() = default;

void CDlgLevelListEditor::ReportName(const std::vector<uint8_t>& list, const QString& oldName, const QString& newName) {
  // The hook gets a pointer to this local copy, valid only during the call; what it writes there
  // does not reach the list.
  auto record = ListRecord<p2_com_level_list_data>(list);
  DoUpdateLevListName(&record, oldName, newName);
}

void CDlgLevelListEditor::ReportFlags(const std::vector<uint8_t>& list, Changes& changes) {
  auto record = ListRecord<p2_com_level_list_data>(list);
  auto typed = IncludeListChangesAs<LEVELLIST_LEVEL_CHANGE>(changes);
  DoUpdateLevFlags(&record, typed);
}

void CDlgLevelListEditor::ReportAdd(const std::vector<uint8_t>& list) {
  auto record = ListRecord<p2_com_level_list_data>(list);
  DoAddLevList(&record);
}

void CDlgLevelListEditor::DoUpdateLevListName(p2_com_level_list_data*, const QString&, const QString&) {}
void CDlgLevelListEditor::DoUpdateLevFlags(p2_com_level_list_data*, LevelListChanges&) {}
void CDlgLevelListEditor::DoAddLevList(p2_com_level_list_data*) {}

}  // namespace VkControl
