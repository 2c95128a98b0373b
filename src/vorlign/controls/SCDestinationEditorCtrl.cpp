/*
 * Reports destination edits as change items, using srcdesitems for changes to an existing record
 * and entitychanges::QueueAdd for a new one. Interface decides which pane gets the item and Item
 * which type is built. When the page opens, InitControl first obtains the model, then calls
 * BeforeInitData to set the profile key, and fills the editor last.
 */
#include "vorlign/controls/SCDestinationEditorCtrl.h"

#include "vorlign/controls/SCSrcDesItems.h"
#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkHASystemcontroller.h"
#include "vorlign/onlineupdate/OnlineUpdateDesItem.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateDesItem.h"

namespace VkControl {

template <class Interface, class Item>
void CSCDestinationEditorHostOf<Interface, Item>::SetDefaultFocus() {
  // The explicit this-> is required, since the dialog's members are reached through a base that
  // depends on Interface.
  this->SelectDefaultCell();
}

template <class Interface, class Item>
void CSCDestinationEditorHostOf<Interface, Item>::BeforeInitData() {
  // The key comes from the pair's base IP. A page showing a model given without a device has no
  // such address, so the key is left alone.
  if (this->m_pDevice) this->SetProfileKey(QString::fromStdString(this->m_pDevice->GetBaseIP()));
}

// The hook names and the attributes they mark do not match word for word: EngName marks kName,
// NickName marks kPanelName and Name marks kLongName. Swapping them would report the edit under
// the wrong attribute.
template <class Interface, class Item>
void CSCDestinationEditorHostOf<Interface, Item>::DoUpdateEngName(p2_com_destination_data* dest, const QString& oldName,
                                                                  const QString& newName) {
  VK_TRY
    srcdesitems::UpdateText<Item, Interface>(*this, dest, srcdesitems::kName, oldName, newName);
  VK_CATCH_VOID("CSCDestinationEditorHostOf::DoUpdateEngName()")
}

template <class Interface, class Item>
void CSCDestinationEditorHostOf<Interface, Item>::DoUpdateNickName(p2_com_destination_data* dest,
                                                                   const QString& oldName, const QString& newName) {
  VK_TRY
    srcdesitems::UpdateText<Item, Interface>(*this, dest, srcdesitems::kPanelName, oldName, newName);
  VK_CATCH_VOID("CSCDestinationEditorHostOf::DoUpdateNickName()")
}

template <class Interface, class Item>
void CSCDestinationEditorHostOf<Interface, Item>::DoUpdateName(p2_com_destination_data* dest, const QString& oldName,
                                                               const QString& newName) {
  VK_TRY
    srcdesitems::UpdateText<Item, Interface>(*this, dest, srcdesitems::kLongName, oldName, newName);
  VK_CATCH_VOID("CSCDestinationEditorHostOf::DoUpdateName()")
}

template <class Interface, class Item>
void CSCDestinationEditorHostOf<Interface, Item>::DoUpdateOrder(p2_com_destination_data* dest, const int& oldNumber,
                                                                const int& newNumber) {
  VK_TRY
    srcdesitems::UpdateOrder<Item, Interface>(*this, dest, oldNumber, newNumber);
  VK_CATCH_VOID("CSCDestinationEditorHostOf::DoUpdateOrder()")
}

template <class Interface, class Item>
void CSCDestinationEditorHostOf<Interface, Item>::DoUpdateLevOutput(p2_com_destination_data* dest,
                                                                    LevelOutputChanges& changes) {
  VK_TRY
    srcdesitems::UpdateLevels<Item, Interface>(*this, dest, changes);
  VK_CATCH_VOID("CSCDestinationEditorHostOf::DoUpdateLevOutput()")
}

template <class Interface, class Item>
void CSCDestinationEditorHostOf<Interface, Item>::DoAddDest(p2_com_destination_data* dest) {
  // QueueAdd runs the lambda after InitAddItem, so the number is written last and the initialiser
  // cannot overwrite it.
  VK_TRY
    // The item's initialiser does not take the number: the one the editor
    // gave the new record goes with it.
    entitychanges::QueueAdd<Item, Interface>(*this, dest, [&](Item& item) { item.newValues.number = dest->number; });
  VK_CATCH_VOID("CSCDestinationEditorHostOf::DoAddDest()")
}

// A further interface needs its own line here, as the hook bodies are out of reach of other source
// files.
template class CSCDestinationEditorHostOf<CSCConfigControl, COnlineUpdateDesItem>;
template class CSCDestinationEditorHostOf<CSCinSSSCConfigControl, CSSSCOnlineUpdateDesItem>;

CSCDestinationEditorCtrl::CSCDestinationEditorCtrl(QWidget* parent) : CSCDestinationEditorHostOf(parent) {}
CSCDestinationEditorCtrl::~CSCDestinationEditorCtrl() = default;

}  // namespace VkControl
