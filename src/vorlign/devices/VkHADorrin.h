#pragma once
// The pair of one or two Dorrin boxes (device type 21).
#include <string>

#include "vorlign/devices/VkHABremtDevice.h"

class CVkHADorrin : public CVkHABremtDevice {
 public:
  CVkHADorrin();
  ~CVkHADorrin() override;

  // The active member's; empty without one.
  std::string GetBDXType() const override;
  int32_t GetSubInfoEntityType() const override;
  // The Dorrin table over the pair's versions; answers 0.
  bool GetVersionInfo(std::string& text, int versionId) const override;
};
