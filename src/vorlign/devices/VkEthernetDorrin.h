#pragma once
// A Dorrin converter box on Ethernet (device type 5).
#include <string>

#include "vorlign/devices/VkEthernetBremtDevice.h"

class CVkEthernetDorrin : public CVkEthernetBremtDevice {
 public:
  static constexpr const char* kModel = "Dorrin";

  CVkEthernetDorrin();
  ~CVkEthernetDorrin() override;

  std::string GetBDXType() const override;
  // The trimmed alias, or "Dorrin" when it is empty.
  std::string GetAlias() const override;
  int32_t GetSubInfoEntityType() const override;
  void CopyFrom(CVkEthernetBremtDevice& other) override;
};
