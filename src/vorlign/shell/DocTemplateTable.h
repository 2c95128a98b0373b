#pragma once
// The two kinds of device views, as the application registers them: the
// template's resource id, its document string and the factory of its child
// frames, which the device-view code registers when it is linked in.
#include <functional>
#include <string>
#include <vector>

#include "vorlign/devices/VkDevice.h"

class QWidget;

class CDocTemplateTable {
 public:
  using ChildFrameFactory = std::function<QWidget*(const CVkDevicePtr& device, QWidget* parent)>;
  struct Row {
    int resourceId;
    std::string docString;
    ChildFrameFactory factory;
  };

  static CDocTemplateTable& Instance();

  // Adds 129 "WenPDevice" and then 130 "P2Device" (once).
  void AddStandardTemplates();
  const std::vector<Row>& Rows() const { return rows_; }
  // The template whose document name (the second field of its string) is the
  // name; null when none.
  const Row* Find(const std::string& name) const;
  // False when no template carries that name.
  bool RegisterChildFrameFactory(const std::string& name, ChildFrameFactory factory);

  // The n-th field (0-based) of a document string, fields split at '\n'.
  static std::string DocStringField(const std::string& docString, int index);

 private:
  std::vector<Row> rows_;
};
