// P2 stream reassembly over a real connection on 127.0.0.1: the input is what
// a device writes, in pieces; every whole frame must reach the device's
// callback once, in order and unchanged, with zeros past its payload, until
// the stream ends or a frame announces more than the buffer holds.
// Reaches: CVkProtocolP2::Connect CVkProtocolP2::ReceiveBuff CVkProtocolP2::DeliverFrames
// Reaches: CVkProtocolP2::DeliverAtStart CVkProtocolP2::EnsureBuffer CVkProtocolP2::ClearBuffer CVkProtocolP2::Arm
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

#include "FuzzSupport.h"
#include "platform/ByteOrder.h"
#include "platform/Sync.h"
#include "vkshared/P2Records.h"
#include "vorlign/communication/VkComEthernet.h"
#include "vorlign/communication/VkProtocolP2.h"

namespace {

using Bytes = std::vector<uint8_t>;
constexpr int kWaitMs = 10000;
constexpr size_t kCheckedTail = 4096;

// Tells when the connection it carries is closed.
class WatchedEthernet : public VkCommunication::CVkComEthernet {
 public:
  ~WatchedEthernet() override { StopCompletions(); }
  HRESULT CloseHandle() override {
    const bool wasOpen = IsOpen();
    const HRESULT r = CVkComEthernet::CloseHandle();
    if (wasOpen) closed.Set();
    return r;
  }
  platform::Event closed{true, false};
};

class Receiver : public VkProtocol::IVkProtocolUser {
 public:
  static int32_t Callback(VkProtocol::IVkProtocolUser* user, const void* message) {
    auto* self = dynamic_cast<Receiver*>(user);
    if (self == nullptr || message == nullptr) std::abort();
    const auto* m = static_cast<const uint8_t*>(message);
    const size_t size = P2_HEADER_SIZE + platform::GetBE32(m + 4);
    for (size_t i = size; i < std::min<size_t>(size + kCheckedTail, P2_MESSAGE_BUFFER_SIZE); ++i)
      if (m[i] != 0) std::abort();  // a byte of an earlier message left behind
    std::lock_guard<std::mutex> g(self->lock);
    self->messages.emplace_back(m, m + size);
    return 0;
  }
  std::mutex lock;
  std::vector<Bytes> messages;
};

// The frames a correct reader takes from the stream, in order.
std::vector<Bytes> ExpectedFrames(const Bytes& stream) {
  std::vector<Bytes> frames;
  size_t at = 0;
  while (stream.size() - at >= P2_HEADER_SIZE) {
    const uint32_t length = platform::GetBE32(stream.data() + at + 4);
    if (length > P2_MAX_PAYLOAD || stream.size() - at - P2_HEADER_SIZE < length) break;
    const size_t size = P2_HEADER_SIZE + length;
    frames.emplace_back(stream.begin() + static_cast<long>(at), stream.begin() + static_cast<long>(at + size));
    at += size;
  }
  return frames;
}

// The listening socket, made once for the process.
int Listener(uint16_t& port) {
  static int fd = -1;
  static uint16_t bound = 0;
  if (fd < 0) {
    fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof(a);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0 || ::listen(fd, 4) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0)
      std::abort();
    bound = ntohs(a.sin_port);
  }
  port = bound;
  return fd;
}

int AcceptOne(int listener) {
  pollfd p{listener, POLLIN, 0};
  if (::poll(&p, 1, kWaitMs) != 1) return -1;
  return ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
}

bool ReadExactly(int fd, size_t n) {
  uint8_t buffer[64];
  while (n > 0) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, kWaitMs) != 1) return false;
    const ssize_t got = ::read(fd, buffer, std::min(n, sizeof(buffer)));
    if (got <= 0) return false;
    n -= static_cast<size_t>(got);
  }
  return true;
}

void WriteAll(int fd, const uint8_t* data, size_t n) {
  while (n > 0) {
    const ssize_t put = ::send(fd, data, n, MSG_NOSIGNAL);
    if (put <= 0) return;  // the reader closed: an overlong frame
    data += put;
    n -= static_cast<size_t>(put);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vkfuzz::Init();
  vkfuzz::Input in(data, size);
  // First byte: the size of each write (0: all at once).
  const size_t piece = in.Byte();
  const Bytes stream(in.Data(), in.Data() + in.Size());

  uint16_t port = 0;
  const int listener = Listener(port);
  auto receiver = std::make_shared<Receiver>();
  auto protocol = std::make_shared<VkProtocol::CVkProtocolP2>();
  auto owned = std::make_unique<WatchedEthernet>();
  WatchedEthernet* transport = owned.get();
  transport->SetHostAndPort("127.0.0.1", port);
  protocol->AttachCommunication(std::move(owned));
  protocol->SetUser(receiver);
  protocol->m_pfnMsgCallback = &Receiver::Callback;

  VkProtocol::P2_CONNECT_PARAM param;
  param.address = "127.0.0.1";
  if (protocol->DevIoctrl(VkProtocol::P2_IOCTRL_CONNECT, &param) != S_OK) std::abort();
  const int peer = AcceptOne(listener);
  if (peer < 0) std::abort();
  // Receiving starts with the first finished send.
  auto hello = P2Message::Create(224, nullptr, 0);
  if (protocol->DevIoctrl(VkProtocol::P2_IOCTRL_SEND, hello.release()) != S_OK) std::abort();
  if (!ReadExactly(peer, P2_HEADER_SIZE)) std::abort();

  const size_t step = piece == 0 ? std::max<size_t>(stream.size(), 1) : piece;
  for (size_t at = 0; at < stream.size(); at += step)
    WriteAll(peer, stream.data() + at, std::min(step, stream.size() - at));
  ::shutdown(peer, SHUT_WR);
  // The end of the stream closes the connection once every frame before it is read.
  if (!transport->closed.Wait(kWaitMs)) std::abort();
  ::close(peer);
  protocol->DevIoctrl(VkProtocol::P2_IOCTRL_DISCONNECT, nullptr);

  std::vector<Bytes> got;
  {
    std::lock_guard<std::mutex> g(receiver->lock);
    got = receiver->messages;
  }
  if (got != ExpectedFrames(stream)) std::abort();
  return 0;
}
