#include "vorlign/communication/VkComEthernet.h"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <asio/ip/tcp.hpp>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <list>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "platform/Ansi.h"
#include "vorlign/communication/VkIOCP.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/VkException.h"

namespace VkCommunication {

namespace {

// Completions that may still reach a transport, counted by connection. Its
// destructor stops the gate and waits for the completions running on other
// threads; a new connection waits for those of the closed ones. One running
// on the waiting thread itself is not waited for.
class CallbackGate {
 public:
  // Admits a completion of the connection while it is still the current one.
  bool Enter(uint64_t connection, const std::atomic<uint64_t>& current) {
    {
      std::lock_guard<std::mutex> g(m_);
      if (stopped_ || connection != current.load()) return false;
      auto a = Slot(connection);
      if (a == active_.end()) {
        active_.emplace_back(connection, 1);
      } else {
        ++a->second;
      }
    }
    Inside().push_back({this, connection});
    return true;
  }
  void Leave(uint64_t connection) {
    auto& inside = Inside();
    const Entry entry{this, connection};
    auto it = std::find(inside.rbegin(), inside.rend(), entry);
    if (it != inside.rend()) inside.erase(std::next(it).base());
    std::lock_guard<std::mutex> g(m_);
    auto a = Slot(connection);
    if (a != active_.end() && --a->second <= 0) active_.erase(a);
    cv_.notify_all();
  }
  void Stop() {
    const long own = OwnBefore(UINT64_MAX);
    std::unique_lock<std::mutex> g(m_);
    stopped_ = true;
    cv_.wait(g, [&] { return ActiveBefore(UINT64_MAX) <= own; });
  }
  // Waits for the completions of connections before `connection`.
  void WaitBefore(uint64_t connection) {
    const long own = OwnBefore(connection);
    std::unique_lock<std::mutex> g(m_);
    cv_.wait(g, [&] { return ActiveBefore(connection) <= own; });
  }

 private:
  struct Entry {
    const CallbackGate* gate;
    uint64_t connection;
    bool operator==(const Entry& other) const { return gate == other.gate && connection == other.connection; }
  };
  static std::vector<Entry>& Inside() {
    thread_local std::vector<Entry> inside;
    return inside;
  }
  long OwnBefore(uint64_t connection) const {
    const auto& inside = Inside();
    return static_cast<long>(std::count_if(
        inside.begin(), inside.end(), [&](const Entry& e) { return e.gate == this && e.connection < connection; }));
  }
  // The running count of a connection; the caller holds the lock.
  std::vector<std::pair<uint64_t, long>>::iterator Slot(uint64_t connection) {
    return std::find_if(active_.begin(), active_.end(), [&](const auto& c) { return c.first == connection; });
  }
  long ActiveBefore(uint64_t connection) const {
    long n = 0;
    for (const auto& [c, count] : active_)
      if (c < connection) n += count;
    return n;
  }
  std::mutex m_;
  std::condition_variable cv_;
  // Running completions by connection; a few entries at most, kept without
  // an allocation per completion.
  std::vector<std::pair<uint64_t, long>> active_;
  bool stopped_ = false;
};

std::string ErrorText(const std::error_code& ec) {
  std::string text = ec.message();
  if (text.size() > 128) text.resize(128);
  return text;
}

}  // namespace

struct CVkComEthernet::Impl {
  // Declared before the socket: the io_context must outlive it.
  std::shared_ptr<asio::io_context> context;
  std::optional<asio::ip::tcp::socket> socket;
  CVkIOCP* iocp = nullptr;
  // The pool's completion function for this transport, looked up once per
  // connection.
  IOCP_COMPLETION completion = nullptr;
  // Guards socket, requests and the send-in-flight flag; re-entrant, so a post
  // that fails inside it can close the transport on the same thread.
  std::recursive_mutex lock;
  // The outstanding receive and the sends that wait to start, in order.
  std::list<std::shared_ptr<IO_REQUEST>> requests;
  // The one send posted and not yet retired.
  std::shared_ptr<IO_REQUEST> inFlight;
  // The receive last made with Read (also in requests), found without a search.
  std::shared_ptr<IO_REQUEST> receive;
  bool sendInFlight = false;
  std::atomic<bool> open{false};
  // Raised before every close: completions of an earlier connection are
  // dropped.
  std::atomic<uint64_t> connection{1};
  CallbackGate gate;
};

// Keeps the connection's state and the request alive until the transfer has
// completed; reaches the transport only through the gate.
struct CVkComEthernet::Completion {
  std::shared_ptr<Impl> impl;
  std::shared_ptr<IO_REQUEST> request;
  CVkComEthernet* self;
  uint64_t connection;
  // Posted from a completion: the next step of the same conversation, best
  // run on the same worker rather than handed to another.
  bool continuation;

  friend bool asio_handler_is_continuation(Completion* c) { return c->continuation; }

  void operator()(const std::error_code& ec, std::size_t transferred) const {
    CVkIOCP::CompletionScope scope;
    // Closed (and unregistered) since it was posted: dropped.
    if (!impl->gate.Enter(connection, impl->connection)) return;
    struct Leave {
      CallbackGate& gate;
      uint64_t connection;
      ~Leave() { gate.Leave(connection); }
    } leave{impl->gate, connection};
    int32_t error = 0;
    if (ec && ec != asio::error::eof) error = ec.value() != 0 ? ec.value() : -1;
    if (impl->completion != nullptr) impl->completion(self, static_cast<uint32_t>(transferred), request.get(), error);
  }
};

CVkComEthernet::CVkComEthernet() : impl_(std::make_shared<Impl>()) {}

CVkComEthernet::~CVkComEthernet() { StopCompletions(); }

void CVkComEthernet::StopCompletions() {
  CVkComEthernet::CloseHandle();
  impl_->gate.Stop();
}

void CVkComEthernet::WaitForStaleCompletions() { impl_->gate.WaitBefore(impl_->connection.load()); }

void CVkComEthernet::SetHostAndPort(const std::string& host, int32_t port) {
  std::lock_guard<std::mutex> g(addressLock_);
  host_ = host;
  port_ = port;
}

std::string CVkComEthernet::GetHost() const {
  std::lock_guard<std::mutex> g(addressLock_);
  return host_;
}

int32_t CVkComEthernet::GetPort() const {
  std::lock_guard<std::mutex> g(addressLock_);
  return port_;
}

bool CVkComEthernet::IsOpen() { return impl_->open.load(); }

HRESULT CVkComEthernet::CreateHandle() {
  VK_TRY
    if (impl_->open.load()) return S_OK;
    const std::string host = GetHost();
    const int32_t port = GetPort();

    // getaddrinfo: gethostbyname is not safe from several threads.
    std::string narrow = platform::ansi::FromUtf8(host);
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    int rc = ::getaddrinfo(narrow.c_str(), nullptr, &hints, &found);
    if (rc != 0 || found == nullptr) {
      if (found != nullptr) ::freeaddrinfo(found);
      SetLastSocketError(rc);
      return E_FAIL;
    }
    sockaddr_in address{};
    std::memcpy(&address, found->ai_addr, std::min<size_t>(sizeof(address), found->ai_addrlen));
    ::freeaddrinfo(found);
    asio::ip::tcp::endpoint endpoint(asio::ip::address_v4(ntohl(address.sin_addr.s_addr)),
                                     static_cast<uint16_t>(port & 0xFFFF));

    // The blocking connect runs outside the lock, so a close or a write from
    // another thread does not wait for it.
    CVkIOCP* iocp = iocp_ != nullptr ? iocp_ : CVkIOCP::GetInstance();
    std::shared_ptr<asio::io_context> context = iocp->Context();
    asio::ip::tcp::socket socket(*context);
    std::error_code ec;
    socket.open(asio::ip::tcp::v4(), ec);
    if (ec) {
      SetLastSocketError(ec.value());
      return E_FAIL;
    }
    std::error_code ignored;
    socket.set_option(asio::socket_base::send_buffer_size(0x20000), ignored);
    socket.set_option(asio::socket_base::receive_buffer_size(0x20000), ignored);
    socket.set_option(asio::ip::tcp::no_delay(false), ignored);
    socket.set_option(asio::socket_base::reuse_address(true), ignored);

    socket.connect(endpoint, ec);
    std::error_code nameError;
    auto local = socket.local_endpoint(nameError);
    m_strLocalAddress = nameError ? std::string() : local.address().to_string();
    if (ec) {
      SetLastSocketError(ec.value());
      socket.close(ignored);
      CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "Connect to %s failed, error code: %d [%s].\n", host.c_str(),
                                        ec.value(), ErrorText(ec).c_str());
      return E_FAIL;
    }

    std::lock_guard<std::recursive_mutex> g(impl_->lock);
    if (impl_->open.load()) {  // another thread connected meanwhile
      socket.close(ignored);
      return S_OK;
    }
    // A connection the pool does not serve would never complete a transfer:
    // close it rather than report a failure with the socket still connected.
    if ((!iocp->IsInitialised() && !iocp->Init()) || !iocp->RegisterHandle(this, &CVkComEthernet::OnIOCompletion)) {
      socket.close(ignored);
      return E_FAIL;
    }
    impl_->socket.reset();
    impl_->context = context;
    impl_->iocp = iocp;
    impl_->completion = iocp->Registered(this);
    impl_->socket.emplace(std::move(socket));
    impl_->open = true;
    return S_OK;
  VK_CATCH_RETURN("CVkComEthernet::CreateHandle()", E_FAIL)
}

HRESULT CVkComEthernet::CloseHandle() {
  VK_TRY
    std::lock_guard<std::recursive_mutex> g(impl_->lock);
    if (impl_->open.load()) {
      impl_->connection.fetch_add(1);
      impl_->open = false;
      if (impl_->iocp != nullptr) impl_->iocp->UnregisterHandle(this);
      std::error_code ignored;
      if (impl_->socket) impl_->socket->close(ignored);
      CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "Disconnected from device [%s].", GetHost().c_str());
    }
    // Posted requests stay alive with their completions; the list lets go.
    impl_->requests.clear();
    impl_->receive.reset();
    impl_->inFlight.reset();
    impl_->sendInFlight = false;
    return S_OK;
  VK_CATCH_RETURN("CVkComEthernet::CloseHandle()", S_OK)
}

HRESULT CVkComEthernet::Write(const char* data, int length) {
  if (length < 0 || (data == nullptr && length > 0)) return E_FAIL;
  auto request = std::make_shared<IO_REQUEST>();
  request->kind = IO_KIND_SEND;
  request->ownedBuffer = std::make_unique<char[]>(static_cast<size_t>(length) + 1);
  if (length > 0) std::memcpy(request->ownedBuffer.get(), data, static_cast<size_t>(length));
  request->wsaBuf.len = static_cast<uint32_t>(length);
  request->wsaBuf.buf = request->ownedBuffer.get();
  request->bytesWanted = length;

  std::lock_guard<std::recursive_mutex> g(impl_->lock);
  // A closed connection takes nothing: queued behind a send in flight the
  // bytes would be dropped while the caller took them as sent.
  if (!impl_->open.load()) return E_ABORT;
  request->connection = impl_->connection.load();
  impl_->requests.push_back(request);
  if (impl_->sendInFlight) return S_OK;
  auto it = std::find_if(impl_->requests.begin(), impl_->requests.end(),
                         [](const auto& r) { return r->kind == IO_KIND_SEND; });
  impl_->sendInFlight = true;
  impl_->inFlight = *it;
  impl_->requests.erase(it);
  return PostSend(impl_->inFlight.get());
}

int CVkComEthernet::Read(char* buffer, int length) {
  if (buffer == nullptr || length <= 0) return E_FAIL;
  auto request = std::make_shared<IO_REQUEST>();
  request->kind = IO_KIND_RECEIVE;
  request->wsaBuf.len = static_cast<uint32_t>(length);
  request->wsaBuf.buf = buffer;
  request->bytesWanted = length;
  {
    std::lock_guard<std::recursive_mutex> g(impl_->lock);
    request->connection = impl_->connection.load();
    impl_->requests.push_back(request);
    impl_->receive = request;
  }
  return PostReceive(request.get());
}

HRESULT CVkComEthernet::PostSend(IO_REQUEST* request) { return PostTransfer(request, IO_KIND_SEND); }

int CVkComEthernet::PostReceive(IO_REQUEST* request) { return PostTransfer(request, IO_KIND_RECEIVE); }

HRESULT CVkComEthernet::PostTransfer(IO_REQUEST* request, int32_t kind) {
  if (request == nullptr) return E_FAIL;
  std::lock_guard<std::recursive_mutex> g(impl_->lock);
  if (!impl_->open.load() || !impl_->socket) {
    CloseHandle();
    return E_ABORT;
  }
  if (request->connection != impl_->connection.load()) return E_FAIL;
  std::shared_ptr<IO_REQUEST> held;
  if (kind == IO_KIND_SEND) {
    if (impl_->inFlight.get() == request) held = impl_->inFlight;
  } else if (impl_->receive.get() == request) {
    held = impl_->receive;
  } else {
    for (const auto& r : impl_->requests)
      if (r.get() == request) held = r;
  }
  if (!held) return E_FAIL;  // not a request of this transport
  Completion completion{impl_, held, this, request->connection, CVkIOCP::InsideCompletion()};
  auto buffer = asio::buffer(request->wsaBuf.buf, request->wsaBuf.len);
  if (kind == IO_KIND_SEND) {
    impl_->socket->async_write_some(buffer, std::move(completion));
  } else {
    impl_->socket->async_read_some(buffer, std::move(completion));
  }
  return S_OK;
}

HRESULT CVkComEthernet::CompleteSend(IO_REQUEST* request) {
  std::lock_guard<std::recursive_mutex> g(impl_->lock);
  if (request == nullptr || impl_->inFlight.get() != request) return S_OK;
  impl_->inFlight.reset();
  impl_->sendInFlight = false;
  auto it = std::find_if(impl_->requests.begin(), impl_->requests.end(),
                         [](const auto& r) { return r->kind == IO_KIND_SEND; });
  if (it != impl_->requests.end()) {
    impl_->sendInFlight = true;
    impl_->inFlight = *it;
    impl_->requests.erase(it);
    PostSend(impl_->inFlight.get());
  }
  return S_OK;
}

void CVkComEthernet::OnTransferFailed(IO_REQUEST* request, int32_t error) {
  {
    std::lock_guard<std::recursive_mutex> g(impl_->lock);
    if (impl_->inFlight.get() == request) {
      impl_->inFlight.reset();
      impl_->sendInFlight = false;
    } else {
      impl_->requests.remove_if([request](const auto& r) { return r.get() == request; });
      if (impl_->receive.get() == request) impl_->receive.reset();
    }
  }
  std::error_code ec(error, std::system_category());
  CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "Transfer with device [%s] failed, error code: %d [%s].",
                                    GetHost().c_str(), error, ErrorText(ec).c_str());
  CloseHandle();
}

int32_t CVkComEthernet::OnIOCompletion(CVkCommunication* transport, uint32_t bytes, IO_REQUEST* request,
                                       int32_t error) {
  auto* self = dynamic_cast<CVkComEthernet*>(transport);
  if (self == nullptr || request == nullptr) return E_ABORT;
  VK_TRY
    // A failed transfer ends the connection; the owner sees it closed.
    if (error != 0) {
      self->OnTransferFailed(request, error);
      return E_ABORT;
    }
    if (bytes == 0 && request->kind == IO_KIND_RECEIVE) {  // the peer closed
      self->CloseHandle();
      return E_ABORT;
    }
    bytes = std::min(bytes, request->wsaBuf.len);
    request->wsaBuf.buf += bytes;
    request->wsaBuf.len -= bytes;
    int32_t result = self->m_pfnReceiveCallback != nullptr ? self->m_pfnReceiveCallback(self->m_pOwner, request) : 0;
    if (result == E_ABORT) {
      self->CloseHandle();
      return E_ABORT;
    }
    return S_OK;
  VK_CATCH_RETURN("CVkComEthernet::OnIOCompletion()", E_ABORT)
}

}  // namespace VkCommunication
