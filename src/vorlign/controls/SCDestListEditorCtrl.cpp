/*
 * Reports renames, member moves and new destination include lists as change items, leaving the
 * work to the shared include-list and entity helpers. Interface selects the pane that receives the
 * item, and Item the type that is built.
 */
#include "vorlign/controls/SCDestListEditorCtrl.h"

#include "vorlign/controls/SCIncludeListItems.h"
#include "vorlign/core/VkException.h"
#include "vorlign/onlineupdate/OnlineUpdateDesIncListItem.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateDesIncListItem.h"

namespace VkControl {

template <class Interface, class Item>
void CSCDestListEditorHostOf<Interface, Item>::DoUpdateDesIncListName(p2_com_dest_inc_list_data* list,
                                                                      const QString& oldName, const QString& newName) {
  // The helper's marking lambda returns nothing, so QueueUpdate queues a rename unconditionally,
  // unlike a member move.
  VK_TRY
    includelistitems::UpdateName<Item, Interface>(*this, list, oldName, newName);
  VK_CATCH_VOID("CSCDestListEditorHostOf::DoUpdateDesIncListName()")
}

template <class Interface, class Item>
void CSCDestListEditorHostOf<Interface, Item>::DoUpdateDesFlags(p2_com_dest_inc_list_data* list,
                                                                DesListChanges& changes) {
  VK_TRY
    includelistitems::UpdateMembers<Item, Interface>(*this, list, changes);
  VK_CATCH_VOID("CSCDestListEditorHostOf::DoUpdateDesFlags()")
}

template <class Interface, class Item>
void CSCDestListEditorHostOf<Interface, Item>::DoAddDesIncList(p2_com_dest_inc_list_data* list) {
  // No fill step is passed, so the item holds just what InitAddItem takes from the list.
  VK_TRY
    entitychanges::QueueAdd<Item, Interface>(*this, list);
  VK_CATCH_VOID("CSCDestListEditorHostOf::DoAddDesIncList()")
}

// Both pairings are instantiated here because the hook bodies are not in the header.
template class CSCDestListEditorHostOf<CSCConfigControl, COnlineUpdateDesIncListItem>;
template class CSCDestListEditorHostOf<CSCinSSSCConfigControl, CSSSCOnlineUpdateDesIncListItem>;

CSCDestListEditorCtrl::CSCDestListEditorCtrl(QWidget* parent) : CSCDestListEditorHostOf(parent) {}
CSCDestListEditorCtrl::~CSCDestListEditorCtrl() = default;

}  // namespace VkControl
