#include "vorlign/controls/SCCompEditorCtrl.h"

#include <functional>
#include <string>
#include <type_traits>

#include "vorlign/core/VkException.h"
#include "vorlign/onlineupdate/OnlineUpdateCompItem.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateCompItem.h"

namespace VkControl {

namespace sccompeditorctrl {

// The item's flag of a component attribute: the small-scale item has the
// netmask and gateway after the address.
template <class Item>
constexpr size_t CompAttribute(OnlineUpdateCompAttribute attribute) {
  if constexpr (std::is_same_v<Item, CSSSCOnlineUpdateCompItem>)
    return attribute < COMP_ATTR_LEVEL ? attribute : attribute + 2;
  return attribute;
}

// One Updated item of the edited component with one attribute marked.
template <class Item, class Pane>
void QueueComponentChange(const p2_com_component_data& comp, size_t attribute,
                          const std::function<void(typename Item::Values&, bool isNew)>& put) {
  Item item;
  item.InitUpdateItem(&comp);
  item.changed[attribute] = 1;
  put(item.oldValues, false);
  put(item.newValues, true);
  Pane::AddOnlineUpdateItem(item);
}

template <class Item, class Pane>
void QueueComponentText(const p2_com_component_data& comp, OnlineUpdateCompAttribute attribute,
                        std::string OnlineUpdateCompValues::*field, const QString& oldText, const QString& newText) {
  QueueComponentChange<Item, Pane>(comp, CompAttribute<Item>(attribute), [&](OnlineUpdateCompValues& v, bool isNew) {
    v.*field = (isNew ? newText : oldText).toStdString();
  });
}

template <class Item, class Pane>
void QueueComponentNumber(const p2_com_component_data& comp, OnlineUpdateCompAttribute attribute,
                          int32_t OnlineUpdateCompValues::*field, int oldValue, int newValue) {
  QueueComponentChange<Item, Pane>(comp, CompAttribute<Item>(attribute), [&](OnlineUpdateCompValues& v, bool isNew) {
    v.*field = isNew ? newValue : oldValue;
  });
}

}  // namespace sccompeditorctrl

using namespace sccompeditorctrl;

template <class Interface, class Item>
void CSCCompEditorHostOf<Interface, Item>::DoUpdateNickName(const QString& oldText, const QString& newText) {
  VK_TRY
    QueueComponentText<Item, Interface>(this->GetCurrentComponent(), COMP_ATTR_NICKNAME,
                                        &OnlineUpdateCompValues::nickName, oldText, newText);
  VK_CATCH_VOID("CSCCompEditorHostOf::DoUpdateNickName()")
}

template <class Interface, class Item>
void CSCCompEditorHostOf<Interface, Item>::DoUpdateName(const QString& oldText, const QString& newText) {
  VK_TRY
    QueueComponentText<Item, Interface>(this->GetCurrentComponent(), COMP_ATTR_NAME, &OnlineUpdateCompValues::name,
                                        oldText, newText);
  VK_CATCH_VOID("CSCCompEditorHostOf::DoUpdateName()")
}

template <class Interface, class Item>
void CSCCompEditorHostOf<Interface, Item>::DoUpdateIpAddr(const kova_sockaddr& oldAddress,
                                                          const kova_sockaddr& newAddress) {
  VK_TRY
    QueueComponentChange<Item, Interface>(
        this->GetCurrentComponent(), CompAttribute<Item>(COMP_ATTR_ADDRESS),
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
  VK_TRY
    if constexpr (std::is_same_v<Item, CSSSCOnlineUpdateCompItem>)
      QueueComponentChange<Item, Interface>(
          this->GetCurrentComponent(), SSSC_COMP_NETMASK,
          [&](typename Item::Values& v, bool isNew) { v.moreAddresses[0] = (isNew ? newAddress : oldAddress).bytes; });
  VK_CATCH_VOID("CSCCompEditorHostOf::DoUpdateNetmask()")
}

template <class Interface, class Item>
void CSCCompEditorHostOf<Interface, Item>::DoUpdateGateway(const kova_sockaddr& oldAddress,
                                                           const kova_sockaddr& newAddress) {
  VK_TRY
    if constexpr (std::is_same_v<Item, CSSSCOnlineUpdateCompItem>)
      QueueComponentChange<Item, Interface>(
          this->GetCurrentComponent(), SSSC_COMP_GATEWAY,
          [&](typename Item::Values& v, bool isNew) { v.moreAddresses[1] = (isNew ? newAddress : oldAddress).bytes; });
  VK_CATCH_VOID("CSCCompEditorHostOf::DoUpdateGateway()")
}

template <class Interface, class Item>
void CSCCompEditorHostOf<Interface, Item>::DoUpdateLevel(int oldLevelId, int newLevelId, const QString& oldLevelName,
                                                         const QString& newLevelName) {
  VK_TRY
    QueueComponentChange<Item, Interface>(this->GetCurrentComponent(), CompAttribute<Item>(COMP_ATTR_LEVEL),
                                          [&](typename Item::Values& v, bool isNew) {
                                            v.levelId = isNew ? newLevelId : oldLevelId;
                                            v.levelName = (isNew ? newLevelName : oldLevelName).toStdString();
                                          });
  VK_CATCH_VOID("CSCCompEditorHostOf::DoUpdateLevel()")
}

template <class Interface, class Item>
void CSCCompEditorHostOf<Interface, Item>::DoUpdateInputOffset(int oldOffset, int newOffset) {
  VK_TRY
    QueueComponentNumber<Item, Interface>(this->GetCurrentComponent(), COMP_ATTR_INPUT_OFFSET,
                                          &OnlineUpdateCompValues::inputOffset, oldOffset, newOffset);
  VK_CATCH_VOID("CSCCompEditorHostOf::DoUpdateInputOffset()")
}

template <class Interface, class Item>
void CSCCompEditorHostOf<Interface, Item>::DoUpdateOutputOffset(int oldOffset, int newOffset) {
  VK_TRY
    QueueComponentNumber<Item, Interface>(this->GetCurrentComponent(), COMP_ATTR_OUTPUT_OFFSET,
                                          &OnlineUpdateCompValues::outputOffset, oldOffset, newOffset);
  VK_CATCH_VOID("CSCCompEditorHostOf::DoUpdateOutputOffset()")
}

template <class Interface, class Item>
void CSCCompEditorHostOf<Interface, Item>::DoUpdateType(int oldType, int newType, const QString& oldTypeText,
                                                        const QString& newTypeText) {
  VK_TRY
    QueueComponentChange<Item, Interface>(this->GetCurrentComponent(), CompAttribute<Item>(COMP_ATTR_TYPE),
                                          [&](typename Item::Values& v, bool isNew) {
                                            v.compType = isNew ? newType : oldType;
                                            v.compTypeName = (isNew ? newTypeText : oldTypeText).toStdString();
                                          });
  VK_CATCH_VOID("CSCCompEditorHostOf::DoUpdateType()")
}

template <class Interface, class Item>
void CSCCompEditorHostOf<Interface, Item>::DoUpdateStrobe(int oldStrobe, int newStrobe) {
  VK_TRY
    QueueComponentNumber<Item, Interface>(this->GetCurrentComponent(), COMP_ATTR_STROBE,
                                          &OnlineUpdateCompValues::strobe, oldStrobe, newStrobe);
  VK_CATCH_VOID("CSCCompEditorHostOf::DoUpdateStrobe()")
}

template <class Interface, class Item>
void CSCCompEditorHostOf<Interface, Item>::DoUpdateDescription(const QString& oldText, const QString& newText) {
  VK_TRY
    QueueComponentText<Item, Interface>(this->GetCurrentComponent(), COMP_ATTR_DESCRIPTION,
                                        &OnlineUpdateCompValues::description, oldText, newText);
  VK_CATCH_VOID("CSCCompEditorHostOf::DoUpdateDescription()")
}

template <class Interface, class Item>
void CSCCompEditorHostOf<Interface, Item>::DoAddComponent() {
  VK_TRY
    Item item;
    item.InitAddItem(&this->GetCurrentComponent());
    Interface::AddOnlineUpdateItem(item);
  VK_CATCH_VOID("CSCCompEditorHostOf::DoAddComponent()")
}

template <class Interface, class Item>
void CSCCompEditorHostOf<Interface, Item>::DoDeleteComponent() {}

template class CSCCompEditorHostOf<CSCConfigControl, COnlineUpdateCompItem>;
template class CSCCompEditorHostOf<CSCinSSSCConfigControl, CSSSCOnlineUpdateCompItem>;

CSCCompEditorCtrl::CSCCompEditorCtrl(QWidget* parent) : CSCCompEditorHostOf(parent) {}
CSCCompEditorCtrl::~CSCCompEditorCtrl() = default;

}  // namespace VkControl
