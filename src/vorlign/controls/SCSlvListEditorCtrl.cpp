#include "vorlign/controls/SCSlvListEditorCtrl.h"

#include "vorlign/controls/SCIncludeListItems.h"
#include "vorlign/core/VkException.h"
#include "vorlign/onlineupdate/OnlineUpdateSVIncListItem.h"

namespace VkControl {

CSCSlvListEditorCtrl::CSCSlvListEditorCtrl(QWidget* parent) : CSCEditorHost(parent) {}
CSCSlvListEditorCtrl::~CSCSlvListEditorCtrl() = default;

void CSCSlvListEditorCtrl::DoUpdateSVIncListName(p2_salvo_inc_list_data* list, const QString& oldName,
                                                 const QString& newName) {
  VK_TRY
    includelistitems::UpdateName<COnlineUpdateSVIncListItem>(list, oldName, newName);
  VK_CATCH_VOID("CSCSlvListEditorCtrl::DoUpdateSVIncListName()")
}

void CSCSlvListEditorCtrl::DoUpdateSVIncFlag(p2_salvo_inc_list_data* list, int oldWord, int newWord) {
  VK_TRY
    includelistitems::UpdateUndo<COnlineUpdateSVIncListItem>(list, oldWord, newWord);
  VK_CATCH_VOID("CSCSlvListEditorCtrl::DoUpdateSVIncFlag()")
}

void CSCSlvListEditorCtrl::DoUpdateSVFlags(p2_salvo_inc_list_data* list, SvListChanges& changes) {
  VK_TRY
    includelistitems::UpdateMembers<COnlineUpdateSVIncListItem>(list, changes);
  VK_CATCH_VOID("CSCSlvListEditorCtrl::DoUpdateSVFlags()")
}

void CSCSlvListEditorCtrl::DoAddSVIncList(p2_salvo_inc_list_data* list) {
  VK_TRY
    includelistitems::Add<COnlineUpdateSVIncListItem>(list);
  VK_CATCH_VOID("CSCSlvListEditorCtrl::DoAddSVIncList()")
}

}  // namespace VkControl
