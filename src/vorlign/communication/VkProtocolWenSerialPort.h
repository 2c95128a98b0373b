#pragma once
// The Wen protocol to a Bremt box on its USB serial bridge. Commands travel
// framed between SOH and EOT without a prefix; the received byte stream is
// cut into messages at LF, EOT or the console prompt ">", and every chunk
// also goes to a running download and, without its bracketed replies, to the
// console. The IP address is changed by console commands. In demonstration
// mode the simulator's USB transport stands in for the bridge.
//
// Threads: DevIoctrl holds the port lock for the whole call, so commands,
// checks and waits of one port never overlap. The transport's receive thread
// runs ReceiveBuff and the message callback without that lock; it and a
// waiting GetValue share the pending table under the pending lock, taken per
// update and never across a wait.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/Messages.h"
#include "platform/Sync.h"
#include "vorlign/communication/VkPause.h"
#include "vorlign/communication/VkProtocolWen.h"

namespace VkProtocol {

// DevIoctrl codes of the serial protocol (0 to 13 as over TCP).
inline constexpr uint32_t WEN_IOCTRL_CONNECT_COM = 14;     // WEN_COM_PARAM*
inline constexpr uint32_t WEN_IOCTRL_DISCONNECT_COM = 15;  // none

// Connection-check mode of the framed ping over USB.
inline constexpr int32_t WEN_CHECK_USB_PING = 2;

inline constexpr char WEN_SOH = 0x01;
inline constexpr char WEN_EOT = 0x04;

struct WEN_COM_PARAM {
  std::string text;        // not used
  uint16_t portIndex = 0;  // the bridge's USB device index
};

// What the serial protocol asks of the box that uses it (the device classes
// sit above the protocols): the box implements this beside IVkProtocolUser.
class IWenSerialOwner {
 public:
  enum class AddressField { Gateway, SubNet, IPAddress, DHCP };
  virtual ~IWenSerialOwner() = default;
  // The box reported a changed address setting on its console.
  virtual void OnSerialAddressReport(AddressField field, const std::string& value) = 0;
  // The box sent its discovery text: the address, mask, gateway and DHCP
  // text it gave (empty when not given).
  virtual void OnSerialDiscoveryReport(const std::string& ip, const std::string& subnet, const std::string& gateway,
                                       const std::string& dhcp) = 0;
  // Whether a download runs on the USB port.
  virtual bool IsSerialPortDownloading(int32_t port) = 0;
  // The download dialog of the USB port (for this box); 0 when none.
  virtual platform::HWND GetSerialDownloadWindow(int32_t port) = 0;
};

// Payload of UM_COMM_RECV_CHAR: console text of one chunk, owned by the
// message, and the transport it came from (for matching only).
struct COMM_RECV_CHAR {
  int32_t length = 0;
  std::string text;
  const VkCommunication::CVkCommunication* transport = nullptr;
};

class CVkProtocolWenSerialPort : public CVkProtocolWen {
 public:
  static constexpr int32_t kBufferSize = 16384;
  static constexpr uint32_t kUsbPingTimeoutMs = 5000;
  static constexpr uint32_t kConsolePauseMs = 500;

  CVkProtocolWenSerialPort();
  ~CVkProtocolWenSerialPort() override;

  int32_t DevIoctrl(uint32_t code, void* argument) override;
  // Takes one SERIAL_RECEIVE_DATA chunk.
  int32_t ReceiveBuff(void* event) override;

  bool ConnectionCheck(const char* host, int32_t port, int32_t mode, int32_t length, const char* data) override;
  HRESULT RequestNotify(const char* lpszPrefix, const StringVec& vecPara) override;
  HRESULT RequestNotify(const char* prefix, const char* name) override;
  HRESULT CancelNotify(const char* lpszPrefix, const StringVec& vecPara) override;
  HRESULT CancelNotify(const char* prefix, const char* name) override;
  HRESULT CancelAllNotify() override;
  HRESULT SetValue(const char* prefix, const WenValueMap& values, uint8_t replyFlag) override;
  HRESULT SetValue(const char* prefix, const char* name, const char* value, uint8_t replyFlag) override;
  // The sets, the gets and the report requests travel as frames too, in one
  // write.
  HRESULT GetValue(const char* prefix, WenValueMap& values, const StringVec& notify, const WenValueMap& sets) override;
  using CVkProtocolWen::GetValue;
  // 0 done, 1 failed.
  int32_t ChangeDeviceIP(CHANGE_IP_PARAM* param) override;

  // Opens the USB transport of the port, made on the first call, and hands
  // it to an open console of the port. 0 (a failed open shows later).
  HRESULT ConnectCom(const std::string& text, uint16_t portIndex);
  HRESULT DisconnectCom();

  // Interprets one message; 0.
  int32_t VkInterfaceComRX(const char* message, int32_t length);
  // Hands a chunk to a running download and the console: 0 console text
  // posted, 1 nothing left for it.
  int32_t DoMsgNotifyToUI(const char* bytes, int32_t length);
  // Removes every bracketed reply (and a CR LF right behind it).
  static void DoRecvedMsg(std::string& text);
  // The end (last byte) of the first message of the text, or null.
  static const char* FindMessageEnd(const char* text);
  // "<command> <value>" trimmed, with CR: 0 written, 1 not.
  int32_t SendConsoleCommand(const std::string& command, const std::string& value);

  // The received text not yet taken as messages.
  std::string GetPendingText() const;
  uint16_t GetPortIndex() const { return m_nPortIndex.load(); }

  // Waits: the framed ping's answer and the pause behind a console command.
  void SetUsbPingTimeout(uint32_t ms) { m_nUsbPingTimeoutMs = ms; }
  // Pauses go through this (tests record them instead of sleeping).
  void SetPause(std::function<void(uint32_t ms)> pause);

 protected:
  // Set by a "[Ping Response]" message.
  platform::Event m_evtUsbPing{true, false};

 private:
  // One piece of a chunk (at most half the buffer) behind the pending text;
  // the messages complete before it go to out.
  void AppendSlice(const char* data, size_t length, std::vector<std::string>& out);
  // Takes the complete messages out of the buffer into out; with prompts, a
  // text ending at a ">" is a message too, else it is dropped.
  void TakeMessages(bool promptsAreMessages, std::vector<std::string>& out);
  // The notify frames of the names not subscribed yet, after counting every
  // name; false (nothing counted) when a name is refused.
  bool SubscribeFrames(const StringVec& names, std::vector<std::string>& frames);
  void DeliverValue(const std::string& name, const std::string& value);
  void MarkError(const std::string& name);
  // Frames are written as one text; the write's result.
  HRESULT WriteFrames(const std::string& text, std::optional<uint8_t> replyFlag = std::nullopt);
  void Pause(uint32_t ms);

  std::recursive_mutex m_portLock;
  // The receive buffer: the received text from the message start to the
  // first NUL is not yet taken.
  mutable std::mutex m_bufferLock;
  char m_buffer[kBufferSize + 1];
  int32_t m_nMsgStart = 0;
  std::atomic<uint16_t> m_nPortIndex{0};
  std::atomic<uint32_t> m_nUsbPingTimeoutMs{kUsbPingTimeoutMs};
  VkCommunication::CVkPause m_pause;
};

}  // namespace VkProtocol
