#pragma once
// The records a device's UI interface fills for the "Device Properties" pane:
// groups of text, boolean and button items. The pane owns the array it passes
// in; a group owns copies of its items.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "vkshared/ColorRef.h"
#include "vorlign/devices/VkDevice.h"

// Item kinds: the dynamic type of an item held by a group.
inline constexpr int32_t VK_DEV_PROPERTY_KIND_TEXT = 0;
inline constexpr int32_t VK_DEV_PROPERTY_KIND_BOOLEN = 1;
inline constexpr int32_t VK_DEV_PROPERTY_KIND_BUTTON = 2;

inline constexpr COLORREF VK_DEV_PROPERTY_WHITE = 0xFFFFFF;
inline constexpr COLORREF VK_DEV_PROPERTY_READ_ONLY_BACK = 0xE6E6E6;

// A text item (kind 0), and the base of the other kinds. Deleted through this
// base, so the destructor is virtual.
struct VK_DEV_PROPERTY_ITEM {
  VK_DEV_PROPERTY_ITEM() = default;
  VK_DEV_PROPERTY_ITEM(const VK_DEV_PROPERTY_ITEM&) = default;
  VK_DEV_PROPERTY_ITEM& operator=(const VK_DEV_PROPERTY_ITEM&) = default;
  virtual ~VK_DEV_PROPERTY_ITEM() = default;

  // Copies the fields every item has.
  virtual void CopyFrom(const VK_DEV_PROPERTY_ITEM& source);

  std::string name;   // caption; the text on a button
  std::string value;  // text shown and edited (kind 0)
  int32_t readOnly = 0;
  COLORREF backColor = VK_DEV_PROPERTY_WHITE;
  int32_t kind = VK_DEV_PROPERTY_KIND_TEXT;
  int32_t flag = 1;  // cleared by the "Apply" button item; the pane does not read it
  COLORREF textColor = VK_DEV_PROPERTY_WHITE;
};

struct VK_DEV_PROPERTY_ITEM_BUTTON : VK_DEV_PROPERTY_ITEM {
  // Also copies check state and whole row when the source is a button of kind 2.
  void CopyFrom(const VK_DEV_PROPERTY_ITEM& source) override;

  int32_t checkState = 0;  // the grid item reports a change while this is 0
  int32_t wholeRow = 0;    // 1: the button covers the row; 0: a 50-pixel button at the right
};

struct VK_DEV_PROPERTY_ITEM_BOOLEN : VK_DEV_PROPERTY_ITEM {
  // Also copies the boolean fields when the source is a boolean of kind 1.
  void CopyFrom(const VK_DEV_PROPERTY_ITEM& source) override;

  int32_t boolValue = 0;
  std::string trueText;
  std::string falseText;
};

struct VK_DEV_PROPERTY_GROUP {
  VK_DEV_PROPERTY_GROUP() = default;
  VK_DEV_PROPERTY_GROUP(const VK_DEV_PROPERTY_GROUP&) = delete;
  VK_DEV_PROPERTY_GROUP& operator=(const VK_DEV_PROPERTY_GROUP&) = delete;

  // Appends a new record of the source's kind (1 boolean, 2 button, any other
  // plain) filled with CopyFrom; returns it. The caller keeps its source.
  VK_DEV_PROPERTY_ITEM* AddItem(const VK_DEV_PROPERTY_ITEM& source);

  std::string title;
  CVkDevicePtr device;                                       // the device the group describes; the category's item data
  std::vector<std::unique_ptr<VK_DEV_PROPERTY_ITEM>> items;  // display order
  int32_t expanded = 1;
};

// A plain text item (kind 0, white, flag 1).
VK_DEV_PROPERTY_ITEM PropertyTextItem(const std::string& name, const std::string& value, bool readOnly = true);
// "Yes" or "No", as the property pane shows a flag.
inline std::string YesNoText(bool flag) { return flag ? "Yes" : "No"; }

using VK_DEV_PROPERTY_GROUP_ARRAY = std::vector<std::unique_ptr<VK_DEV_PROPERTY_GROUP>>;
