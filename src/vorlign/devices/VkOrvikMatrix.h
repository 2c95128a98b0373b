#pragma once
// The root of one audio routing system in the device tree. It has no
// connection of its own and answers for the system by asking its frames
// (Pelto pairs).
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vorlign/devices/VkP2Device.h"

class CVkOrvikHAPelto;
class CVkOrvikPelto;
class CVkOrvikHAZarn;

class CVkOrvikMatrix : public CVkP2Device {
 public:
  // The registry's device list (the registry installs it).
  using DeviceListSource = std::function<CVkDeviceList()>;

  static constexpr std::chrono::seconds kRediscoveryWindow{600};

  CVkOrvikMatrix();
  ~CVkOrvikMatrix() override;

  static void SetDeviceListSource(DeviceListSource source);
  static CVkDeviceList GetRegistryDevices();

  // --- overrides ---------------------------------------------------------------------
  // Disconnects every frame (Pelto pair), and so their Zarn controllers.
  int Disconnect() override;
  int CheckActive() override;
  int IsConnectionValid() override;
  int ChangeIPAddress(const std::string& ip, const std::string& subnet, const std::string& gateway,
                      const std::string& dhcp, int option) override;
  std::string GetBDXType() const override { return "OrvikMatrix_1.0.0"; }
  bool IsMatchedRootItemName(const std::string&) override { return true; }
  CVkDevicePtr GetShowParentDevice() override;
  std::string GetAlias() const override;
  void SetAlias(const std::string& alias) override;
  void GetIPArray(std::vector<std::string>& addresses) const override;
  std::string GetSubNet() const override;
  std::string GetGateway() const override;
  CVkDevicePtr FindChildByGUID(const std::string& guid) const override;
  std::string GetGUID() const override { return GetIPAddress(); }
  std::string GetSerialNumber() const override { return GetIPAddress() + "OrvikMatrix"; }

  virtual int CheckActiveBySync();

  int IsEnhanced() const { return enhanced_.load(); }
  void SetEnhanced(int flag) { enhanced_ = flag; }

  // --- lookups ------------------------------------------------------------------------
  std::shared_ptr<CVkOrvikHAPelto> GetHAPeltoDev(int frameNumber) const;
  std::shared_ptr<CVkOrvikHAPelto> GetHAPeltoDevByIP(int controllerIndex) const;
  std::shared_ptr<CVkOrvikHAPelto> GetHAPeltoDevByIndex(int controllerIndex) const {
    return GetHAPeltoDevByIP(controllerIndex);
  }
  std::shared_ptr<CVkOrvikPelto> GetPeltoDevByIP(int controllerIndex) const;
  std::shared_ptr<CVkOrvikPelto> GetPeltoDevByIndex(int controllerIndex) const {
    return GetPeltoDevByIP(controllerIndex);
  }
  int GetMAXControllerCount() const;
  void GetAllHAZarnDev(std::vector<std::shared_ptr<CVkOrvikHAZarn>>& pairs) const;
  std::shared_ptr<CVkOrvikHAZarn> GetLeadZarnPair() const;
  CVkDevicePtr GetBelongSysCtrl() const;

  // Now, from the program's wall clock (platform/Clock.h).
  TimePoint Now() const;

 private:
  std::vector<std::shared_ptr<CVkOrvikHAPelto>> Pairs() const;
  std::string OwnAlias() const { return CVkP2Device::GetAlias(); }

  std::atomic<int> enhanced_{0};
};
