#pragma once
// The device under which the program keeps one Bremt box or a redundant pair
// of them: the members are its children, the active one carries the
// parameter and connection operations, and the pair fails over to the standby
// member when the active one goes offline. The registry, the device database
// and the views see the pair; it owns the description pane its members use.
//
// Threads: members mirror their identity into the pair from the discovery,
// user-interface and ping threads; every field has the pair's own lock, and
// no member holds its lock while it calls the pair.
#include <cstdint>
#include <memory>
#include <string>

#include "vorlign/devices/BremtIdentity.h"
#include "vorlign/devices/VkWenPDevice.h"

class CVkBremtBox;

class CVkHABremtDevice : public CVkWenPDevice {
 public:
  CVkHABremtDevice();
  ~CVkHABremtDevice() override;

  // --- identity the active member mirrors ---------------------------------------
  BremtIdentity GetIdentity() const;
  std::string GetTypeCode() const;
  void SetTypeCode(const std::string& code);
  // "RX", "TX" or "Unknown".
  std::string GetTypeName() const;
  std::string GetSerialNumberText() const;
  void SetSerialNumber(const std::string& serial);
  std::string GetSWVersion() const;
  void SetSWVersion(const std::string& version);
  std::string GetBootVersion() const;
  void SetBootVersion(const std::string& version);
  std::string GetHWVersion() const;
  void SetHWVersion(const std::string& version);
  int32_t GetSFPPorts() const;
  void SetSFPPorts(int32_t count);
  std::string GetMaxRate() const;
  void SetMaxRate(const std::string& rate);
  std::string GetXPntCtrls() const;
  void SetXPntCtrls(const std::string& controls);

  // --- members --------------------------------------------------------------------
  // The first child with the active-member flag set / clear; null when none.
  std::shared_ptr<CVkBremtBox> FindActiveMember() const;
  std::shared_ptr<CVkBremtBox> FindStandbyMember() const;
  // Makes the standby member the active one.
  void SwitchToStandby();
  // A member went from online to offline.
  void OnMemberInactive(const CVkDevice* member);
  // The USB bridge of a member was unplugged.
  void OnUSBMemberRemoved();
  // Demonstration mode: sends every default of the description again.
  void RestoreParameters();

  // Passed to the alarm path of an active Ethernet member; the pair answers
  // E_FAIL whatever the member did.
  int SetParaByAlarm(const std::string& name, const std::string& value, uint8_t needReturn);
  int GetParaByAlarm(const std::string& name, std::string& value);
  int RequestAlarmNotify(const std::string& name);
  int RequestAlarmNotify(const VkProtocol::StringVec& names);

  // --- overrides ------------------------------------------------------------------
  int Connect() override;
  int Disconnect() override;
  int CheckActive() override;
  int CheckActiveByConnect() override;
  int IsConnectionValid() override;
  int ChangeIPAddress(const std::string& ip, const std::string& subnet, const std::string& gateway,
                      const std::string& dhcp, int option) override;
  std::string GetBDXType() const override;
  // Local parameter values start again from their defaults on every call.
  std::shared_ptr<VkBDXData::CVkBDXPane> GetBDXPane() override;
  VkAlarm::CVkBoardBDXAlarm* GetBaordBDXAlarm() override;
  std::string GetHelpFilePath() override;
  void DeviceOnline() override;
  void DeviceOnline(DeviceOfflineNotice) override;
  std::string GetAlias() const override;
  // Trimmed; a text of blanks changes nothing.
  void SetAlias(const std::string& alias) override;
  // The pair's own online flag only.
  int64_t SetActive(bool flag) override;
  std::string GetDHCP() const override;
  std::string GetGUID() const override;
  CVkDevicePtr GetActiveMember() override;
  CVkDevicePtr GetStandbyMember() override;
  int32_t GetSubInfoEntityType() const override;
  bool GetVersionInfo(std::string& text, int versionId) const override;
  int DoDownload(const std::filesystem::path& imageFile, const FLASH_IMAGE_INFO& header, bool lastInBatch) override;
  bool IsDownloadable() override;
  std::string GetKeyValue() const override;
  int RequestNotify(const std::string& name) override;
  int RequestNotify(const VkProtocol::StringVec& names) override;
  int CancelNotify(const std::string& name) override;
  int CancelNotify(const VkProtocol::StringVec& names) override;
  int CancelAllNotify() override;
  int SetPara(const std::string& name, const std::string& value, uint8_t needReturn) override;
  int GetPara(VkProtocol::WenValueMap& values) override;
  int GetParaAndRequestNotify(VkProtocol::WenValueMap& values) override;
  int GetPara(const std::string& name, std::string& value) override;
  std::string GetExtraText() override;

 protected:
 private:
  BremtIdentity identity_;  // guarded by the state lock
};
