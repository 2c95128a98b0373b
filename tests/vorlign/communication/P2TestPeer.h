#pragma once
// A small P2 server on 127.0.0.1 driven by the tests: it accepts one
// connection at a time, reads whole frames, writes bytes whole, in pieces or
// from a script of replies, and closes gently (FIN) or abruptly (RST). Its
// waits have no time-out unless the test gives one (to check that nothing
// comes).
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "TestSupport.h"

namespace vktest {

using Bytes = std::vector<uint8_t>;

// A P2 frame: big-endian type and payload length, then the payload.
Bytes P2Frame(uint32_t type, const Bytes& payload);

class P2TestPeer {
 public:
  P2TestPeer();
  ~P2TestPeer();
  P2TestPeer(const P2TestPeer&) = delete;
  P2TestPeer& operator=(const P2TestPeer&) = delete;

  uint16_t Port() const { return port_; }

  // Accepts the next connection (closing the current one). False on time-out.
  bool Accept(int timeoutMs = kNoTimeout);

  // Writes all bytes (as few writes as the kernel allows).
  bool Write(const Bytes& bytes);
  // Writes the bytes in pieces of the given size, one write each, calling
  // afterEach (if any) after every piece; stops when it returns false.
  bool WritePieces(const Bytes& bytes, size_t piece, const std::function<bool(size_t written)>& afterEach = {});

  // Reads one whole frame. Nothing on time-out or when the client closed.
  std::optional<Bytes> ReadFrame(int timeoutMs = kNoTimeout);
  bool ReadExactly(size_t n, Bytes& out, int timeoutMs = kNoTimeout);

  // True when the client closed the connection (end of stream or reset)
  // within the time; bytes still arriving are read and dropped.
  bool WaitForClientClose(int timeoutMs = kNoTimeout);

  // Half close: the client reads the end of the stream.
  void ShutdownWrite();
  // Abrupt close: the client's transfers fail with a reset.
  void Reset();
  void Close();

  // Serves the current connection on a thread of its own: for each frame
  // read, the script gives the byte chunks to write back (each written
  // whole). Ends when the client closes or StopServing is called.
  using Script = std::function<std::vector<Bytes>(const Bytes& frame)>;
  void StartServing(Script script);
  void StopServing();

 private:
  int listen_ = -1;
  int conn_ = -1;
  uint16_t port_ = 0;
  std::thread server_;
  std::atomic<bool> stop_{false};
};

}  // namespace vktest
