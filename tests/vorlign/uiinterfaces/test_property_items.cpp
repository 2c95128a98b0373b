// The properties pane's records: defaults, copying by kind, groups that own
// their copies and free every kind of item through the base.
#include <gtest/gtest.h>

#include <type_traits>

#include "vorlign/uiinterfaces/VkDevPropertyItem.h"

// Groups hold their items through base pointers. Deleting a button or boolean item that way is
// undefined without a virtual destructor, so losing it stops the build here.
static_assert(std::has_virtual_destructor_v<VK_DEV_PROPERTY_ITEM>, "items are deleted through the base");

namespace {

// The kind is a parameter apart from the class, so a test can make a button object whose kind says
// something else. The copy rules depend on both.
VK_DEV_PROPERTY_ITEM_BUTTON Button(int32_t kind, int32_t check, int32_t wholeRow) {
  VK_DEV_PROPERTY_ITEM_BUTTON b;
  b.name = "Apply";
  b.kind = kind;
  b.checkState = check;
  b.wholeRow = wholeRow;
  return b;
}

// The other fields get values that differ from the defaults, so a test can see whether they were
// copied.
VK_DEV_PROPERTY_ITEM_BOOLEN Boolean(int32_t kind) {
  VK_DEV_PROPERTY_ITEM_BOOLEN b;
  b.name = "DHCP";
  b.kind = kind;
  b.boolValue = 1;
  b.trueText = "On";
  b.falseText = "Off";
  return b;
}

}  // namespace

// Not everything starts at zero: flag and expanded begin at 1 and both colours at 0xFFFFFF, so
// code that wants them off has to say so.
TEST(VkDevPropertyItem, Defaults) {
  VK_DEV_PROPERTY_ITEM item;
  EXPECT_EQ(item.name, "");
  EXPECT_EQ(item.value, "");
  EXPECT_EQ(item.readOnly, 0);
  EXPECT_EQ(item.backColor, 0xFFFFFFu);
  EXPECT_EQ(item.kind, 0);
  EXPECT_EQ(item.flag, 1);
  EXPECT_EQ(item.textColor, 0xFFFFFFu);

  VK_DEV_PROPERTY_ITEM_BUTTON button;
  EXPECT_EQ(button.checkState, 0);
  EXPECT_EQ(button.wholeRow, 0);
  VK_DEV_PROPERTY_ITEM_BOOLEN boolean;
  EXPECT_EQ(boolean.boolValue, 0);
  EXPECT_EQ(boolean.trueText, "");
  EXPECT_EQ(boolean.falseText, "");

  VK_DEV_PROPERTY_GROUP group;
  EXPECT_EQ(group.title, "");
  EXPECT_EQ(group.device, nullptr);
  EXPECT_TRUE(group.items.empty()) << "a group with no items is an empty category";
  EXPECT_EQ(group.expanded, 1);
}

TEST(VkDevPropertyItem, CopyFromCopiesTheCommonFields) {
  VK_DEV_PROPERTY_ITEM source;
  source.name = "Name";
  source.value = "Router 1";
  source.readOnly = 1;
  source.backColor = 0x123456;
  source.kind = 0;
  source.flag = 0;
  source.textColor = 0x654321;
  VK_DEV_PROPERTY_ITEM copy;
  copy.CopyFrom(source);
  EXPECT_EQ(copy.name, "Name");
  EXPECT_EQ(copy.value, "Router 1");
  EXPECT_EQ(copy.readOnly, 1);
  EXPECT_EQ(copy.backColor, 0x123456u);
  EXPECT_EQ(copy.flag, 0);
  EXPECT_EQ(copy.textColor, 0x654321u);
}

// CopyFrom takes the common fields, kind among them, from whatever source it gets. The button
// fields follow only if the source both says kind 2 and really is a button.
TEST(VkDevPropertyItem, ButtonFieldsAreCopiedOnlyFromAButtonOfKind2) {
  VK_DEV_PROPERTY_ITEM_BUTTON dest = Button(2, 1, 1);
  dest.CopyFrom(Button(0, 0, 0));
  // The destination is still a button object although its kind is now 0, so kind and class can
  // part after a copy.
  EXPECT_EQ(dest.kind, 0);
  EXPECT_EQ(dest.checkState, 1) << "a kind-0 source leaves the button fields";
  EXPECT_EQ(dest.wholeRow, 1);

  // The destination enters this copy with kind 0 and still receives the button fields, so the kind
  // of the source decides.
  dest.CopyFrom(Button(2, 0, 0));
  EXPECT_EQ(dest.checkState, 0);
  EXPECT_EQ(dest.wholeRow, 0);

  // A plain record that says kind 2 has no button fields to read.
  dest = Button(2, 1, 1);
  // Going by the kind alone would mean reading button fields beyond the end of this smaller
  // object, so the class must be checked as well.
  VK_DEV_PROPERTY_ITEM plain;
  plain.kind = 2;
  dest.CopyFrom(plain);
  EXPECT_EQ(dest.checkState, 1);
  EXPECT_EQ(dest.wholeRow, 1);
}

// The same rule for booleans: the kind-0 source leaves the defaults 0 and "" in place, and the
// kind-1 source then replaces them.
TEST(VkDevPropertyItem, BooleanFieldsAreCopiedOnlyFromABooleanOfKind1) {
  VK_DEV_PROPERTY_ITEM_BOOLEN dest;
  dest.CopyFrom(Boolean(0));
  EXPECT_EQ(dest.boolValue, 0);
  EXPECT_EQ(dest.trueText, "");
  dest.CopyFrom(Boolean(1));
  EXPECT_EQ(dest.boolValue, 1);
  EXPECT_EQ(dest.trueText, "On");
  EXPECT_EQ(dest.falseText, "Off");
}

// AddItem chooses the class of the copy by kind: 1 gives a boolean, 2 a button, and 0 or an
// unknown kind such as 5 a plain item.
TEST(VkDevPropertyGroup, AddItemMakesACopyOfTheSourcesKind) {
  struct Case {
    int32_t kind;
    bool isBoolean;
    bool isButton;
  };
  for (Case c : {Case{0, false, false}, Case{1, true, false}, Case{2, false, true}, Case{5, false, false}}) {
    SCOPED_TRACE(c.kind);
    VK_DEV_PROPERTY_GROUP group;
    VK_DEV_PROPERTY_ITEM_BOOLEN boolean = Boolean(c.kind);
    VK_DEV_PROPERTY_ITEM_BUTTON button = Button(c.kind, 1, 1);
    // For kinds 0 and 5 the source is a boolean object, yet a plain item is expected, so its class
    // alone does not carry over. Both arms are cast to the base because the two derived types have
    // no common type; the reference still refers to the full object.
    const VK_DEV_PROPERTY_ITEM& source = c.isButton ? static_cast<const VK_DEV_PROPERTY_ITEM&>(button)
                                                    : static_cast<const VK_DEV_PROPERTY_ITEM&>(boolean);
    VK_DEV_PROPERTY_ITEM* item = group.AddItem(source);
    ASSERT_EQ(group.items.size(), 1u);
    // The returned pointer is a view of the item the group owns, so the caller must not delete it.
    EXPECT_EQ(item, group.items[0].get());
    EXPECT_EQ(item->kind, c.kind);
    EXPECT_EQ(dynamic_cast<VK_DEV_PROPERTY_ITEM_BOOLEN*>(item) != nullptr, c.isBoolean);
    EXPECT_EQ(dynamic_cast<VK_DEV_PROPERTY_ITEM_BUTTON*>(item) != nullptr, c.isButton);
    if (c.isBoolean) {
      EXPECT_EQ(static_cast<VK_DEV_PROPERTY_ITEM_BOOLEN*>(item)->falseText, "Off");
    }
    if (c.isButton) {
      EXPECT_EQ(static_cast<VK_DEV_PROPERTY_ITEM_BUTTON*>(item)->wholeRow, 1);
    }
  }
}

TEST(VkDevPropertyGroup, TheCallerKeepsAndReusesItsSource) {
  VK_DEV_PROPERTY_GROUP group;
  VK_DEV_PROPERTY_ITEM local;
  local.name = "IP Address";
  local.value = "10.0.0.1";
  VK_DEV_PROPERTY_ITEM* first = group.AddItem(local);
  local.name = "Subnet Mask";
  local.value = "255.255.255.0";
  VK_DEV_PROPERTY_ITEM* second = group.AddItem(local);
  // The first item keeps its text after the source is changed and a second item is added. Items
  // are held by pointer, so growth of the list does not move them.
  EXPECT_EQ(first->name, "IP Address");
  EXPECT_EQ(first->value, "10.0.0.1");
  EXPECT_EQ(second->name, "Subnet Mask");
  EXPECT_NE(first, &local);
}

// Groups free button and boolean items through the base; the sanitizers see
// any mismatch of type or size.
TEST(VkDevPropertyGroup, FreesEveryKindOfItem) {
  VK_DEV_PROPERTY_GROUP_ARRAY groups;
  for (int g = 0; g < 3; ++g) {
    auto group = std::make_unique<VK_DEV_PROPERTY_GROUP>();
    group->title = "Group " + std::to_string(g);
    VK_DEV_PROPERTY_ITEM_BOOLEN boolean = Boolean(1);
    boolean.trueText.assign(100, 'T');  // on the heap
    group->AddItem(boolean);
    group->AddItem(Button(2, 1, 0));
    VK_DEV_PROPERTY_ITEM text;
    text.value.assign(100, 'v');
    group->AddItem(text);
    groups.push_back(std::move(group));
  }
  // Destroys three groups of three items, nine deletions through the base. The 100-character
  // trueText belongs to the derived boolean part and would leak if only the base destructor ran.
  groups.clear();
  // The same deletion through the base once more, this time with no group involved.
  std::unique_ptr<VK_DEV_PROPERTY_ITEM> item = std::make_unique<VK_DEV_PROPERTY_ITEM_BUTTON>();
  item.reset();
  SUCCEED();
}
