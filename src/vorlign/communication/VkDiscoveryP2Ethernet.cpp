/*
 * Sends P2 inquiries over UDP and passes the Announce answers to a sink. StartDiscovery opens one
 * socket, starts two threads and sends a first sweep to the selected subnets. The receive thread
 * polls the socket and queues each datagram; the process thread takes the queue in batches,
 * decodes the datagrams and calls the sink. Socket, queue and sink each have their own lock, and a
 * further one keeps start and stop apart. Stopping closes the socket, raises the stop flag, wakes
 * both threads and joins them.
 */
#include "vorlign/communication/VkDiscoveryP2Ethernet.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <asio/io_context.hpp>
#include <asio/ip/udp.hpp>
#include <cerrno>
#include <cstring>
#include <future>
#include <optional>

#include "platform/ByteOrder.h"
#include "platform/Net.h"
#include "vkshared/P2Records.h"
#include "vorlign/communication/VkSubnetManager.h"
#include "vorlign/core/EventCodes.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/VkException.h"

namespace VkDiscovery {

namespace {

constexpr const char* kAnyAddress = "0.0.0.0";
// Upper limit of one poll. A wake through the eventfd ends it sooner; without an eventfd this is
// how late a stop or a new socket may be noticed.
constexpr int kSelectTimeoutMs = 1000;
constexpr int64_t kQueueWaitMs = 1000;
// The receive buffer holds one byte more than is read, so an oversized
// datagram shows as 16384 bytes and is dropped.
constexpr size_t kReceiveBufferSize = 16385;
constexpr size_t kReceiveMax = 16384;

// Socket errors of a failed send and their events. The code for "sockets not
// initialised" has no counterpart here.
struct SendErrorEvent {
  int error;
  int32_t code;
};
constexpr SendErrorEvent kSendErrorEvents[] = {
    {EACCES, vkevent::SendBroadcastNotAllowed},
    {EINVAL, vkevent::SendHostInvalid},
    {ENOTSOCK, vkevent::SendNotASocket},
    {EMSGSIZE, vkevent::SendMessageTooLarge},
    {EADDRNOTAVAIL, vkevent::SendAddressNotAvailable},
    {ENETDOWN, vkevent::SendNetworkDown},
    {ENETUNREACH, vkevent::SendNetworkUnreachable},
};

// Maps ENETUNREACH to SendNetworkUnreachable, for example; an error that is not in the table gives
// 0.
int32_t SendErrorCode(int error) {
  for (const SendErrorEvent& e : kSendErrorEvents) {
    if (e.error == error) return e.code;
  }
  return 0;
}

// Starts a thread and waits for its id, for the log line.
std::thread StartWithId(const char* name, std::function<void()> body, uint32_t& threadId) {
  // Shared with the thread because this function may return as soon as the id is there, while the
  // thread is still inside set_value.
  auto started = std::make_shared<std::promise<uint32_t>>();
  std::future<uint32_t> id = started->get_future();
  std::thread t = platform::StartThread(name, [started, body = std::move(body)] {
    started->set_value(platform::CurrentThreadId());
    body();
  });
  threadId = id.get();
  return t;
}

}  // namespace

// IsOpen, Handle and Close expect the caller to hold the lock. The context is never run, as the
// calls on the socket are synchronous, but it must outlive the socket and is therefore declared
// before it.
struct CVkDiscoveryP2Ethernet::SocketState {
  mutable std::mutex lock;
  asio::io_context context;
  std::optional<asio::ip::udp::socket> socket;

  bool IsOpen() const { return socket.has_value() && socket->is_open(); }
  int Handle() { return IsOpen() ? socket->native_handle() : -1; }
  void Close() {
    if (socket) {
      // With an error code the close does not throw, and the socket object is dropped whatever the
      // result.
      asio::error_code ec;
      socket->close(ec);
      socket.reset();
    }
  }
};

CVkDiscoveryP2Ethernet::CVkDiscoveryP2Ethernet(NetworkCfg::CVkSubnetManager* subnets)
    : socket_(std::make_unique<SocketState>()), subnets_(subnets) {
  // Non-blocking, so that neither waking nor draining can hang. If creation fails, the value stays
  // negative: WakeReceiver then does nothing and poll ignores the entry.
  wakeFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
}

// The eventfd is closed after the stop, because the receive thread polls it until it is joined.
CVkDiscoveryP2Ethernet::~CVkDiscoveryP2Ethernet() {
  VK_TRY
    StopDiscoveryThread();
  VK_CATCH_VOID("CVkDiscoveryP2Ethernet::~CVkDiscoveryP2Ethernet()")
  if (wakeFd_ >= 0) ::close(wakeFd_);
}

NetworkCfg::CVkSubnetManager& CVkDiscoveryP2Ethernet::Subnets() const {
  return subnets_ != nullptr ? *subnets_ : *NetworkCfg::CVkSubnetManager::GetInstance();
}

void CVkDiscoveryP2Ethernet::SetAnnounceSink(std::shared_ptr<IP2AnnounceSink> sink) {
  std::lock_guard<std::mutex> g(sinkLock_);
  sink_ = std::move(sink);
}

void CVkDiscoveryP2Ethernet::SetDestinationPort(uint16_t port) { port_ = port; }

uint16_t CVkDiscoveryP2Ethernet::GetDestinationPort() const { return port_.load(); }

bool CVkDiscoveryP2Ethernet::IsSocketOpen() const {
  std::lock_guard<std::mutex> g(socket_->lock);
  return socket_->IsOpen();
}

HRESULT CVkDiscoveryP2Ethernet::StartDiscovery() {
  VK_TRY
    std::lock_guard<std::mutex> g(startStopLock_);
    stop_ = false;
    const std::string address = Subnets().GetLocalAddr();
    if (CreateUDPSocket(address) == 0) {
      // The caller still gets S_OK; IsSocketOpen tells whether there is a socket.
      CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "Unable to create UDP Socket, IP[%s]", address.c_str());
    } else {
      // Both threads run before the first inquiry goes out, so early answers are picked up.
      StartMessageProcessThread();
      StartMessageRecvThread();
      SendDiscoveryToAll();
    }
    return S_OK;
  VK_CATCH_RETURN("CVkDiscoveryP2Ethernet::StartDiscovery()", S_OK)
}

HRESULT CVkDiscoveryP2Ethernet::StopDiscoveryThread() {
  VK_TRY
    std::lock_guard<std::mutex> g(startStopLock_);
    CloseUDPSocket();
    // Raised before the two wake-ups: a thread woken earlier would find the flag still false and
    // go back to waiting.
    stop_ = true;
    queueEvent_.Set();
    WakeReceiver();
    JoinThreads();
    std::shared_ptr<IP2AnnounceSink> sink;
    {
      std::lock_guard<std::mutex> s(sinkLock_);
      sink = sink_;
    }
    // Called after the join, when the joined threads can add nothing more, and without sinkLock_,
    // so the sink may call back into this object.
    if (sink) sink->ClearPendingPairs();
    return S_OK;
  VK_CATCH_RETURN("CVkDiscoveryP2Ethernet::StopDiscoveryThread()", S_OK)
}

void CVkDiscoveryP2Ethernet::JoinThreads() {
  // Handles are cleared by the join, so a later start runs new threads. A
  // thread that stops its own discovery cannot wait for itself.
  for (std::thread* t : {&recvThread_, &processThread_}) {
    if (!t->joinable()) continue;
    if (t->get_id() == std::this_thread::get_id()) {
      t->detach();
    } else {
      t->join();
    }
  }
}

HRESULT CVkDiscoveryP2Ethernet::ResetDiscovery(const std::shared_ptr<CVkDevice>&) { return S_OK; }

void CVkDiscoveryP2Ethernet::WakeReceiver() {
  // Wakes that arrive before the receiver reads add up in one counter and count as one. The result
  // of the write is ignored: a counter too full to take more is already readable and wakes the
  // receiver anyway.
  if (wakeFd_ < 0) return;
  uint64_t one = 1;
  [[maybe_unused]] ssize_t n = ::write(wakeFd_, &one, sizeof(one));
}

// Returns 1 when a usable socket exists afterwards, be it new or kept, and 0 otherwise.
int CVkDiscoveryP2Ethernet::CreateUDPSocket(const std::string& address) {
  VK_TRY
    std::lock_guard<std::mutex> g(socket_->lock);
    // localAddr_ is empty until a socket has been made once, so the first call skips this check
    // and leaves a wrong address to the bind below.
    if (!localAddr_.empty()) {
      bool changed = false;
      // "0.0.0.0" is any interface and so always available.
      const bool local = address == kAnyAddress || Subnets().IsLocalAddress(address, changed);
      if (!local) {
        if (socket_->IsOpen()) {
          // Posted only while a socket is open. The close that follows keeps repeated starts with
          // the same missing address from reporting it again.
          PostDiscoveryEvent(vkevent::AddressNotAvailable, address);
          socket_->Close();
        }
        return 0;
      }
      // The same address with an open socket keeps that socket, and with it the local port to
      // which answers to earlier inquiries come.
      if (address == localAddr_ && socket_->IsOpen()) return 1;
    }
    // From here on a failure leaves no socket at all; the new one stays a local until it is set
    // up.
    socket_->Close();
    asio::error_code ec;
    asio::ip::udp::socket s(socket_->context);
    s.open(asio::ip::udp::v4(), ec);
    if (ec) return 0;
    // For any interface there is no bind: the system assigns a local port with the first send.
    if (address != kAnyAddress) {
      const std::optional<uint32_t> a = platform::net::ParseNetworkOrderAddress(address);
      if (!a) return 0;
      // Port 0 lets the system choose a free one. The parsed address is in network order while
      // address_v4 takes host order, hence ntohl.
      s.bind(asio::ip::udp::endpoint(asio::ip::address_v4(ntohl(*a)), 0), ec);
      if (ec) return 0;  // the socket closes with s
    }
    // Without this option a send to a broadcast address fails with EACCES.
    s.set_option(asio::socket_base::broadcast(true), ec);
    s.set_option(asio::socket_base::receive_buffer_size(P2_DISCOVERY_SOCKET_BUFFER), ec);
    // Receives run under the socket lock and must never block.
    s.non_blocking(true, ec);
    socket_->socket.emplace(std::move(s));
    // Makes the next sweep carry the flag 1, as a new socket has not asked anyone yet.
    fullDiscovery_ = 1;
    localAddr_ = address;
    WakeReceiver();  // the receive thread picks up the new socket at once
    return 1;
  VK_CATCH_RETURN("CVkDiscoveryP2Ethernet::CreateUDPSocket()", 0)
}

void CVkDiscoveryP2Ethernet::CloseUDPSocket() {
  std::lock_guard<std::mutex> g(socket_->lock);
  socket_->Close();
}

void CVkDiscoveryP2Ethernet::StartMessageRecvThread() {
  VK_TRY
    if (recvThread_.joinable() && !recvRunning_) recvThread_.join();  // ended after an exception
    // A thread that is still running is kept, so a repeated start does not create a second one.
    if (recvThread_.joinable()) return;
    // A thread started after a stop runs: the stop was for the threads then running.
    stop_ = false;
    // Set before the thread exists, because the thread clears it at its end; set afterwards, it
    // could mark a thread that ended at once as running for good.
    recvRunning_ = true;
    uint32_t id = 0;
    recvThread_ = StartWithId(
        "CVkDiscoveryP2Ethernet::MessageRecvThread", [this] { MessageRecvThread(); }, id);
    CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT,
                                      "CVkDiscoveryP2Ethernet::StartMessageRecvThread,thread id: 0x%04x", id);
  VK_CATCH_VOID("CVkDiscoveryP2Ethernet::StartMessageRecvThread()")
}

void CVkDiscoveryP2Ethernet::StartMessageProcessThread() {
  VK_TRY
    if (processThread_.joinable() && !processRunning_) processThread_.join();
    if (processThread_.joinable()) return;
    // A thread started after a stop runs: the stop was for the threads then running.
    stop_ = false;
    // Set before the start for the same reason as recvRunning_.
    processRunning_ = true;
    uint32_t id = 0;
    processThread_ = StartWithId(
        "CVkDiscoveryP2Ethernet::MessageProcessThread", [this] { MessageProcessThread(); }, id);
    CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT,
                                      "CVkDiscoveryP2Ethernet::StartMessageProcessThread,thread id: 0x%04x", id);
  VK_CATCH_VOID("CVkDiscoveryP2Ethernet::StartMessageProcessThread()")
}

void CVkDiscoveryP2Ethernet::MessageRecvThread() {
  VK_TRY
    while (!stop_) {
      int fd;
      {
        std::lock_guard<std::mutex> g(socket_->lock);
        // Only the handle is copied under the lock. Polling with the lock held would block sends
        // and the close for up to a second.
        fd = socket_->Handle();
      }
      pollfd fds[2] = {{wakeFd_, POLLIN, 0}, {fd, POLLIN, 0}};
      // Without a socket only the eventfd is polled, and the thread idles until CreateUDPSocket
      // wakes it.
      const nfds_t count = fd >= 0 ? 2 : 1;
      int r = ::poll(fds, count, kSelectTimeoutMs);
      if (r <= 0) {
        // The short pause keeps a lasting poll error from using up the processor; a mere
        // interruption by a signal is retried at once.
        if (r < 0 && errno != EINTR) platform::SleepMs(1);
        continue;
      }
      if (fds[0].revents & POLLIN) {
        // Reading sets the counter back to 0; left alone, it would make each following poll return
        // immediately.
        uint64_t drained = 0;
        [[maybe_unused]] ssize_t n = ::read(wakeFd_, &drained, sizeof(drained));
        continue;  // stop, or a new socket
      }
      if (count == 2 && (fds[1].revents & POLLIN)) ReceiveOne();
    }
  VK_CATCH_VOID("CVkDiscoveryP2Ethernet::MessageRecvThread()")
  recvRunning_ = false;
}

void CVkDiscoveryP2Ethernet::ReceiveOne() {
  auto datagram = std::make_unique<P2_DISCOVERY_DATAGRAM>();
  static_assert(sizeof(datagram->data) >= kReceiveBufferSize);
  asio::ip::udp::endpoint from;
  size_t received = 0;
  {
    std::lock_guard<std::mutex> g(socket_->lock);
    // The socket may have been closed between the poll and this lock.
    if (!socket_->IsOpen()) return;
    asio::error_code ec;
    // If the datagram is gone since the poll, the non-blocking socket returns an error here
    // instead of waiting with the lock held.
    received = socket_->socket->receive_from(asio::buffer(datagram->data, kReceiveMax), from, 0, ec);
    if (ec) return;
  }
  // Empty datagrams are dropped too, so a queued length is at least 1.
  if (received < 1 || received > static_cast<size_t>(P2_DISCOVERY_MAX_DATAGRAM)) return;
  if (!from.address().is_v4()) return;
  datagram->length = static_cast<int32_t>(received);
  datagram->sender.sin_family = AF_INET;
  // asio gives port and address in host order, whereas sockaddr_in holds them in network order.
  datagram->sender.sin_port = htons(from.port());
  datagram->sender.sin_addr.s_addr = htonl(from.address().to_v4().to_uint());
  QueueDatagram(std::move(datagram));
}

void CVkDiscoveryP2Ethernet::QueueDatagram(std::unique_ptr<P2_DISCOVERY_DATAGRAM> datagram) {
  if (!datagram) return;
  // The length is part of the key, so messages of different sizes from one device are kept side by
  // side. An answer of 148 bytes ends in "_148", and a second one of that size takes its place.
  const std::string key =
      platform::net::AddressText(datagram->sender.sin_addr.s_addr) + "_" + std::to_string(datagram->length);
  {
    std::lock_guard<std::mutex> g(queueLock_);
    queue_[key] = std::move(datagram);  // a repeated answer replaces the earlier one
  }
  CLogFile::GetInstance()->WriteLog(LOG_TYPE_INFO, "Recv discovery packge - IP: %s", key.c_str());
  // Signalled after the insertion, so the woken process thread finds the datagram.
  queueEvent_.Set();
}

// Empties the queue in one step, so the lock is not held while datagrams are processed. The result
// is in the order of the key texts, not of arrival.
std::vector<std::unique_ptr<P2_DISCOVERY_DATAGRAM>> CVkDiscoveryP2Ethernet::TakeQueuedDatagrams() {
  std::vector<std::unique_ptr<P2_DISCOVERY_DATAGRAM>> out;
  std::lock_guard<std::mutex> g(queueLock_);
  out.reserve(queue_.size());
  for (auto& [key, datagram] : queue_) out.push_back(std::move(datagram));
  queue_.clear();
  return out;
}

void CVkDiscoveryP2Ethernet::MessageProcessThread() {
  VK_TRY
    while (!stop_) {
      bool empty;
      {
        std::lock_guard<std::mutex> g(queueLock_);
        empty = queue_.empty();
      }
      if (empty) {
        // A signal left over (from a stop, or a batch already taken) must
        // not turn the wait into a spin.
        if (queueEvent_.Wait(kQueueWaitMs) && !stop_) queueEvent_.Reset();
        // The next round looks at the queue again after the reset, so a datagram queued in between
        // is not missed.
        continue;
      }
      // Reset before the queue is taken: a datagram that arrives later sets the event again. In
      // the reverse order its signal could be wiped out and the datagram would wait for the
      // time-out.
      queueEvent_.Reset();
      for (std::unique_ptr<P2_DISCOVERY_DATAGRAM>& datagram : TakeQueuedDatagrams()) {
        // A stop request drops the rest of the batch.
        if (stop_) break;
        if (datagram->length > 0) ProcessDiscoveryMessage(datagram->data, datagram->length, datagram->sender);
      }
    }
  VK_CATCH_VOID("CVkDiscoveryP2Ethernet::MessageProcessThread()")
  TakeQueuedDatagrams();
  processRunning_ = false;
}

int CVkDiscoveryP2Ethernet::ProcessDiscoveryMessage(const uint8_t* data, int length, const sockaddr_in& sender) {
  VK_TRY
    if (data == nullptr || length <= 0) return 0;
    const platform::PayloadReader datagram(data, static_cast<size_t>(length));
    const std::string address = platform::net::AddressText(sender.sin_addr.s_addr);
    const uint32_t type = datagram.BE32(0);
    // The type is read big-endian, but the reason at offset 12 little-endian. A busy answer is
    // only logged; other types apart from Announce are ignored.
    if (type == P2_DISCOVERY_NAK && datagram.LE32(12) == P2_DISCOVERY_BUSY) {
      CLogFile::GetInstance()->WriteLog(LOG_TYPE_INFO, "Receive discovery busy packge - IP: %s", address.c_str());
    } else if (type == P2_DISCOVERY_ANNOUNCE) {
      // A datagram that is no longer than the header counts as one with an empty payload.
      const size_t payload = length > static_cast<int>(P2_HEADER_SIZE) ? length - P2_HEADER_SIZE : 0;
      AddEntityToMap(address, sender.sin_addr.s_addr, p2_announce_data::FromBytes(data + P2_HEADER_SIZE, payload));
    }
    return 0;
  VK_CATCH_RETURN("CVkDiscoveryP2Ethernet::ProcessDiscoveryMessage()", 0)
}

void CVkDiscoveryP2Ethernet::AddEntityToMap(const std::string& address, uint32_t networkAddress,
                                            const p2_announce_data& record) {
  VK_TRY
    std::shared_ptr<IP2AnnounceSink> sink;
    {
      std::lock_guard<std::mutex> g(sinkLock_);
      sink = sink_;
    }
    // The local copy keeps the sink alive during the call even if SetAnnounceSink replaces it
    // meanwhile.
    if (sink) sink->AddEntityToMap(address, networkAddress, record);
  VK_CATCH_VOID("CVkDiscoveryP2Ethernet::AddEntityToMap()")
}

int CVkDiscoveryP2Ethernet::SendDiscoveryToAll() {
  VK_TRY
    // The flag is taken once for the whole sweep, so a request made while the
    // sweep runs is carried by the next one instead of being cleared.
    const int flag = fullDiscovery_.exchange(0);
    for (const auto& [entry, selected] : Subnets().GetSubnets()) {
      // Entries that are not selected get no inquiry. All the others in this sweep carry the same
      // flag.
      if (selected) SendDiscoveryToIP(NetworkCfg::CVkSubnetManager::AddressPart(entry), flag);
    }
    return 1;
  VK_CATCH_RETURN("CVkDiscoveryP2Ethernet::SendDiscoveryToAll()", 1)
}

// Returns the previous value; the new one is used by the next sweep, which sets it back to 0.
int CVkDiscoveryP2Ethernet::SetFullDiscovery(int value) { return fullDiscovery_.exchange(value); }

void CVkDiscoveryP2Ethernet::SendDiscoveryToIP(const std::string& address, int flag) {
  if (!address.empty()) SendDiscoveryPacket(address, flag);
}

// Builds five big-endian words, 5 x 4 = 20 bytes. A flag other than 0 is sent as 1, so 5 and 1
// give the same inquiry.
std::vector<uint8_t> CVkDiscoveryP2Ethernet::BuildInquiry(int flag) {
  std::vector<uint8_t> out;
  out.reserve(P2_DISCOVERY_INQUIRY_SIZE);
  platform::BEWriter w(out);
  w.U32(P2_DISCOVERY_INQUIRE);
  w.U32(12);
  w.U32(flag != 0 ? 1 : 0);
  w.U32(1);
  w.U32(1);
  return out;
}

void CVkDiscoveryP2Ethernet::SendDiscoveryPacket(const std::string& address, int flag) {
  VK_TRY
    const std::vector<uint8_t> inquiry = BuildInquiry(flag);
    const int error = SendDatagram(address, port_.load(), inquiry.data(), inquiry.size());
    // Only positive values are reported: 0 is success, and -1 means there was no open socket,
    // which is passed over silently.
    if (error > 0) PostDiscoveryEvent(SendErrorCode(error), address);
  VK_CATCH_VOID("CVkDiscoveryP2Ethernet::SendDiscoveryPacket()")
}

int CVkDiscoveryP2Ethernet::SendDatagram(const std::string& address, uint16_t port, const void* data, size_t size) {
  // Held during the whole send, so that the socket cannot be closed or replaced underneath it.
  std::lock_guard<std::mutex> g(socket_->lock);
  if (!socket_->IsOpen()) return -1;
  // A text that is no address is not sent to (inet_addr would read it as
  // the limited broadcast).
  const std::optional<uint32_t> a = platform::net::ParseNetworkOrderAddress(address);
  // SendDiscoveryPacket turns this into the event SendHostInvalid.
  if (!a) return EINVAL;
  asio::error_code ec;
  asio::ip::udp::endpoint to(asio::ip::address_v4(ntohl(*a)), port);
  socket_->socket->send_to(asio::buffer(data, size), to, 0, ec);
  // A failure must come back positive, or the caller would not report it; EIO stands in for a code
  // that is not.
  if (ec) return ec.value() > 0 ? ec.value() : EIO;
  return 0;
}

}  // namespace VkDiscovery
