/*
 * Turns edits of the current component into changes for the online-update pane, with one hook per
 * edited field. A hook takes the component from the dialog, picks the attribute through
 * CompAttribute, names the value to fill by a member pointer and passes old and new value to
 * entitychanges. The bodies are shared by the system controller's item and the small-scale one,
 * and where these differ the choice falls at compile time. The edited component must still be the
 * current one when its hook runs.
 */
#include "vorlign/controls/SCCompEditorCtrl.h"

#include <string>
#include <type_traits>

#include "vorlign/controls/SCEntityChanges.h"
#include "vorlign/core/VkException.h"
#include "vorlign/onlineupdate/OnlineUpdateCompItem.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateCompItem.h"

namespace VkControl {

namespace sccompeditorctrl {

// The item's flag of a component attribute.
template <class Item>
constexpr size_t CompAttribute(OnlineUpdateCompAttribute attribute) {
  // The small-scale item has its own attribute numbering, so its traits translate the common
  // attribute.
  if constexpr (std::is_same_v<Item, CSSSCOnlineUpdateCompItem>)
    return SSSCOnlineUpdateCompTraits::AttributeOf(attribute);
  // For the system controller's item the enumerator is used unchanged as the index.
  return attribute;
}

// The member pointer selects the text, so one helper serves nickname, name and description.
// Callers name Item because no argument reveals it, and give the interface as Pane so that the
// host is passed as that base and not under its own type.
template <class Item, class Pane>
void QueueComponentText(const Pane& pane, const p2_com_component_data& comp, OnlineUpdateCompAttribute attribute,
                        std::string OnlineUpdateCompValues::*field, const QString& oldText, const QString& newText) {
  entitychanges::QueueText<Item, Pane>(pane, &comp, CompAttribute<Item>(attribute), field, oldText, newText);
}

// The counterpart for plain numbers: input offset, output offset and strobe. Numbers that travel
// with a display name, level and type, go through QueueNamed instead.
template <class Item, class Pane>
void QueueComponentNumber(const Pane& pane, const p2_com_component_data& comp, OnlineUpdateCompAttribute attribute,
                          int32_t OnlineUpdateCompValues::*field, int oldValue, int newValue) {
  entitychanges::QueueNumber<Item, Pane>(pane, &comp, CompAttribute<Item>(attribute), field, oldValue, newValue);
}

}  // namespace sccompeditorctrl

using namespace sccompeditorctrl;

template <class Interface, class Item>
void CSCCompEditorHostOf<Interface, Item>::DoUpdateNickName(const QString& oldText, const QString& newText) {
  VK_TRY
    QueueComponentText<Item, Interface>(*this, this->GetCurrentComponent(), COMP_ATTR_NICKNAME,
                                        &OnlineUpdateCompValues::nickName, oldText, newText);
  VK_CATCH_VOID("CSCCompEditorHostOf::DoUpdateNickName()")
}

// Name and nickname are separate attributes with separate fields, so a change of one does not
// carry the other.
template <class Interface, class Item>
void CSCCompEditorHostOf<Interface, Item>::DoUpdateName(const QString& oldText, const QString& newText) {
  VK_TRY
    QueueComponentText<Item, Interface>(*this, this->GetCurrentComponent(), COMP_ATTR_NAME,
                                        &OnlineUpdateCompValues::name, oldText, newText);
  VK_CATCH_VOID("CSCCompEditorHostOf::DoUpdateName()")
}

// The callback fills whichever value set it is handed: with isNew false it stores the old address,
// with true the new one. It copies the address bytes directly, with no text form in between.
template <class Interface, class Item>
void CSCCompEditorHostOf<Interface, Item>::DoUpdateIpAddr(const kova_sockaddr& oldAddress,
                                                          const kova_sockaddr& newAddress) {
  VK_TRY
    entitychanges::QueueUpdate<Item, Interface>(
        *this, &this->GetCurrentComponent(), CompAttribute<Item>(COMP_ATTR_ADDRESS),
        [&](typename Item::Values& v, bool isNew) { v.address = (isNew ? newAddress : oldAddress).bytes; });
  VK_CATCH_VOID("CSCCompEditorHostOf::DoUpdateIpAddr()")
}

// The system controller's component item carries no netmask or gateway, and
// an item of the small-scale family would go to whichever small-scale
// controller that pane serves: on a stand-alone pair these two edits queue
// nothing. The small-scale item keeps each in its own address block.
template <class Interface, class Item>
void CSCCompEditorHostOf<Interface, Item>::DoUpdateNetmask(const kova_sockaddr& oldAddress,
                                                           const kova_sockaddr& newAddress) {
  // A plain if would have to compile for both items and so need moreAddresses in each; if
  // constexpr drops the block for the system controller's item. The attribute is already a
  // small-scale one and therefore skips CompAttribute.
  VK_TRY
    if constexpr (std::is_same_v<Item, CSSSCOnlineUpdateCompItem>)
      entitychanges::QueueUpdate<Item, Interface>(
          *this, &this->GetCurrentComponent(), SSSC_COMP_NETMASK,
          [&](typename Item::Values& v, bool isNew) { v.moreAddresses[0] = (isNew ? newAddress : oldAddress).bytes; });
  VK_CATCH_VOID("CSCCompEditorHostOf::DoUpdateNetmask()")
}

// Works like the netmask hook but fills block 1, where the netmask uses block 0; the index and the
// attribute must stay matched.
template <class Interface, class Item>
void CSCCompEditorHostOf<Interface, Item>::DoUpdateGateway(const kova_sockaddr& oldAddress,
                                                           const kova_sockaddr& newAddress) {
  VK_TRY
    if constexpr (std::is_same_v<Item, CSSSCOnlineUpdateCompItem>)
      entitychanges::QueueUpdate<Item, Interface>(
          *this, &this->GetCurrentComponent(), SSSC_COMP_GATEWAY,
          [&](typename Item::Values& v, bool isNew) { v.moreAddresses[1] = (isNew ? newAddress : oldAddress).bytes; });
  VK_CATCH_VOID("CSCCompEditorHostOf::DoUpdateGateway()")
}

// The level's id and name go together under one attribute, each with its own member pointer, so
// the item gets both from a single edit.
template <class Interface, class Item>
void CSCCompEditorHostOf<Interface, Item>::DoUpdateLevel(int oldLevelId, int newLevelId, const QString& oldLevelName,
                                                         const QString& newLevelName) {
  VK_TRY
    entitychanges::QueueNamed<Item, Interface>(
        *this, &this->GetCurrentComponent(), CompAttribute<Item>(COMP_ATTR_LEVEL), &OnlineUpdateCompValues::levelId,
        &OnlineUpdateCompValues::levelName, oldLevelId, newLevelId, oldLevelName, newLevelName);
  VK_CATCH_VOID("CSCCompEditorHostOf::DoUpdateLevel()")
}

// For example, an edit from 0 to 16 passes 0 as the old and 16 as the new inputOffset.
template <class Interface, class Item>
void CSCCompEditorHostOf<Interface, Item>::DoUpdateInputOffset(int oldOffset, int newOffset) {
  VK_TRY
    QueueComponentNumber<Item, Interface>(*this, this->GetCurrentComponent(), COMP_ATTR_INPUT_OFFSET,
                                          &OnlineUpdateCompValues::inputOffset, oldOffset, newOffset);
  VK_CATCH_VOID("CSCCompEditorHostOf::DoUpdateInputOffset()")
}

// Attribute and member pointer have to name the same value; mixing them with the input pair would
// flag one offset and fill the other.
template <class Interface, class Item>
void CSCCompEditorHostOf<Interface, Item>::DoUpdateOutputOffset(int oldOffset, int newOffset) {
  VK_TRY
    QueueComponentNumber<Item, Interface>(*this, this->GetCurrentComponent(), COMP_ATTR_OUTPUT_OFFSET,
                                          &OnlineUpdateCompValues::outputOffset, oldOffset, newOffset);
  VK_CATCH_VOID("CSCCompEditorHostOf::DoUpdateOutputOffset()")
}

// Like the level, the type is passed as a number with its text, here into compType and
// compTypeName.
template <class Interface, class Item>
void CSCCompEditorHostOf<Interface, Item>::DoUpdateType(int oldType, int newType, const QString& oldTypeText,
                                                        const QString& newTypeText) {
  VK_TRY
    entitychanges::QueueNamed<Item, Interface>(*this, &this->GetCurrentComponent(), CompAttribute<Item>(COMP_ATTR_TYPE),
                                               &OnlineUpdateCompValues::compType, &OnlineUpdateCompValues::compTypeName,
                                               oldType, newType, oldTypeText, newTypeText);
  VK_CATCH_VOID("CSCCompEditorHostOf::DoUpdateType()")
}

template <class Interface, class Item>
void CSCCompEditorHostOf<Interface, Item>::DoUpdateStrobe(int oldStrobe, int newStrobe) {
  VK_TRY
    QueueComponentNumber<Item, Interface>(*this, this->GetCurrentComponent(), COMP_ATTR_STROBE,
                                          &OnlineUpdateCompValues::strobe, oldStrobe, newStrobe);
  VK_CATCH_VOID("CSCCompEditorHostOf::DoUpdateStrobe()")
}

template <class Interface, class Item>
void CSCCompEditorHostOf<Interface, Item>::DoUpdateDescription(const QString& oldText, const QString& newText) {
  VK_TRY
    QueueComponentText<Item, Interface>(*this, this->GetCurrentComponent(), COMP_ATTR_DESCRIPTION,
                                        &OnlineUpdateCompValues::description, oldText, newText);
  VK_CATCH_VOID("CSCCompEditorHostOf::DoUpdateDescription()")
}

// Takes no argument, so the new component must already be the dialog's current one when this runs.
template <class Interface, class Item>
void CSCCompEditorHostOf<Interface, Item>::DoAddComponent() {
  VK_TRY
    entitychanges::QueueAdd<Item, Interface>(*this, &this->GetCurrentComponent());
  VK_CATCH_VOID("CSCCompEditorHostOf::DoAddComponent()")
}

// A deletion queues nothing for the pane.
template <class Interface, class Item>
void CSCCompEditorHostOf<Interface, Item>::DoDeleteComponent() {}

// The pairing also settles the netmask and gateway hooks: the first line yields empty ones, the
// second the ones that queue.
template class CSCCompEditorHostOf<CSCConfigControl, COnlineUpdateCompItem>;
template class CSCCompEditorHostOf<CSCinSSSCConfigControl, CSSSCOnlineUpdateCompItem>;

CSCCompEditorCtrl::CSCCompEditorCtrl(QWidget* parent) : CSCCompEditorHostOf(parent) {}
CSCCompEditorCtrl::~CSCCompEditorCtrl() = default;

}  // namespace VkControl
