#pragma once
// A Dorrin converter box on its USB serial bridge (device type 4).
#include <string>

#include "vorlign/devices/VkUSBBremtDevice.h"

class CVkDorrin : public CVkUSBBremtDevice {
 public:
  CVkDorrin();
  ~CVkDorrin() override;

  std::string GetBDXType() const override;
  // The trimmed alias, or "Dorrin" when it is empty.
  std::string GetAlias() const override;
  int32_t GetSubInfoEntityType() const override;
  // The Dorrin table; answers 0.
  bool GetVersionInfo(std::string& text, int versionId) const override;
};
