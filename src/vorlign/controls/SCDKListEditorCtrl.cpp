#include "vorlign/controls/SCDKListEditorCtrl.h"

#include <functional>

#include "vorlign/core/VkException.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/onlineupdate/OnlineUpdateDKListItem.h"

namespace VkControl {

namespace scdklisteditorctrl {

// One item of the list with the panel model's name on both sides; the
// change marks what it names. Items carry no flag of their own for key data.
void QueueDKListChange(const p2_com_data_key_list_data* list, bool added,
                       const std::function<void(COnlineUpdateDKListItem&)>& mark) {
  COnlineUpdateDKListItem item;
  if (added) {
    item.InitAddItem(list);
  } else {
    item.InitUpdateItem(list);
  }
  if (list) {
    const std::string typeName =
        CDlgDKListEditor::GetPanelTypeName(static_cast<p2_panel_subtype>(list->panelType)).toStdString();
    item.oldValues.panelTypeName = item.newValues.panelTypeName = typeName;
  }
  if (mark) mark(item);
  CSCConfigControl::AddOnlineUpdateItem(item);
}

size_t DKKeyOf(int keyIndex) { return keyIndex < 0 ? P2_MAX_DATA_KEYS : static_cast<size_t>(keyIndex); }

}  // namespace scdklisteditorctrl

using namespace scdklisteditorctrl;

CSCDKListEditorCtrl::CSCDKListEditorCtrl(QWidget* parent) : CSCEditorHost(parent) {
  m_bUseOldInterface = CVkWorkSpace::GetInstance()->GetInterfaceUseOldStyle() != 0;
}

CSCDKListEditorCtrl::~CSCDKListEditorCtrl() = default;

void CSCDKListEditorCtrl::DoUpdateKeyType(p2_com_data_key_list_data* list, int keyIndex, p2_key_type oldType,
                                          p2_key_type newType) {
  VK_TRY
    QueueDKListChange(list, false,
                      [&](COnlineUpdateDKListItem& item) { item.SetKeyType(DKKeyOf(keyIndex), oldType, newType); });
  VK_CATCH_VOID("CSCDKListEditorCtrl::DoUpdateKeyType()")
}

void CSCDKListEditorCtrl::DoUpdateKeyVal1(p2_com_data_key_list_data* list, int keyIndex, int oldValue, int newValue) {
  VK_TRY
    QueueDKListChange(list, false,
                      [&](COnlineUpdateDKListItem& item) { item.SetValue1(DKKeyOf(keyIndex), oldValue, newValue); });
  VK_CATCH_VOID("CSCDKListEditorCtrl::DoUpdateKeyVal1()")
}

void CSCDKListEditorCtrl::DoUpdateKeyVal2(p2_com_data_key_list_data* list, int keyIndex, int oldValue, int newValue) {
  VK_TRY
    QueueDKListChange(list, false,
                      [&](COnlineUpdateDKListItem& item) { item.SetValue2(DKKeyOf(keyIndex), oldValue, newValue); });
  VK_CATCH_VOID("CSCDKListEditorCtrl::DoUpdateKeyVal2()")
}

void CSCDKListEditorCtrl::DoUpdateName(p2_com_data_key_list_data* list, const QString& oldName,
                                       const QString& newName) {
  VK_TRY
    QueueDKListChange(list, false, [&](COnlineUpdateDKListItem& item) {
      item.nameChanged = 1;
      item.oldValues.name = oldName.toStdString();
      item.newValues.name = newName.toStdString();
    });
  VK_CATCH_VOID("CSCDKListEditorCtrl::DoUpdateName()")
}

void CSCDKListEditorCtrl::DoUpdateMultipleData(p2_com_data_key_list_data* list, DKListKeyTypeChanges& types,
                                               DKListKeyVal1Changes& values1, DKListKeyVal2Changes& values2) {
  VK_TRY
    if (types.empty() && values1.empty() && values2.empty()) return;
    QueueDKListChange(list, false, [&](COnlineUpdateDKListItem& item) {
      for (const auto& c : types) item.SetKeyType(DKKeyOf(c.nKeyIndex), c.nOldValue, c.nNewValue);
      for (const auto& c : values1) item.SetValue1(DKKeyOf(c.nKeyIndex), c.nOldValue, c.nNewValue);
      for (const auto& c : values2) item.SetValue2(DKKeyOf(c.nKeyIndex), c.nOldValue, c.nNewValue);
    });
  VK_CATCH_VOID("CSCDKListEditorCtrl::DoUpdateMultipleData()")
}

void CSCDKListEditorCtrl::DoAddDKList(p2_com_data_key_list_data* list) {
  VK_TRY
    QueueDKListChange(list, true, nullptr);
  VK_CATCH_VOID("CSCDKListEditorCtrl::DoAddDKList()")
}

}  // namespace VkControl
