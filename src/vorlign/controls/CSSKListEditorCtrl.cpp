#include "vorlign/controls/CSSKListEditorCtrl.h"

#include "vorlign/core/VkException.h"
#include "vorlign/onlineupdate/OnlineUpdateSKListItem.h"

namespace VkControl {

namespace csssklisteditorctrl {

// The item of the list with the panel type's name on both sides; the item
// has no flag of its own for key data, the marked key says it.
void QueueSKListItem(COnlineUpdateSKListItem& item, const p2_salvo_key_list_data* rec, const QString& typeName) {
  if (rec) item.oldValues.panelTypeName = item.newValues.panelTypeName = typeName.toStdString();
  CSCConfigControl::AddOnlineUpdateItem(item);
}

}  // namespace csssklisteditorctrl

using namespace csssklisteditorctrl;

CCSSKListEditorCtrl::CCSSKListEditorCtrl(QWidget* parent) : CSCEditorHost(parent) {}
CCSSKListEditorCtrl::~CCSSKListEditorCtrl() = default;

void CCSSKListEditorCtrl::DoUpdateSalvoID(p2_salvo_key_list_data* rec, int key, int oldId, int newId) {
  VK_TRY
    COnlineUpdateSKListItem item;
    item.InitUpdateItem(rec);
    if (key >= 0) item.SetSalvoGroup(static_cast<size_t>(key), oldId, newId);
    QueueSKListItem(item, rec, rec ? GetPanelTypeName(static_cast<p2_panel_subtype>(rec->panelType)) : QString());
  VK_CATCH_VOID("CCSSKListEditorCtrl::DoUpdateSalvoID()")
}

void CCSSKListEditorCtrl::DoUpdateName(p2_salvo_key_list_data* rec, const QString& oldName, const QString& newName) {
  VK_TRY
    COnlineUpdateSKListItem item;
    item.InitUpdateItem(rec);
    item.nameChanged = 1;
    item.oldValues.name = oldName.toStdString();
    item.newValues.name = newName.toStdString();
    QueueSKListItem(item, rec, rec ? GetPanelTypeName(static_cast<p2_panel_subtype>(rec->panelType)) : QString());
  VK_CATCH_VOID("CCSSKListEditorCtrl::DoUpdateName()")
}

void CCSSKListEditorCtrl::DoAddSalvo(p2_salvo_key_list_data* rec) {
  VK_TRY
    COnlineUpdateSKListItem item;
    item.InitAddItem(rec);
    QueueSKListItem(item, rec, rec ? GetPanelTypeName(static_cast<p2_panel_subtype>(rec->panelType)) : QString());
  VK_CATCH_VOID("CCSSKListEditorCtrl::DoAddSalvo()")
}

}  // namespace VkControl
