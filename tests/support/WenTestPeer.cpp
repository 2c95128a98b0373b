/*
 * Plays the server end of a TCP connection on the loopback address, so a test can talk line by
 * line to a client. Accept takes a connection, Fill moves received bytes into buffer_, and
 * ReadLine and ReadExactly cut their results from it. StartServing hands that reading to a thread
 * that answers each line through a script; buffer_ has no lock, so the test must not read by
 * itself until StopServing has returned.
 */
#include "WenTestPeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace vktest {

WenTestPeer::WenTestPeer() {
  listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listen_ < 0) throw std::runtime_error("socket");
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port is still zero here, so the system picks a free one, and getsockname below reads it
  // back.
  if (::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0 || ::listen(listen_, 16) != 0)
    throw std::runtime_error("bind/listen");
  socklen_t len = sizeof(a);
  ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
  port_ = ntohs(a.sin_port);
}

WenTestPeer::WenTestPeer(Connected, int conn) : conn_(conn) {}

std::unique_ptr<WenTestPeer> WenTestPeer::AcceptAnother(int timeoutMs) {
  if (listen_ < 0 || !WaitReadable(listen_, timeoutMs)) return nullptr;
  int conn = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
  if (conn < 0) return nullptr;
  int one = 1;
  ::setsockopt(conn, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
  return std::unique_ptr<WenTestPeer>(new WenTestPeer(Connected{}, conn));
}

// The serving thread uses conn_, so it is joined before the descriptor is closed.
WenTestPeer::~WenTestPeer() {
  StopServing();
  Close();
  if (listen_ >= 0) ::close(listen_);
}

bool WenTestPeer::Accept(int timeoutMs) {
  Close();
  if (!WaitReadable(listen_, timeoutMs)) return false;
  conn_ = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
  if (conn_ < 0) return false;
  int one = 1;
  ::setsockopt(conn_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
  // Bytes left from the previous connection must not be read as the new client's.
  buffer_.clear();
  return true;
}

bool WenTestPeer::Write(const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    // MSG_NOSIGNAL turns a closed client into an error return instead of a SIGPIPE that would end
    // the process. A send may take only part: if 6 of 10 bytes go, the next starts at offset 6.
    ssize_t n = ::send(conn_, text.data() + done, text.size() - done, MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

bool WenTestPeer::Fill(int timeoutMs) {
  if (conn_ < 0 || !WaitReadable(conn_, timeoutMs)) return false;
  char chunk[4096];
  ssize_t r;
  do {
    r = ::recv(conn_, chunk, sizeof(chunk), 0);
  } while (r < 0 && errno == EINTR);
  // Zero means the client closed; callers see the same false as for a time-out.
  if (r <= 0) return false;
  buffer_.append(chunk, static_cast<size_t>(r));
  return true;
}

std::optional<std::string> WenTestPeer::ReadExactly(size_t n, int timeoutMs) {
  // One deadline covers all fills: of 200 ms, a first fill that takes 150 leaves 50 for the next.
  // On failure the bytes received so far stay in buffer_.
  const TimeLeft time(timeoutMs);
  while (buffer_.size() < n)
    if (!Fill(time.Ms())) return std::nullopt;
  std::string out = buffer_.substr(0, n);
  buffer_.erase(0, n);
  return out;
}

std::optional<std::string> WenTestPeer::ReadLine(int timeoutMs) {
  const TimeLeft time(timeoutMs);
  for (;;) {
    size_t lf = buffer_.find('\n');
    if (lf != std::string::npos) {
      // The line keeps its '\n'; bytes after it wait for the next read.
      std::string line = buffer_.substr(0, lf + 1);
      buffer_.erase(0, lf + 1);
      return line;
    }
    if (!Fill(time.Ms())) return std::nullopt;
  }
}

bool WenTestPeer::WaitForClientClose(int timeoutMs) {
  const TimeLeft time(timeoutMs);
  char sink[4096];
  for (;;) {
    if (!WaitReadable(conn_, time.Ms())) return false;
    ssize_t r = ::recv(conn_, sink, sizeof(sink), 0);
    if (r < 0 && errno == EINTR) continue;
    // Data still arriving is discarded, and a receive error such as a reset counts as closed too.
    if (r <= 0) return true;
  }
}

void WenTestPeer::Close() {
  if (conn_ >= 0) ::close(conn_);
  conn_ = -1;
}

void WenTestPeer::StartServing(Script script) {
  // Assigning to a std::thread that is still joinable would terminate the process.
  StopServing();
  stop_ = false;
  server_ = std::thread([this, script = std::move(script)] {
    while (!stop_) {
      if (buffer_.find('\n') == std::string::npos) {
        // A short wait at a time, so StopServing is seen even inside a line.
        if (WaitReadable(conn_, 50) && !Fill(0)) return;
        continue;
      }
      auto line = ReadLine();
      if (!line) return;
      {
        // Recorded before the replies go out, so a client that has its reply finds the line in
        // ServedLines.
        std::lock_guard<std::mutex> g(servedLock_);
        served_.push_back(*line);
      }
      for (const std::string& reply : script(*line))
        if (!Write(reply)) return;
    }
  });
}

void WenTestPeer::StopServing() {
  stop_ = true;
  if (server_.joinable()) server_.join();
}

std::vector<std::string> WenTestPeer::ServedLines() {
  std::lock_guard<std::mutex> g(servedLock_);
  return served_;
}

}  // namespace vktest
