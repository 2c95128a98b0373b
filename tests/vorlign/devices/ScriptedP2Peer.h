#pragma once
// A scripted P2 device on 127.0.0.1 for the controller and pair tests: it
// accepts connections on an ephemeral port, reads whole frames, records them
// and writes back what the script answers (nothing: a silent device). It can
// also push a frame on its own. Its waits have no time-out unless the test
// gives one.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "platform/ByteOrder.h"

namespace vktest {

using PeerBytes = std::vector<uint8_t>;

inline PeerBytes PeerFrame(uint32_t type, const PeerBytes& payload = {}) {
  PeerBytes f(8);
  platform::PutBE32(f.data(), type);
  platform::PutBE32(f.data() + 4, static_cast<uint32_t>(payload.size()));
  f.insert(f.end(), payload.begin(), payload.end());
  return f;
}

class ScriptedP2Peer {
 public:
  struct Frame {
    uint32_t type;
    PeerBytes payload;
  };
  // Frames to write back for one frame read.
  using Script = std::function<std::vector<PeerBytes>(const Frame& frame)>;

  explicit ScriptedP2Peer(Script script = {}) : script_(std::move(script)) {
    listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof(a));
    ::listen(listen_, 8);
    socklen_t len = sizeof(a);
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    server_ = std::thread([this] { Serve(); });
  }
  ~ScriptedP2Peer() {
    stop_ = true;
    server_.join();
    if (conn_ >= 0) ::close(conn_);
    ::close(listen_);
  }
  ScriptedP2Peer(const ScriptedP2Peer&) = delete;
  ScriptedP2Peer& operator=(const ScriptedP2Peer&) = delete;

  uint16_t Port() const { return port_; }

  void SetScript(Script script) {
    std::lock_guard<std::mutex> g(m_);
    script_ = std::move(script);
  }
  std::vector<Frame> Frames() const {
    std::lock_guard<std::mutex> g(m_);
    return frames_;
  }
  size_t Count(uint32_t type) const {
    std::lock_guard<std::mutex> g(m_);
    size_t n = 0;
    for (const auto& f : frames_) n += f.type == type;
    return n;
  }
  int Accepted() const {
    std::lock_guard<std::mutex> g(m_);
    return accepted_;
  }
  // Waits until `count` frames of the type have arrived.
  bool WaitForFrames(uint32_t type, size_t count, int timeoutMs = kNoTimeout) {
    std::unique_lock<std::mutex> lk(m_);
    return WaitUntil(cv_, lk, timeoutMs, [&] {
      size_t n = 0;
      for (const auto& f : frames_) n += f.type == type;
      return n >= count;
    });
  }
  // As WaitForFrames, for a barrier the test counts on.
  void AwaitFrames(uint32_t type, size_t count) { WaitForFrames(type, count); }
  // Waits until the current client has closed its connection.
  bool WaitForClientClose(int timeoutMs = kNoTimeout) {
    std::unique_lock<std::mutex> lk(m_);
    return WaitUntil(cv_, lk, timeoutMs, [&] { return closed_ > 0; });
  }
  // Closes the connection from the device's side, as a controller that goes
  // away, and waits until it is closed. Not from a script.
  bool CloseClient(int timeoutMs = kNoTimeout) {
    std::unique_lock<std::mutex> lk(m_);
    closeRequested_ = true;
    return WaitUntil(cv_, lk, timeoutMs, [&] { return !closeRequested_; });
  }
  // After reading the next frame of the type the device closes the
  // connection at once: what the client wrote behind it is never read.
  void CloseAfter(uint32_t type) {
    std::lock_guard<std::mutex> g(m_);
    closeAfter_ = type;
  }
  // Writes a frame to the connected client on the server thread.
  void Push(const PeerBytes& bytes) {
    std::lock_guard<std::mutex> g(m_);
    pushes_.push_back(bytes);
  }

 private:
  void WriteAll(const PeerBytes& bytes) {
    size_t done = 0;
    while (conn_ >= 0 && done < bytes.size()) {
      ssize_t n = ::send(conn_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
      if (n <= 0) return;
      done += static_cast<size_t>(n);
    }
  }
  void Serve() {
    PeerBytes buffer;
    while (!stop_) {
      std::vector<PeerBytes> pushes;
      {
        std::lock_guard<std::mutex> g(m_);
        pushes.swap(pushes_);
        if (closeRequested_) {
          if (conn_ >= 0) ::close(conn_);
          conn_ = -1;
          buffer.clear();
          closeRequested_ = false;
          cv_.notify_all();
        }
      }
      for (const auto& p : pushes) WriteAll(p);
      pollfd fds[2] = {{listen_, POLLIN, 0}, {conn_, POLLIN, 0}};
      if (::poll(fds, conn_ >= 0 ? 2 : 1, 20) <= 0) continue;
      if (fds[0].revents & POLLIN) {
        int c = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
        if (c >= 0) {
          if (conn_ >= 0) ::close(conn_);
          conn_ = c;
          buffer.clear();
          std::lock_guard<std::mutex> g(m_);
          ++accepted_;
          cv_.notify_all();
        }
        continue;
      }
      if (conn_ < 0 || !(fds[1].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      uint8_t chunk[4096];
      ssize_t n = ::recv(conn_, chunk, sizeof(chunk), 0);
      if (n <= 0) {
        ::close(conn_);
        conn_ = -1;
        std::lock_guard<std::mutex> g(m_);
        ++closed_;
        cv_.notify_all();
        continue;
      }
      buffer.insert(buffer.end(), chunk, chunk + n);
      while (buffer.size() >= 8) {
        const uint32_t length = platform::GetBE32(buffer.data() + 4);
        if (buffer.size() < 8 + static_cast<size_t>(length)) break;
        Frame f{platform::GetBE32(buffer.data()), PeerBytes(buffer.begin() + 8, buffer.begin() + 8 + length)};
        buffer.erase(buffer.begin(), buffer.begin() + 8 + length);
        Script script;
        bool closing = false;
        {
          std::lock_guard<std::mutex> g(m_);
          frames_.push_back(f);
          script = script_;
          closing = closeAfter_ && *closeAfter_ == f.type;
          if (closing) closeAfter_.reset();
          cv_.notify_all();
        }
        if (closing) {
          ::close(conn_);
          conn_ = -1;
          buffer.clear();
          std::lock_guard<std::mutex> g(m_);
          ++closed_;
          cv_.notify_all();
          break;
        }
        if (script)
          for (const auto& reply : script(f)) WriteAll(reply);
      }
    }
  }

  int listen_ = -1;
  int conn_ = -1;
  uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  mutable std::mutex m_;
  std::condition_variable cv_;
  Script script_;
  std::vector<Frame> frames_;
  std::vector<PeerBytes> pushes_;
  int accepted_ = 0;
  int closed_ = 0;
  bool closeRequested_ = false;
  std::optional<uint32_t> closeAfter_;
  std::thread server_;
};

// Bytes of a payload, big-endian as on the wire.
inline PeerBytes PeerBE32(uint32_t v) {
  return {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8),
          static_cast<uint8_t>(v)};
}
inline PeerBytes PeerWords32(std::initializer_list<uint32_t> words) {
  PeerBytes p;
  for (uint32_t w : words)
    for (int s = 24; s >= 0; s -= 8) p.push_back(static_cast<uint8_t>(w >> s));
  return p;
}
// A big-endian number of a payload; 0 past its end.
inline uint16_t PeerWord(const PeerBytes& p, size_t at) {
  return p.size() >= at + 2 ? static_cast<uint16_t>((p[at] << 8) | p[at + 1]) : 0;
}
inline uint32_t PeerLong(const PeerBytes& p, size_t at) {
  return p.size() >= at + 4 ? (uint32_t(p[at]) << 24) | (p[at + 1] << 16) | (p[at + 2] << 8) | p[at + 3] : 0;
}

// The types of the frames the peer has read, in order.
inline std::vector<uint32_t> PeerFrameTypes(const ScriptedP2Peer& peer) {
  std::vector<uint32_t> types;
  for (const auto& f : peer.Frames()) types.push_back(f.type);
  return types;
}

}  // namespace vktest
