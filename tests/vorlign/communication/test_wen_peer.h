#pragma once
// A Wen device as the protocol sees it, and the protocol wired to it.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "WenTestPeer.h"
#include "platform/Sync.h"
#include "vorlign/communication/VkComEthernet.h"
#include "vorlign/communication/VkProtocolWen.h"

namespace vktest {

// A Wen device as the protocol sees it: keeps every WEN_PARA_REPLY handed
// to its callback.
class FakeWenDevice : public VkProtocol::IVkProtocolUser {
 public:
  static int32_t ParaReceiveCallback(VkProtocol::IVkProtocolUser* user, const void* message);

  bool WaitForReplies(size_t n, int timeoutMs = kNoTimeout);
  std::vector<VkProtocol::WEN_PARA_REPLY> Replies();

  // Runs inside the callback, after the copy is kept.
  std::function<void(const VkProtocol::WEN_PARA_REPLY&)> onReply;

 private:
  std::mutex m_;
  std::condition_variable cv_;
  std::vector<VkProtocol::WEN_PARA_REPLY> replies_;
};

// Makes the protocol's inner state reachable for the tests.
class TestableWen : public VkProtocol::CVkProtocolWen {
 public:
  using CVkProtocolWen::m_evtPing;
  using CVkProtocolWen::m_evtValue;
  using CVkProtocolWen::m_mapPending;
  using CVkProtocolWen::m_strPendingPrefix;
};

// A protocol over a TCP transport to 127.0.0.1:port, wired to the device
// as the Wen devices will do it.
std::shared_ptr<TestableWen> MakeWen(const std::shared_ptr<FakeWenDevice>& device, uint16_t port);

// Connects through DevIoctrl.
int32_t ConnectWen(VkProtocol::CVkProtocolWen& protocol, const std::string& host = "127.0.0.1");

}  // namespace vktest
