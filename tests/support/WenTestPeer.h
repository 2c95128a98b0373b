#pragma once
// A scripted Wen device on 127.0.0.1 for the tests: it accepts one
// connection at a time, reads exact bytes or whole command lines, writes
// reply text whole or in pieces, and can answer each command line from a
// script on a thread of its own. Its waits have no time-out unless the test
// gives one (to check that nothing comes).
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "TestSupport.h"

namespace vktest {

class WenTestPeer {
 public:
  WenTestPeer();
  ~WenTestPeer();
  WenTestPeer(const WenTestPeer&) = delete;
  WenTestPeer& operator=(const WenTestPeer&) = delete;

  uint16_t Port() const { return port_; }
  bool Accept(int timeoutMs = kNoTimeout);
  // A further connection to the same port, as a peer of its own (without a
  // listener), while this one keeps its connection; null on time-out.
  std::unique_ptr<WenTestPeer> AcceptAnother(int timeoutMs = kNoTimeout);

  bool Write(const std::string& text);
  // Exactly n bytes; nothing on time-out or when the client closed.
  std::optional<std::string> ReadExactly(size_t n, int timeoutMs = kNoTimeout);
  // One command line, through its LF.
  std::optional<std::string> ReadLine(int timeoutMs = kNoTimeout);
  // True when the client closed the connection within the time.
  bool WaitForClientClose(int timeoutMs = kNoTimeout);
  void Close();

  // Answers every command line read with the texts the script returns (each
  // written whole, one write each), until the client closes or StopServing.
  using Script = std::function<std::vector<std::string>(const std::string& line)>;
  void StartServing(Script script);
  void StopServing();
  // The lines served so far, in order.
  std::vector<std::string> ServedLines();

 private:
  struct Connected {};
  WenTestPeer(Connected, int conn);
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

}  // namespace vktest
