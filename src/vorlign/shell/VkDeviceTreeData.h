#pragma once
// The record of one device-tree item: a group item (no device) or a device
// item. The tree owns the records; a record goes with its item.
#include <cstdint>
#include <string>

#include "vorlign/devices/VkDevice.h"

class QTreeWidgetItem;

class CVkDeviceTreeData {
 public:
  virtual ~CVkDeviceTreeData() = default;

  int32_t opened = 0;
  std::string text;
  int32_t key = 0;
  CVkDevicePtr device;
  QTreeWidgetItem* item = nullptr;
};
