#pragma once
// A Palvey converter box on Ethernet (device type 20), a plain Palvey or a
// PalveyDL, with four version texts more than a Dorrin.
#include <string>

#include "vorlign/devices/BremtIdentity.h"
#include "vorlign/devices/VkEthernetBremtDevice.h"

class CVkEthernetPalvey : public CVkEthernetBremtDevice, public BremtPalveyVersions {
 public:
  explicit CVkEthernetPalvey(bool palveyDL = false);
  ~CVkEthernetPalvey() override;

  std::string GetBDXType() const override;
  // The trimmed alias, or "Palvey" when it is empty.
  std::string GetAlias() const override;
  int32_t GetSubInfoEntityType() const override;
  bool GetVersionInfo(std::string& text, int versionId) const override;
  void CopyFrom(CVkEthernetBremtDevice& other) override;
};
