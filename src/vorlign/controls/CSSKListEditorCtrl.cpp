#include "vorlign/controls/CSSKListEditorCtrl.h"

#include "vorlign/core/VkException.h"
#include "vorlign/onlineupdate/OnlineUpdateSKListItem.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateSKListItem.h"

namespace VkControl {

namespace csssklisteditorctrl {

// The item of the list with the panel type's name on both sides; the item
// has no flag of its own for key data, the marked key says it.
template <class Pane, class Item>
void QueueSKListItem(Item& item, const p2_salvo_key_list_data* rec, const QString& typeName) {
  if (rec) item.oldValues.panelTypeName = item.newValues.panelTypeName = typeName.toStdString();
  Pane::AddOnlineUpdateItem(item);
}

}  // namespace csssklisteditorctrl

using namespace csssklisteditorctrl;

template <class Interface, class Item>
void CSCSKListEditorHostOf<Interface, Item>::DoUpdateSalvoID(p2_salvo_key_list_data* rec, int key, int oldId,
                                                             int newId) {
  VK_TRY
    Item item;
    item.InitUpdateItem(rec);
    if (key >= 0) item.SetSalvoGroup(static_cast<size_t>(key), oldId, newId);
    QueueSKListItem<Interface>(item, rec,
                               rec ? this->GetPanelTypeName(static_cast<p2_panel_subtype>(rec->panelType)) : QString());
  VK_CATCH_VOID("CSCSKListEditorHostOf::DoUpdateSalvoID()")
}

template <class Interface, class Item>
void CSCSKListEditorHostOf<Interface, Item>::DoUpdateName(p2_salvo_key_list_data* rec, const QString& oldName,
                                                          const QString& newName) {
  VK_TRY
    Item item;
    item.InitUpdateItem(rec);
    item.nameChanged = 1;
    item.oldValues.name = oldName.toStdString();
    item.newValues.name = newName.toStdString();
    QueueSKListItem<Interface>(item, rec,
                               rec ? this->GetPanelTypeName(static_cast<p2_panel_subtype>(rec->panelType)) : QString());
  VK_CATCH_VOID("CSCSKListEditorHostOf::DoUpdateName()")
}

template <class Interface, class Item>
void CSCSKListEditorHostOf<Interface, Item>::DoAddSalvo(p2_salvo_key_list_data* rec) {
  VK_TRY
    Item item;
    item.InitAddItem(rec);
    QueueSKListItem<Interface>(item, rec,
                               rec ? this->GetPanelTypeName(static_cast<p2_panel_subtype>(rec->panelType)) : QString());
  VK_CATCH_VOID("CSCSKListEditorHostOf::DoAddSalvo()")
}

template class CSCSKListEditorHostOf<CSCConfigControl, COnlineUpdateSKListItem>;
template class CSCSKListEditorHostOf<CSCinSSSCConfigControl, CSSSCOnlineUpdateSKListItem>;

CCSSKListEditorCtrl::CCSSKListEditorCtrl(QWidget* parent) : CSCSKListEditorHostOf(parent) {}
CCSSKListEditorCtrl::~CCSSKListEditorCtrl() = default;

}  // namespace VkControl
