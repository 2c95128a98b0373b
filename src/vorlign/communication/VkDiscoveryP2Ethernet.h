#pragma once
// P2 discovery: sends the P2 inquiry as a UDP datagram to every selected
// subnet, receives the answers on one thread and processes them on another;
// every Announce goes to the announcement sink, which builds the devices.
// The socket, the two threads and the datagram queue are shared by the
// discovery kinds that derive from this class.
#include <netinet/in.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/Sync.h"
#include "vkshared/P2Announce.h"
#include "vkshared/P2MessageType.h"
#include "vorlign/communication/VkDiscovery.h"
#include "vorlign/communication/VkDiscoveryServices.h"

namespace NetworkCfg {
class CVkSubnetManager;
}

namespace VkDiscovery {

inline constexpr uint16_t P2_DISCOVERY_PORT = 18001;
// Message types of discovery datagrams.
inline constexpr uint32_t P2_DISCOVERY_NAK = P2Msg::Nak;
inline constexpr uint32_t P2_DISCOVERY_INQUIRE = P2Msg::Inquire;
inline constexpr uint32_t P2_DISCOVERY_ANNOUNCE = P2Msg::Announce;
// The Nak's code at datagram offset 12 (read little-endian) of a busy device.
inline constexpr uint32_t P2_DISCOVERY_BUSY = 21;
inline constexpr size_t P2_DISCOVERY_INQUIRY_SIZE = 20;
// Datagrams of 1 to this many bytes are accepted.
inline constexpr int P2_DISCOVERY_MAX_DATAGRAM = 16383;
inline constexpr int P2_DISCOVERY_SOCKET_BUFFER = 0x100000;

// One received datagram; the data area past the received length is zero.
struct P2_DISCOVERY_DATAGRAM {
  int32_t length = 0;
  sockaddr_in sender{};
  uint8_t data[16388] = {};
};

class CVkDiscoveryP2Ethernet : public CVkDiscovery {
 public:
  // subnets: where the local address and the subnets come from (null: the
  // process's subnet manager).
  explicit CVkDiscoveryP2Ethernet(NetworkCfg::CVkSubnetManager* subnets = nullptr);
  ~CVkDiscoveryP2Ethernet() override;

  // Creates the socket on the chosen local address, starts the threads that
  // are not running and sends one sweep. Result 0.
  HRESULT StartDiscovery() override;
  // Closes the socket, ends and joins both threads and drops the pending
  // pairs. Result 0. A later StartDiscovery runs again.
  HRESULT StopDiscoveryThread() override;
  HRESULT ResetDiscovery(const std::shared_ptr<CVkDevice>& device) override;

  // 1 when the socket is open on the address, 0 on failure.
  virtual int CreateUDPSocket(const std::string& address);
  virtual void CloseUDPSocket();
  virtual void StartMessageRecvThread();
  virtual void StartMessageProcessThread();
  // One received datagram (length bytes; nothing past them is read). Result 0.
  virtual int ProcessDiscoveryMessage(const uint8_t* data, int length, const sockaddr_in& sender);
  // One sweep over the selected subnets. Result 1.
  virtual int SendDiscoveryToAll();
  // Sends the inquiry to the address; a failed send posts an event.
  virtual void SendDiscoveryPacket(const std::string& address, int flag);

  // Sets the flag word of the next sweep; returns the previous value.
  int SetFullDiscovery(int value);
  void SendDiscoveryToIP(const std::string& address, int flag);

  // Where Announce records go; installed before the discovery starts.
  void SetAnnounceSink(std::shared_ptr<IP2AnnounceSink> sink);
  // The port inquiries go to (18001 unless changed).
  void SetDestinationPort(uint16_t port);
  uint16_t GetDestinationPort() const;
  bool IsSocketOpen() const;
  // The 20-byte inquiry with the flag word.
  static std::vector<uint8_t> BuildInquiry(int flag);

 protected:
  NetworkCfg::CVkSubnetManager& Subnets() const;
  // Hands one Announce record to the sink.
  void AddEntityToMap(const std::string& address, uint32_t networkAddress, const p2_announce_data& record);
  // Queues a received datagram under "address_length", replacing a datagram
  // queued under that key before, and signals the processing thread.
  void QueueDatagram(std::unique_ptr<P2_DISCOVERY_DATAGRAM> datagram);
  // Empties the queue into a list, in key order.
  std::vector<std::unique_ptr<P2_DISCOVERY_DATAGRAM>> TakeQueuedDatagrams();
  bool IsStopping() const { return stop_.load(); }
  // Sends bytes from the discovery socket to (address, port): 0 when sent,
  // -1 without an open socket, else the socket error.
  int SendDatagram(const std::string& address, uint16_t port, const void* data, size_t size);

 private:
  struct SocketState;

  void MessageRecvThread();
  void MessageProcessThread();
  void ReceiveOne();
  void WakeReceiver();
  void JoinThreads();

  std::atomic<int> fullDiscovery_{1};
  std::unique_ptr<SocketState> socket_;  // the UDP socket and its lock
  std::thread recvThread_;
  std::thread processThread_;
  std::atomic<bool> recvRunning_{false};
  std::atomic<bool> processRunning_{false};
  std::atomic<bool> stop_{false};
  std::string localAddr_;  // guarded by the socket lock
  platform::Event queueEvent_{true, false};
  std::mutex queueLock_;
  std::map<std::string, std::unique_ptr<P2_DISCOVERY_DATAGRAM>> queue_;
  // Start and stop run one at a time.
  std::mutex startStopLock_;
  int wakeFd_ = -1;
  std::atomic<uint16_t> port_{P2_DISCOVERY_PORT};
  NetworkCfg::CVkSubnetManager* subnets_;
  mutable std::mutex sinkLock_;
  std::shared_ptr<IP2AnnounceSink> sink_;
};

}  // namespace VkDiscovery
