#pragma once
// What the Bremt converter boxes on Ethernet and on USB share: the identity
// that discovery and the device database give a box, mirrored into its pair
// while the box is the pair's active member; the description, alarm and help
// lookups through the pair; the failover hook of going offline; and the
// parameter operations of the device panes on the box's own protocol.
//
// A box is always a child of a CVkHABremtDevice. Mirroring writes the pair
// after the box's own lock is let go: each device keeps its own lock.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "vorlign/communication/VkProtocolWenSerialPort.h"
#include "vorlign/devices/BremtIdentity.h"
#include "vorlign/devices/EdidDatFile.h"
#include "vorlign/devices/VkWenPDevice.h"

class CVkHABremtDevice;

class CVkBremtBox : public CVkWenPDevice, public VkProtocol::IWenSerialOwner {
 public:
  ~CVkBremtBox() override;

  // --- identity (every setter mirrors into the pair of an active member) --------
  BremtIdentity GetIdentity() const;
  std::string GetTypeCode() const;
  void SetTypeCode(const std::string& code);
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
  int IsHWVersionC() const;

  // The parent pair, or null.
  std::shared_ptr<CVkHABremtDevice> GetPair() const;

  // The EDID block the device tree's EDID commands send from or read into;
  // the download dialog works on it while the command waits.
  static constexpr size_t kEdidSize = std::tuple_size_v<VkEdid::Block>;
  VkEdid::Block& GetEdidBlock() { return edid_; }
  uint8_t* GetEdidData() { return edid_.data(); }

  // The help file of a key of the card help index; empty when none.
  static std::string LookupHelpFile(const std::string& key);

  // --- overrides ---------------------------------------------------------------------
  void SetAlias(const std::string& alias) override;
  void SetIPAddress(const std::string& ip) override;
  void SetSubNet(const std::string& subnet) override;
  void SetGateway(const std::string& gateway) override;
  std::string GetGUID() const override;
  bool IsStandaloneItem() override;
  // Going offline while online tells the pair, which fails over.
  int64_t SetActive(bool flag) override;
  int CheckActiveByConnect() override;
  std::string GetBDXType() const override;
  std::shared_ptr<VkBDXData::CVkBDXPane> GetBDXPane() override;
  // The file of "<BDX type>_<type name>", else of "<BDX type>_XX".
  std::string GetHelpFilePath() override;
  int32_t GetSubInfoEntityType() const override;
  int DoDownload(const std::filesystem::path& imageFile, const FLASH_IMAGE_INFO& header, bool lastInBatch) override;
  bool IsDownloadable() override;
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
  // A set the box is to take, on its own protocol: S_OK once the box
  // confirmed it with the value; S_FALSE when it went out without that
  // answer within the protocol's wait, and keep is then set behind it, not
  // awaited; E_FAIL when it could not go out.
  int SetParaAnswered(const std::string& name, const std::string& value, const std::string& keep);

  // --- the serial protocol's questions --------------------------------------------
  void OnSerialAddressReport(AddressField field, const std::string& value) override;
  // Only a box with a parent takes the addresses; the parent's tree item is
  // then refreshed (posted: this runs on the receive thread).
  void OnSerialDiscoveryReport(const std::string& ip, const std::string& subnet, const std::string& gateway,
                               const std::string& dhcp) override;
  bool IsSerialPortDownloading(int32_t port) override;
  platform::HWND GetSerialDownloadWindow(int32_t port) override;

 protected:
  // namer: whose type names; className: the class named in the set log line.
  CVkBremtBox(BremtNamer namer, const char* className);

  // The alias trimmed in place; the model name when it is then empty.
  std::string AliasOr(const char* model) const;
  // The pair of an active member, which mirrors what this box learns.
  std::shared_ptr<CVkHABremtDevice> MirrorPair() const;
  // A set of a parameter the pair's description holds, on one connection:
  // numeric control values go bare, every other value in double quotes (with
  // an Info line when logged). E_FAIL without a pane, a connection or the
  // parameter.
  int SetParaOn(const ProtocolPtr& protocol, const std::string& name, const std::string& value, uint8_t needReturn,
                bool logIt);
  // SetParaAnswered on one connection (a password is never set this way).
  int SetParaAnsweredOn(const ProtocolPtr& protocol, const std::string& name, const std::string& value,
                        const std::string& keep);
  // Posts a parameter report to the main frame, the alarm pane and the device
  // view pane, each with its own record.
  void PostParaReport(const std::string& name, const std::string& value);

 private:
  const BremtNamer namer_;
  const char* const className_;
  BremtIdentity identity_;  // guarded by the state lock
  VkEdid::Block edid_{};
};
