/*
 * Turns what the source editor reports into change items for the online-update pane. The dialog
 * calls a hook with the record and its edit, and the hook passes them to a helper template that
 * fills an Item for the pane reached through Interface. The hooks keep no state between calls, so
 * two edits of one record are two separate helper calls.
 */
#include "vorlign/controls/SCSourceEditorCtrl.h"

#include "vorlign/controls/SCSrcDesItems.h"
#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkHASystemcontroller.h"
#include "vorlign/onlineupdate/OnlineUpdateSrcItem.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateSrcItem.h"

namespace VkControl {

template <class Interface, class Item>
void CSCSourceEditorHostOf<Interface, Item>::SetDefaultFocus() {
  this->SelectDefaultCell();
}

template <class Interface, class Item>
void CSCSourceEditorHostOf<Interface, Item>::BeforeInitData() {
  // The key is the base address of the pair, so without a device no key is set here.
  if (this->m_pDevice) this->SetProfileKey(QString::fromStdString(this->m_pDevice->GetBaseIP()));
}

template <class Interface, class Item>
void CSCSourceEditorHostOf<Interface, Item>::DoUpdateEngName(p2_com_source_data* source, const QString& oldName,
                                                             const QString& newName) {
  VK_TRY
    srcdesitems::UpdateText<Item, Interface>(*this, source, srcdesitems::kName, oldName, newName);
  VK_CATCH_VOID("CSCSourceEditorHostOf::DoUpdateEngName()")
}

template <class Interface, class Item>
void CSCSourceEditorHostOf<Interface, Item>::DoUpdateNickName(p2_com_source_data* source, const QString& oldName,
                                                              const QString& newName) {
  VK_TRY
    srcdesitems::UpdateText<Item, Interface>(*this, source, srcdesitems::kPanelName, oldName, newName);
  VK_CATCH_VOID("CSCSourceEditorHostOf::DoUpdateNickName()")
}

// The record's name lands in the item's longName (attribute 0), while DoUpdateEngName fills the
// field called name (attribute 2). Swapping the two constants would still compile but mark the
// wrong text.
template <class Interface, class Item>
void CSCSourceEditorHostOf<Interface, Item>::DoUpdateName(p2_com_source_data* source, const QString& oldName,
                                                          const QString& newName) {
  VK_TRY
    srcdesitems::UpdateText<Item, Interface>(*this, source, srcdesitems::kLongName, oldName, newName);
  VK_CATCH_VOID("CSCSourceEditorHostOf::DoUpdateName()")
}

template <class Interface, class Item>
void CSCSourceEditorHostOf<Interface, Item>::DoUpdateOrder(p2_com_source_data* source, const int& oldNumber,
                                                           const int& newNumber) {
  VK_TRY
    srcdesitems::UpdateOrder<Item, Interface>(*this, source, oldNumber, newNumber);
  VK_CATCH_VOID("CSCSourceEditorHostOf::DoUpdateOrder()")
}

// Level index 2 marks changed[6], because the level flags start at slot 4. An index beyond the
// item's level count is skipped.
template <class Interface, class Item>
void CSCSourceEditorHostOf<Interface, Item>::DoUpdateLevInput(p2_com_source_data* source, LevelInputChanges& changes) {
  VK_TRY
    srcdesitems::UpdateLevels<Item, Interface>(*this, source, changes);
  VK_CATCH_VOID("CSCSourceEditorHostOf::DoUpdateLevInput()")
}

template <class Interface, class Item>
void CSCSourceEditorHostOf<Interface, Item>::DoAddSrc(p2_com_source_data* source) {
  VK_TRY
    // The item's initialiser does not take the number: the one the editor
    // gave the new record goes with it.
    entitychanges::QueueAdd<Item, Interface>(*this, source,
                                             [&](Item& item) { item.newValues.number = source->number; });
  VK_CATCH_VOID("CSCSourceEditorHostOf::DoAddSrc()")
}

// The hook bodies are visible in this source file only, so a further pairing of interface and item
// needs its own instantiation here or it will not link.
template class CSCSourceEditorHostOf<CSCConfigControl, COnlineUpdateSrcItem>;
template class CSCSourceEditorHostOf<CSCinSSSCConfigControl, CSSSCOnlineUpdateSrcItem>;

CSCSourceEditorCtrl::CSCSourceEditorCtrl(QWidget* parent) : CSCSourceEditorHostOf(parent) {}
CSCSourceEditorCtrl::~CSCSourceEditorCtrl() = default;

}  // namespace VkControl
