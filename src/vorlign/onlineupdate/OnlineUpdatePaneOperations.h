#pragma once
// What the main frame hands to an "Online Update" pane (dock 54 for system
// controllers, 55 for small-scale controllers): change items and the
// controller whose changes it collects. The panes implement it when they are
// built; until then the main frame has none and drops the items.
#include "vorlign/devices/VkDevice.h"

class COnlineUpdateItem;

class IVkOnlineUpdatePaneOperations {
 public:
  virtual ~IVkOnlineUpdatePaneOperations() = default;
  // Keeps a copy of the item when the bound controller is online; the
  // caller keeps its item.
  virtual void AddUpdateItem(const COnlineUpdateItem& item, int flag) = 0;
  virtual void SetController(const CVkDevicePtr& controller) = 0;
};
