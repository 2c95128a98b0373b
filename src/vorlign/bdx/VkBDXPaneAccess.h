#pragma once
// What the Wen devices read and write of a description pane, through the
// device services (the devices sit below the descriptions in the build
// order): the program's device services answer with these.
#include <cstdint>
#include <string>
#include <vector>

#include "vorlign/devices/DeviceServices.h"

namespace VkBDXData {

class CVkBDXPane;

class CVkBDXPaneAccess {
 public:
  // False when the pane holds no content of the code.
  static bool FindContent(const CVkBDXPane& pane, const std::string& wenName, BDXContentInfo& content);
  // Every content in order.
  static std::vector<BDXContentInfo> GetContents(const CVkBDXPane& pane);
  // The code of the device's alias; empty when the pane names none.
  static std::string GetWenName(const CVkBDXPane& pane);
  // An index outside the pane changes nothing.
  static void SetContentValue(CVkBDXPane& pane, int32_t index, const std::string& value);
  static void SetContentDefault(CVkBDXPane& pane, int32_t index, const std::string& value);
  static void SetParaDefault(CVkBDXPane& pane, const std::string& wenName, const std::string& value);
};

}  // namespace VkBDXData
