// P2 over loopback: parsing a stream of back-to-back frames, request-reply
// round trips, and what idle connections cost in resident memory.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/ByteOrder.h"
#include "vkshared/P2Records.h"
#include "vorlign/communication/VkComEthernet.h"
#include "vorlign/communication/VkProtocolP2.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Frame(uint32_t type, size_t payload) {
  Bytes f(8 + payload, 0x5A);
  platform::PutBE32(f.data(), type);
  platform::PutBE32(f.data() + 4, static_cast<uint32_t>(payload));
  return f;
}

bool WriteAll(int fd, const uint8_t* p, size_t n) {
  while (n > 0) {
    ssize_t w = ::send(fd, p, n, MSG_NOSIGNAL);
    if (w < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) {
        pollfd pf{fd, POLLOUT, 0};
        ::poll(&pf, 1, 1000);
        continue;
      }
      return false;
    }
    p += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

bool ReadAll(int fd, uint8_t* p, size_t n) {
  while (n > 0) {
    ssize_t r = ::recv(fd, p, n, 0);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    p += r;
    n -= static_cast<size_t>(r);
  }
  return true;
}

int Listen(uint16_t& port) {
  int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof(a));
  ::listen(s, 4096);
  socklen_t len = sizeof(a);
  ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
  port = ntohs(a.sin_port);
  return s;
}

// Echoes every byte back on every accepted connection, one thread, one
// shared buffer.
class EchoServer {
 public:
  EchoServer() {
    listen_ = Listen(port_);
    epoll_ = ::epoll_create1(EPOLL_CLOEXEC);
    ::pipe(wake_);
    Add(listen_);
    Add(wake_[0]);
    thread_ = std::thread([this] { Run(); });
  }
  ~EchoServer() {
    char c = 0;
    (void)!::write(wake_[1], &c, 1);
    thread_.join();
    for (int fd : conns_) ::close(fd);
    ::close(listen_);
    ::close(epoll_);
    ::close(wake_[0]);
    ::close(wake_[1]);
  }
  uint16_t Port() const { return port_; }

 private:
  void Add(int fd) {
    epoll_event e{};
    e.events = EPOLLIN;
    e.data.fd = fd;
    ::epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &e);
  }
  void Run() {
    std::vector<uint8_t> buffer(256 * 1024);
    epoll_event events[64];
    for (;;) {
      int n = ::epoll_wait(epoll_, events, 64, -1);
      for (int i = 0; i < n; ++i) {
        int fd = events[i].data.fd;
        if (fd == wake_[0]) return;
        if (fd == listen_) {
          int c = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
          if (c < 0) continue;
          int one = 1;
          ::setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
          conns_.push_back(c);
          Add(c);
          continue;
        }
        ssize_t r = ::recv(fd, buffer.data(), buffer.size(), MSG_DONTWAIT);
        if (r > 0) {
          WriteAll(fd, buffer.data(), static_cast<size_t>(r));
        } else if (r == 0) {
          ::epoll_ctl(epoll_, EPOLL_CTL_DEL, fd, nullptr);
        }
      }
    }
  }
  int listen_ = -1, epoll_ = -1, wake_[2] = {-1, -1};
  uint16_t port_ = 0;
  std::vector<int> conns_;
  std::thread thread_;
};

// Counts the messages a protocol delivers and wakes a waiter at a target.
class CountingDevice : public VkProtocol::IVkProtocolUser {
 public:
  static int32_t Callback(VkProtocol::IVkProtocolUser* user, const void*) {
    auto* self = static_cast<CountingDevice*>(user);
    // One completion of a connection runs at a time: no read-modify-write
    // needed, only visibility to the waiter.
    const uint64_t n = self->count_.load(std::memory_order_relaxed) + 1;
    self->count_.store(n, std::memory_order_release);
    if (n >= self->target_.load(std::memory_order_relaxed)) {
      std::lock_guard<std::mutex> g(self->m_);
      self->cv_.notify_all();
    }
    return 0;
  }
  // Waits until count reaches target (false after 30 s).
  bool WaitFor(uint64_t target) {
    target_ = target;
    std::unique_lock<std::mutex> g(m_);
    return cv_.wait_for(g, std::chrono::seconds(30), [&] { return count_.load() >= target; });
  }
  uint64_t Count() const { return count_.load(); }

 private:
  std::atomic<uint64_t> count_{0};
  std::atomic<uint64_t> target_{~0ull};
  std::mutex m_;
  std::condition_variable cv_;
};

struct Client {
  std::shared_ptr<CountingDevice> device = std::make_shared<CountingDevice>();
  std::shared_ptr<VkProtocol::CVkProtocolP2> protocol = std::make_shared<VkProtocol::CVkProtocolP2>();

  bool Connect(uint16_t port) {
    auto transport = std::make_unique<VkCommunication::CVkComEthernet>();
    transport->SetHostAndPort("127.0.0.1", port);
    protocol->AttachCommunication(std::move(transport));
    protocol->SetUser(device);
    protocol->m_pfnMsgCallback = &CountingDevice::Callback;
    VkProtocol::P2_CONNECT_PARAM param;
    param.address = "127.0.0.1";
    return protocol->DevIoctrl(VkProtocol::P2_IOCTRL_CONNECT, &param) == S_OK;
  }
  int32_t Send(uint32_t type, uint32_t payload) {
    auto m = P2Message::Create(type, payload);
    return protocol->DevIoctrl(VkProtocol::P2_IOCTRL_SEND, m.release());
  }
};

size_t ResidentBytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stoul(line.substr(6)) * 1024;
  return 0;
}

// Writes the stream to a connection each time it is asked, from one thread
// that lives as long as the benchmark: the same writer for ours and the
// baseline.
class Blaster {
 public:
  explicit Blaster(const Bytes& stream) : stream_(stream), thread_([this] { Run(); }) {}
  ~Blaster() {
    {
      std::lock_guard<std::mutex> g(m_);
      stop_ = true;
    }
    cv_.notify_one();
    thread_.join();
  }
  // Starts one round of the stream to fd.
  void Start(int fd) {
    {
      std::lock_guard<std::mutex> g(m_);
      queue_.push_back(fd);
    }
    cv_.notify_one();
  }
  // Waits until every round started has been written.
  void Drain() {
    std::unique_lock<std::mutex> g(m_);
    cv_.wait(g, [&] { return queue_.empty() && !busy_; });
  }

 private:
  void Run() {
    for (;;) {
      std::unique_lock<std::mutex> g(m_);
      cv_.wait(g, [&] { return !queue_.empty() || stop_; });
      if (stop_) return;
      const int fd = queue_.front();
      queue_.erase(queue_.begin());
      busy_ = true;
      g.unlock();
      WriteAll(fd, stream_.data(), stream_.size());
      g.lock();
      busy_ = false;
      cv_.notify_all();
    }
  }
  const Bytes& stream_;
  std::mutex m_;
  std::condition_variable cv_;
  std::vector<int> queue_;
  bool busy_ = false;
  bool stop_ = false;
  std::thread thread_;
};

// The options the TCP transport sets on its sockets: 128 KB buffers each way,
// Nagle on.
void TransportSocketOptions(int fd) {
  int size = 0x20000;
  ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &size, sizeof(size));
  ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof(size));
  int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
}

// The baseline: one plain reader that receives what the socket has and splits
// it into frames; count frames.
bool PlainReceiveAndSplit(int fd, size_t frames, std::vector<uint8_t>& buffer) {
  size_t have = 0, seen = 0;
  while (seen < frames) {
    ssize_t r = ::recv(fd, buffer.data() + have, buffer.size() - have, 0);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    have += static_cast<size_t>(r);
    size_t at = 0;
    while (have - at >= 8) {
      const size_t size = 8 + platform::GetBE32(buffer.data() + at + 4);
      if (have - at < size) break;
      benchmark::DoNotOptimize(buffer[at]);
      at += size;
      ++seen;
    }
    if (at != 0) std::memmove(buffer.data(), buffer.data() + at, have - at);
    have -= at;
  }
  return true;
}

// A stream of back-to-back frames from the peer, parsed and delivered;
// "vs_plain" is the time ratio to a plain receive-and-split loop over the same
// stream on another loopback connection, measured in the same run. Both
// receiving sockets have the transport's options and the same writer thread
// feeds both; rounds of ours and of the baseline alternate, so a change of
// load on the machine falls on both. "plain_bytes_per_second" is the
// baseline's own rate.
void BM_P2ParseStream(benchmark::State& state) {
  const size_t payload = static_cast<size_t>(state.range(0));
  uint16_t port = 0;
  int listener = Listen(port);
  Client client;
  if (!client.Connect(port)) {
    state.SkipWithError("connect failed");
    return;
  }
  int peer = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
  client.Send(224, 0);  // the first finished send starts receiving
  Bytes first(8);
  ReadAll(peer, first.data(), 8);

  const size_t frames = std::max<size_t>(64, (8u << 20) / (8 + payload));
  Bytes stream;
  stream.reserve(frames * (8 + payload));
  for (size_t i = 0; i < frames; ++i) {
    Bytes f = Frame(static_cast<uint32_t>(100 + i % 200), payload);
    stream.insert(stream.end(), f.begin(), f.end());
  }
  Blaster blaster(stream);
  uint64_t target = 0;
  auto ours = [&] {
    target += frames;
    blaster.Start(peer);
    const bool ok = client.device->WaitFor(target);
    blaster.Drain();
    return ok;
  };
  // One round untimed first: the connection's windows and the buffer's pages
  // are settled before anything is measured.
  if (!ours()) state.SkipWithError("frames did not arrive");
  for (auto _ : state) {
    if (state.error_occurred() || !ours()) {
      state.SkipWithError("frames did not arrive");
      break;
    }
  }

  // The same rounds again for ours and for the plain reader, alternating.
  int plain = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  TransportSocketOptions(plain);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(port);
  int plainPeer = -1;
  if (::connect(plain, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0)
    plainPeer = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
  if (plainPeer >= 0 && !state.error_occurred()) {
    std::vector<uint8_t> buffer(P2_MESSAGE_BUFFER_SIZE + 64 * 1024);
    bool ok = true;
    const auto runs = std::clamp<benchmark::IterationCount>(state.iterations(), 5, 20);
    using Clock = std::chrono::steady_clock;
    double oursNs = 0, plainNs = 0;
    // The new connection gets its untimed round too.
    blaster.Start(plainPeer);
    ok = PlainReceiveAndSplit(plain, frames, buffer);
    blaster.Drain();
    for (benchmark::IterationCount i = 0; i < runs && ok; ++i) {
      auto t0 = Clock::now();
      blaster.Start(plainPeer);
      ok = PlainReceiveAndSplit(plain, frames, buffer);
      blaster.Drain();
      plainNs += std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
      t0 = Clock::now();
      ok = ours() && ok;
      oursNs += std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
    }
    if (!ok) state.SkipWithError("baseline frames did not arrive");
    if (plainNs > 0) {
      state.counters["vs_plain"] = oursNs / plainNs;
      state.counters["plain_bytes_per_second"] =
          static_cast<double>(stream.size()) * static_cast<double>(runs) / (plainNs * 1e-9);
    }
  }
  if (plainPeer >= 0) ::close(plainPeer);
  ::close(plain);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * frames));
  client.protocol.reset();
  ::close(peer);
  ::close(listener);
}
BENCHMARK(BM_P2ParseStream)->Arg(0)->Arg(16)->Arg(256)->Arg(4096)->Arg(65536)->Arg(1 << 20)->UseRealTime();

// 10,000 request-reply round trips, one at a time.
void BM_P2RoundTrip(benchmark::State& state) {
  constexpr int kTrips = 10000;
  EchoServer server;
  Client client;
  if (!client.Connect(server.Port())) {
    state.SkipWithError("connect failed");
    return;
  }
  uint64_t target = 0;
  for (auto _ : state) {
    for (int i = 0; i < kTrips; ++i) {
      client.Send(23, 2);
      if (!client.device->WaitFor(++target)) {
        state.SkipWithError("no reply");
        return;
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * kTrips);
  client.protocol.reset();
}
BENCHMARK(BM_P2RoundTrip)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Resident memory of 1,000 connected P2 devices that have exchanged one
// message each and are idle; then after 100 of them moved 1 MB each way.
void BM_P2IdleConnections(benchmark::State& state) {
  const int connections = static_cast<int>(state.range(0));
  rlimit limit{};
  ::getrlimit(RLIMIT_NOFILE, &limit);
  limit.rlim_cur = limit.rlim_max;
  ::setrlimit(RLIMIT_NOFILE, &limit);
  for (auto _ : state) {
    EchoServer server;
    {
      Client warm;  // the completion pool's threads are not per connection
      warm.Connect(server.Port());
      warm.Send(224, 0);
      warm.device->WaitFor(1);
    }
    const size_t before = ResidentBytes();
    std::vector<std::unique_ptr<Client>> clients;
    for (int i = 0; i < connections; ++i) {
      auto c = std::make_unique<Client>();
      if (!c->Connect(server.Port())) {
        state.SkipWithError("connect failed");
        return;
      }
      c->Send(224, 4);
      clients.push_back(std::move(c));
    }
    for (auto& c : clients) c->device->WaitFor(1);
    const size_t idle = ResidentBytes();
    for (int i = 0; i < std::min(connections, 100); ++i) clients[static_cast<size_t>(i)]->Send(123, 1 << 20);
    for (int i = 0; i < std::min(connections, 100); ++i) clients[static_cast<size_t>(i)]->device->WaitFor(2);
    const size_t afterLarge = ResidentBytes();
    // Idle: the trim runs every quarter second.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const size_t afterIdle = ResidentBytes();
    state.counters["after_1MB_then_idle_total_MB"] = static_cast<double>(afterIdle - before) / (1024.0 * 1024.0);
    state.counters["idle_total_MB"] = static_cast<double>(idle - before) / (1024.0 * 1024.0);
    state.counters["idle_KB_per_connection"] = static_cast<double>(idle - before) / 1024.0 / connections;
    state.counters["after_1MB_transfers_total_MB"] = static_cast<double>(afterLarge - before) / (1024.0 * 1024.0);
    clients.clear();
  }
}
BENCHMARK(BM_P2IdleConnections)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

// Resident memory one connection adds: idle after a small message, while a
// 1 MB frame has just arrived, and idle again after it.
void BM_P2LargeFrameThenIdle(benchmark::State& state) {
  for (auto _ : state) {
    EchoServer server;
    {
      Client warm;
      warm.Connect(server.Port());
      warm.Send(224, 0);
      warm.device->WaitFor(1);
    }
    const size_t before = ResidentBytes();
    Client client;
    if (!client.Connect(server.Port())) {
      state.SkipWithError("connect failed");
      return;
    }
    client.Send(224, 4);
    client.device->WaitFor(1);
    const size_t idle = ResidentBytes();
    client.Send(123, 1 << 20);
    client.device->WaitFor(2);
    const size_t busy = ResidentBytes();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const size_t after = ResidentBytes();
    auto kb = [&](size_t v) { return v > before ? static_cast<double>(v - before) / 1024.0 : 0.0; };
    state.counters["idle_KB"] = kb(idle);
    state.counters["after_1MB_frame_KB"] = kb(busy);
    state.counters["idle_again_KB"] = kb(after);
  }
}
BENCHMARK(BM_P2LargeFrameThenIdle)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
