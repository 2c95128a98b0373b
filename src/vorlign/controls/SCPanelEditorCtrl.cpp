#include "vorlign/controls/SCPanelEditorCtrl.h"

#include <cstring>
#include <functional>

#include "vorlign/core/VkException.h"
#include "vorlign/onlineupdate/OnlineUpdatePanelItem.h"

namespace VkControl {

namespace scpaneleditorctrl {

using Values = OnlineUpdatePanelValues;

std::string TypeName(int32_t type) {
  return CDlgPanelEditor::GetPanelTypeName(static_cast<p2_panel_subtype>(type)).toStdString();
}

// One Updated item of the panel with one attribute marked; the panel
// model's name goes with the settings up to the default destination.
void QueuePanelChange(const p2_com_panel_data* rec, size_t attribute, bool withTypeName,
                      const std::function<void(Values&, bool isNew)>& put) {
  COnlineUpdatePanelItem item;
  item.InitUpdateItem(rec);
  item.changed[attribute] = 1;
  if (withTypeName && rec) item.oldValues.panelTypeName = item.newValues.panelTypeName = TypeName(rec->panelType);
  put(item.oldValues, false);
  put(item.newValues, true);
  CSCConfigControl::AddOnlineUpdateItem(item);
}

void QueueNumber(const p2_com_panel_data* rec, size_t attribute, bool withTypeName, int32_t Values::*field,
                 int oldValue, int newValue) {
  QueuePanelChange(rec, attribute, withTypeName,
                   [&](Values& v, bool isNew) { v.*field = isNew ? newValue : oldValue; });
}

void QueueText(const p2_com_panel_data* rec, size_t attribute, bool withTypeName, std::string Values::*field,
               const QString& oldText, const QString& newText) {
  QueuePanelChange(rec, attribute, withTypeName,
                   [&](Values& v, bool isNew) { v.*field = (isNew ? newText : oldText).toStdString(); });
}

void QueueNamedId(const p2_com_panel_data* rec, size_t attribute, bool withTypeName, int32_t Values::*id,
                  std::string Values::*name, int oldId, int newId, const QString& oldName, const QString& newName) {
  QueuePanelChange(rec, attribute, withTypeName, [&](Values& v, bool isNew) {
    v.*id = isNew ? newId : oldId;
    v.*name = (isNew ? newName : oldName).toStdString();
  });
}

// The address block as the item carries it: only the IPv4 address (network
// order) at byte 1.
OnlineUpdateAddressBlock AddressBlock(unsigned long address) {
  OnlineUpdateAddressBlock block{};
  const auto value = static_cast<uint32_t>(address);
  std::memcpy(block.data() + 1, &value, sizeof value);
  return block;
}

}  // namespace scpaneleditorctrl

using namespace scpaneleditorctrl;

CSCPanelEditorCtrl::CSCPanelEditorCtrl(QWidget* parent) : CSCEditorHost(parent) {}
CSCPanelEditorCtrl::~CSCPanelEditorCtrl() = default;

void CSCPanelEditorCtrl::DoUpdateName(p2_com_panel_data* rec, const QString& oldName, const QString& newName) {
  VK_TRY
    QueueText(rec, PANEL_ATTR_NAME, true, &Values::name, oldName, newName);
  VK_CATCH_VOID("CSCPanelEditorCtrl::DoUpdateName()")
}

void CSCPanelEditorCtrl::DoUpdatePanelType(p2_com_panel_data* rec, p2_panel_subtype oldType, p2_panel_subtype newType) {
  VK_TRY
    QueueNamedId(rec, PANEL_ATTR_TYPE, false, &Values::panelType, &Values::panelTypeName, oldType, newType,
                 GetPanelTypeName(oldType), GetPanelTypeName(newType));
  VK_CATCH_VOID("CSCPanelEditorCtrl::DoUpdatePanelType()")
}

void CSCPanelEditorCtrl::DoUpdateIPAddr(p2_com_panel_data* rec, unsigned long oldAddr, unsigned long newAddr) {
  VK_TRY
    QueuePanelChange(rec, PANEL_ATTR_ADDRESS, true,
                     [&](Values& v, bool isNew) { v.address = AddressBlock(isNew ? newAddr : oldAddr); });
  VK_CATCH_VOID("CSCPanelEditorCtrl::DoUpdateIPAddr()")
}

void CSCPanelEditorCtrl::DoUpdateRequester(p2_com_panel_data* rec, int oldCode, int newCode) {
  VK_TRY
    QueueNumber(rec, PANEL_ATTR_REQUESTER_CODE, true, &Values::requesterCode, oldCode, newCode);
  VK_CATCH_VOID("CSCPanelEditorCtrl::DoUpdateRequester()")
}

void CSCPanelEditorCtrl::DoUpdateLockPriority(p2_com_panel_data* rec, uint16_t oldPriority, uint16_t newPriority) {
  VK_TRY
    QueueNumber(rec, PANEL_ATTR_LOCK_PRIORITY, true, &Values::lockPriority, oldPriority, newPriority);
  VK_CATCH_VOID("CSCPanelEditorCtrl::DoUpdateLockPriority()")
}

void CSCPanelEditorCtrl::DoUpdateDescription(p2_com_panel_data* rec, const QString& oldText, const QString& newText) {
  VK_TRY
    QueueText(rec, PANEL_ATTR_DESCRIPTION, true, &Values::description, oldText, newText);
  VK_CATCH_VOID("CSCPanelEditorCtrl::DoUpdateDescription()")
}

void CSCPanelEditorCtrl::DoUpdateStatusLevID(p2_com_panel_data* rec, int oldId, int newId, const QString& oldName,
                                             const QString& newName) {
  VK_TRY
    QueueNamedId(rec, PANEL_ATTR_STATUS_LEVEL, true, &Values::statusLevel, &Values::statusLevelText, oldId, newId,
                 oldName, newName);
  VK_CATCH_VOID("CSCPanelEditorCtrl::DoUpdateStatusLevID()")
}

void CSCPanelEditorCtrl::DoUpdateStatusMethod(p2_com_panel_data* rec, int oldMethod, int newMethod) {
  VK_TRY
    QueueNamedId(rec, PANEL_ATTR_STATUS_METHOD, true, &Values::statusMethod, &Values::statusMethodText, oldMethod,
                 newMethod, GetMethodName(oldMethod), GetMethodName(newMethod));
  VK_CATCH_VOID("CSCPanelEditorCtrl::DoUpdateStatusMethod()")
}

void CSCPanelEditorCtrl::DoUpdateLevelList(p2_com_panel_data* rec, int oldId, int newId, const QString& oldName,
                                           const QString& newName) {
  VK_TRY
    QueueNamedId(rec, PANEL_ATTR_LEVEL_LIST, true, &Values::levelList, &Values::levelListName, oldId, newId, oldName,
                 newName);
  VK_CATCH_VOID("CSCPanelEditorCtrl::DoUpdateLevelList()")
}

void CSCPanelEditorCtrl::DoUpdateSourceList(p2_com_panel_data* rec, int oldId, int newId, const QString& oldName,
                                            const QString& newName) {
  VK_TRY
    QueueNamedId(rec, PANEL_ATTR_SRC_INC_LIST, true, &Values::srcIncList, &Values::srcIncListName, oldId, newId,
                 oldName, newName);
  VK_CATCH_VOID("CSCPanelEditorCtrl::DoUpdateSourceList()")
}

void CSCPanelEditorCtrl::DoUpdateDestinationList(p2_com_panel_data* rec, int oldId, int newId, const QString& oldName,
                                                 const QString& newName) {
  VK_TRY
    QueueNamedId(rec, PANEL_ATTR_DEST_INC_LIST, true, &Values::destIncList, &Values::destIncListName, oldId, newId,
                 oldName, newName);
  VK_CATCH_VOID("CSCPanelEditorCtrl::DoUpdateDestinationList()")
}

void CSCPanelEditorCtrl::DoUpdateFKList(p2_com_panel_data* rec, int oldId, int newId, const QString& oldName,
                                        const QString& newName) {
  VK_TRY
    QueueNamedId(rec, PANEL_ATTR_FEATURE_KEY_LIST, true, &Values::featureKeyList, &Values::featureKeyListName, oldId,
                 newId, oldName, newName);
  VK_CATCH_VOID("CSCPanelEditorCtrl::DoUpdateFKList()")
}

void CSCPanelEditorCtrl::DoUpdateSalvoList(p2_com_panel_data* rec, int oldId, int newId, const QString& oldName,
                                           const QString& newName) {
  VK_TRY
    QueueNamedId(rec, PANEL_ATTR_SALVO_INC_LIST, true, &Values::salvoIncList, &Values::salvoIncListName, oldId, newId,
                 oldName, newName);
  VK_CATCH_VOID("CSCPanelEditorCtrl::DoUpdateSalvoList()")
}

void CSCPanelEditorCtrl::DoUpdateDKList(p2_com_panel_data* rec, int oldId, int newId, const QString& oldName,
                                        const QString& newName) {
  VK_TRY
    QueueNamedId(rec, PANEL_ATTR_DATA_KEY_LIST, true, &Values::dataKeyList, &Values::dataKeyListName, oldId, newId,
                 oldName, newName);
  VK_CATCH_VOID("CSCPanelEditorCtrl::DoUpdateDKList()")
}

void CSCPanelEditorCtrl::DoUpdateSKList(p2_com_panel_data* rec, int oldId, int newId, const QString& oldName,
                                        const QString& newName) {
  VK_TRY
    QueueNamedId(rec, PANEL_ATTR_SALVO_KEY_LIST, true, &Values::salvoKeyList, &Values::salvoKeyListName, oldId, newId,
                 oldName, newName);
  VK_CATCH_VOID("CSCPanelEditorCtrl::DoUpdateSKList()")
}

void CSCPanelEditorCtrl::DoUpdateDefDesID(p2_com_panel_data* rec, int oldId, int newId, const QString& oldName,
                                          const QString& newName) {
  VK_TRY
    QueueNamedId(rec, PANEL_ATTR_DEFAULT_DEST, true, &Values::defaultDest, &Values::defaultDestName, oldId, newId,
                 oldName, newName);
  VK_CATCH_VOID("CSCPanelEditorCtrl::DoUpdateDefDesID()")
}

void CSCPanelEditorCtrl::DoUpdatePanelDisplay1(p2_com_panel_data* rec, int oldType, int newType) {
  VK_TRY
    QueueNumber(rec, PANEL_ATTR_DISPLAY_TYPE1, false, &Values::displayType1, oldType, newType);
  VK_CATCH_VOID("CSCPanelEditorCtrl::DoUpdatePanelDisplay1()")
}

void CSCPanelEditorCtrl::DoUpdatePanelDisplay2(p2_com_panel_data* rec, int oldType, int newType) {
  VK_TRY
    QueueNumber(rec, PANEL_ATTR_DISPLAY_TYPE2, false, &Values::displayType2, oldType, newType);
  VK_CATCH_VOID("CSCPanelEditorCtrl::DoUpdatePanelDisplay2()")
}

void CSCPanelEditorCtrl::DoUpdateJustify1(p2_com_panel_data* rec, int oldValue, int newValue) {
  VK_TRY
    QueueNumber(rec, PANEL_ATTR_JUSTIFICATION1, false, &Values::justification1, oldValue, newValue);
  VK_CATCH_VOID("CSCPanelEditorCtrl::DoUpdateJustify1()")
}

void CSCPanelEditorCtrl::DoUpdateJustify2(p2_com_panel_data* rec, int oldValue, int newValue) {
  VK_TRY
    QueueNumber(rec, PANEL_ATTR_JUSTIFICATION2, false, &Values::justification2, oldValue, newValue);
  VK_CATCH_VOID("CSCPanelEditorCtrl::DoUpdateJustify2()")
}

void CSCPanelEditorCtrl::DoUpdateDispDest1(p2_com_panel_data* rec, int oldId, int newId, const QString& oldName,
                                           const QString& newName) {
  VK_TRY
    QueueNamedId(rec, PANEL_ATTR_DEST1, false, &Values::dest1, &Values::dest1Name, oldId, newId, oldName, newName);
  VK_CATCH_VOID("CSCPanelEditorCtrl::DoUpdateDispDest1()")
}

void CSCPanelEditorCtrl::DoUpdateDispDest2(p2_com_panel_data* rec, int oldId, int newId, const QString& oldName,
                                           const QString& newName) {
  VK_TRY
    QueueNamedId(rec, PANEL_ATTR_DEST2, false, &Values::dest2, &Values::dest2Name, oldId, newId, oldName, newName);
  VK_CATCH_VOID("CSCPanelEditorCtrl::DoUpdateDispDest2()")
}

void CSCPanelEditorCtrl::DoUpdateDispLev1(p2_com_panel_data* rec, int oldId, int newId, const QString& oldName,
                                          const QString& newName) {
  VK_TRY
    QueueNamedId(rec, PANEL_ATTR_LEVEL1, false, &Values::level1, &Values::level1Name, oldId, newId, oldName, newName);
  VK_CATCH_VOID("CSCPanelEditorCtrl::DoUpdateDispLev1()")
}

void CSCPanelEditorCtrl::DoUpdateDispLev2(p2_com_panel_data* rec, int oldId, int newId, const QString& oldName,
                                          const QString& newName) {
  VK_TRY
    QueueNamedId(rec, PANEL_ATTR_LEVEL2, false, &Values::level2, &Values::level2Name, oldId, newId, oldName, newName);
  VK_CATCH_VOID("CSCPanelEditorCtrl::DoUpdateDispLev2()")
}

void CSCPanelEditorCtrl::DoUpdateCustomMsg1(p2_com_panel_data* rec, const QString& oldText, const QString& newText) {
  VK_TRY
    QueueText(rec, PANEL_ATTR_CUSTOM_MSG1, false, &Values::customMsg1, oldText, newText);
  VK_CATCH_VOID("CSCPanelEditorCtrl::DoUpdateCustomMsg1()")
}

void CSCPanelEditorCtrl::DoUpdateCustomMsg2(p2_com_panel_data* rec, const QString& oldText, const QString& newText) {
  VK_TRY
    QueueText(rec, PANEL_ATTR_CUSTOM_MSG2, false, &Values::customMsg2, oldText, newText);
  VK_CATCH_VOID("CSCPanelEditorCtrl::DoUpdateCustomMsg2()")
}

void CSCPanelEditorCtrl::DoAddPanel(p2_com_panel_data* rec) {
  VK_TRY
    COnlineUpdatePanelItem item;
    item.InitAddItem(rec);
    if (rec) item.oldValues.panelTypeName = item.newValues.panelTypeName = TypeName(rec->panelType);
    CSCConfigControl::AddOnlineUpdateItem(item);
  VK_CATCH_VOID("CSCPanelEditorCtrl::DoAddPanel()")
}

}  // namespace VkControl
