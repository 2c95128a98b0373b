/*
 * Carries the device side of the P2 protocol: received messages go from the protocol's callback to
 * the virtual HandleRecvMsg, and connect, disconnect, check and send calls become DevIoctrl codes
 * on the attached protocol. WireProtocol has to run on a protocol before its messages can reach
 * the device. Firmware downloads run between virtual hooks that do nothing here, so a derived
 * device overrides just what it needs. Alarms are posted to the alarm pane's window, and delayed
 * work runs on a settable runner or on the shared I/O context.
 */
#include "vorlign/devices/VkP2Device.h"

#include <asio/io_context.hpp>
#include <asio/steady_timer.hpp>

#include "platform/Sync.h"
#include "vkshared/messages.h"
#include "vorlign/communication/VkDiscoveryServices.h"
#include "vorlign/communication/VkIOCP.h"
#include "vorlign/communication/VkProtocolP2.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/devices/DeviceServices.h"
#include "vorlign/devices/DeviceUiCalls.h"

CVkP2Device::CVkP2Device() = default;

CVkP2Device::~CVkP2Device() = default;

int32_t CVkP2Device::MsgReceiveCallback(VkProtocol::IVkProtocolUser* user, const void* message) {
  VK_TRY
    auto* device = dynamic_cast<CVkP2Device*>(user);
    // The cast gives null for a null user and also for a user that is not a P2 device; both are
    // dropped with 0, the same result as a handled message, while an exception gives -1.
    if (device == nullptr || message == nullptr) return 0;  // the device is gone
    device->HandleRecvMsg(static_cast<const P2MessageHeader*>(message));
    return 0;
  VK_CATCH_RETURN("MsgReceiveCallback()", -1)
}

// The device must already be owned by a shared_ptr, so this cannot be called from a constructor:
// shared_from_this would throw. The protocol gets only a weak reference and so does not keep the
// device alive.
void CVkP2Device::WireProtocol(VkProtocol::CVkProtocol& protocol) {
  // The aliasing constructor shares the device's ownership count but points at this class, so no
  // cast from the base pointer is needed.
  std::shared_ptr<CVkP2Device> self(shared_from_this(), this);
  protocol.SetUser(std::weak_ptr<VkProtocol::IVkProtocolUser>(self));
  protocol.m_pfnMsgCallback = &CVkP2Device::MsgReceiveCallback;
}

uint8_t CVkP2Device::GetConditionFlag(uint32_t key) const {
  std::lock_guard<std::recursive_mutex> guard(StateLock());
  // A lookup with find keeps a read from inserting the key; a key never set reads as 0, just like
  // one set to 0.
  auto it = conditionFlags_.find(key);
  return it == conditionFlags_.end() ? 0 : it->second;
}

void CVkP2Device::SetConditionFlag(uint32_t key, uint8_t flag) {
  std::lock_guard<std::recursive_mutex> guard(StateLock());
  conditionFlags_[key] = flag;
}

void CVkP2Device::PostSystemEvent(int32_t eventId, const CVkDevicePtr& device, const std::string& text) {
  PostSystemEvent(eventId, device, text, VkDiscovery::DiscoveryAlarms().GetAlarmType(eventId));
}

void CVkP2Device::PostSystemEvent(int32_t eventId, const CVkDevicePtr& device, const std::string& text,
                                  int32_t severity) {
  VK_TRY
    platform::HWND pane = DeviceServices().GetAlarmPaneWindow();
    // Without a main frame or an alarm pane the event is dropped, not kept for later.
    if (CVkWorkSpace::GetInstance()->GetMainFrame() == 0 || pane == 0) return;
    auto& ui = DeviceUiCalls();
    ALARM_NOTIFY_INFO info;
    info.device = device;
    info.type = severity;
    info.code = eventId;
    info.message = text;
    info.deviceId = ui.GetAlarmLogDevID(device);
    info.location = ui.GetAlarmLogIPAddr(device);
    info.name = ui.GetAlarmLogName(device);
    platform::PostMessage(pane, vkmsg::UM_INSERT_ALARM, 0, 0, platform::MakePayload(std::move(info)));
  VK_CATCH_VOID("CVkP2Device::PostSystemEvent()")
}

void CVkP2Device::OfferFlashReply(const P2MessageHeader& message) { DeviceServices().ForwardFlashReply(this, message); }

namespace vkp2device {
// The sink of the request being sent on this thread; forwarding is synchronous.
thread_local const CVkP2Device::FlashSenderSink* t_flashSenderSink = nullptr;
}  // namespace vkp2device

// The previous sink is put back afterwards, so a nested call on the same thread does not lose the
// outer one. The catch ends before that step, so an exception cannot leave the pointer aimed at a
// sink that is gone.
void CVkP2Device::SendFlashTransferRequestNoting(const P2FlashTransferRequest& request, const FlashSenderSink& sink) {
  const FlashSenderSink* previous = vkp2device::t_flashSenderSink;
  vkp2device::t_flashSenderSink = &sink;
  VK_TRY
    SendFlashTransferRequest(request);
  VK_CATCH_VOID("CVkP2Device::SendFlashTransferRequestNoting()")
  vkp2device::t_flashSenderSink = previous;
}

// Reports this device to the sink of the request running on the calling thread; does nothing when
// the request was not started through SendFlashTransferRequestNoting or the sink is empty.
void CVkP2Device::NoteFlashRequestSender() {
  const FlashSenderSink* sink = vkp2device::t_flashSenderSink;
  if (sink == nullptr || !*sink) return;
  (*sink)(std::shared_ptr<CVkP2Device>(shared_from_this(), this));
}

void CVkP2Device::HandleRecvMsg(const P2MessageHeader*) {}

int CVkP2Device::SendP2TCPMessage(std::unique_ptr<P2Message>) { return E_FAIL; }

void CVkP2Device::SendFlashTransferRequest(const P2FlashTransferRequest&) {}
void CVkP2Device::BeginDownload() {}
void CVkP2Device::EndDownload() {}
void CVkP2Device::AfterDownload() {}

bool CVkP2Device::IsDownloadable() { return true; }

int CVkP2Device::DoDownload(const std::filesystem::path& imageFile, const FLASH_IMAGE_INFO& header, bool lastInBatch) {
  VK_TRY
    BeginDownload();
    int result = 0;
    // The inner try turns an exception from the transfer into result 0, so control still reaches
    // EndDownload.
    VK_TRY
      std::shared_ptr<CVkP2Device> self(shared_from_this(), this);
      result = DeviceServices().RunFirmwareDownload(self, imageFile, header, lastInBatch) ? 1 : 0;
    VK_CATCH_VOID("CVkP2Device::DoDownload()")
    // A failed or cancelled transfer still ends the download.
    EndDownload();
    if (result == 1) AfterDownload();
    return result;
  VK_CATCH_RETURN("CVkP2Device::DoDownload()", 0)
}

// --- P2 protocol calls ---------------------------------------------------------
// The protocol is taken as a copy, so no lock is held while it talks to the
// network and a concurrent DeleteProtocol cannot pull it away mid-call.

int CVkP2Device::P2Connect(const std::string& id, const std::string& host, int port) {
  VK_TRY
    auto protocol = GetProtocol();
    if (!protocol) return E_FAIL;
    VkProtocol::P2_CONNECT_PARAM param;
    param.address = host;
    param.guid = id;
    param.port = port;
    return protocol->DevIoctrl(VkProtocol::P2_IOCTRL_CONNECT, &param);
  VK_CATCH_RETURN("CVkP2Device::P2Connect()", E_FAIL)
}

int CVkP2Device::P2Disconnect() {
  VK_TRY
    auto protocol = GetProtocol();
    if (!protocol) return E_FAIL;
    return protocol->DevIoctrl(VkProtocol::P2_IOCTRL_DISCONNECT, nullptr);
  VK_CATCH_RETURN("CVkP2Device::P2Disconnect()", E_FAIL)
}

int CVkP2Device::P2IsConnected() {
  VK_TRY
    auto protocol = GetProtocol();
    if (!protocol) return 0;
    int32_t connected = 0;
    // A failed query reads as not connected, so 0 also covers a missing protocol and an exception.
    if (protocol->DevIoctrl(VkProtocol::P2_IOCTRL_IS_CONNECTED, &connected) < 0) return 0;
    return connected;
  VK_CATCH_RETURN("CVkP2Device::P2IsConnected()", 0)
}

int CVkP2Device::P2ConnectionCheck(const std::string& host, int port, int mode) {
  VK_TRY
    auto protocol = GetProtocol();
    if (!protocol) return 0;
    VkProtocol::P2_CONNECTION_CHECK_PARAM param;
    param.host = host;
    param.port = port;
    param.mode = mode;
    // The return value only tells whether the check could run; its outcome comes back in
    // param.result.
    if (protocol->DevIoctrl(VkProtocol::P2_IOCTRL_CONNECTION_CHECK, &param) < 0) return 0;
    return param.result;
  VK_CATCH_RETURN("CVkP2Device::P2ConnectionCheck()", 0)
}

int CVkP2Device::P2Send(std::unique_ptr<P2Message> message) {
  VK_TRY
    if (!message) return E_FAIL;
    auto protocol = GetProtocol();
    if (!protocol) return E_FAIL;  // freed unsent
    // Ownership passes with the call; the protocol frees the message.
    return protocol->DevIoctrl(VkProtocol::P2_IOCTRL_SEND, message.release());
  VK_CATCH_RETURN("CVkP2Device::P2Send()", E_FAIL)
}

// --- delayed work and events ---------------------------------------------------------------

void CVkP2Device::SetDelayRunner(DelayRunner runner) {
  std::lock_guard<std::mutex> g(delayLock_);
  delayRunner_ = std::move(runner);
}

void CVkP2Device::RunAfterDelay(std::chrono::milliseconds delay, std::function<void()> work) {
  // The runner is copied under the lock and called outside it, so a runner or work that calls
  // SetDelayRunner does not deadlock on the non-recursive mutex.
  DelayRunner runner;
  {
    std::lock_guard<std::mutex> g(delayLock_);
    runner = delayRunner_;
  }
  if (runner) {
    runner(delay, std::move(work));
    return;
  }
  auto context = VkCommunication::CVkIOCP::GetInstance()->Context();
  // With no I/O context the work is dropped without running.
  if (!context) return;
  auto timer = std::make_shared<asio::steady_timer>(*context, delay);
  // The handler holds the timer itself, because destroying a steady_timer cancels its wait; a
  // cancelled wait arrives with an error code and skips the work.
  timer->async_wait([timer, work = std::move(work)](const std::error_code& ec) {
    if (!ec) platform::RunGuarded("Device timer", work);
  });
}
