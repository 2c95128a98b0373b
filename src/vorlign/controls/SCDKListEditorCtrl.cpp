/*
 * Turns data-key list edits into change items that hold the old and new values, with the panel
 * type's name on both sides. The update hooks pass a marking lambda to QueueDKListChange, which
 * has entitychanges build the item from the list, lets the lambda record the change and queues the
 * item only if something was marked. Key edits rely on the item's setters for that answer, while a
 * rename always counts. One set of bodies serves both the stand-alone and the small-scale
 * interface.
 */
#include "vorlign/controls/SCDKListEditorCtrl.h"

#include "vorlign/controls/SCEntityChanges.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/onlineupdate/OnlineUpdateDKListItem.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateDKListItem.h"

namespace VkControl {

namespace scdklisteditorctrl {

// The panel model's name on both sides of an item of the list.
template <class Item>
void SetTypeName(Item& item, const p2_com_data_key_list_data* list) {
  // Without a list there is no panel type to look up, so both names stay as the item's initialiser
  // left them.
  if (!list) return;
  const std::string typeName =
      CDlgDKListEditor::GetPanelTypeName(static_cast<p2_panel_subtype>(list->panelType)).toStdString();
  item.oldValues.panelTypeName = item.newValues.panelTypeName = typeName;
}

// One Updated item of the list with its type name; mark answers whether a
// key of the item took the change (items carry no flag of their own for
// key data), and nothing is queued when none did.
template <class Item, class Pane, class Mark>
void QueueDKListChange(const Pane& pane, const p2_com_data_key_list_data* list, Mark mark) {
  // The lambda has to return bool: QueueUpdate tests the result type at compile time, and with any
  // other type it would queue the item without looking at the answer.
  entitychanges::QueueUpdate<Item, Pane>(pane, list, [&](Item& item) {
    SetTypeName(item, list);
    return mark(item);
  });
}

// Turns the editor's signed index into the item's unsigned one. A negative index becomes
// P2_MAX_DATA_KEYS, a count that stands for no key, so -1 gives P2_MAX_DATA_KEYS while 3 stays 3.
// An index that is too large passes through unchanged and is left to the item's setters.
size_t DKKeyOf(int keyIndex) { return keyIndex < 0 ? P2_MAX_DATA_KEYS : static_cast<size_t>(keyIndex); }

}  // namespace scdklisteditorctrl

using namespace scdklisteditorctrl;

template <class Interface, class Item>
CSCDKListEditorHostOf<Interface, Item>::CSCDKListEditorHostOf(QWidget* parent)
    : CSCEditorHost<CDlgDKListEditor, true, Interface>(parent) {
  // The setting is read here once, at construction, so this code does not carry a later change in
  // the workspace to a page that already exists.
  this->m_bUseOldInterface = CVkWorkSpace::GetInstance()->GetInterfaceUseOldStyle() != 0;
}

template <class Interface, class Item>
void CSCDKListEditorHostOf<Interface, Item>::DoUpdateKeyType(p2_com_data_key_list_data* list, int keyIndex,
                                                             p2_key_type oldType, p2_key_type newType) {
  VK_TRY
    QueueDKListChange<Item, Interface>(
        *this, list, [&](Item& item) { return item.SetKeyType(DKKeyOf(keyIndex), oldType, newType); });
  VK_CATCH_VOID("CSCDKListEditorHostOf::DoUpdateKeyType()")
}

template <class Interface, class Item>
void CSCDKListEditorHostOf<Interface, Item>::DoUpdateKeyVal1(p2_com_data_key_list_data* list, int keyIndex,
                                                             int oldValue, int newValue) {
  VK_TRY
    QueueDKListChange<Item, Interface>(
        *this, list, [&](Item& item) { return item.SetValue1(DKKeyOf(keyIndex), oldValue, newValue); });
  VK_CATCH_VOID("CSCDKListEditorHostOf::DoUpdateKeyVal1()")
}

template <class Interface, class Item>
void CSCDKListEditorHostOf<Interface, Item>::DoUpdateKeyVal2(p2_com_data_key_list_data* list, int keyIndex,
                                                             int oldValue, int newValue) {
  VK_TRY
    QueueDKListChange<Item, Interface>(
        *this, list, [&](Item& item) { return item.SetValue2(DKKeyOf(keyIndex), oldValue, newValue); });
  VK_CATCH_VOID("CSCDKListEditorHostOf::DoUpdateKeyVal2()")
}

template <class Interface, class Item>
void CSCDKListEditorHostOf<Interface, Item>::DoUpdateName(p2_com_data_key_list_data* list, const QString& oldName,
                                                          const QString& newName) {
  VK_TRY
    QueueDKListChange<Item, Interface>(*this, list, [&](Item& item) {
      item.nameChanged = 1;
      item.oldValues.name = oldName.toStdString();
      item.newValues.name = newName.toStdString();
      // A rename has no key index that could be out of range, so it is queued without a further
      // test, even when both names are equal.
      return true;
    });
  VK_CATCH_VOID("CSCDKListEditorHostOf::DoUpdateName()")
}

template <class Interface, class Item>
void CSCDKListEditorHostOf<Interface, Item>::DoUpdateMultipleData(p2_com_data_key_list_data* list,
                                                                  DKListKeyTypeChanges& types,
                                                                  DKListKeyVal1Changes& values1,
                                                                  DKListKeyVal2Changes& values2) {
  VK_TRY
    QueueDKListChange<Item, Interface>(*this, list, [&](Item& item) {
      // Types and both values share this one item. The setter stands to the left of || so that it
      // runs for each change; with marked first, short-circuiting would skip the setters after the
      // first success. Results of true, false, true thus make all three calls and leave marked
      // true, while three empty lists leave it false and queue nothing.
      bool marked = false;
      for (const auto& c : types) marked = item.SetKeyType(DKKeyOf(c.nKeyIndex), c.nOldValue, c.nNewValue) || marked;
      for (const auto& c : values1) marked = item.SetValue1(DKKeyOf(c.nKeyIndex), c.nOldValue, c.nNewValue) || marked;
      for (const auto& c : values2) marked = item.SetValue2(DKKeyOf(c.nKeyIndex), c.nOldValue, c.nNewValue) || marked;
      return marked;
    });
  VK_CATCH_VOID("CSCDKListEditorHostOf::DoUpdateMultipleData()")
}

template <class Interface, class Item>
void CSCDKListEditorHostOf<Interface, Item>::DoAddDKList(p2_com_data_key_list_data* list) {
  VK_TRY
    entitychanges::QueueAdd<Item, Interface>(*this, list, [&](Item& item) { SetTypeName(item, list); });
  VK_CATCH_VOID("CSCDKListEditorHostOf::DoAddDKList()")
}

// The member bodies are visible only in this source file, so each pairing of interface and item
// used elsewhere needs its instantiation here, or its hooks fail to link.
template class CSCDKListEditorHostOf<CSCConfigControl, COnlineUpdateDKListItem>;
template class CSCDKListEditorHostOf<CSCinSSSCConfigControl, CSSSCOnlineUpdateDKListItem>;

CSCDKListEditorCtrl::CSCDKListEditorCtrl(QWidget* parent) : CSCDKListEditorHostOf(parent) {}
CSCDKListEditorCtrl::~CSCDKListEditorCtrl() = default;

}  // namespace VkControl
