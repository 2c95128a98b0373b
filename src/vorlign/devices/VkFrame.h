#pragma once
// A card frame spoken to with the Wen text protocol: one connection to the
// frame's controller card carries the parameters of every card, each line
// prefixed by the card's slot number. The children are the slots. The frame
// shows the description, alarms and parameters of its controller card, routes
// every per-slot request to the right connection and every parameter report
// to the right slot.
//
// Threads: reports arrive on the protocols' receive threads and only read the
// children and post messages; everything else runs on the user-interface
// thread.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "vorlign/devices/VkWenPDevice.h"

class CVkSlot;
using CVkSlotPtr = std::shared_ptr<CVkSlot>;

class CVkFrame : public CVkWenPDevice {
 public:
  // Frame names given by the included-slot count when the alias is empty.
  static constexpr int kSlots600 = 21;
  static constexpr int kSlots500 = 19;
  static constexpr const char* kName600 = "Harnwell 600";
  static constexpr const char* kName500 = "Harnwell 500";

  CVkFrame();
  ~CVkFrame() override;

  // --- members -----------------------------------------------------------------
  bool IsLastSlotEmpty() const { return lastSlotEmpty_.load() != 0; }
  bool IsSlotsReady() const { return IsLastSlotEmpty(); }
  // Sets the flag when the last slot child holds no card; never clears it.
  void CheckLastSlotEmpty();
  void CheckSlotsReady() { CheckLastSlotEmpty(); }
  int32_t GetTotalSlots() const { return totalSlots_.load(); }
  void SetTotalSlots(int32_t count) { totalSlots_ = count; }
  int32_t GetIncludedSlots() const { return includedSlots_.load(); }
  // Also names a frame without an alias after its size.
  void SetIncludedSlots(int32_t count);
  void SetControllerSlot(int32_t count) { SetIncludedSlots(count); }
  std::string GetRack() const;
  void SetRack(const std::string& rack);
  std::string GetElevation() const;
  void SetElevation(const std::string& elevation);
  // The second connection for the slot views; null until ViewConnect made it.
  std::shared_ptr<VkProtocol::CVkProtocol> GetViewProtocol() const;

  // --- slots ---------------------------------------------------------------------
  // The frame-controller card; null when there is none.
  CVkSlotPtr GetFrameSlot() const;
  // The first child with that slot number, or null.
  CVkSlotPtr GetSlot(int32_t slotNumber) const;
  // The frame-controller card's model text.
  std::string GetModel() const;
  static bool IsFrameControllerCardModel(std::string_view model);
  static bool IsKnownCardModel(std::string_view model) { return IsFrameControllerCardModel(model); }
  // 1 or 2 for the two controller-card models whose address settings some
  // versions keep; 0 for any other model.
  static int GetIPLockedModel(std::string_view model);

  // --- per-slot requests on the main connection ----------------------------------
  int RequestNotify(CVkSlot* slot, const std::string& name);
  int CancelNotify(CVkSlot* slot, const std::string& name);
  // E_FAIL, nothing sent, for a name the slot's description does not hold.
  int SetPara(CVkSlot* slot, const std::string& name, const std::string& value, uint8_t needReturn);
  int GetPara(CVkSlot* slot, const std::string& name, std::string& value);

  // --- the view connection ---------------------------------------------------------
  int ViewConnect();
  int ViewDisconnect();

  // --- reports ---------------------------------------------------------------------
  // Posts the report of an online slot to the main frame, the alarm pane and
  // the device view pane; drops it for an unknown or offline slot.
  void ReceivePara(int32_t slotNumber, const std::string& name, const std::string& value);
  // The callback of both connections: a WEN_PARA_REPLY whose prefix is the
  // slot number in decimal. 0, or -1 after a reported exception.
  static int32_t ParaReceiveCallback(VkProtocol::IVkProtocolUser* user, const void* message);

  // --- overrides ---------------------------------------------------------------------
  int Connect() override;
  int Disconnect() override;
  int CheckActive() override;
  int CheckActiveByConnect() override;
  int IsConnectionValid() override;
  std::string GetBDXType() const override;
  std::shared_ptr<VkBDXData::CVkBDXPane> GetBDXPane() override;
  VkAlarm::CVkBoardBDXAlarm* GetBaordBDXAlarm() override;
  std::string GetHelpFilePath() override;
  std::string GetAutoSaveFilePath() override;
  void DeviceOnline() override;
  void DeviceOnline(DeviceOfflineNotice) override;
  std::string GetAlias() const override;
  void SetAlias(const std::string& alias) override;
  int RequestNotify(const std::string& name) override;
  int RequestNotify(const VkProtocol::StringVec& names) override;
  int CancelNotify(const std::string& name) override;
  int CancelNotify(const VkProtocol::StringVec& names) override;
  int CancelAllNotify() override;
  int SetPara(const std::string& name, const std::string& value, uint8_t needReturn) override;
  int GetPara(VkProtocol::WenValueMap& values) override;
  int GetParaAndRequestNotify(VkProtocol::WenValueMap& values) override;
  int GetPara(const std::string& name, std::string& value) override;

  // Makes a protocol deliver its reports to this frame (discovery and the
  // device database wire the main connection with it).
  void WireProtocol(VkProtocol::CVkProtocol& protocol);
  // A protocol for another connection to this frame: the frame as user,
  // ParaReceiveCallback as callback; null when it cannot be made.
  std::shared_ptr<VkProtocol::CVkProtocol> CreateSecondProtocol();

 private:
  std::atomic<uint8_t> lastSlotEmpty_{0};
  std::atomic<int32_t> totalSlots_{0};
  std::atomic<int32_t> includedSlots_{0};
  // Guarded by the state lock.
  std::string rack_;
  std::string elevation_;
  std::shared_ptr<VkProtocol::CVkProtocol> viewProtocol_;
};
