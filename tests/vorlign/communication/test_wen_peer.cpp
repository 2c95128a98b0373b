/*
 * Records the replies a Wen protocol hands to its user, and builds that protocol over a TCP
 * transport. MakeWen wires transport, device and callback, and ConnectWen opens the link
 * afterwards. The callback fills a list under m_, which WaitForReplies and Replies read under the
 * same lock.
 */
#include "test_wen_peer.h"

#include <mutex>

namespace vktest {

int32_t FakeWenDevice::ParaReceiveCallback(VkProtocol::IVkProtocolUser* user, const void* message) {
  auto* self = dynamic_cast<FakeWenDevice*>(user);
  if (self == nullptr || message == nullptr) return -1;
  const auto& reply = *static_cast<const VkProtocol::WEN_PARA_REPLY*>(message);
  {
    std::lock_guard<std::mutex> g(self->m_);
    self->replies_.push_back(reply);
  }
  self->cv_.notify_all();
  // Called with m_ released, so the hook may block or call Replies. Waiters are woken before it
  // runs and may go on while it is still busy.
  if (self->onReply) self->onReply(reply);
  return 0;
}

bool FakeWenDevice::WaitForReplies(size_t n, int timeoutMs) {
  std::unique_lock<std::mutex> g(m_);
  return WaitUntil(cv_, g, timeoutMs, [&] { return replies_.size() >= n; });
}

std::vector<VkProtocol::WEN_PARA_REPLY> FakeWenDevice::Replies() {
  std::lock_guard<std::mutex> g(m_);
  return replies_;
}

std::shared_ptr<TestableWen> MakeWen(const std::shared_ptr<FakeWenDevice>& device, uint16_t port) {
  auto protocol = std::make_shared<TestableWen>();
  auto transport = std::make_unique<VkCommunication::CVkComEthernet>();
  transport->SetHostAndPort("127.0.0.1", port);
  protocol->AttachCommunication(std::move(transport));
  protocol->SetUser(device);
  protocol->m_pfnMsgCallback = &FakeWenDevice::ParaReceiveCallback;
  return protocol;
}

int32_t ConnectWen(VkProtocol::CVkProtocolWen& protocol, const std::string& host) {
  VkProtocol::WEN_CONNECT_PARAM param;
  param.host = host;
  param.deviceId = "{TEST-WEN}";
  // The peer's port was already given to the transport in MakeWen.
  param.port = 0;
  return protocol.DevIoctrl(VkProtocol::WEN_IOCTRL_CONNECT, &param);
}

}  // namespace vktest
