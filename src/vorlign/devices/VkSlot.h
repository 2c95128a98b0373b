#pragma once
// One card position of a Wen frame and the card in it. Its requests travel on
// the frame's view connection, prefixed by the slot number; while device
// views are tiled each slot has a connection of its own. The slot keeps the
// card's identity, names its description after the card and feeds that
// identity into the description's LOCAL parameters.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "vorlign/devices/DeviceServices.h"
#include "vorlign/devices/VkWenPDevice.h"

class CVkFrame;

class CVkSlot : public CVkWenPDevice {
 public:
  static constexpr const char* kNoAlias = "N/A";

  CVkSlot();
  ~CVkSlot() override;

  // --- identity written by discovery, the device database and the frame's UI --
  int32_t GetSlotNumber() const { return slotNumber_.load(); }
  void SetSlotNumber(int32_t number) { slotNumber_ = number; }
  std::string GetModel() const;
  void SetModel(const std::string& model);
  std::string GetVersion() const;
  void SetVersion(const std::string& version);
  std::string GetCardSerialNumber() const;
  void SetCardSerialNumber(const std::string& serial);

  // The parent frame, or null.
  std::shared_ptr<CVkFrame> GetFrame() const;
  // The slot number as the prefix of its Wen lines.
  std::string GetSlotIdText() const;
  // The frame's IP address, "-" and the slot number; empty without a frame.
  std::string GetDisplayName() const;
  // Same slot number, model and version text (case-sensitive).
  bool IsSameBoard(const CVkSlot& other) const;
  // Neither model nor version.
  bool IsEmpty() const;

  // The value as it goes on the wire: a numeric control's bare, any other quoted.
  static std::string WireValue(const BDXContentInfo& content, const std::string& value);
  // The auto-save file name's form of a GUID: only letters, digits, ".", "_"
  // and "-" are kept, so the name cannot leave the Save folder.
  static std::string SafeFileName(const std::string& text);

  // --- overrides -----------------------------------------------------------------
  std::shared_ptr<VkProtocol::CVkProtocol> GetProtocol() const override;
  int Connect() override;
  int Disconnect() override;
  int CheckActive() override;
  std::string GetBDXType() const override;
  std::shared_ptr<VkBDXData::CVkBDXPane> GetBDXPane() override;
  VkAlarm::CVkBoardBDXAlarm* GetBaordBDXAlarm() override;
  std::string GetAutoSaveFilePath() override;
  void DeviceOnline() override;
  void DeviceOnline(DeviceOfflineNotice) override;
  std::string GetAlias() const override;
  std::string GetGUID() const override;
  int RequestNotify(const std::string& name) override;
  int RequestNotify(const VkProtocol::StringVec& names) override;
  int CancelNotify(const std::string& name) override;
  int CancelNotify(const VkProtocol::StringVec& names) override;
  int CancelAllNotify() override;
  int SetPara(const std::string& name, const std::string& value, uint8_t needReturn) override;
  int GetPara(VkProtocol::WenValueMap& values) override;
  int GetParaAndRequestNotify(VkProtocol::WenValueMap& values) override;
  int GetPara(const std::string& name, std::string& value) override;

 private:
  // The slot's own connection (tiled views), as the device base keeps it.
  std::shared_ptr<VkProtocol::CVkProtocol> OwnProtocol() const { return CVkDevice::GetProtocol(); }
  // Values of the content walk of GetBDXPane; the defaults go to a simulated
  // card only when sendDefaults is set.
  void FillPane(VkBDXData::CVkBDXPane& pane, bool sendDefaults);

  std::atomic<int32_t> slotNumber_{0};
  // Guarded by the state lock.
  std::string model_;
  std::string version_;
  std::string serial_;
  std::string autoSavePath_;
  // The description whose defaults a simulated card has received: a value the
  // user set afterwards is not overwritten each time the description is read.
  std::weak_ptr<VkBDXData::CVkBDXPane> simulatedDefaultsPane_;
};

using CVkSlotPtr = std::shared_ptr<CVkSlot>;
