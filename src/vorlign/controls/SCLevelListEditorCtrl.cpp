/*
 * Passes the level-list page's renames, member changes and new lists on to shared helpers, which
 * queue them as change items. Unlike the level page, which asks for its current record, these
 * hooks receive the affected list as an argument and hand on that same pointer.
 */
#include "vorlign/controls/SCLevelListEditorCtrl.h"

#include "vorlign/controls/SCIncludeListItems.h"
#include "vorlign/core/VkException.h"
#include "vorlign/onlineupdate/OnlineUpdateLevListItem.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateLevListItem.h"

namespace VkControl {

template <class Interface, class Item>
void CSCLevelListEditorHostOf<Interface, Item>::DoUpdateLevListName(p2_com_level_list_data* list,
                                                                    const QString& oldName, const QString& newName) {
  VK_TRY
    includelistitems::UpdateName<Item, Interface>(*this, list, oldName, newName);
  VK_CATCH_VOID("CSCLevelListEditorHostOf::DoUpdateLevListName()")
}

// The whole set of member changes goes to UpdateMembers in one call, as a non-const reference, so
// a caller should not count on the set being unchanged afterwards.
template <class Interface, class Item>
void CSCLevelListEditorHostOf<Interface, Item>::DoUpdateLevFlags(p2_com_level_list_data* list,
                                                                 LevelListChanges& changes) {
  VK_TRY
    includelistitems::UpdateMembers<Item, Interface>(*this, list, changes);
  VK_CATCH_VOID("CSCLevelListEditorHostOf::DoUpdateLevFlags()")
}

template <class Interface, class Item>
void CSCLevelListEditorHostOf<Interface, Item>::DoAddLevList(p2_com_level_list_data* list) {
  VK_TRY
    entitychanges::QueueAdd<Item, Interface>(*this, list);
  VK_CATCH_VOID("CSCLevelListEditorHostOf::DoAddLevList()")
}

// Keep these below the hook definitions, which they compile for the stand-alone and the
// small-scale pair.
template class CSCLevelListEditorHostOf<CSCConfigControl, COnlineUpdateLevListItem>;
template class CSCLevelListEditorHostOf<CSCinSSSCConfigControl, CSSSCOnlineUpdateLevListItem>;

CSCLevelListEditorCtrl::CSCLevelListEditorCtrl(QWidget* parent) : CSCLevelListEditorHostOf(parent) {}
CSCLevelListEditorCtrl::~CSCLevelListEditorCtrl() = default;

}  // namespace VkControl
