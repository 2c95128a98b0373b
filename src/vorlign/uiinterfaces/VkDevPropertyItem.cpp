/*
 * Fills property records by copying from a source whose kind decides which type is built. AddItem
 * creates an object of the matching type, then calls its virtual CopyFrom, which takes the common
 * fields first and the extra ones only if the source really has them. The group therefore holds
 * its own copies, and the source may be a local variable.
 */
#include "vorlign/uiinterfaces/VkDevPropertyItem.h"

void VK_DEV_PROPERTY_ITEM::CopyFrom(const VK_DEV_PROPERTY_ITEM& source) {
  name = source.name;
  value = source.value;
  readOnly = source.readOnly;
  backColor = source.backColor;
  kind = source.kind;
  flag = source.flag;
  textColor = source.textColor;
}

void VK_DEV_PROPERTY_ITEM_BUTTON::CopyFrom(const VK_DEV_PROPERTY_ITEM& source) {
  VK_DEV_PROPERTY_ITEM::CopyFrom(source);
  // A kind of 2 on a record that is not a button has no button fields to read.
  const auto* button = dynamic_cast<const VK_DEV_PROPERTY_ITEM_BUTTON*>(&source);
  if (source.kind == VK_DEV_PROPERTY_KIND_BUTTON && button != nullptr) {
    checkState = button->checkState;
    wholeRow = button->wholeRow;
  }
}

void VK_DEV_PROPERTY_ITEM_BOOLEN::CopyFrom(const VK_DEV_PROPERTY_ITEM& source) {
  VK_DEV_PROPERTY_ITEM::CopyFrom(source);
  const auto* boolean = dynamic_cast<const VK_DEV_PROPERTY_ITEM_BOOLEN*>(&source);
  // Both tests must pass; otherwise the boolean fields keep what they held, which is 0 and empty
  // texts on a new item.
  if (source.kind == VK_DEV_PROPERTY_KIND_BOOLEN && boolean != nullptr) {
    boolValue = boolean->boolValue;
    trueText = boolean->trueText;
    falseText = boolean->falseText;
  }
}

VK_DEV_PROPERTY_ITEM PropertyTextItem(const std::string& name, const std::string& value, bool readOnly) {
  VK_DEV_PROPERTY_ITEM item;
  item.name = name;
  item.value = value;
  item.readOnly = readOnly ? 1 : 0;
  return item;
}

VK_DEV_PROPERTY_ITEM* VK_DEV_PROPERTY_GROUP::AddItem(const VK_DEV_PROPERTY_ITEM& source) {
  std::unique_ptr<VK_DEV_PROPERTY_ITEM> item;
  switch (source.kind) {
    case VK_DEV_PROPERTY_KIND_BOOLEN:
      item = std::make_unique<VK_DEV_PROPERTY_ITEM_BOOLEN>();
      break;
    case VK_DEV_PROPERTY_KIND_BUTTON:
      item = std::make_unique<VK_DEV_PROPERTY_ITEM_BUTTON>();
      break;
    default:
      item = std::make_unique<VK_DEV_PROPERTY_ITEM>();
      break;
  }
  // An unlisted kind, say 7, gives a plain item that still carries 7, since kind is copied too.
  item->CopyFrom(source);
  items.push_back(std::move(item));
  // The pointer stays valid when the vector grows, because only the owning pointers move; it ends
  // with the item.
  return items.back().get();
}
