#pragma once
// The pair of one or two Palvey boxes (device type 22): description, DHCP
// text and versions come from the active member.
#include <string>

#include "vorlign/devices/VkHABremtDevice.h"

class CVkHAPalvey : public CVkHABremtDevice {
 public:
  CVkHAPalvey();
  ~CVkHAPalvey() override;

  // The active member's; empty without one.
  std::string GetBDXType() const override;
  std::string GetDHCP() const override;
  int32_t GetSubInfoEntityType() const override;
  // The active member's answer; 0, the text unchanged, without one.
  bool GetVersionInfo(std::string& text, int versionId) const override;
};
