/*
 * Plays the device's end of a P2 link with plain blocking sockets on the loopback address. The
 * constructor opens one listening socket for the object's whole life, and Accept puts the current
 * connection in conn_, which the reads, writes and closes then share. Timed reads wait for data
 * first and call recv only when some is there. StartServing hands conn_ to a thread without a
 * lock, so a test accepts first and calls StopServing before it reads, replaces or closes the
 * connection itself.
 */
#include "P2TestPeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

#include "platform/ByteOrder.h"

namespace vktest {

Bytes P2Frame(uint32_t type, const Bytes& payload) {
  Bytes f(8 + payload.size());
  platform::PutBE32(f.data(), type);
  platform::PutBE32(f.data() + 4, static_cast<uint32_t>(payload.size()));
  std::copy(payload.begin(), payload.end(), f.begin() + 8);
  return f;
}

P2TestPeer::P2TestPeer() {
  listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listen_ < 0) throw std::runtime_error("socket");
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 makes the kernel choose a free port, so tests running side by side do not collide;
  // getsockname then tells which one it chose.
  a.sin_port = 0;
  if (::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0 || ::listen(listen_, 64) != 0)
    throw std::runtime_error("bind/listen");
  socklen_t len = sizeof(a);
  ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
  port_ = ntohs(a.sin_port);
}

P2TestPeer::~P2TestPeer() {
  // The serving thread reads conn_, so it is joined before the descriptor is closed.
  StopServing();
  Close();
  if (listen_ >= 0) ::close(listen_);
}

bool P2TestPeer::Accept(int timeoutMs) {
  Close();
  if (!WaitReadable(listen_, timeoutMs)) return false;
  conn_ = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
  if (conn_ < 0) return false;
  // Without TCP_NODELAY the kernel may hold small writes back and merge them, which would blur the
  // pieces WritePieces sends.
  int one = 1;
  ::setsockopt(conn_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
  return true;
}

bool P2TestPeer::Write(const Bytes& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    // MSG_NOSIGNAL turns a write to a closed client into an error return instead of a SIGPIPE that
    // would end the test process.
    ssize_t n = ::send(conn_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

bool P2TestPeer::WritePieces(const Bytes& bytes, size_t piece, const std::function<bool(size_t)>& afterEach) {
  for (size_t at = 0; at < bytes.size(); at += piece) {
    // The last piece may be shorter: 10 bytes in pieces of 4 go out as 4, 4 and 2, and afterEach
    // sees 4, 8 and 10. The piece size must be above zero, or the loop would not advance.
    Bytes part(bytes.begin() + static_cast<long>(at),
               bytes.begin() + static_cast<long>(std::min(bytes.size(), at + piece)));
    if (!Write(part)) return false;
    if (afterEach && !afterEach(at + part.size())) return false;
  }
  return true;
}

bool P2TestPeer::ReadExactly(size_t n, Bytes& out, int timeoutMs) {
  out.resize(n);
  size_t done = 0;
  // One time budget covers the whole read, so bytes trickling in do not extend it.
  const TimeLeft time(timeoutMs);
  while (done < n) {
    if (!WaitReadable(conn_, time.Ms())) return false;
    ssize_t r = ::recv(conn_, out.data() + done, n - done, 0);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    done += static_cast<size_t>(r);
  }
  return true;
}

std::optional<Bytes> P2TestPeer::ReadFrame(int timeoutMs) {
  Bytes header;
  if (!ReadExactly(8, header, timeoutMs)) return std::nullopt;
  uint32_t length = platform::GetBE32(header.data() + 4);
  Bytes payload;
  // The payload gets a fresh time-out, so a frame can take up to twice the given time.
  if (length != 0 && !ReadExactly(length, payload, timeoutMs)) return std::nullopt;
  header.insert(header.end(), payload.begin(), payload.end());
  return header;
}

bool P2TestPeer::WaitForClientClose(int timeoutMs) {
  const TimeLeft time(timeoutMs);
  char sink[65536];
  for (;;) {
    if (!WaitReadable(conn_, time.Ms())) return false;
    ssize_t r = ::recv(conn_, sink, sizeof(sink), 0);
    if (r < 0 && errno == EINTR) continue;
    // Zero is the end of the stream and a negative result a reset; both count as closed.
    if (r <= 0) return true;
  }
}

void P2TestPeer::ShutdownWrite() {
  if (conn_ >= 0) ::shutdown(conn_, SHUT_WR);
}

void P2TestPeer::Reset() {
  if (conn_ < 0) return;
  // Lingering for zero seconds makes close drop unsent data and send RST instead of FIN.
  linger l{1, 0};
  ::setsockopt(conn_, SOL_SOCKET, SO_LINGER, &l, sizeof(l));
  ::close(conn_);
  conn_ = -1;
}

void P2TestPeer::Close() {
  if (conn_ >= 0) ::close(conn_);
  conn_ = -1;
}

void P2TestPeer::StartServing(Script script) {
  StopServing();
  // Cleared only after the previous thread was joined, or that thread could miss its stop.
  stop_ = false;
  server_ = std::thread([this, script = std::move(script)] {
    // Short waits at a time, so StopServing is seen even inside a frame.
    auto read = [this](size_t n, Bytes& out) {
      out.resize(n);
      size_t done = 0;
      while (done < n) {
        if (stop_) return false;
        if (!WaitReadable(conn_, 50)) continue;
        ssize_t r = ::recv(conn_, out.data() + done, n - done, 0);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        done += static_cast<size_t>(r);
      }
      return true;
    };
    Bytes frame, payload;
    while (read(8, frame)) {
      const uint32_t length = platform::GetBE32(frame.data() + 4);
      if (length != 0 && !read(length, payload)) return;
      // With length 0 the payload buffer still holds the previous frame's bytes, so it must not be
      // appended.
      if (length != 0) frame.insert(frame.end(), payload.begin(), payload.end());
      for (const Bytes& chunk : script(frame))
        if (!Write(chunk)) return;
    }
  });
}

void P2TestPeer::StopServing() {
  stop_ = true;
  if (server_.joinable()) server_.join();
}

}  // namespace vktest
