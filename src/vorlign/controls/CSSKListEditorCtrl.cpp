/*
 * Turns the list editor's hooks into change items. Each hook hands QueueUpdate or QueueAdd a small
 * function that fills the item it is given with the old and new values and the panel type's name.
 * The same bodies serve two pairs of interface and item type, so a change made here reaches both.
 */
#include "vorlign/controls/CSSKListEditorCtrl.h"

#include "vorlign/controls/SCEntityChanges.h"
#include "vorlign/core/VkException.h"
#include "vorlign/onlineupdate/OnlineUpdateSKListItem.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateSKListItem.h"

namespace VkControl {

namespace csssklisteditorctrl {

// The panel type's name on both sides of an item of the list.
template <class Item>
void SetTypeName(Item& item, const p2_salvo_key_list_data* rec, const QString& typeName) {
  // Old and new receive the same text, so the two sides cannot differ in it; without a record both
  // keep what they had.
  if (rec) item.oldValues.panelTypeName = item.newValues.panelTypeName = typeName.toStdString();
}

}  // namespace csssklisteditorctrl

using namespace csssklisteditorctrl;

// The item has no flag of its own for key data: the marked key says it, and
// a key outside the item's keys queues nothing.
template <class Interface, class Item>
void CSCSKListEditorHostOf<Interface, Item>::DoUpdateSalvoID(p2_salvo_key_list_data* rec, int key, int oldId,
                                                             int newId) {
  VK_TRY
    entitychanges::QueueUpdate<Item, Interface>(*this, rec, [&](Item& item) {
      // The test for a negative key has to come before the cast, since -1 as size_t would become
      // the largest possible index. The type name is filled in only after SetSalvoGroup has
      // accepted the key.
      if (key < 0 || !item.SetSalvoGroup(static_cast<size_t>(key), oldId, newId)) return false;
      SetTypeName(item, rec, TypeName(rec));
      return true;
    });
  VK_CATCH_VOID("CSCSKListEditorHostOf::DoUpdateSalvoID()")
}

template <class Interface, class Item>
void CSCSKListEditorHostOf<Interface, Item>::DoUpdateName(p2_salvo_key_list_data* rec, const QString& oldName,
                                                          const QString& newName) {
  VK_TRY
    entitychanges::QueueUpdate<Item, Interface>(*this, rec, [&](Item& item) {
      // A rename needs this explicit flag, while a key change is told by the marked key. The
      // function returns nothing because it has no case to refuse.
      item.nameChanged = 1;
      item.oldValues.name = oldName.toStdString();
      item.newValues.name = newName.toStdString();
      SetTypeName(item, rec, TypeName(rec));
    });
  VK_CATCH_VOID("CSCSKListEditorHostOf::DoUpdateName()")
}

template <class Interface, class Item>
void CSCSKListEditorHostOf<Interface, Item>::DoAddSalvo(p2_salvo_key_list_data* rec) {
  VK_TRY
    entitychanges::QueueAdd<Item, Interface>(*this, rec, [&](Item& item) { SetTypeName(item, rec, TypeName(rec)); });
  VK_CATCH_VOID("CSCSKListEditorHostOf::DoAddSalvo()")
}

template <class Interface, class Item>
QString CSCSKListEditorHostOf<Interface, Item>::TypeName(const p2_salvo_key_list_data* rec) {
  return rec ? CSCSKListEditorHostOf::GetPanelTypeName(static_cast<p2_panel_subtype>(rec->panelType)) : QString();
}

// The member bodies exist only in this source file, so a pair of interface and item that is not
// instantiated here would compile against the header and then fail to link.
template class CSCSKListEditorHostOf<CSCConfigControl, COnlineUpdateSKListItem>;
template class CSCSKListEditorHostOf<CSCinSSSCConfigControl, CSSSCOnlineUpdateSKListItem>;

CCSSKListEditorCtrl::CCSSKListEditorCtrl(QWidget* parent) : CSCSKListEditorHostOf(parent) {}
CCSSKListEditorCtrl::~CCSSKListEditorCtrl() = default;

}  // namespace VkControl
