/*
 * Finds boxes attached through USB bridges by writing a framed request to the open serial
 * transports and reading what comes back. OpenPort lists an entry for a port and opens its
 * transport, and one sender thread runs DoSendDiscovery over that list. Received chunks arrive
 * through COMRecvMsgCallBack, and ReceivedDisoveryMsg splits them into serial-number answers,
 * console text and reply frames. A finished frame goes through HandleReply, a temporary file and
 * ComReplyReader to become a box in the registry. m_openLock orders opening and stopping and is
 * taken before m_portLock, which guards the list.
 */
#include "vorlign/registry/VkDiscoveryWenPSerialPort.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <future>

#include "platform/Ansi.h"
#include "vkshared/messages.h"
#include "vorlign/communication/VkProtocolWenSerialPort.h"
#include "vorlign/communication/VkSerialPortHooks.h"
#include "vorlign/communication/VkWenPReplyReader.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/VkTool.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/devices/VkDeviceType.h"
#include "vorlign/devices/VkDorrin.h"
#include "vorlign/devices/VkUSBPalvey.h"
#include "vorlign/registry/VkDBHarnwell.h"

namespace VkDiscovery {

namespace {

using VkCommunication::CVkComSerialPort;

constexpr char SOH = 0x01;
constexpr char ETX = 0x03;
constexpr char EOT = 0x04;
constexpr char ACK = 0x06;
// An array, not a pointer, because HandleReply uses sizeof(kInquiry) - 1, here 16, to step over
// the echoed text.
constexpr char kInquiry[] = "[Send Discovery]";
// An ETX ... ACK stretch longer than this is not a serial-number answer.
constexpr size_t kMaxAnswerStretch = 49;

// The one serial-port temporary file: written, read and deleted by one
// receive thread at a time.
std::mutex& SerialPortFileLock() {
  static std::mutex lock;
  return lock;
}

// The INI reply of a USB box: "Dorrin", "Palvey" or "PalveyDL" sections
// make the box, their keys fill it.
class ComReplyReader : public CVkWenPReplyReader {
 public:
  int32_t state = CVkDiscoveryWenPSerialPort::kParseNone;
  std::shared_ptr<CVkUSBBremtDevice> box;

  // Each section starts over, so the last one decides: a "Dorrin" section followed by an unknown
  // one ends with kParseNone and no box, and HandleReply then adds nothing.
  int DiscoverySectionHandler(const std::string& name) override {
    box.reset();
    if (name == "Dorrin") {
      state = CVkDiscoveryWenPSerialPort::kParseDorrin;
      box = std::make_shared<CVkDorrin>();
      return 1;
    }
    if (name == "Palvey" || name == "PalveyDL") {
      state = CVkDiscoveryWenPSerialPort::kParsePalvey;
      // Both names share one state and one class; the constructor flag is what tells "PalveyDL"
      // from "Palvey".
      box = std::make_shared<CVkUSBPalvey>(name == "PalveyDL");
      return 1;
    }
    state = CVkDiscoveryWenPSerialPort::kParseNone;
    CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "Parse Error");
    return 0;
  }

  // Keys are applied to the box of the current section. A key without a box is logged and skipped,
  // and a null value counts as an empty string.
  int DiscoveryParameterHandler(const char* key, const char* value) override {
    if (key == nullptr) return 1;
    if (!box) {
      CLogFile::GetInstance()->WriteLogA(LOG_TYPE_EVENT,
                                         "pParseBremtDev is NULL, current param is: [%s], error occurred.", key);
      return 1;
    }
    Apply(key, platform::ansi::ToUtf8(value != nullptr ? value : ""));
    return 1;
  }

 private:
  void Apply(const std::string& key, std::string value) {
    CVkUSBBremtDevice& b = *box;
    if (key == "Alias") {
      // Only the last quote is taken out, wherever it stands: Room 1" becomes Room 1, while an
      // earlier quote stays in the alias.
      const size_t quote = value.rfind('"');
      if (quote != std::string::npos) value.erase(quote, 1);
      b.SetAlias(value);
    } else if (key == "Type") {
      b.SetTypeCode(value);
    } else if (key == "Serial") {
      b.SetSerialNumber(value);
    } else if (key == "IPAddr") {
      b.SetIPAddress(value);
    } else if (key == "MACAddr") {
      b.SetMACAddress(value);
    } else if (key == "HWVER") {
      b.SetHWVersion(value);
    } else if (key == "APPVER") {
      b.SetSWVersion(value);
    } else if (key == "BOOTVER") {
      b.SetBootVersion(value);
    } else if (key == "SFPPorts") {
      // atoi yields 0 for text that does not start with a number.
      b.SetSFPPorts(std::atoi(value.c_str()));
    } else if (key == "MaxRate") {
      b.SetMaxRate(value);
    } else if (key == "XPntCtrls") {
      b.SetXPntCtrls(value);
    } else if (key == "Subnet") {
      b.SetSubNet(value);
    } else if (key == "Gateway") {
      b.SetGateway(value);
    } else if (key == "DHCP") {
      b.SetDHCP(value);
    } else if (auto* palvey = dynamic_cast<CVkUSBPalvey*>(&b)) {
      // These keys exist only on a Palvey, so the cast decides whether they are looked at; on
      // another box they are ignored, as unknown keys are.
      if (key == "FPGAVER") {
        palvey->SetFPGAVersion(value);
      } else if (key == "BOOTSVER") {
        palvey->SetBootSVersion(value);
      } else if (key == "FISVER") {
        palvey->SetFISVersion(value);
      } else if (key == "LUTVER") {
        palvey->SetLUTVersion(value);
      } else if (key == "STYPE") {
        palvey->SetSType(value);
      }
    }
  }
};

// Keeps a serial answer within kSerialAnswerSize however many chunks it arrives in; the excess is
// dropped without a report. With 45 characters stored, room is 5, so only the first 5 of 20 new
// bytes are added.
void AppendLimited(std::string& to, std::string_view bytes) {
  // The min keeps this unsigned subtraction from wrapping when the text is already longer than the
  // limit.
  const size_t room = CVkDiscoveryWenPSerialPort::kSerialAnswerSize - std::min(to.size(), size_t{50});
  to.append(bytes.substr(0, room));
}

}  // namespace

CVkDiscoveryWenPSerialPort::CVkDiscoveryWenPSerialPort() = default;

// The sender runs on this object, so it must be joined before the members go. The stop flag is set
// before the wake, so a sender that wakes finds it set and leaves its loop.
CVkDiscoveryWenPSerialPort::~CVkDiscoveryWenPSerialPort() {
  VK_TRY
    m_bStop = true;
    m_wake.Set();
    if (m_sender.joinable()) m_sender.join();
    std::vector<std::unique_ptr<DISCOVERY_COM_OBJ>> ports;
    {
      std::lock_guard<std::mutex> g(m_portLock);
      ports.swap(m_ports);
    }
    // The transports join their receive threads, which may wait for the port lock.
    ports.clear();
  VK_CATCH_VOID("CVkDiscoveryWenPSerialPort::~CVkDiscoveryWenPSerialPort()")
}

std::string CVkDiscoveryWenPSerialPort::Request() { return std::string(1, SOH) + kInquiry + std::string(1, EOT); }

size_t CVkDiscoveryWenPSerialPort::GetPortCount() const {
  std::lock_guard<std::mutex> g(m_portLock);
  return m_ports.size();
}

// m_bStartNeeded is true at first and again once the sender has ended, so this opens ports only
// when no sender is serving them; otherwise it just brings the next request forward.
HRESULT CVkDiscoveryWenPSerialPort::StartDiscovery() {
  VK_TRY
    if (m_bStartNeeded.load())
      DoStartDiscovery();
    else
      m_wake.Set();
    return 0;
  VK_CATCH_RETURN("CVkDiscoveryWenPSerialPort::StartDiscovery()", 0)
}

// Holding m_openLock keeps a port from being opened while the others are being closed. The sender
// is joined first, so no request is written during the closing.
HRESULT CVkDiscoveryWenPSerialPort::StopDiscoveryThread() {
  VK_TRY
    std::lock_guard<std::mutex> open(m_openLock);
    m_bStop = true;
    m_wake.Set();
    if (m_sender.joinable()) m_sender.join();
    // Plain pointers are enough here: outside the destructor, entries are erased only by OpenPort,
    // whose callers hold m_openLock, as this method does.
    std::vector<CVkComSerialPort*> transports;
    {
      std::lock_guard<std::mutex> g(m_portLock);
      for (auto& entry : m_ports)
        if (entry->transport) transports.push_back(entry->transport.get());
    }
    for (CVkComSerialPort* transport : transports) transport->CloseHandle();
    return 0;
  VK_CATCH_RETURN("CVkDiscoveryWenPSerialPort::StopDiscoveryThread()", 0)
}

// With reuse set, an existing entry of the port is opened again in place, which keeps transport
// pointers handed out earlier valid. isNew becomes true only when a new entry was made and its
// transport opened.
bool CVkDiscoveryWenPSerialPort::OpenPort(uint16_t port, bool reuse, bool& isNew) {
  isNew = false;
  CVkComSerialPort* existing = nullptr;
  if (reuse) {
    std::lock_guard<std::mutex> g(m_portLock);
    for (auto& entry : m_ports)
      if (entry->index == port && entry->transport) {
        existing = entry->transport.get();
        break;
      }
  }
  if (existing != nullptr) {
    // The result is taken from IsOpen rather than from CreateHandle. An entry that fails to reopen
    // stays listed, unlike a new one.
    existing->CreateHandle();
    return existing->IsOpen();
  }
  auto entry = std::make_unique<DISCOVERY_COM_OBJ>();
  entry->index = port;
  entry->transport = std::make_unique<CVkComSerialPort>();
  entry->transport->SetDeviceIndex(port);
  // Owner and callback must be in place before CreateHandle, since data may arrive as soon as the
  // port is open.
  entry->transport->m_pOwner = this;
  entry->transport->m_pfnReceiveCallback = &CVkDiscoveryWenPSerialPort::COMRecvMsgCallBack;
  // Listed before the open, so the first chunk finds its entry.
  DISCOVERY_COM_OBJ* made = entry.get();
  {
    std::lock_guard<std::mutex> g(m_portLock);
    m_ports.push_back(std::move(entry));
  }
  if (made->transport->CreateHandle() == 0) {
    isNew = true;
    return true;
  }
  // Declared outside the locked block, so the failed transport is destroyed only after m_portLock
  // is free again; its destruction may wait for a receive thread that wants this lock.
  std::unique_ptr<DISCOVERY_COM_OBJ> discarded;
  {
    std::lock_guard<std::mutex> g(m_portLock);
    // The entry is searched for by its address because the lock was released during the open, so
    // no iterator or position from before is kept.
    auto it = std::find_if(m_ports.begin(), m_ports.end(), [&](const auto& e) { return e.get() == made; });
    discarded = std::move(*it);
    m_ports.erase(it);
  }
  return false;
}

// Ports that fail to open are passed over, and the sender starts even if none opened.
HRESULT CVkDiscoveryWenPSerialPort::DoStartDiscovery() {
  VK_TRY
    std::lock_guard<std::mutex> open(m_openLock);
    m_bStartNeeded = true;
    std::vector<uint32_t> ports;
    CVkDBHarnwell::GetAllUSBXPressPorts(ports);
    bool isNew = false;
    // An entry of an index is reused, so a restart leaves one entry per port.
    for (uint32_t port : ports) OpenPort(static_cast<uint16_t>(port), true, isNew);
    // Started after the opens, so the first round of a new sender already reaches the ports opened
    // above.
    StartSender();
    m_bStartNeeded = false;
    return 0;
  VK_CATCH_RETURN("CVkDiscoveryWenPSerialPort::DoStartDiscovery()", 0)
}

// A sender that already runs is not woken here, so the port gets its request with the next round;
// ResetDiscovery wakes the sender instead.
void CVkDiscoveryWenPSerialPort::DoStartDiscovery(uint16_t port) {
  VK_TRY
    std::lock_guard<std::mutex> open(m_openLock);
    bool isNew = false;
    OpenPort(port, true, isNew);
    StartSender();
    m_bStartNeeded = false;
  VK_CATCH_VOID("CVkDiscoveryWenPSerialPort::DoStartDiscovery()")
}

// Starts the sender unless one runs, and returns only after the new thread has reported its id.
// The callers hold m_openLock, so two starts cannot overlap.
void CVkDiscoveryWenPSerialPort::StartSender() {
  if (m_bSenderRunning.load()) return;
  // A sender that has ended is still joinable, and assigning to a joinable std::thread would
  // terminate the program.
  if (m_sender.joinable()) m_sender.join();
  m_bStop = false;
  // Set before the thread exists, so the thread's own reset to false at its end comes later and is
  // not overwritten.
  m_bSenderRunning = true;
  // A promise cannot be copied; the shared pointer lets the thread function be copied and keeps
  // the promise alive until the thread has used it.
  auto started = std::make_shared<std::promise<long>>();
  std::future<long> threadId = started->get_future();
  m_sender = platform::StartThread("CVkDiscoveryWenPSerialPort::SendDiscoveryThread()", [this, started] {
    started->set_value(static_cast<long>(::syscall(SYS_gettid)));
    DoSendDiscovery();
    // Makes the next StartDiscovery open the ports again instead of waking a sender that is gone.
    m_bStartNeeded = true;
    m_bSenderRunning = false;
  });
  CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "Send discovery COM thread started, thread id: 0x%04x",
                                    static_cast<unsigned>(threadId.get()));
}

void CVkDiscoveryWenPSerialPort::DoSendDiscovery() {
  VK_TRY
    const std::string request = Request();
    while (!m_bStop.load()) {
      {
        // Held for the whole round, so no entry can be erased between the check and the write.
        // Receive threads looking up their entry wait meanwhile.
        std::lock_guard<std::mutex> g(m_portLock);
        for (auto& entry : m_ports) {
          if (!entry->transport) continue;
          // A request written during a download would land in the middle of its data.
          if (VkCommunication::SerialPortHooks().IsDeviceDownloading(entry->index)) continue;
          if (entry->transport->IsOpen()) entry->transport->Write(request.data(), static_cast<int>(request.size()));
        }
      }
      // A wake cuts the interval short and is then reset. Stopping also wakes the sender, and the
      // loop condition then sees m_bStop.
      if (m_wake.Wait(m_nSendIntervalMs.load())) m_wake.Reset();
    }
  VK_CATCH_VOID("CVkDiscoveryWenPSerialPort::DoSendDiscovery()")
}

// The type check and the cast must both pass, because the port number is known only to the USB box
// class.
HRESULT CVkDiscoveryWenPSerialPort::ResetDiscovery(const std::shared_ptr<CVkDevice>& device) {
  VK_TRY
    if (!device) return 1;
    const int32_t type = device->GetDeviceType();
    if (type != DeviceType::Dorrin && type != DeviceType::USBPalvey) return 1;
    auto* box = dynamic_cast<CVkUSBBremtDevice*>(device.get());
    if (box == nullptr) return 1;
    return ResetDiscovery(box->GetPortNumber());
  VK_CATCH_RETURN("CVkDiscoveryWenPSerialPort::ResetDiscovery()", 1)
}

// A listed port counts as success even if it does not open, since its transport exists for the
// console; only a port without an entry after the attempt gives 1. m_openLock is released before
// the sender is woken and the console is told.
HRESULT CVkDiscoveryWenPSerialPort::ResetDiscovery(uint16_t port) {
  VK_TRY
    {
      std::lock_guard<std::mutex> open(m_openLock);
      bool isNew = false;
      const bool opened = OpenPort(port, true, isNew);
      if (!opened && GetWenPSerialPortCommunication(port) == nullptr) return 1;
    }
    m_wake.Set();
    HandOverToConsole(port);
    return 0;
  VK_CATCH_RETURN("CVkDiscoveryWenPSerialPort::ResetDiscovery()", 1)
}

// The console gets a borrowed pointer: the entry keeps owning the transport. Nothing is posted
// without a main frame, a listed transport or an open console for the port.
void CVkDiscoveryWenPSerialPort::HandOverToConsole(uint16_t port) {
  if (CVkWorkSpace::GetInstance()->GetMainFrame() == 0) return;
  VkCommunication::CVkCommunication* transport = GetWenPSerialPortCommunication(port);
  if (transport == nullptr) return;
  const platform::HWND console = VkCommunication::SerialPortHooks().GetConsoleByKey(VkCommunication::UsbPortKey(port));
  if (console != 0)
    platform::PostMessage(console, vkmsg::UM_CONSOLE_ATTACH_COMM, reinterpret_cast<platform::WPARAM>(transport), 0);
}

// Answers from the list whether or not the port is open; null means the port has no entry.
VkCommunication::CVkCommunication* CVkDiscoveryWenPSerialPort::GetWenPSerialPortCommunication(uint16_t port) {
  std::lock_guard<std::mutex> g(m_portLock);
  for (auto& entry : m_ports)
    if (entry->transport && entry->transport->GetDeviceIndex() == port) return entry->transport.get();
  return nullptr;
}

void CVkDiscoveryWenPSerialPort::GetAllDiscoveryingPort(std::vector<uint16_t>& ports) {
  ports.clear();
  std::lock_guard<std::mutex> g(m_portLock);
  for (auto& entry : m_ports)
    if (entry->transport && entry->transport->IsOpen()) ports.push_back(entry->index);
}

// The entry stays, so the sender skips the closed port and a later OpenPort can reopen it. The
// pointer is collected under m_portLock but closed after its release, because the close waits for
// the receive thread.
void CVkDiscoveryWenPSerialPort::StopOneDiscoveryComThread(uint16_t port) {
  VK_TRY
    std::lock_guard<std::mutex> open(m_openLock);
    CVkComSerialPort* transport = nullptr;
    {
      std::lock_guard<std::mutex> g(m_portLock);
      for (auto& entry : m_ports)
        if (entry->index == port && entry->transport) {
          transport = entry->transport.get();
          break;
        }
    }
    if (transport != nullptr) transport->CloseHandle();
  VK_CATCH_VOID("CVkDiscoveryWenPSerialPort::StopOneDiscoveryComThread()")
}

// Despite the name, the entry stays listed and only the device is closed. HandleReply calls this
// on the port's own receive thread, which could not wait for its own end; hence the close that
// leaves the thread running, which is also why m_portLock may stay held.
void CVkDiscoveryWenPSerialPort::DeleteComObjectFromList(CVkComSerialPort* transport) {
  VK_TRY
    std::lock_guard<std::mutex> g(m_portLock);
    for (auto& entry : m_ports)
      if (entry->transport.get() == transport) {
        transport->CloseHandleNoStopReceive();
        break;
      }
  VK_CATCH_VOID("CVkDiscoveryWenPSerialPort::DeleteComObjectFromList()")
}

// The pointer stays usable after the lock is released because entries live on the heap and do not
// move when the vector grows.
CVkDiscoveryWenPSerialPort::DISCOVERY_COM_OBJ* CVkDiscoveryWenPSerialPort::FindEntry(
    const VkCommunication::CVkCommunication* transport) {
  std::lock_guard<std::mutex> g(m_portLock);
  for (auto& entry : m_ports)
    if (entry->transport.get() == transport) return entry.get();
  return nullptr;
}

int32_t CVkDiscoveryWenPSerialPort::COMRecvMsgCallBack(void* owner, void* event) {
  VK_TRY
    auto* self = static_cast<CVkDiscoveryWenPSerialPort*>(owner);
    auto* record = static_cast<VkCommunication::SERIAL_RECEIVE_DATA*>(event);
    if (self == nullptr || record == nullptr) return 0;
    self->ReceivedDisoveryMsg(*record);
    return 0;
  VK_CATCH_RETURN("CVkDiscoveryWenPSerialPort::COMRecvMsgCallBack()", -1)
}

// Keeps what follows the first equals sign: "SN=1234" sets the port name "1234", and an answer
// without one is used whole. Clearing the buffer marks that no answer is pending.
void CVkDiscoveryWenPSerialPort::StoreSerialAnswer(DISCOVERY_COM_OBJ& entry) {
  const size_t equals = entry.serialAnswer.find('=');
  entry.transport->SetPortName(equals == std::string::npos ? entry.serialAnswer
                                                           : entry.serialAnswer.substr(equals + 1));
  entry.serialAnswer.clear();
}

// Sorts one chunk in a fixed order: serial answers are cut out first, then console text before and
// behind a frame is posted, and the rest joins entry.frame. A frame or answer may span several
// chunks, so both buffers survive between calls.
int32_t CVkDiscoveryWenPSerialPort::ReceivedDisoveryMsg(const VkCommunication::SERIAL_RECEIVE_DATA& record) {
  VK_TRY
    if (record.data == nullptr || record.length <= 0) return 0;
    DISCOVERY_COM_OBJ* found = FindEntry(record.transport);
    if (found == nullptr) return 0;
    DISCOVERY_COM_OBJ& entry = *found;
    CVkComSerialPort* transport = entry.transport.get();
    std::string chunk(record.data, static_cast<size_t>(record.length));

    // Serial-number answers: ETX text ACK.
    size_t etx = chunk.rfind(ETX);
    const size_t ack = chunk.rfind(ACK);
    if (etx != std::string::npos && ack != std::string::npos && ack > etx) {
      // The count includes both control characters, so the text may have at most 47. With ETX at
      // 10 and ACK at 20, 9 characters are stored and 11 bytes cut out. A longer stretch stays in
      // the chunk and is treated like other bytes below.
      if (ack - etx + 1 <= kMaxAnswerStretch) {
        entry.serialAnswer = chunk.substr(etx + 1, ack - etx - 1);
        chunk.erase(etx, ack - etx + 1);
        StoreSerialAnswer(entry);
      }
    } else if (etx != std::string::npos) {
      // An ACK before the last ETX first closes a pending answer, then the
      // ETX opens a new one.
      if (ack != std::string::npos && !entry.serialAnswer.empty()) {
        // With "SN=12" pending and a chunk of "34", ACK, "x", ETX, "SN=5", the port name becomes
        // "1234", "SN=5" is left pending and "x" remains in the chunk.
        AppendLimited(entry.serialAnswer, std::string_view(chunk).substr(0, ack));
        chunk.erase(0, ack + 1);
        StoreSerialAnswer(entry);
        // The erase moved the remaining bytes forward, so the old position no longer points at the
        // ETX.
        etx = chunk.rfind(ETX);
      }
      entry.serialAnswer.clear();
      AppendLimited(entry.serialAnswer, std::string_view(chunk).substr(etx + 1));
      chunk.resize(etx);
    } else if (!entry.serialAnswer.empty()) {
      if (ack == std::string::npos) {
        // Without an ACK the whole chunk belongs to the pending answer, so nothing is left for the
        // console or the frame.
        AppendLimited(entry.serialAnswer, chunk);
        return 0;
      }
      AppendLimited(entry.serialAnswer, std::string_view(chunk).substr(0, ack));
      chunk.erase(0, ack + 1);
      StoreSerialAnswer(entry);
    }

    // Console text before a reply goes to the console.
    if (entry.frame.empty()) {
      // The search starts at 1 because an SOH at 0 already opens the frame. For "ok>" followed by
      // SOH and "[Pal", soh is 3: "ok>" is posted and the chunk then begins with SOH.
      const size_t soh = chunk.find(SOH, 1);
      if (soh != std::string::npos) {
        DoMsgNotifyToUI(chunk.data(), static_cast<int32_t>(soh), transport);
        chunk.erase(0, soh);
      } else if (chunk.empty() || chunk.front() != SOH) {
        // No frame is open and none starts here, so the chunk is console text; an empty one is
        // ignored by DoMsgNotifyToUI.
        DoMsgNotifyToUI(chunk.data(), static_cast<int32_t>(chunk.size()), transport);
        return 0;
      }
    }

    // So does console text behind a reply's end.
    const size_t eot = chunk.find(EOT);
    // With EOT at 19 in a chunk of 25 bytes, the last 5 are posted and 20 stay for the frame.
    if (eot != std::string::npos && eot + 1 < chunk.size()) {
      DoMsgNotifyToUI(chunk.data() + eot + 1, static_cast<int32_t>(chunk.size() - eot - 1), transport);
      chunk.resize(eot + 1);
    }

    // The reply so far; a reply ends at EOT.
    entry.frame += chunk;
    if (entry.frame.size() >= kMaxMsgSize) {
      CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT,
                                        "Max Data Received from COM. Increase MAX_MSG_SIZE in discovery.");
      // Dropping the frame keeps a stream that never sends EOT from growing the buffer without
      // end; collection restarts at the next SOH.
      entry.frame.clear();
      return 0;
    }
    if (entry.frame.empty() || entry.frame.back() != EOT) return 0;

    std::string text = std::move(entry.frame);
    // A moved-from string has no guaranteed content, and the next chunk relies on an empty frame.
    entry.frame.clear();
    text.pop_back();
    HandleReply(entry, std::move(text));
    return 0;
  VK_CATCH_RETURN("CVkDiscoveryWenPSerialPort::ReceivedDisoveryMsg()", -1)
}

// Turns one frame, already without its EOT, into a registered box. The text is cut at the first
// NUL; without one, find gives npos and min keeps the full size. SOH, the echoed request and a CR
// before "[Dorrin]" are removed, so the text starts at the section.
void CVkDiscoveryWenPSerialPort::HandleReply(DISCOVERY_COM_OBJ& entry, std::string text) {
  // The reply without its echo and leading control characters.
  text.resize(std::min(text.size(), text.find('\0')));
  CLogFile::GetInstance()->WriteLogA(LOG_TYPE_INFO, "Received from: %s\n", text.c_str());
  const size_t echo = text.find(kInquiry);
  if (echo != std::string::npos) text.erase(0, echo + sizeof(kInquiry) - 1);
  const size_t start = text.find_first_not_of(std::string("\x01\r ", 3));
  text.erase(0, start == std::string::npos ? text.size() : start);

  CVkDevicePtr box;
  int32_t state = kParseNone;
  {
    std::lock_guard<std::mutex> file(SerialPortFileLock());
    const std::filesystem::path path = CVkWorkSpace::GetInstance()->GetSerialPortFilePath();
    if (!WriteReplyFile(path, text))
      CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "Error writing to /tmp/.serialportfile.");
    // The reply is parsed from the reply file; the file goes once it named a box.
    ParseComFile(path, box, state);
    if (state == kParseDorrin || state == kParsePalvey) {
      std::error_code ec;
      std::filesystem::remove(path, ec);
    }
  }
  // The lock is released by now: the steps below work on the parsed box and no longer need the
  // file.
  if ((state != kParseDorrin && state != kParsePalvey) || !box) return;  // no box: the file stays
  auto usbBox = std::dynamic_pointer_cast<CVkUSBBremtDevice>(box);
  if (!usbBox) return;
  usbBox->SetPortNumber(entry.index);
  usbBox->SetGUID(CreateGUID());
  usbBox->SetDeviceIndex(DISCOVERY_WENP_SERIALPORT);
  DeleteComObjectFromList(entry.transport.get());
  // The protocol opens its own transport on the port when it is connected.
  auto protocol = std::make_shared<VkProtocol::CVkProtocolWenSerialPort>();
  usbBox->WireProtocol(*protocol);
  CVkDBHarnwell::GetInstance()->AddDevice(box, protocol);
}

// Copies state and box out even when reading failed, in which case they hold what the reader had
// reached. After an exception the caller's values stay as they were.
int32_t CVkDiscoveryWenPSerialPort::ParseComFile(const std::filesystem::path& path, CVkDevicePtr& box, int32_t& state) {
  VK_TRY
    ComReplyReader reader;
    const HRESULT read = reader.parse(path);
    state = reader.state;
    box = reader.box;
    return read == S_OK ? 0 : -1;
  VK_CATCH_RETURN("CVkDiscoveryWenPSerialPort::ParseComFile()", -1)
}

// Runs on the port's receive thread. Without a main frame the text is dropped, even if a download
// window is open.
void CVkDiscoveryWenPSerialPort::DoMsgNotifyToUI(const char* text, int32_t length, CVkComSerialPort* transport) {
  VK_TRY
    if (text == nullptr || length <= 0) return;
    const platform::HWND mainFrame = CVkWorkSpace::GetInstance()->GetMainFrame();
    if (mainFrame == 0) return;
    const std::string bytes(text, static_cast<size_t>(length));
    // Posted with owned copies: a sent message would hold this receive
    // thread while the UI thread may be closing the port and waiting for it.
    const platform::HWND download = VkCommunication::SerialPortHooks().GetDownloadWindow(transport->GetDeviceIndex());
    if (download != 0)
      platform::PostMessage(download, vkmsg::UM_DOWNLOAD_RECV_DATA, static_cast<platform::WPARAM>(length), 0,
                            platform::MakePayload(bytes));
    VkProtocol::COMM_RECV_CHAR record;
    record.length = length;
    record.text = bytes;
    record.transport = transport;
    platform::PostMessage(mainFrame, vkmsg::UM_COMM_RECV_CHAR, 0, 0, platform::MakePayload(std::move(record)));
  VK_CATCH_VOID("CVkDiscoveryWenPSerialPort::DoMsgNotifyToUI()")
}

}  // namespace VkDiscovery
