#include "vorlign/controls/SCLevelListEditorCtrl.h"

#include "vorlign/controls/SCIncludeListItems.h"
#include "vorlign/core/VkException.h"
#include "vorlign/onlineupdate/OnlineUpdateLevListItem.h"

namespace VkControl {

CSCLevelListEditorCtrl::CSCLevelListEditorCtrl(QWidget* parent) : CSCEditorHost(parent) {}
CSCLevelListEditorCtrl::~CSCLevelListEditorCtrl() = default;

void CSCLevelListEditorCtrl::DoUpdateLevListName(p2_com_level_list_data* list, const QString& oldName,
                                                 const QString& newName) {
  VK_TRY
    includelistitems::UpdateName<COnlineUpdateLevListItem>(list, oldName, newName);
  VK_CATCH_VOID("CSCLevelListEditorCtrl::DoUpdateLevListName()")
}

void CSCLevelListEditorCtrl::DoUpdateLevFlags(p2_com_level_list_data* list, LevelListChanges& changes) {
  VK_TRY
    includelistitems::UpdateMembers<COnlineUpdateLevListItem>(list, changes);
  VK_CATCH_VOID("CSCLevelListEditorCtrl::DoUpdateLevFlags()")
}

void CSCLevelListEditorCtrl::DoAddLevList(p2_com_level_list_data* list) {
  VK_TRY
    includelistitems::Add<COnlineUpdateLevListItem>(list);
  VK_CATCH_VOID("CSCLevelListEditorCtrl::DoAddLevList()")
}

}  // namespace VkControl
