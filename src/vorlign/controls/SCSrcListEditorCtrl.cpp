/*
 * Turns renames, membership changes and new lists of the source include-list editor into change
 * items for the online-update pane. Each hook forwards the list record to a shared helper, with
 * Item choosing the kind of change item and Interface the pane that receives it. The hooks hold no
 * state of their own.
 */
#include "vorlign/controls/SCSrcListEditorCtrl.h"

#include "vorlign/controls/SCIncludeListItems.h"
#include "vorlign/core/VkException.h"
#include "vorlign/onlineupdate/OnlineUpdateSrcIncListItem.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateSrcIncListItem.h"

namespace VkControl {

template <class Interface, class Item>
void CSCSrcListEditorHostOf<Interface, Item>::DoUpdateSrcIncListName(p2_com_source_inc_list_data* list,
                                                                     const QString& oldName, const QString& newName) {
  VK_TRY
    includelistitems::UpdateName<Item, Interface>(*this, list, oldName, newName);
  VK_CATCH_VOID("CSCSrcListEditorHostOf::DoUpdateSrcIncListName()")
}

template <class Interface, class Item>
void CSCSrcListEditorHostOf<Interface, Item>::DoUpdateSrcFlags(p2_com_source_inc_list_data* list,
                                                               SrcListChanges& changes) {
  VK_TRY
    includelistitems::UpdateMembers<Item, Interface>(*this, list, changes);
  VK_CATCH_VOID("CSCSrcListEditorHostOf::DoUpdateSrcFlags()")
}

// Unlike the source editor's add hook, this one passes no extra initialiser, so nothing is set on
// the item here beyond what QueueAdd does with the list.
template <class Interface, class Item>
void CSCSrcListEditorHostOf<Interface, Item>::DoAddSrcIncList(p2_com_source_inc_list_data* list) {
  VK_TRY
    entitychanges::QueueAdd<Item, Interface>(*this, list);
  VK_CATCH_VOID("CSCSrcListEditorHostOf::DoAddSrcIncList()")
}

// Other source files see only the declarations, so both pairings must be instantiated here to
// link.
template class CSCSrcListEditorHostOf<CSCConfigControl, COnlineUpdateSrcIncListItem>;
template class CSCSrcListEditorHostOf<CSCinSSSCConfigControl, CSSSCOnlineUpdateSrcIncListItem>;

CSCSrcListEditorCtrl::CSCSrcListEditorCtrl(QWidget* parent) : CSCSrcListEditorHostOf(parent) {}
CSCSrcListEditorCtrl::~CSCSrcListEditorCtrl() = default;

}  // namespace VkControl
