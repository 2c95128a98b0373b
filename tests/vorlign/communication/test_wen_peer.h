#pragma once
// A scripted Wen device on 127.0.0.1 for the tests: it accepts one
// connection at a time, reads exact bytes or whole command lines, writes
// reply text whole or in pieces, and can answer each command line from a
// script on a thread of its own. Every wait is bounded.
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

#include "platform/Sync.h"
#include "vorlign/communication/VkComEthernet.h"
#include "vorlign/communication/VkProtocolWen.h"

namespace vktest {

inline constexpr int kWenWaitMs = 10000;

class WenTestPeer {
 public:
  WenTestPeer();
  ~WenTestPeer();
  WenTestPeer(const WenTestPeer&) = delete;
  WenTestPeer& operator=(const WenTestPeer&) = delete;

  uint16_t Port() const { return port_; }
  bool Accept(int timeoutMs = kWenWaitMs);

  bool Write(const std::string& text);
  // Exactly n bytes; nothing on time-out or when the client closed.
  std::optional<std::string> ReadExactly(size_t n, int timeoutMs = kWenWaitMs);
  // One command line, through its LF.
  std::optional<std::string> ReadLine(int timeoutMs = kWenWaitMs);
  // True when the client closed the connection within the time.
  bool WaitForClientClose(int timeoutMs = kWenWaitMs);
  void Close();

  // Answers every command line read with the texts the script returns (each
  // written whole, one write each), until the client closes or StopServing.
  using Script = std::function<std::vector<std::string>(const std::string& line)>;
  void StartServing(Script script);
  void StopServing();
  // The lines served so far, in order.
  std::vector<std::string> ServedLines();

 private:
  bool WaitReadable(int timeoutMs);
  bool Fill(int timeoutMs);  // reads what is there into the buffer

  int listen_ = -1;
  int conn_ = -1;
  uint16_t port_ = 0;
  std::string buffer_;
  std::thread server_;
  std::atomic<bool> stop_{false};
  std::mutex servedLock_;
  std::vector<std::string> served_;
};

// A Wen device as the protocol sees it: keeps every WEN_PARA_REPLY handed
// to its callback.
class FakeWenDevice : public VkProtocol::IVkProtocolUser {
 public:
  static int32_t ParaReceiveCallback(VkProtocol::IVkProtocolUser* user, const void* message);

  bool WaitForReplies(size_t n, int timeoutMs = kWenWaitMs);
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
