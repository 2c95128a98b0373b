#pragma once
// The binary P2 protocol over TCP: frames and sends P2 messages, reassembles
// incoming ones in one message buffer, hands every complete message to the
// device's callback, and dumps the traffic to the log at log level 2.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "vkshared/P2Records.h"
#include "vorlign/communication/VkProtocol.h"

namespace VkProtocol {

// DevIoctrl codes.
inline constexpr uint32_t P2_IOCTRL_CONNECT = 0x10000;           // P2_CONNECT_PARAM*
inline constexpr uint32_t P2_IOCTRL_DISCONNECT = 0x10001;        // none
inline constexpr uint32_t P2_IOCTRL_IS_CONNECTED = 0x10002;      // int32_t* out
inline constexpr uint32_t P2_IOCTRL_CONNECTION_CHECK = 0x10003;  // P2_CONNECTION_CHECK_PARAM*
inline constexpr uint32_t P2_IOCTRL_SEND = 0x10004;              // P2Message*, ownership passes with the call

struct P2_CONNECT_PARAM {
  std::string address;         // device IPv4 text, shown in the traffic dump
  std::string guid;            // not used by P2
  int32_t port = P2_TCP_PORT;  // not used: the transport has its port
};

struct P2_CONNECTION_CHECK_PARAM {
  std::string host;
  int32_t port = P2_TCP_PORT;
  int32_t result = 0;  // out: 1 reachable, 0 not
  int32_t mode = 0;    // 0 TCP connection test, else ping
};

class CVkProtocolP2 : public CVkProtocol {
 public:
  CVkProtocolP2();
  ~CVkProtocolP2() override;

  // E_FAIL for an unknown code or after a reported exception; a message
  // handed over with P2_IOCTRL_SEND is freed in every case.
  int32_t DevIoctrl(uint32_t code, void* argument) override;
  // Runs on completion-pool workers for every finished transfer.
  int32_t ReceiveBuff(void* event) override;

  HRESULT Connect(const P2_CONNECT_PARAM* param);
  HRESULT Disconnect();
  // Dumps, then writes length bytes of the message (copied by the transport).
  HRESULT Send(const uint8_t* message, int length);
  // Logs one dump line for a message at log level 2 (received: "<=", sent: "=>").
  void DumpMessage(const uint8_t* message, size_t size, bool received);

  void InitMessageNames();
  // Copies the name into the type's slot, cut to 31 characters.
  void SetMessageName(uint32_t type, const char* name);
  // The type's slot; null above 331.
  const char* GetMessageName(uint32_t type) const;

  // The dump text of one message (header and payload, size bytes held; bytes
  // past them read as zero), name = the type's slot. Empty above 331.
  static std::string FormatMessage(const uint8_t* message, size_t size, const char* name);

  // One pass of the idle trim, which otherwise runs on its own thread every
  // quarter second: a connection that received nothing since the previous
  // pass hands its message buffer's pages past the keep-resident limit back
  // to the system.
  static void TrimIdleBuffers();

 private:
  class IdleTrim;
  // What the frames of one read share: the device, held once, and whether
  // the traffic is dumped.
  struct Delivery {
    std::shared_ptr<IVkProtocolUser> user;
    bool held = false;
    bool dump = false;
  };
  bool EnsureBuffer();
  // Zeroes what the reads since the last clear may have written; a large
  // region is handed back to the system, which reads back as zeros.
  void ClearBuffer();
  void Arm(VkCommunication::IO_REQUEST* request, size_t offset, uint32_t length);
  // Delivers every whole frame of the m_nFilled bytes at the buffer's start;
  // a partial one is left at the start. False when a frame announces more
  // than the buffer holds.
  bool DeliverFrames(uint64_t connection, Delivery& delivery);
  // Zeroes the message buffer past size and hands the message at its start
  // to the device.
  void DeliverAtStart(size_t size, Delivery& delivery);
  // Under m_receiveLock: gives back the pages past the keep-resident limit
  // and the read-ahead area's.
  void TrimBuffer();
  std::string DeviceAddress() const;

  std::atomic<uint32_t> m_nCurType{0};
  // The message buffer: header and payload in wire byte order, zero past the
  // current message up to P2_MESSAGE_BUFFER_SIZE. Reserved address space;
  // pages are backed only where messages have been.
  uint8_t* m_pBuffer = nullptr;
  size_t m_nDirty = 0;     // bytes from the start written since the last clear
  size_t m_nArmedEnd = 0;  // end of the region the posted read may write
  size_t m_nTouched = 0;   // bytes from the start made resident since the last trim
  size_t m_nFilled = 0;    // bytes of the next frame(s) at the buffer's start
  size_t m_nLastSize = 0;  // size of the last frame delivered
  // Frames past the first of a read wait in a read-ahead area after the
  // message buffer; bytes of it written since the last trim.
  size_t m_nAheadDirty = 0;
  // Receive completions, and whether the idle trim watches this buffer.
  std::atomic<uint64_t> m_nActivity{0};
  bool m_bTrimWatched = false;  // under m_receiveLock
  // Receive state is touched by one completion at a time; a completion of a
  // connection closed since is ignored, so a reconnect never shares it.
  std::mutex m_receiveLock;
  uint64_t m_nReceiveConnection = 0;
  std::atomic<bool> m_bReceiveNotStarted{true};
  mutable std::mutex m_addressLock;
  std::string m_strDeviceAddress;
  // Slots changed with SetMessageName; null while all are the defaults.
  struct NameSlots;
  std::unique_ptr<NameSlots> m_names;
};

}  // namespace VkProtocol
