#pragma once
// A Palvey converter box on its USB serial bridge (device type 19), a plain
// Palvey or a PalveyDL, with its sub-type text.
#include <string>

#include "vorlign/devices/BremtIdentity.h"
#include "vorlign/devices/VkUSBBremtDevice.h"

class CVkUSBPalvey : public CVkUSBBremtDevice, public BremtPalveyVersions {
 public:
  explicit CVkUSBPalvey(bool palveyDL = false);
  ~CVkUSBPalvey() override;

  std::string GetSType() const;
  void SetSType(const std::string& subType);

  std::string GetBDXType() const override;
  // The trimmed alias, or "Palvey" when it is empty.
  std::string GetAlias() const override;
  int32_t GetSubInfoEntityType() const override;
  // The Palvey USB table; answers 0.
  bool GetVersionInfo(std::string& text, int versionId) const override;

 private:
  std::string subType_;  // guarded by the state lock
};
