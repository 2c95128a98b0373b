#pragma once
// Base of every device spoken to with the Wen text protocol (card frames and
// slots, the Bremt boxes): named-parameter operations with inert defaults,
// the change of IP address, the last state of four alarm parameters, and the
// Wen protocol calls the families share. The device is the protocol user of
// its Wen connections.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "vorlign/communication/VkProtocolUser.h"
#include "vorlign/communication/VkProtocolWen.h"
#include "vorlign/devices/VkDevice.h"

// Payload of UM_REFRESH and UM_RECEIVE_PARA: one parameter report of a Wen
// device. Every receiver gets its own copy.
struct WenParaNotice {
  CVkDevicePtr device;
  std::string name;
  std::string value;
};

class CVkWenPDevice : public CVkDevice, public VkProtocol::IVkProtocolUser {
 public:
  static constexpr int kAlarmStateCount = 4;

  CVkWenPDevice();
  ~CVkWenPDevice() override;

  // 1 for the active member of a redundant pair and for every device outside one.
  int32_t GetMemberActive() const { return memberActive_.load(); }
  void SetMemberActive(int32_t flag) { memberActive_ = flag; }

  // Index 0 to 3; "" and nothing stored for any other index.
  std::string GetAlarmState(int index) const;
  void SetAlarmState(int index, const std::string& text);

  // --- virtual operations added (inert here) ----------------------------------
  virtual int RequestNotify(const std::string& name);
  virtual int RequestNotify(const VkProtocol::StringVec& names);
  virtual int CancelNotify(const std::string& name);
  virtual int CancelNotify(const VkProtocol::StringVec& names);
  virtual int CancelAllNotify();
  virtual int SetPara(const std::string& name, const std::string& value, uint8_t needReturn);
  virtual int GetPara(VkProtocol::WenValueMap& values);
  virtual int GetPara(const std::string& name, std::string& value);
  // Reads the values and asks for their reports: the result is the read's.
  // A device with a Wen connection of its own writes both in one send, so
  // that the next read does not wait behind the reports' request.
  virtual int GetParaAndRequestNotify(VkProtocol::WenValueMap& values);
  virtual std::string GetExtraText();

  // --- overrides -------------------------------------------------------------
  int Connect() override;
  int Disconnect() override;
  int CheckActive() override;
  int CheckActiveByConnect() override;
  int IsConnectionValid() override;
  // Asks the device through its protocol, naming it by its MAC text.
  int ChangeIPAddress(const std::string& ip, const std::string& subnet, const std::string& gateway,
                      const std::string& dhcp, int option) override;
  std::string GetDHCP() const override;
  // Points the description's "LOCALBDXFile" at the file it came from.
  void LoadLocalBDXFile() override;

  // Posts a parameter report with its own payload; skipped (false) when the
  // window does not exist.
  static bool PostWenPara(platform::HWND target, uint32_t msg, const CVkDevicePtr& device, const std::string& name,
                          const std::string& value);

 protected:
  using ProtocolPtr = std::shared_ptr<VkProtocol::CVkProtocol>;

  // This device as the user its protocols hold (weakly).
  std::weak_ptr<VkProtocol::IVkProtocolUser> ProtocolUser();

  // The Wen calls: each fills the record of one control code and returns the
  // protocol's result; E_FAIL without a protocol or after a reported exception.
  static int WenConnect(const ProtocolPtr& protocol, const std::string& host, const std::string& deviceId, int port);
  static int WenDisconnect(const ProtocolPtr& protocol);
  // Non-zero while connected; 0 without a protocol.
  static int WenIsConnected(const ProtocolPtr& protocol);
  // Non-zero when the device answered; 0 without a protocol.
  static int WenConnectionCheck(const ProtocolPtr& protocol, VkProtocol::WEN_CHECK_PARAM& check);
  static int WenRequestNotify(const ProtocolPtr& protocol, const std::string& prefix, const std::string& name);
  static int WenRequestNotify(const ProtocolPtr& protocol, const std::string& prefix,
                              const VkProtocol::StringVec& names);
  static int WenCancelNotify(const ProtocolPtr& protocol, const std::string& prefix, const std::string& name);
  static int WenCancelNotify(const ProtocolPtr& protocol, const std::string& prefix,
                             const VkProtocol::StringVec& names);
  static int WenCancelAllNotify(const ProtocolPtr& protocol);
  // secret: a password, whose value the protocol's log lines mask.
  static int WenSetValue(const ProtocolPtr& protocol, const std::string& prefix, const std::string& name,
                         const std::string& value, uint8_t needReturn, bool secret = false);
  static int WenSetValues(const ProtocolPtr& protocol, const std::string& prefix, const VkProtocol::WenValueMap& values,
                          uint8_t needReturn);
  static int WenGetValue(const ProtocolPtr& protocol, const std::string& prefix, const std::string& name,
                         std::string& value);
  // Asks every name of the map; the answers replace the map.
  static int WenGetValues(const ProtocolPtr& protocol, const std::string& prefix, VkProtocol::WenValueMap& values,
                          const VkProtocol::StringVec& notify = {});
  // A set whose confirmation is awaited, as a get's answer is: answer gets
  // the value the device confirmed, or WEN_ERROR_VALUE when none came within
  // the protocol's wait. The write's result.
  static int WenSetValueAnswered(const ProtocolPtr& protocol, const std::string& prefix, const std::string& name,
                                 const std::string& value, std::string& answer);
  static int WenChangeIP(const ProtocolPtr& protocol, CHANGE_IP_PARAM& param);
  // The names of the map, in its order.
  static VkProtocol::StringVec NamesOf(const VkProtocol::WenValueMap& values);

  // The card's alarm definitions through the alarm manager, kept once loaded;
  // null when they cannot be loaded, and tried again at the next call.
  VkAlarm::CVkBoardBDXAlarm* LoadBoardBDXAlarm();

 private:
  std::atomic<int32_t> memberActive_{1};
  std::array<std::string, kAlarmStateCount> alarmStates_;  // guarded by the state lock
  std::atomic<VkAlarm::CVkBoardBDXAlarm*> bdxAlarm_{nullptr};
};
