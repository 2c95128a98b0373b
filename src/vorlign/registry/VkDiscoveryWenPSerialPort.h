#pragma once
// USB discovery (type 2): opens one USB transport per attached bridge,
// writes the framed request SOH "[Send Discovery]" EOT to every open port
// every 10 seconds (or when woken) and reads the answers on the ports' own
// receive threads. A framed INI reply becomes a USB box handed with a serial
// Wen protocol to the registry; ETX ... ACK is the box's serial-number
// answer; any other bytes are the box's console text, posted to the main
// frame. Entries stay in the list once made, so the discovery is also the
// keeper of the ports for the main frame and the consoles.
//
// Threads: each port keeps its own frame, serial-answer buffer and parse
// state, used by that port's receive thread only, so replies of two boxes
// never mix. Writing, parsing and deleting the one temporary file run under
// one lock. The port lock guards the list; no transport is opened or closed
// while it is held, because a close waits for the receive thread, which
// takes it.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/Sync.h"
#include "vorlign/communication/VkComSerialPort.h"
#include "vorlign/communication/VkDiscovery.h"
#include "vorlign/communication/VkSerialReceiveData.h"
#include "vorlign/communication/VkUsbPortDiscovery.h"
#include "vorlign/devices/VkDevice.h"

namespace VkDiscovery {

class CVkDiscoveryWenPSerialPort : public CVkDiscovery, public IVkUsbPortDiscovery {
 public:
  static constexpr uint32_t kSendIntervalMs = 10000;
  static constexpr size_t kMaxMsgSize = 16384;
  static constexpr size_t kSerialAnswerSize = 50;
  static constexpr int32_t kParseNone = -1;
  static constexpr int32_t kParseDorrin = 0;
  static constexpr int32_t kParsePalvey = 1;

  CVkDiscoveryWenPSerialPort();
  ~CVkDiscoveryWenPSerialPort() override;

  // The 18 bytes of the request.
  static std::string Request();

  // Opens the attached ports on the first call (and after a stop), later
  // wakes the sender. 0.
  HRESULT StartDiscovery() override;
  // Ends the sender and closes every port; the entries stay. 0.
  HRESULT StopDiscoveryThread() override;
  // 1 for anything but a USB box; else the port's ResetDiscovery.
  HRESULT ResetDiscovery(const std::shared_ptr<CVkDevice>& device) override;
  // Opens the port again (a new entry when it has none) and wakes the
  // sender; an open console of the port gets the transport. 0; 1 when a new
  // port cannot be opened or after an exception.
  HRESULT ResetDiscovery(uint16_t port);
  // Opens every attached bridge and starts the sender when none runs. 0.
  HRESULT DoStartDiscovery();

  // --- IVkUsbPortDiscovery (the main frame's device-change handling) ---
  VkCommunication::CVkCommunication* GetWenPSerialPortCommunication(uint16_t port) override;
  void GetAllDiscoveryingPort(std::vector<uint16_t>& ports) override;
  void StopOneDiscoveryComThread(uint16_t port) override;
  // Opens one arriving port as DoStartDiscovery opens each, reusing its entry.
  void DoStartDiscovery(uint16_t port) override;

  // The ports' receive callback (owner: this discovery). 0; -1 after an exception.
  static int32_t COMRecvMsgCallBack(void* owner, void* event);
  // One chunk of a port, on its receive thread. 0; -1 after an exception.
  int32_t ReceivedDisoveryMsg(const VkCommunication::SERIAL_RECEIVE_DATA& record);
  // Posts console text to a download dialog of the port and to the main
  // frame (owned copies; nothing without a main frame).
  void DoMsgNotifyToUI(const char* text, int32_t length, VkCommunication::CVkComSerialPort* transport);
  // Reads the reply file; 0, or -1 when it cannot be opened. state is the
  // kind of the last section (-1 none or error), box the box made.
  static int32_t ParseComFile(const std::filesystem::path& path, CVkDevicePtr& box, int32_t& state);
  // Closes the port's device without stopping its receive thread.
  void DeleteComObjectFromList(VkCommunication::CVkComSerialPort* transport);

  void SetSendInterval(uint32_t ms) { m_nSendIntervalMs = ms; }
  bool IsSenderRunning() const { return m_bSenderRunning.load(); }
  size_t GetPortCount() const;

 private:
  struct DISCOVERY_COM_OBJ {
    uint16_t index = 0;
    std::unique_ptr<VkCommunication::CVkComSerialPort> transport;
    // Used by the port's receive thread only.
    std::string frame;
    std::string serialAnswer;
  };

  // Opens the port, reusing its entry; whether it is open. m_openLock held.
  bool OpenPort(uint16_t port, bool reuse, bool& isNew);
  void StartSender();
  void DoSendDiscovery();
  void HandOverToConsole(uint16_t port);
  DISCOVERY_COM_OBJ* FindEntry(const VkCommunication::CVkCommunication* transport);
  // The serial-number answer's value becomes the port name.
  static void StoreSerialAnswer(DISCOVERY_COM_OBJ& entry);
  void HandleReply(DISCOVERY_COM_OBJ& entry, std::string text);

  mutable std::mutex m_portLock;
  std::vector<std::unique_ptr<DISCOVERY_COM_OBJ>> m_ports;
  std::mutex m_openLock;  // one open, reopen or start at a time
  std::atomic<bool> m_bStartNeeded{true};
  std::atomic<bool> m_bStop{false};
  std::atomic<bool> m_bSenderRunning{false};
  std::thread m_sender;
  platform::Event m_wake{true, false};
  std::atomic<uint32_t> m_nSendIntervalMs{kSendIntervalMs};
};

}  // namespace VkDiscovery
