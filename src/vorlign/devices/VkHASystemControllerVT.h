#pragma once
// A system-controller pair that exists only on the PC: the offline
// configuration of a router database. It is a pair in every respect with
// one member that stands for a controller without being connected to one;
// it is always active and names its description and alias after its
// configuration version.
#include <memory>
#include <string>

#include "vorlign/devices/VkHASystemcontroller.h"

class CVkHASystemControllerVT : public CVkHASystemcontroller {
 public:
  CVkHASystemControllerVT();
  ~CVkHASystemControllerVT() override;

  int CheckActive() override { return 1; }
  std::string GetBDXType() const override;
  std::shared_ptr<VkBDXData::CVkBDXPane> GetBDXPane() override;
  bool IsVirtualController() override { return true; }
  // The alias of the configuration version; other versions keep the alias.
  virtual void SetOfflineAlias();

  int GetConfigType() const { return GetConfigureVersion(); }
  // The BDX description and the alias of a configuration version (empty
  // for an unknown version).
  static std::string BDXTypeOfVersion(int version, bool oldInterface);
  static std::string AliasOfVersion(int version);

  // Gives the pair its offline member: a controller whose entity record
  // holds only the entity class, online and active.
  void AddOfflineMember();
};
