/*
 * Reports each edit of a panel, and each new panel, as a change item for the online update. A hook
 * names an attribute, the field or fields that hold it and the old and new values; the Queue...
 * helpers wrap these in a small function that fills one side of the item, and QueuePanelChange
 * passes it to entitychanges. PanelFamily settles at compile time what the stand-alone and the
 * small-scale item have in common: it translates attribute indexes, and hooks for attributes that
 * one family lacks compile to nothing there.
 */
#include "vorlign/controls/SCPanelEditorCtrl.h"

#include <cstring>
#include <type_traits>

#include "vorlign/controls/SCEntityChanges.h"
#include "vorlign/core/VkException.h"
#include "vorlign/onlineupdate/OnlineUpdatePanelItem.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdatePanelItem.h"

namespace VkControl {

namespace scpaneleditorctrl {

using Values = OnlineUpdatePanelValues;

// Takes the type as a plain number, as the panel record stores it, and casts it back to the enum
// for the dialog's own lookup. The item therefore carries the same type name that the editor uses,
// converted to a std::string.
std::string TypeName(int32_t type) {
  return CDlgPanelEditor::GetPanelTypeName(static_cast<p2_panel_subtype>(type)).toStdString();
}

// What differs between the two families' panel items: the small-scale item
// carries the netmask and gateway after the address and has no list
// attributes (its own table says where each attribute is).
template <class Item>
struct PanelFamily {
  // The family is recognised by the item type alone, so a further small-scale item class would
  // count as stand-alone until it is added here.
  static constexpr bool kSmallScale = std::is_same_v<Item, CSSSCOnlineUpdatePanelItem>;

  // Translates a shared attribute into the index of the item's own flag. The stand-alone item uses
  // the enum value unchanged, while the small-scale item looks it up in its traits. Passing a
  // shared attribute to QueuePanelChange without this step could mark the wrong flag on a
  // small-scale item. SSSC_PANEL_NETMASK and SSSC_PANEL_GATEWAY are already the small-scale item's
  // own indexes and skip it.
  static constexpr size_t Attribute(OnlineUpdatePanelAttribute a) {
    if constexpr (kSmallScale) return SSSCOnlineUpdatePanelTraits::AttributeOf(a);
    return a;
  }
};

// One Updated item of the panel with one attribute (the item's own flag)
// marked; the panel model's name goes with the settings up to the default
// destination.
template <class Item, class Pane, class Put>
void QueuePanelChange(const Pane& pane, const p2_com_panel_data* rec, size_t flag, bool withTypeName, Put put) {
  // The callback fills the side it is given, and isNew tells which one that is. It captures
  // everything by reference, and the callers' functions do the same with their old and new values,
  // so it may run only during this call and must not be stored for later.
  entitychanges::QueueUpdate<Item, Pane>(pane, rec, flag, [&](typename Item::Values& v, bool isNew) {
    // The name comes from the record's own type, whichever side is being filled. Without a record
    // it is skipped, but the change is still passed on.
    if (withTypeName && rec) v.panelTypeName = TypeName(rec->panelType);
    // Running put last lets it have the final say over any field, panelTypeName included.
    put(v, isNew);
  });
}

// Changing a requester code from 12 to 15 writes 12 to requesterCode on the old side and 15 on the
// new side. The inner function takes the common Values type, so an item's own Values must be that
// type or derive from it; this is how one helper can fill both families' items.
template <class Item, class Pane>
void QueueNumber(const Pane& pane, const p2_com_panel_data* rec, OnlineUpdatePanelAttribute attribute,
                 bool withTypeName, int32_t Values::*field, int oldValue, int newValue) {
  QueuePanelChange<Item, Pane>(pane, rec, PanelFamily<Item>::Attribute(attribute), withTypeName,
                               [&](Values& v, bool isNew) { v.*field = isNew ? newValue : oldValue; });
}

// The text is converted to UTF-8 by toStdString() each time a side is filled, so the item owns its
// copy and does not depend on the caller's QString.
template <class Item, class Pane>
void QueueText(const Pane& pane, const p2_com_panel_data* rec, OnlineUpdatePanelAttribute attribute, bool withTypeName,
               std::string Values::*field, const QString& oldText, const QString& newText) {
  QueuePanelChange<Item, Pane>(pane, rec, PanelFamily<Item>::Attribute(attribute), withTypeName,
                               [&](Values& v, bool isNew) { v.*field = (isNew ? newText : oldText).toStdString(); });
}

// For settings that refer to something else by id, the item takes the id together with its name,
// so that the change can be read without a lookup. Both are chosen by the same isNew, which keeps
// an old id from being paired with a new name. One attribute flag covers the two fields.
template <class Item, class Pane>
void QueueNamedId(const Pane& pane, const p2_com_panel_data* rec, OnlineUpdatePanelAttribute attribute,
                  bool withTypeName, int32_t Values::*id, std::string Values::*name, int oldId, int newId,
                  const QString& oldName, const QString& newName) {
  QueuePanelChange<Item, Pane>(pane, rec, PanelFamily<Item>::Attribute(attribute), withTypeName,
                               [&](Values& v, bool isNew) {
                                 v.*id = isNew ? newId : oldId;
                                 v.*name = (isNew ? newName : oldName).toStdString();
                               });
}

// The address block as the item carries it: only the IPv4 address (network
// order) at byte 1.
OnlineUpdateAddressBlock AddressBlock(unsigned long address) {
  // The braces zero the whole block, so byte 0 and everything after byte 4 stay zero.
  OnlineUpdateAddressBlock block{};
  // unsigned long is 8 bytes on some platforms, so the value is narrowed first; exactly 4 bytes
  // are then copied everywhere.
  const auto value = static_cast<uint32_t>(address);
  // The bytes are copied in memory order, without swapping: an address stored as the bytes 1, 2,
  // 3, 4 makes the block start with 0, 1, 2, 3, 4. A caller passing host order on a little-endian
  // machine would get them reversed. memcpy is also needed because offset 1 is not aligned for a
  // 32-bit write.
  std::memcpy(block.data() + 1, &value, sizeof value);
  return block;
}

}  // namespace scpaneleditorctrl

using namespace scpaneleditorctrl;

// The arguments are the pattern for the hooks below: the record, the shared attribute, whether the
// panel type's name goes along, the field to fill, and the old and new values.
template <class Interface, class Item>
void CSCPanelEditorHostOf<Interface, Item>::DoUpdateName(p2_com_panel_data* rec, const QString& oldName,
                                                         const QString& newName) {
  VK_TRY
    QueueText<Item, Interface>(*this, rec, PANEL_ATTR_NAME, true, &Values::name, oldName, newName);
  VK_CATCH_VOID("CSCPanelEditorHostOf::DoUpdateName()")
}

// The type name must differ between the two sides here, so it is passed as the name that belongs
// to the id, and withTypeName is false. The record holds a single type, so using its name would
// give both sides the same text. Going from type A to type B, the old side gets A's number and
// name and the new side B's.
template <class Interface, class Item>
void CSCPanelEditorHostOf<Interface, Item>::DoUpdatePanelType(p2_com_panel_data* rec, p2_panel_subtype oldType,
                                                              p2_panel_subtype newType) {
  VK_TRY
    QueueNamedId<Item, Interface>(*this, rec, PANEL_ATTR_TYPE, false, &Values::panelType, &Values::panelTypeName,
                                  oldType, newType, this->GetPanelTypeName(oldType), this->GetPanelTypeName(newType));
  VK_CATCH_VOID("CSCPanelEditorHostOf::DoUpdatePanelType()")
}

// No Queue... helper fits, because the address has to be packed into a block first, so the filling
// function is written out here. It can use the common Values type, since address belongs to both
// families.
template <class Interface, class Item>
void CSCPanelEditorHostOf<Interface, Item>::DoUpdateIPAddr(p2_com_panel_data* rec, unsigned long oldAddr,
                                                           unsigned long newAddr) {
  VK_TRY
    QueuePanelChange<Item, Interface>(
        *this, rec, PanelFamily<Item>::Attribute(PANEL_ATTR_ADDRESS), true,
        [&](Values& v, bool isNew) { v.address = AddressBlock(isNew ? newAddr : oldAddr); });
  VK_CATCH_VOID("CSCPanelEditorHostOf::DoUpdateIPAddr()")
}

// Built as the address is, each in its own block of the small-scale item;
// the stand-alone pair's item has no such attributes.
template <class Interface, class Item>
void CSCPanelEditorHostOf<Interface, Item>::DoUpdateNetmask(p2_com_panel_data* rec, unsigned long oldMask,
                                                            unsigned long newMask) {
  // The test has to be if constexpr: the discarded branch is not instantiated, so the stand-alone
  // item compiles without a moreAddresses member. For that item the hook does nothing. The
  // function takes the item's own Values type, not the common one, to reach that member.
  VK_TRY
    if constexpr (PanelFamily<Item>::kSmallScale)
      QueuePanelChange<Item, Interface>(
          *this, rec, SSSC_PANEL_NETMASK, true,
          [&](typename Item::Values& v, bool isNew) { v.moreAddresses[0] = AddressBlock(isNew ? newMask : oldMask); });
  VK_CATCH_VOID("CSCPanelEditorHostOf::DoUpdateNetmask()")
}

// The gateway uses slot 1 of moreAddresses and the netmask slot 0. The slot and the flag have to
// be changed together, or the item would mark one setting and carry the value of the other.
template <class Interface, class Item>
void CSCPanelEditorHostOf<Interface, Item>::DoUpdateGateway(p2_com_panel_data* rec, unsigned long oldGateway,
                                                            unsigned long newGateway) {
  VK_TRY
    if constexpr (PanelFamily<Item>::kSmallScale)
      QueuePanelChange<Item, Interface>(*this, rec, SSSC_PANEL_GATEWAY, true,
                                        [&](typename Item::Values& v, bool isNew) {
                                          v.moreAddresses[1] = AddressBlock(isNew ? newGateway : oldGateway);
                                        });
  VK_CATCH_VOID("CSCPanelEditorHostOf::DoUpdateGateway()")
}

template <class Interface, class Item>
void CSCPanelEditorHostOf<Interface, Item>::DoUpdateRequester(p2_com_panel_data* rec, int oldCode, int newCode) {
  VK_TRY
    QueueNumber<Item, Interface>(*this, rec, PANEL_ATTR_REQUESTER_CODE, true, &Values::requesterCode, oldCode, newCode);
  VK_CATCH_VOID("CSCPanelEditorHostOf::DoUpdateRequester()")
}

// The 16-bit priorities widen to int without loss, so the general number helper serves them too.
template <class Interface, class Item>
void CSCPanelEditorHostOf<Interface, Item>::DoUpdateLockPriority(p2_com_panel_data* rec, uint16_t oldPriority,
                                                                 uint16_t newPriority) {
  VK_TRY
    QueueNumber<Item, Interface>(*this, rec, PANEL_ATTR_LOCK_PRIORITY, true, &Values::lockPriority, oldPriority,
                                 newPriority);
  VK_CATCH_VOID("CSCPanelEditorHostOf::DoUpdateLockPriority()")
}

template <class Interface, class Item>
void CSCPanelEditorHostOf<Interface, Item>::DoUpdateDescription(p2_com_panel_data* rec, const QString& oldText,
                                                                const QString& newText) {
  VK_TRY
    QueueText<Item, Interface>(*this, rec, PANEL_ATTR_DESCRIPTION, true, &Values::description, oldText, newText);
  VK_CATCH_VOID("CSCPanelEditorHostOf::DoUpdateDescription()")
}

// The caller supplies the level names along with the ids; nothing is looked up here, so the names
// are recorded as they were passed in.
template <class Interface, class Item>
void CSCPanelEditorHostOf<Interface, Item>::DoUpdateStatusLevID(p2_com_panel_data* rec, int oldId, int newId,
                                                                const QString& oldName, const QString& newName) {
  VK_TRY
    QueueNamedId<Item, Interface>(*this, rec, PANEL_ATTR_STATUS_LEVEL, true, &Values::statusLevel,
                                  &Values::statusLevelText, oldId, newId, oldName, newName);
  VK_CATCH_VOID("CSCPanelEditorHostOf::DoUpdateStatusLevID()")
}

// The editor reports only the two method codes, so both texts are fetched here through
// GetMethodName. They are put into the item as copies, next to the codes they describe.
template <class Interface, class Item>
void CSCPanelEditorHostOf<Interface, Item>::DoUpdateStatusMethod(p2_com_panel_data* rec, int oldMethod, int newMethod) {
  VK_TRY
    QueueNamedId<Item, Interface>(*this, rec, PANEL_ATTR_STATUS_METHOD, true, &Values::statusMethod,
                                  &Values::statusMethodText, oldMethod, newMethod, this->GetMethodName(oldMethod),
                                  this->GetMethodName(newMethod));
  VK_CATCH_VOID("CSCPanelEditorHostOf::DoUpdateStatusMethod()")
}

// This is the first of five list hooks (level, source, destination, feature key and salvo lists)
// that queue nothing for a small-scale pair. The check is made at compile time, so Attribute() is
// never asked to translate an index for which that item has no place. A call on a small-scale page
// is harmless and leaves no trace.
template <class Interface, class Item>
void CSCPanelEditorHostOf<Interface, Item>::DoUpdateLevelList(p2_com_panel_data* rec, int oldId, int newId,
                                                              const QString& oldName, const QString& newName) {
  VK_TRY
    if constexpr (!PanelFamily<Item>::kSmallScale)
      QueueNamedId<Item, Interface>(*this, rec, PANEL_ATTR_LEVEL_LIST, true, &Values::levelList, &Values::levelListName,
                                    oldId, newId, oldName, newName);
  VK_CATCH_VOID("CSCPanelEditorHostOf::DoUpdateLevelList()")
}

template <class Interface, class Item>
void CSCPanelEditorHostOf<Interface, Item>::DoUpdateSourceList(p2_com_panel_data* rec, int oldId, int newId,
                                                               const QString& oldName, const QString& newName) {
  VK_TRY
    if constexpr (!PanelFamily<Item>::kSmallScale)
      QueueNamedId<Item, Interface>(*this, rec, PANEL_ATTR_SRC_INC_LIST, true, &Values::srcIncList,
                                    &Values::srcIncListName, oldId, newId, oldName, newName);
  VK_CATCH_VOID("CSCPanelEditorHostOf::DoUpdateSourceList()")
}

template <class Interface, class Item>
void CSCPanelEditorHostOf<Interface, Item>::DoUpdateDestinationList(p2_com_panel_data* rec, int oldId, int newId,
                                                                    const QString& oldName, const QString& newName) {
  VK_TRY
    if constexpr (!PanelFamily<Item>::kSmallScale)
      QueueNamedId<Item, Interface>(*this, rec, PANEL_ATTR_DEST_INC_LIST, true, &Values::destIncList,
                                    &Values::destIncListName, oldId, newId, oldName, newName);
  VK_CATCH_VOID("CSCPanelEditorHostOf::DoUpdateDestinationList()")
}

template <class Interface, class Item>
void CSCPanelEditorHostOf<Interface, Item>::DoUpdateFKList(p2_com_panel_data* rec, int oldId, int newId,
                                                           const QString& oldName, const QString& newName) {
  VK_TRY
    if constexpr (!PanelFamily<Item>::kSmallScale)
      QueueNamedId<Item, Interface>(*this, rec, PANEL_ATTR_FEATURE_KEY_LIST, true, &Values::featureKeyList,
                                    &Values::featureKeyListName, oldId, newId, oldName, newName);
  VK_CATCH_VOID("CSCPanelEditorHostOf::DoUpdateFKList()")
}

template <class Interface, class Item>
void CSCPanelEditorHostOf<Interface, Item>::DoUpdateSalvoList(p2_com_panel_data* rec, int oldId, int newId,
                                                              const QString& oldName, const QString& newName) {
  VK_TRY
    if constexpr (!PanelFamily<Item>::kSmallScale)
      QueueNamedId<Item, Interface>(*this, rec, PANEL_ATTR_SALVO_INC_LIST, true, &Values::salvoIncList,
                                    &Values::salvoIncListName, oldId, newId, oldName, newName);
  VK_CATCH_VOID("CSCPanelEditorHostOf::DoUpdateSalvoList()")
}

// Unlike the five list hooks above, the data key list and the salvo key list below are queued for
// both families, so their attributes need an entry in the small-scale traits.
template <class Interface, class Item>
void CSCPanelEditorHostOf<Interface, Item>::DoUpdateDKList(p2_com_panel_data* rec, int oldId, int newId,
                                                           const QString& oldName, const QString& newName) {
  VK_TRY
    QueueNamedId<Item, Interface>(*this, rec, PANEL_ATTR_DATA_KEY_LIST, true, &Values::dataKeyList,
                                  &Values::dataKeyListName, oldId, newId, oldName, newName);
  VK_CATCH_VOID("CSCPanelEditorHostOf::DoUpdateDKList()")
}

template <class Interface, class Item>
void CSCPanelEditorHostOf<Interface, Item>::DoUpdateSKList(p2_com_panel_data* rec, int oldId, int newId,
                                                           const QString& oldName, const QString& newName) {
  VK_TRY
    QueueNamedId<Item, Interface>(*this, rec, PANEL_ATTR_SALVO_KEY_LIST, true, &Values::salvoKeyList,
                                  &Values::salvoKeyListName, oldId, newId, oldName, newName);
  VK_CATCH_VOID("CSCPanelEditorHostOf::DoUpdateSKList()")
}

// This is the last setting that sends the panel type's name along; the display hooks that follow
// pass false.
template <class Interface, class Item>
void CSCPanelEditorHostOf<Interface, Item>::DoUpdateDefDesID(p2_com_panel_data* rec, int oldId, int newId,
                                                             const QString& oldName, const QString& newName) {
  VK_TRY
    QueueNamedId<Item, Interface>(*this, rec, PANEL_ATTR_DEFAULT_DEST, true, &Values::defaultDest,
                                  &Values::defaultDestName, oldId, newId, oldName, newName);
  VK_CATCH_VOID("CSCPanelEditorHostOf::DoUpdateDefDesID()")
}

template <class Interface, class Item>
void CSCPanelEditorHostOf<Interface, Item>::DoUpdatePanelDisplay1(p2_com_panel_data* rec, int oldType, int newType) {
  VK_TRY
    QueueNumber<Item, Interface>(*this, rec, PANEL_ATTR_DISPLAY_TYPE1, false, &Values::displayType1, oldType, newType);
  VK_CATCH_VOID("CSCPanelEditorHostOf::DoUpdatePanelDisplay1()")
}

template <class Interface, class Item>
void CSCPanelEditorHostOf<Interface, Item>::DoUpdatePanelDisplay2(p2_com_panel_data* rec, int oldType, int newType) {
  VK_TRY
    QueueNumber<Item, Interface>(*this, rec, PANEL_ATTR_DISPLAY_TYPE2, false, &Values::displayType2, oldType, newType);
  VK_CATCH_VOID("CSCPanelEditorHostOf::DoUpdatePanelDisplay2()")
}

template <class Interface, class Item>
void CSCPanelEditorHostOf<Interface, Item>::DoUpdateJustify1(p2_com_panel_data* rec, int oldValue, int newValue) {
  VK_TRY
    QueueNumber<Item, Interface>(*this, rec, PANEL_ATTR_JUSTIFICATION1, false, &Values::justification1, oldValue,
                                 newValue);
  VK_CATCH_VOID("CSCPanelEditorHostOf::DoUpdateJustify1()")
}

template <class Interface, class Item>
void CSCPanelEditorHostOf<Interface, Item>::DoUpdateJustify2(p2_com_panel_data* rec, int oldValue, int newValue) {
  VK_TRY
    QueueNumber<Item, Interface>(*this, rec, PANEL_ATTR_JUSTIFICATION2, false, &Values::justification2, oldValue,
                                 newValue);
  VK_CATCH_VOID("CSCPanelEditorHostOf::DoUpdateJustify2()")
}

// The destination shown on a display line is recorded as an id with its name, like the default
// destination, but under an attribute of its own, so the two settings can change independently.
template <class Interface, class Item>
void CSCPanelEditorHostOf<Interface, Item>::DoUpdateDispDest1(p2_com_panel_data* rec, int oldId, int newId,
                                                              const QString& oldName, const QString& newName) {
  VK_TRY
    QueueNamedId<Item, Interface>(*this, rec, PANEL_ATTR_DEST1, false, &Values::dest1, &Values::dest1Name, oldId, newId,
                                  oldName, newName);
  VK_CATCH_VOID("CSCPanelEditorHostOf::DoUpdateDispDest1()")
}

template <class Interface, class Item>
void CSCPanelEditorHostOf<Interface, Item>::DoUpdateDispDest2(p2_com_panel_data* rec, int oldId, int newId,
                                                              const QString& oldName, const QString& newName) {
  VK_TRY
    QueueNamedId<Item, Interface>(*this, rec, PANEL_ATTR_DEST2, false, &Values::dest2, &Values::dest2Name, oldId, newId,
                                  oldName, newName);
  VK_CATCH_VOID("CSCPanelEditorHostOf::DoUpdateDispDest2()")
}

template <class Interface, class Item>
void CSCPanelEditorHostOf<Interface, Item>::DoUpdateDispLev1(p2_com_panel_data* rec, int oldId, int newId,
                                                             const QString& oldName, const QString& newName) {
  VK_TRY
    QueueNamedId<Item, Interface>(*this, rec, PANEL_ATTR_LEVEL1, false, &Values::level1, &Values::level1Name, oldId,
                                  newId, oldName, newName);
  VK_CATCH_VOID("CSCPanelEditorHostOf::DoUpdateDispLev1()")
}

template <class Interface, class Item>
void CSCPanelEditorHostOf<Interface, Item>::DoUpdateDispLev2(p2_com_panel_data* rec, int oldId, int newId,
                                                             const QString& oldName, const QString& newName) {
  VK_TRY
    QueueNamedId<Item, Interface>(*this, rec, PANEL_ATTR_LEVEL2, false, &Values::level2, &Values::level2Name, oldId,
                                  newId, oldName, newName);
  VK_CATCH_VOID("CSCPanelEditorHostOf::DoUpdateDispLev2()")
}

// The message text goes into the item in full, with no length check here; any limit has to be kept
// before this hook is called.
template <class Interface, class Item>
void CSCPanelEditorHostOf<Interface, Item>::DoUpdateCustomMsg1(p2_com_panel_data* rec, const QString& oldText,
                                                               const QString& newText) {
  VK_TRY
    QueueText<Item, Interface>(*this, rec, PANEL_ATTR_CUSTOM_MSG1, false, &Values::customMsg1, oldText, newText);
  VK_CATCH_VOID("CSCPanelEditorHostOf::DoUpdateCustomMsg1()")
}

template <class Interface, class Item>
void CSCPanelEditorHostOf<Interface, Item>::DoUpdateCustomMsg2(p2_com_panel_data* rec, const QString& oldText,
                                                               const QString& newText) {
  VK_TRY
    QueueText<Item, Interface>(*this, rec, PANEL_ATTR_CUSTOM_MSG2, false, &Values::customMsg2, oldText, newText);
  VK_CATCH_VOID("CSCPanelEditorHostOf::DoUpdateCustomMsg2()")
}

// An added panel has no attribute to mark, so this goes through QueueAdd and not QueuePanelChange,
// and the type name has to be filled in by the function passed along.
template <class Interface, class Item>
void CSCPanelEditorHostOf<Interface, Item>::DoAddPanel(p2_com_panel_data* rec) {
  VK_TRY
    entitychanges::QueueAdd<Item, Interface>(*this, rec, [&](Item& item) {
      // Both sides get the same name from a single lookup, since a new panel has no earlier type
      // to show. Without a record the two names are left as they were.
      if (rec) item.oldValues.panelTypeName = item.newValues.panelTypeName = TypeName(rec->panelType);
    });
  VK_CATCH_VOID("CSCPanelEditorHostOf::DoAddPanel()")
}

// These lines compile every hook for both families, so an attribute that the small-scale item
// lacks shows up as an error here unless its hook is guarded by kSmallScale. They must follow the
// last hook definition.
template class CSCPanelEditorHostOf<CSCConfigControl, COnlineUpdatePanelItem>;
template class CSCPanelEditorHostOf<CSCinSSSCConfigControl, CSSSCOnlineUpdatePanelItem>;

CSCPanelEditorCtrl::CSCPanelEditorCtrl(QWidget* parent) : CSCPanelEditorHostOf(parent) {}
CSCPanelEditorCtrl::~CSCPanelEditorCtrl() = default;

}  // namespace VkControl
