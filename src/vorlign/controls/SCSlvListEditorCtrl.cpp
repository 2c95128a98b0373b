/*
 * Turns edits of salvo include lists into queued change items. The rename, flag and member hooks
 * forward to the includelistitems helpers, while a new list goes straight to
 * entitychanges::QueueAdd. The templates hold no state and differ between the two families just in
 * the interface and item types.
 */
#include "vorlign/controls/SCSlvListEditorCtrl.h"

#include "vorlign/controls/SCIncludeListItems.h"
#include "vorlign/core/VkException.h"
#include "vorlign/onlineupdate/OnlineUpdateSVIncListItem.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateSVIncListItem.h"

namespace VkControl {

template <class Interface, class Item>
void CSCSlvListEditorHostOf<Interface, Item>::DoUpdateSVIncListName(p2_salvo_inc_list_data* list,
                                                                    const QString& oldName, const QString& newName) {
  VK_TRY
    includelistitems::UpdateName<Item, Interface>(*this, list, oldName, newName);
  VK_CATCH_VOID("CSCSlvListEditorHostOf::DoUpdateSVIncListName()")
}

// Both words are passed on whole, before and after the edit; the hook itself neither compares them
// nor picks out bits.
template <class Interface, class Item>
void CSCSlvListEditorHostOf<Interface, Item>::DoUpdateSVIncFlag(p2_salvo_inc_list_data* list, int oldWord,
                                                                int newWord) {
  VK_TRY
    includelistitems::UpdateUndo<Item, Interface>(*this, list, oldWord, newWord);
  VK_CATCH_VOID("CSCSlvListEditorHostOf::DoUpdateSVIncFlag()")
}

template <class Interface, class Item>
void CSCSlvListEditorHostOf<Interface, Item>::DoUpdateSVFlags(p2_salvo_inc_list_data* list, SvListChanges& changes) {
  VK_TRY
    includelistitems::UpdateMembers<Item, Interface>(*this, list, changes);
  VK_CATCH_VOID("CSCSlvListEditorHostOf::DoUpdateSVFlags()")
}

template <class Interface, class Item>
void CSCSlvListEditorHostOf<Interface, Item>::DoAddSVIncList(p2_salvo_inc_list_data* list) {
  VK_TRY
    entitychanges::QueueAdd<Item, Interface>(*this, list);
  VK_CATCH_VOID("CSCSlvListEditorHostOf::DoAddSVIncList()")
}

// A family without a line here would leave the hooks undefined at link time, since their bodies
// are not in the header.
template class CSCSlvListEditorHostOf<CSCConfigControl, COnlineUpdateSVIncListItem>;
template class CSCSlvListEditorHostOf<CSCinSSSCConfigControl, CSSSCOnlineUpdateSVIncListItem>;

CSCSlvListEditorCtrl::CSCSlvListEditorCtrl(QWidget* parent) : CSCSlvListEditorHostOf(parent) {}
CSCSlvListEditorCtrl::~CSCSlvListEditorCtrl() = default;

}  // namespace VkControl
