#pragma once
// Base of every device spoken to with P2: the road of a received message
// (the protocol's callback into HandleRecvMsg), the send operation, the hooks
// around a firmware transfer and a small table of per-condition flags.
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "vkshared/P2Records.h"
#include "vorlign/communication/VkProtocolUser.h"
#include "vorlign/devices/VkDevice.h"

// The 18-byte payload of "Flash transfer req" (206) as the download dialog fills it.
using P2FlashTransferRequest = std::array<uint8_t, 18>;
// Its fields, big-endian.
namespace P2FlashRequest {
// The image's board type as built; a device that forwards or sends the
// request writes the number of the board it is meant for there.
inline constexpr size_t kBoardType = 0;    // u16
inline constexpr size_t kImageType = 2;    // u16
inline constexpr size_t kImageLength = 4;  // u32
inline constexpr size_t kCrc32 = 8;        // u32
inline constexpr size_t kFlags = 12;       // u32
inline constexpr size_t kReserved = 16;    // u16, zero as built
inline constexpr uint32_t kFlagsValue = 0x10000000;
}  // namespace P2FlashRequest

// The device's replies to a transfer (Flash transfer accept, Flash chunk nak).
namespace P2FlashReply {
inline constexpr size_t kChunkSize = 4;  // u32, of an accept
inline constexpr size_t kCause = 4;      // u32, of a chunk Nak
inline constexpr size_t kSize = 8;
}  // namespace P2FlashReply

class CVkP2Device : public CVkDevice, public VkProtocol::IVkProtocolUser {
 public:
  CVkP2Device();
  ~CVkP2Device() override;

  // The message callback of every P2 protocol of a device, with the device as
  // user: hands the message to HandleRecvMsg. 0, or -1 after a reported
  // exception; the protocol goes on reading either way.
  static int32_t MsgReceiveCallback(VkProtocol::IVkProtocolUser* user, const void* message);

  // Makes the protocol deliver to this device (weak user, MsgReceiveCallback).
  void WireProtocol(VkProtocol::CVkProtocol& protocol);

  // Posts an event of the catalogue for the device to the alarm pane, with
  // the alarm-log texts of its user-interface object; nothing without a
  // main frame or an alarm pane.
  static void PostSystemEvent(int32_t eventId, const CVkDevicePtr& device, const std::string& text);
  // The same with a fixed severity instead of the catalogue's type.
  static void PostSystemEvent(int32_t eventId, const CVkDevicePtr& device, const std::string& text, int32_t severity);

  uint8_t GetConditionFlag(uint32_t key) const;
  void SetConditionFlag(uint32_t key, uint8_t flag);

  // Runs the work after the delay, off the calling thread.
  using DelayRunner = std::function<void(std::chrono::milliseconds delay, std::function<void()> work)>;
  // How delayed work runs (an asio timer of the completion pool unless set).
  void SetDelayRunner(DelayRunner runner);

  // --- virtual operations added ------------------------------------------
  // One whole message (header and payload, wire byte order), valid only
  // during the call; runs on a protocol worker thread.
  virtual void HandleRecvMsg(const P2MessageHeader* message);
  // Hands the message over. Non-negative when it was written; negative when
  // it was not (this base sends nothing and frees it).
  virtual int SendP2TCPMessage(std::unique_ptr<P2Message> message);
  virtual void SendFlashTransferRequest(const P2FlashTransferRequest& request);
  // Sends the request as SendFlashTransferRequest does and tells the sink,
  // before the request is written, which device writes it (this one or the
  // member it forwards to): replies count only from that device.
  using FlashSenderSink = std::function<void(const std::shared_ptr<CVkP2Device>& sender)>;
  void SendFlashTransferRequestNoting(const P2FlashTransferRequest& request, const FlashSenderSink& sink);
  virtual void BeginDownload();
  virtual void EndDownload();
  virtual void AfterDownload();

  // --- overrides ------------------------------------------------------------
  bool IsDownloadable() override;
  // The firmware download dialog on this device: 1 when it ended with OK.
  int DoDownload(const std::filesystem::path& imageFile, const FLASH_IMAGE_INFO& header, bool lastInBatch) override;

 protected:
  // The P2 protocol calls. A call that cannot be made (no protocol) or that
  // throws gives a negative result (E_FAIL) or, for the tests, 0.
  int P2Connect(const std::string& id, const std::string& host, int port);
  int P2Disconnect();
  int P2IsConnected();
  int P2ConnectionCheck(const std::string& host, int port, int mode);
  int P2Send(std::unique_ptr<P2Message> message);
  // A timer of the completion pool, never a wait on the calling thread.
  void RunAfterDelay(std::chrono::milliseconds delay, std::function<void()> work);
  // Hands a flash-transfer reply, as received by this device, to the open
  // firmware-download dialog.
  void OfferFlashReply(const P2MessageHeader& message);
  // The device that writes a flash request calls this first.
  void NoteFlashRequestSender();

 private:
  std::map<uint32_t, uint8_t> conditionFlags_;  // guarded by the state lock
  std::mutex delayLock_;
  DelayRunner delayRunner_;
};
