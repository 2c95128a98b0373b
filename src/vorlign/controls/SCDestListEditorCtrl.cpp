#include "vorlign/controls/SCDestListEditorCtrl.h"

#include "vorlign/controls/SCIncludeListItems.h"
#include "vorlign/core/VkException.h"
#include "vorlign/onlineupdate/OnlineUpdateDesIncListItem.h"

namespace VkControl {

CSCDestListEditorCtrl::CSCDestListEditorCtrl(QWidget* parent) : CSCEditorHost(parent) {}
CSCDestListEditorCtrl::~CSCDestListEditorCtrl() = default;

void CSCDestListEditorCtrl::DoUpdateDesIncListName(p2_com_dest_inc_list_data* list, const QString& oldName,
                                                   const QString& newName) {
  VK_TRY
    includelistitems::UpdateName<COnlineUpdateDesIncListItem>(list, oldName, newName);
  VK_CATCH_VOID("CSCDestListEditorCtrl::DoUpdateDesIncListName()")
}

void CSCDestListEditorCtrl::DoUpdateDesFlags(p2_com_dest_inc_list_data* list, DesListChanges& changes) {
  VK_TRY
    includelistitems::UpdateMembers<COnlineUpdateDesIncListItem>(list, changes);
  VK_CATCH_VOID("CSCDestListEditorCtrl::DoUpdateDesFlags()")
}

void CSCDestListEditorCtrl::DoAddDesIncList(p2_com_dest_inc_list_data* list) {
  VK_TRY
    includelistitems::Add<COnlineUpdateDesIncListItem>(list);
  VK_CATCH_VOID("CSCDestListEditorCtrl::DoAddDesIncList()")
}

}  // namespace VkControl
