/*
 * Speaks the Wen protocol over a serial port: commands leave as SOH...EOT frames, as plain lines
 * for a batch of sets, or as bare console commands ending in CR. Received chunks enter through
 * ReceiveBuff, which collects them in one buffer, cuts out complete messages and hands each to
 * VkInterfaceComRX. From there a value goes to the waiting get or, if none asked for it, to the
 * message callback; ping answers set an event, and address reports go to the owner. Raw bytes are
 * also posted to the windows that show or download them. A connect must come before commands,
 * which fail while there is no transport.
 */
#include "vorlign/communication/VkProtocolWenSerialPort.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <thread>

#include "platform/Ansi.h"
#include "platform/Messages.h"
#include "platform/Text.h"
#include "vkshared/messages.h"
#include "vorlign/communication/VkComSerialPort.h"
#include "vorlign/communication/VkComSimulate.h"
#include "vorlign/communication/VkSerialPortHooks.h"
#include "vorlign/communication/VkSerialReceiveData.h"
#include "vorlign/communication/VkWenPReplyReader.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/VkTool.h"
#include "vorlign/core/VkWorkSpace.h"

#define VK_SERIAL_SOURCE ".\\VkProtocolWenSerialPort"

namespace VkProtocol {

namespace protocolwenserialport {

// A chunk is appended in pieces of at most this size, so a piece always fits
// once the pending text is dropped.
constexpr size_t kSliceSize = 8192;
// AppendSlice moves the pending text to the front once no more than this many bytes remain behind
// the read position. It equals kSliceSize, so with nothing pending a full slice fits without a
// move.
constexpr int32_t kHalfBuffer = 8192;
// The console's prompt comes without a line end, so TakeMessages treats it as an end of its own
// when no other end is found.
constexpr char kPrompt = '>';

bool StartsWith(const char* text, const char* start) { return std::strncmp(text, start, std::strlen(start)) == 0; }

// A text inside a frame must not end the frame or start a line of its own.
bool IsFrameSafe(std::string_view text) {
  return IsWenSafeText(text) && text.find(WEN_SOH) == std::string_view::npos &&
         text.find(WEN_EOT) == std::string_view::npos;
}

// Frame("get A") gives SOH, "get A", EOT. The body is taken as it is, so names and values must
// pass IsFrameSafe first.
std::string Frame(const std::string& body) { return std::string(1, WEN_SOH) + body + std::string(1, WEN_EOT); }

// Without trailing white space and control characters.
std::string CutEnd(const char* text) {
  // The cast matters: with a signed char, code page bytes from 0x80 up would be negative, compare
  // below a blank and be cut off.
  size_t n = std::strlen(text);
  while (n > 0 && static_cast<unsigned char>(text[n - 1]) <= ' ') --n;
  return std::string(text, n);
}

std::string ToUpper(std::string text) {
  // toupper is defined only for unsigned char values and EOF, hence the cast before the call.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace protocolwenserialport

CVkProtocolWenSerialPort::CVkProtocolWenSerialPort() { std::memset(m_buffer, 0, sizeof(m_buffer)); }

CVkProtocolWenSerialPort::~CVkProtocolWenSerialPort() {
  // The transport goes first: its receive thread uses this object.
  ResetCommunication();
}

// Pause calls whatever is set here, so this changes the wait behind every console command.
void CVkProtocolWenSerialPort::SetPause(std::function<void(uint32_t ms)> pause) { m_pause.Set(std::move(pause)); }

void CVkProtocolWenSerialPort::Pause(uint32_t ms) { m_pause(ms); }

// A copy of the received bytes not yet taken as a message, in the code page of the wire. The
// buffer lock keeps the receiving thread from moving the text during the copy.
std::string CVkProtocolWenSerialPort::GetPendingText() const {
  std::lock_guard<std::mutex> g(m_bufferLock);
  return std::string(m_buffer + m_nMsgStart);
}

// ---------------------------------------------------------------------------
// Control entry

int32_t CVkProtocolWenSerialPort::DevIoctrl(uint32_t code, void* argument) {
  // Held for the whole call, so commands given through here run one at a time. Pings and gets wait
  // inside it for events that the receiving thread sets, so the receiving path must not take this
  // lock.
  std::lock_guard<std::recursive_mutex> port(m_portLock);
  VK_TRY
    switch (code) {
      case WEN_IOCTRL_CHANGE_IP:
        return ChangeDeviceIP(static_cast<CHANGE_IP_PARAM*>(argument));
      case WEN_IOCTRL_CONNECT_COM: {
        auto* p = static_cast<WEN_COM_PARAM*>(argument);
        if (p == nullptr) return E_FAIL;
        return ConnectCom(p->text, p->portIndex);
      }
      case WEN_IOCTRL_DISCONNECT_COM:
        return DisconnectCom();
      default:
        return CVkProtocolWen::DevIoctrl(code, argument);
    }
  VK_CATCH_RETURN_IN(VK_SERIAL_SOURCE, "CVkProtocolWenSerialPort::DevIoctrl()", E_FAIL)
}

// Keeps one transport over disconnects: the first call creates, attaches and opens it, and a later
// one only reopens it if it was closed.
HRESULT CVkProtocolWenSerialPort::ConnectCom(const std::string& /*text*/, uint16_t portIndex) {
  VK_TRY
    m_nPortIndex = portIndex;
    if (m_pCommunication) {
      if (!m_pCommunication->IsOpen()) m_pCommunication->CreateHandle();
      return S_OK;
    }
    auto transport = std::make_unique<VkCommunication::CVkComSerialPort>();
    transport->SetDeviceIndex(portIndex);
    // Taken before the move, because the unique_ptr is empty afterwards while the port is still
    // needed for the open and the console message.
    VkCommunication::CVkComSerialPort* port = transport.get();
    // Wired before the open, so the first chunk finds its owner.
    AttachCommunication(std::move(transport));
    // A failed open stays undetected here (the result is never negative);
    // later writes fail in the transport.
    if (port->CreateHandle() < 0) {
      // Drops the transport attached just above, so the next connect builds a new one instead of
      // finding this one.
      ResetCommunication();
      return E_FAIL;
    }
    // The console is told about the port only when the program has a main window.
    if (CVkWorkSpace::GetInstance()->GetMainFrame() != 0) {
      const platform::HWND console =
          VkCommunication::SerialPortHooks().GetConsoleByKey(VkCommunication::UsbPortKey(portIndex));
      // Posted: the console belongs to the UI thread and may close meanwhile.
      if (console != 0)
        platform::PostMessage(console, vkmsg::UM_CONSOLE_ATTACH_COMM, reinterpret_cast<platform::WPARAM>(port), 0);
    }
    return S_OK;
  VK_CATCH_RETURN_IN(VK_SERIAL_SOURCE, "CVkProtocolWenSerialPort::ConnectCom()", E_FAIL)
}

HRESULT CVkProtocolWenSerialPort::DisconnectCom() {
  VK_TRY
    if (!m_pCommunication) return S_OK;
    // Closes the handle but keeps the transport object, which ConnectCom finds and opens again.
    m_pCommunication->CloseHandle();
    // The port index counts from 0 and COM names from 1: index 2 is shown as COM3.
    CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "Disconnected from COM%d.", m_nPortIndex.load() + 1);
    return S_OK;
  VK_CATCH_RETURN_IN(VK_SERIAL_SOURCE, "CVkProtocolWenSerialPort::DisconnectCom()", E_FAIL)
}

// Answers the USB ping itself and passes the other modes to the base class. In demonstration mode
// the mode does not matter: a host counts as reachable when the device templates know it.
bool CVkProtocolWenSerialPort::ConnectionCheck(const char* host, int32_t port, int32_t mode, int32_t /*length*/,
                                               const char* /*data*/) {
  VK_TRY
    const char* hostText = host != nullptr ? host : "";
    if (CVkWorkSpace::GetInstance()->IsDemonstrationMode()) {
      VkTemplate::IDeviceTemplateAddresses* templates = VkTemplate::GetDeviceTemplateAddresses();
      return templates != nullptr && templates->IPIsExist(hostText) != 0;
    }
    if (mode != WEN_CHECK_USB_PING) return CVkProtocolWen::ConnectionCheck(host, port, mode, 0, nullptr);
    if (!m_pCommunication || !m_pCommunication->IsOpen()) return false;
    {
      // The owner is asked in a scope of its own, so the reference to it is let go before the wait
      // for the answer. If the user is gone, the cast gives null and the download question is
      // skipped.
      auto user = m_user.lock();
      auto* owner = dynamic_cast<IWenSerialOwner*>(user.get());
      if (owner != nullptr && owner->IsSerialPortDownloading(port)) return false;
    }
    // One ping at a time, as over TCP: an answer does not say whose it is.
    const PingTurn turn(*this);
    // Reset after the turn is won and before the write. An answer left from a ping that timed out
    // then cannot count for this one, and an answer that comes right after the write is not lost.
    m_evtUsbPing.Reset();
    if (WriteFrames(protocolwenserialport::Frame("Ping")) != S_OK) return false;
    if (m_evtUsbPing.Wait(m_nUsbPingTimeoutMs.load())) {
      m_evtUsbPing.Reset();
      return true;
    }
    CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "Time out when ping the device \"%s\" of COM%d", hostText,
                                      port + 1);
    return false;
  VK_CATCH_RETURN_IN(VK_SERIAL_SOURCE, "CVkProtocolWenSerialPort::ConnectionCheck()", false)
}

// ---------------------------------------------------------------------------
// Commands

HRESULT CVkProtocolWenSerialPort::WriteFrames(const std::string& text, std::optional<uint8_t> replyFlag) {
  // The text must already be checked and in the code page, since it is written as it stands; plain
  // ASCII frames such as the ping need no conversion. Every result other than S_OK becomes E_FAIL.
  if (!m_pCommunication) return E_FAIL;
  const HRESULT written = WriteText(text, replyFlag);
  return written == S_OK ? S_OK : E_FAIL;
}

// Sends SOH, "set NAME=VALUE", EOT. The prefix is not part of the frame. A missing transport is
// reported before the LOCAL test, so local names fail as well while nothing is connected.
HRESULT CVkProtocolWenSerialPort::SetValue(const char* /*prefix*/, const char* name, const char* value,
                                           uint8_t replyFlag) {
  VK_TRY
    CLogFile* log = CLogFile::GetInstance();
    if (name == nullptr) {
      log->WriteLog(LOG_TYPE_EVENT, "SetValue: parameter is NULL");
      return E_FAIL;
    }
    if (value == nullptr) {
      log->WriteLog(LOG_TYPE_EVENT, "SetValue: value is NULL");
      return E_FAIL;
    }
    if (!m_pCommunication) return E_FAIL;
    // Local parameters live in the program only.
    if (std::strncmp(name, "LOCAL", 5) == 0) return S_OK;
    // SOH and EOT are refused besides the line ends, because either one inside the name or value
    // would break the frame apart for the receiver.
    if (!protocolwenserialport::IsFrameSafe(name) || !protocolwenserialport::IsFrameSafe(value)) {
      LogRefused("a name or value holds CR, LF, NUL, SOH or EOT");
      return E_FAIL;
    }
    const std::string frame = protocolwenserialport::Frame(std::string("set ") + name + "=" + value);
    if (!LinesFit({frame}, WEN_COMMAND_BUFFER)) return E_FAIL;
    return WriteFrames(platform::ansi::FromUtf8(frame), replyFlag);
  VK_CATCH_RETURN_IN(VK_SERIAL_SOURCE, "CVkProtocolWenSerialPort::SetValue()", E_FAIL)
}

// Unlike the single set, a batch goes out as unframed lines with blanks around the equals sign: A
// with value 1 becomes "set A = 1" and CR LF. SendLines may spread the lines over several writes.
// One refused text stops the batch before anything is sent.
HRESULT CVkProtocolWenSerialPort::SetValue(const char* /*prefix*/, const WenValueMap& values, uint8_t replyFlag) {
  VK_TRY
    if (!m_pCommunication) return E_FAIL;
    if (values.empty()) return S_OK;
    std::vector<std::string> lines;
    for (const auto& [name, value] : values) {
      if (!CheckTexts(nullptr, {name, value})) return E_FAIL;
      lines.push_back("set " + name + " = " + value + "\r\n");
    }
    return SendLines(lines, WEN_BATCH_BUFFER, false, replyFlag) == S_OK ? S_OK : E_FAIL;
  VK_CATCH_RETURN_IN(VK_SERIAL_SOURCE, "CVkProtocolWenSerialPort::SetValue()", E_FAIL)
}

// Counts requests by bare name and sends only the first. Three requests for A write one "notify A"
// frame and leave a count of 3, so it takes three CancelNotify calls before the clear goes out.
HRESULT CVkProtocolWenSerialPort::RequestNotify(const char* /*prefix*/, const char* name) {
  VK_TRY
    if (name == nullptr || !m_pCommunication) return E_FAIL;
    if (!protocolwenserialport::IsFrameSafe(name)) {
      LogRefused("a name holds CR, LF, NUL, SOH or EOT");
      return E_FAIL;
    }
    const std::string frame = protocolwenserialport::Frame(std::string("notify ") + name);
    // Tested before the table is touched, so a name too long for a command is never counted.
    if (!LinesFit({frame}, WEN_COMMAND_BUFFER)) return E_FAIL;
    {
      // The lock covers the count only and is released before the write, so a slow port does not
      // block others who need the table.
      std::lock_guard<platform::CriticalSection> g(m_notifyLock);
      auto [it, inserted] = m_mapNotify.emplace(name, 1);
      if (!inserted) {
        ++it->second;
        return S_OK;
      }
    }
    return WriteFrames(platform::ansi::FromUtf8(frame));
  VK_CATCH_RETURN_IN(VK_SERIAL_SOURCE, "CVkProtocolWenSerialPort::RequestNotify()", E_FAIL)
}

// Appends a frame for each name that was not in the table yet. Names are checked in a first pass,
// so a refused one leaves all counts as they were. Given A, B, A with B already counted once, only
// "notify A" is appended, and A and B both end with a count of 2.
bool CVkProtocolWenSerialPort::SubscribeFrames(const StringVec& names, std::vector<std::string>& frames) {
  for (const std::string& name : names) {
    if (!protocolwenserialport::IsFrameSafe(name)) {
      LogRefused("a name holds CR, LF, NUL, SOH or EOT");
      return false;
    }
  }
  std::lock_guard<platform::CriticalSection> g(m_notifyLock);
  for (const std::string& name : names) {
    auto [it, inserted] = m_mapNotify.emplace(name, 1);
    if (inserted)
      frames.push_back(protocolwenserialport::Frame("notify " + name));
    else
      ++it->second;
  }
  return true;
}

HRESULT CVkProtocolWenSerialPort::RequestNotify(const char* /*lpszPrefix*/, const StringVec& vecPara) {
  VK_TRY
    if (!m_pCommunication) return E_FAIL;
    if (vecPara.empty()) return S_OK;
    std::vector<std::string> frames;
    if (!SubscribeFrames(vecPara, frames)) return E_FAIL;
    // All frames go in one write. If every name was counted before, the batch is empty and is
    // still handed to WriteFrames.
    std::string batch;
    for (const std::string& frame : frames) batch += frame;
    if (!LinesFit({batch}, WEN_BATCH_BUFFER)) return E_FAIL;
    return WriteFrames(platform::ansi::FromUtf8(batch));
  VK_CATCH_RETURN_IN(VK_SERIAL_SOURCE,
                     "CVkProtocolWenSerialPort::RequestNotify(LPCTSTR lpszPrefix, const StringVec &vecPara)", E_FAIL)
}

// The counterpart of RequestNotify: the count goes down, and only the last cancel sends "notify
// NAME=clear". A name that is not in the table is cleared on the device all the same.
HRESULT CVkProtocolWenSerialPort::CancelNotify(const char* /*prefix*/, const char* name) {
  VK_TRY
    if (name == nullptr || !m_pCommunication) return E_FAIL;
    if (!protocolwenserialport::IsFrameSafe(name)) {
      LogRefused("a name holds CR, LF, NUL, SOH or EOT");
      return E_FAIL;
    }
    const std::string frame = protocolwenserialport::Frame(std::string("notify ") + name + "=clear");
    if (!LinesFit({frame}, WEN_COMMAND_BUFFER)) return E_FAIL;
    {
      std::lock_guard<platform::CriticalSection> g(m_notifyLock);
      auto it = m_mapNotify.find(name);
      if (it != m_mapNotify.end()) {
        if (--it->second > 0) return S_OK;
        m_mapNotify.erase(it);
      }
    }
    return WriteFrames(platform::ansi::FromUtf8(frame));
  VK_CATCH_RETURN_IN(VK_SERIAL_SOURCE, "CancelNotify()", E_FAIL)
}

HRESULT CVkProtocolWenSerialPort::CancelNotify(const char* /*lpszPrefix*/, const StringVec& vecPara) {
  VK_TRY
    if (!m_pCommunication) return E_FAIL;
    if (vecPara.empty()) return S_OK;
    // All names are checked before any count changes, so a refused name leaves the whole list
    // uncancelled.
    for (const std::string& name : vecPara) {
      if (!protocolwenserialport::IsFrameSafe(name)) {
        LogRefused("a name holds CR, LF, NUL, SOH or EOT");
        return E_FAIL;
      }
    }
    std::string batch;
    {
      std::lock_guard<platform::CriticalSection> g(m_notifyLock);
      for (const std::string& name : vecPara) {
        auto it = m_mapNotify.find(name);
        if (it != m_mapNotify.end()) {
          // With A counted twice, B once and C not at all, cancelling A, B, C leaves A with a
          // count of 1 and puts clear frames for B and C in the batch.
          if (--it->second > 0) continue;
          m_mapNotify.erase(it);
        }
        batch += protocolwenserialport::Frame("notify " + name + "=clear");
      }
    }
    if (!LinesFit({batch}, WEN_BATCH_BUFFER)) return E_FAIL;
    // Written even when empty.
    return WriteFrames(platform::ansi::FromUtf8(batch));
  VK_CATCH_RETURN_IN(VK_SERIAL_SOURCE,
                     "CVkProtocolWenSerialPort::CancelNotify(LPCTSTR lpszPrefix, const StringVec &vecPara)", E_FAIL)
}

HRESULT CVkProtocolWenSerialPort::CancelAllNotify() {
  VK_TRY
    if (!m_pCommunication) return E_FAIL;
    // One frame clears every report on the device, whatever the counts were. The table is emptied
    // after it, so the next request for any name is a first one again and is sent.
    const HRESULT written = WriteFrames(protocolwenserialport::Frame("notify clear"));
    std::lock_guard<platform::CriticalSection> g(m_notifyLock);
    m_mapNotify.clear();
    return written;
  VK_CATCH_RETURN_IN(VK_SERIAL_SOURCE, "CVkProtocolWenSerialPort::CancelAllNotify()", E_FAIL)
}

// Builds the frames in the order sets, gets, report requests, then sends them and waits in
// AwaitValues. The order matters: the first two groups must fit one write together, and SendLines
// fills writes from the front. At least one value must be asked for, even when there are sets.
HRESULT CVkProtocolWenSerialPort::GetValue(const char* prefix, WenValueMap& values, const StringVec& notify,
                                           const WenValueMap& sets) {
  VK_TRY
    if (!m_pCommunication || values.empty()) return E_FAIL;
    std::vector<std::string> frames;
    // Each set is framed, and limited, as a set of its own; local parameters
    // live in the program only.
    for (const auto& [name, value] : sets) {
      // rfind with position 0 can match only at the start of the name, so this is a prefix test.
      if (name.rfind("LOCAL", 0) == 0) continue;
      if (!protocolwenserialport::IsFrameSafe(name) || !protocolwenserialport::IsFrameSafe(value)) {
        LogRefused("a name or value holds CR, LF, NUL, SOH or EOT");
        return E_FAIL;
      }
      frames.push_back(protocolwenserialport::Frame("set " + name + "=" + value));
      if (!LinesFit({frames.back()}, WEN_COMMAND_BUFFER)) return E_FAIL;
    }
    // Joined only to measure the sets and gets together; what is sent is taken from frames.
    std::string gets;
    for (const std::string& frame : frames) gets += frame;
    for (const auto& entry : values) {
      if (!protocolwenserialport::IsFrameSafe(entry.first)) {
        LogRefused("a name holds CR, LF, NUL, SOH or EOT");
        return E_FAIL;
      }
      if (sets.count(entry.first) != 0) continue;  // the set's confirmation answers it
      frames.push_back(protocolwenserialport::Frame("get " + entry.first));
      gets += frames.back();
    }
    // The sets and the gets go in one write, or not at all.
    if (!LinesFit({gets}, WEN_BATCH_BUFFER)) return E_FAIL;
    // Subscribed only after the sets and gets have passed their checks, so a command refused for
    // them changes no count.
    if (!SubscribeFrames(notify, frames)) return E_FAIL;

    // The prefix does not go on the wire; it names the pending table for AwaitValues and appears
    // in the log line.
    const std::string slot = prefix != nullptr ? prefix : "";
    // In demonstration mode the simulator answers the sets only when asked to.
    const std::optional<uint8_t> answerSets = sets.empty() ? std::nullopt : std::optional<uint8_t>(1);
    // No answer comes to a request that was not sent. Report requests that do
    // not fit behind the gets follow in a write of their own.
    return AwaitValues(
        slot, values, false,
        [&] { return SendLines(frames, WEN_BATCH_BUFFER, false, answerSets) == S_OK ? S_OK : E_FAIL; },
        [&] {
          CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "Time out when getting slot[%s]'s value from [%s]",
                                            slot.c_str(), GetDeviceHost().c_str());
        });
  VK_CATCH_RETURN_IN(VK_SERIAL_SOURCE, "CVkProtocolWenSerialPort::GetValue()", E_FAIL)
}

// Sends one unframed console line, for example "setDHCP On" and CR, and returns 0 when it was
// written, otherwise 1. An empty value leaves no trailing blank, because the joined text is
// trimmed.
int32_t CVkProtocolWenSerialPort::SendConsoleCommand(const std::string& command, const std::string& value) {
  if (command.empty() && value.empty()) return 1;
  if (!m_pCommunication) return 1;
  const std::string line = std::string(platform::Trim(command + " " + value)) + "\r";
  const std::string ansi = platform::ansi::FromUtf8(line);
  // The size leaves room for a NUL. The only CR allowed is the one appended at the end, since an
  // earlier one would make the console run the rest as a second command.
  if (ansi.size() + 1 > WEN_COMMAND_BUFFER || ansi.find('\n') != std::string::npos ||
      ansi.find('\r') != ansi.size() - 1) {
    LogRefused("a console command does not fit its buffer or holds a line end");
    return 1;
  }
  const HRESULT written = m_pCommunication->Write(ansi.data(), static_cast<int>(ansi.size()));
  // Waited after a failed write too. It spaces the commands, so a caller that sends several in a
  // row needs no pause of its own.
  Pause(kConsolePauseMs);
  return written == S_OK ? 0 : 1;
}

// Returns 0 when all commands were written and 1 at the first that was not; the ones after it are
// then not sent, the apply command included. "On" takes two commands; "Off" takes five, each
// followed by the console pause.
int32_t CVkProtocolWenSerialPort::ChangeDeviceIP(CHANGE_IP_PARAM* param) {
  VK_TRY
    if (param == nullptr) return 1;
    if (param->dhcp == "On") {
      if (SendConsoleCommand("setDHCP", "On") != 0) return 1;
    } else {
      if (SendConsoleCommand("setIP", param->newIP) != 0) return 1;
      if (SendConsoleCommand("setMask", param->newSubnet) != 0) return 1;
      if (SendConsoleCommand("setGateWay", param->newGateway) != 0) return 1;
      // With any text other than "On" or "Off" the addresses are set and the DHCP setting is left
      // alone.
      if (param->dhcp == "Off" && SendConsoleCommand("setDHCP", "Off") != 0) return 1;
    }
    // Comes last, after all the new settings have been given.
    if (SendConsoleCommand("Apply IP Change", "") != 0) return 1;
    return 0;
  VK_CATCH_RETURN_IN(VK_SERIAL_SOURCE, "CVkProtocolWenSerialPort::ChangeDeviceIP()", 1)
}

// ---------------------------------------------------------------------------
// Receiving

const char* CVkProtocolWenSerialPort::FindMessageEnd(const char* text) {
  // Finds the last byte of the first message, or null while it is incomplete. A line feed ahead of
  // any SOH ends a plain line. Once SOH comes first only EOT counts, so a line feed inside a frame
  // does not split it.
  if (text == nullptr) return nullptr;
  const char* lf = std::strchr(text, '\n');
  const char* soh = std::strchr(text, WEN_SOH);
  if (soh == nullptr || (lf != nullptr && lf < soh)) return lf;
  return std::strchr(text, WEN_EOT);
}

// Moves complete messages to out, each with its end byte, and steps m_nMsgStart past them. The
// caller holds m_bufferLock. From "abc", CR LF, "> " it takes the line and then, if prompts are
// messages, ">"; otherwise the prompt is skipped. The last blank stays pending in both cases.
void CVkProtocolWenSerialPort::TakeMessages(bool promptsAreMessages, std::vector<std::string>& out) {
  for (;;) {
    const char* text = m_buffer + m_nMsgStart;
    const char* end = FindMessageEnd(text);
    const char* prompt = std::strchr(text, protocolwenserialport::kPrompt);
    if (end == nullptr && prompt == nullptr) return;
    // A prompt counts only when there is no other end, so a ">" inside a complete line or frame
    // does not cut it.
    if (end == nullptr) {
      end = prompt;
      if (!promptsAreMessages) {
        m_nMsgStart += static_cast<int32_t>(end - text) + 1;
        continue;
      }
    }
    out.emplace_back(text, static_cast<size_t>(end - text) + 1);
    m_nMsgStart += static_cast<int32_t>(end - text) + 1;
  }
}

// Makes room for one slice and appends it behind the pending text. The caller holds m_bufferLock
// and passes at most kSliceSize bytes. Messages already complete are taken out first; those that
// this slice completes are left for the next call or for the end of ReceiveBuff.
void CVkProtocolWenSerialPort::AppendSlice(const char* data, size_t length, std::vector<std::string>& out) {
  CLogFile* log = CLogFile::GetInstance();
  size_t pending = std::strlen(m_buffer + m_nMsgStart);
  // Moves the pending text to the front and zeroes the rest. It reads pending by reference, so
  // that variable must be up to date at each call.
  const auto compact = [&] {
    std::memmove(m_buffer, m_buffer + m_nMsgStart, pending);
    std::memset(m_buffer + pending, 0, sizeof(m_buffer) - pending);
    m_nMsgStart = 0;
  };
  // Counted from the read position, so it includes the pending text. With 9000 bytes pending the
  // move happens at 9001 or less, with few or none pending at 8192 or less.
  const int32_t freeBytes = kBufferSize - m_nMsgStart;
  if (freeBytes <= std::max(static_cast<int32_t>(pending) + 1, protocolwenserialport::kHalfBuffer)) compact();
  // Only logs; the room itself is made further down, after the complete messages are out.
  if (kBufferSize - m_nMsgStart - static_cast<int32_t>(pending) < 10) log->WriteLog(LOG_TYPE_EVENT, "Wen Buffer Full.");

  TakeMessages(false, out);
  // Counted again because TakeMessages has moved the read position.
  pending = std::strlen(m_buffer + m_nMsgStart);
  if (static_cast<size_t>(m_nMsgStart) + pending + length > static_cast<size_t>(kBufferSize)) compact();
  if (pending + length > static_cast<size_t>(kBufferSize)) {
    // The pending text holds no message end: it is dropped, the new bytes kept.
    log->WriteLog(LOG_TYPE_EVENT, "Wen Buffer Full.");
    // Set before compact, which then moves nothing and zeroes the whole buffer.
    pending = 0;
    compact();
  }
  std::memcpy(m_buffer + m_nMsgStart + pending, data, length);
  // Every search in the buffer relies on this NUL. It can land at index kBufferSize, so m_buffer
  // needs one byte more than that.
  m_buffer[m_nMsgStart + pending + length] = '\0';
}

// Handles one received chunk in a fixed order: messages completed by its earlier slices, the raw
// bytes to the windows, then messages completed by its end. The buffer lock is released while
// messages are interpreted, so handlers and callbacks run without it.
int32_t CVkProtocolWenSerialPort::ReceiveBuff(void* event) {
  VK_TRY
    auto* record = static_cast<VkCommunication::SERIAL_RECEIVE_DATA*>(event);
    if (record == nullptr || record->data == nullptr || record->length <= 0) return S_OK;
    const size_t length = static_cast<size_t>(record->length);
    CLogFile* log = CLogFile::GetInstance();
    if (log->GetMinimumType() <= LOG_TYPE_DEBUG)
      log->WriteLog(LOG_TYPE_DEBUG, "CVkProtocolWenSerialPort::ReceiveBuff%.*s\n", record->length, record->data);

    // The text ends at the first NUL: bytes behind it are not text.
    const size_t textLength = strnlen(record->data, length);
    std::vector<std::string> before, after;
    {
      std::lock_guard<std::mutex> g(m_bufferLock);
      size_t done = 0;
      // A chunk of 20000 bytes goes in as 8192, 8192 and 3616. The test comes after the step, so
      // textLength - done is not computed once done has passed the end. A chunk that starts with
      // NUL runs through once and appends nothing.
      do {
        AppendSlice(record->data + done, std::min(protocolwenserialport::kSliceSize, textLength - done), before);
        done += protocolwenserialport::kSliceSize;
      } while (done < textLength);
    }
    for (const std::string& message : before) VkInterfaceComRX(message.c_str(), static_cast<int32_t>(message.size()));
    if (!CVkWorkSpace::GetInstance()->IsDemonstrationMode()) DoMsgNotifyToUI(record->data, record->length);
    {
      std::lock_guard<std::mutex> g(m_bufferLock);
      // Here a prompt is a message, because the chunk has ended and nothing else may follow it.
      TakeMessages(true, after);
    }
    for (const std::string& message : after) VkInterfaceComRX(message.c_str(), static_cast<int32_t>(message.size()));
    return S_OK;
  VK_CATCH_RETURN_IN(VK_SERIAL_SOURCE, "CVkProtocolWenSerialPort::ReceiveBuff()", S_OK)
}

// Gives the value to the waiting get if its table has the name, otherwise to the callback. The
// match is on the name alone, after conversion to UTF-8, because these answers are read without a
// prefix. The lock is released before the callback runs.
void CVkProtocolWenSerialPort::DeliverValue(const std::string& name, const std::string& value) {
  WEN_PARA_REPLY record{std::string(), platform::ansi::ToUtf8(name), platform::ansi::ToUtf8(value)};
  {
    std::lock_guard<std::recursive_mutex> g(m_pendingLock);
    auto it = m_mapPending.find(record.name);
    if (it != m_mapPending.end()) {
      it->second = record.value;
      m_evtValue.Set();
      return;
    }
  }
  DeliverMessage(&record);
}

void CVkProtocolWenSerialPort::MarkError(const std::string& name) {
  std::lock_guard<std::recursive_mutex> g(m_pendingLock);
  auto it = m_mapPending.find(platform::ansi::ToUtf8(name));
  if (it == m_mapPending.end()) return;
  // The same mark the name carried when it was asked for, so the caller sees no value; the event
  // wakes the waiting get to look again. An error for a name nobody waits for changes nothing.
  it->second = WEN_ERROR_VALUE;
  m_evtValue.Set();
}

// Interprets one message and returns 0 in every case, for unknown or malformed text too. The first
// "[" decides: without one the text is console output and is searched for address reports only;
// with one, the word behind it selects the branch.
int32_t CVkProtocolWenSerialPort::VkInterfaceComRX(const char* message, int32_t /*length*/) {
  VK_TRY
    if (message == nullptr) return 0;
    CLogFile* log = CLogFile::GetInstance();
    log->WriteLogA(LOG_TYPE_INFO, "Recv: %s\n", message);
    const char* p = std::strchr(message, '[');
    if (p == nullptr) {
      using Field = IWenSerialOwner::AddressField;
      // Pairs the start of a console line with the address field that the rest of the line holds.
      struct AddressReport {
        const char* start;
        Field field;
      };
      static const AddressReport kReports[] = {{"IP Gateway set to : ", Field::Gateway},
                                               {"IP Subnet set to : ", Field::SubNet},
                                               {"IP set to : ", Field::IPAddress}};
      auto user = m_user.lock();
      auto* owner = dynamic_cast<IWenSerialOwner*>(user.get());
      for (const AddressReport& report : kReports) {
        if (!protocolwenserialport::StartsWith(message, report.start)) continue;
        if (owner != nullptr)
          owner->OnSerialAddressReport(report.field,
                                       protocolwenserialport::CutEnd(message + std::strlen(report.start)));
        return 0;
      }
      if (protocolwenserialport::StartsWith(message, "setDHCP ") && owner != nullptr)
        owner->OnSerialAddressReport(Field::DHCP, message + 8);
      return 0;
    }

    if (protocolwenserialport::StartsWith(p + 1, "get ") || protocolwenserialport::StartsWith(p + 1, "set ")) {
      // Five characters are skipped: the bracket and "get " or "set ". From [get Abc = "12" ] come
      // the name ABC and the value 12: the name ends at its first blank, outer blanks are dropped,
      // then the quotes. Blanks inside the quotes stay, since the quotes go last.
      const char* nameStart = p + 5;
      const char* eq = std::strchr(nameStart, '=');
      if (eq == nullptr) {
        log->WriteLog(LOG_TYPE_EVENT, "VkInterfaceComRX: Bad data from server: no '=' in message");
        return 0;
      }
      std::string name(nameStart, eq);
      name = name.substr(0, name.find(' '));
      const char* valueStart = eq + 1;
      while (*valueStart == ' ') ++valueStart;
      const char* close = std::strchr(valueStart, ']');
      if (close == nullptr) {
        log->WriteLog(LOG_TYPE_EVENT, "VkInterfaceComRX: No trailing ']'");
        std::fprintf(stderr, "pvp=%s, p=%s\n", name.c_str(), valueStart);
        return 0;
      }
      std::string value(valueStart, close);
      while (!value.empty() && value.back() == ' ') value.pop_back();
      value.erase(std::remove(value.begin(), value.end(), '"'), value.end());
      // Without a message callback values are dropped here, before the table of a waiting get is
      // looked at.
      if (m_pfnMsgCallback == nullptr) return 0;
      // Upper case is used for the lookup and for the callback, so a get finds its answer only
      // under an upper-case name.
      DeliverValue(protocolwenserialport::ToUpper(name), value);
      return 0;
    }
    if (protocolwenserialport::StartsWith(p + 1, "Ping Response")) {
      m_evtUsbPing.Set();
      return 0;
    }
    // Must stand before the shorter "Palvey" test, which would match this text as well.
    if (protocolwenserialport::StartsWith(p + 1, "Palvey Type")) return 0;
    if (protocolwenserialport::StartsWith(p + 1, "Palvey")) {
      log->WriteLog(LOG_TYPE_DEBUG, "CVkProtocolWenSerialPort: RECEIVED DISCOVERY MSG %s\n", message);
      VkDiscovery::CVkWenPReplyReader parser;
      parser.ReadReply(message);
      // Only a box section gives addresses; any other text changes nothing.
      std::unique_ptr<VkDiscovery::WEN_BOX_RECORD> box = parser.TakeBoxRecord();
      auto user = m_user.lock();
      auto* owner = dynamic_cast<IWenSerialOwner*>(user.get());
      if (box && owner != nullptr) {
        using VkDiscovery::WenBoxKey;
        owner->OnSerialDiscoveryReport(box->Text(WenBoxKey::IPAddr), box->Text(WenBoxKey::Subnet),
                                       box->Text(WenBoxKey::Gateway), box->Text(WenBoxKey::DHCP));
      }
      return 0;
    }
    if (protocolwenserialport::StartsWith(p + 1, "error ")) {
      log->WriteLog(LOG_TYPE_EVENT, "VkInterfaceComRX: Bad parameter set. error received");
      // Points at the blank behind "error", which Trim removes: [error A=1] gives the name A.
      const char* nameStart = p + 6;
      const char* eq = std::strchr(nameStart, '=');
      const std::string name(platform::Trim(eq != nullptr ? std::string(nameStart, eq) : std::string(nameStart)));
      log->WriteLog(LOG_TYPE_EVENT, "VkInterfaceRX: Get error value ParaName=[%s]", name.c_str());
      MarkError(name);
      return 0;
    }
    if (protocolwenserialport::StartsWith(p + 1, "end fr"))
      log->WriteLog(LOG_TYPE_EVENT, "VkInterfaceComRX: 'end frame' received, it is an error");
    return 0;
  VK_CATCH_RETURN_IN(VK_SERIAL_SOURCE, "CVkProtocolWenSerialPort::DoRecvedMsg()", 0)
}

// ---------------------------------------------------------------------------
// Console and download

void CVkProtocolWenSerialPort::DoRecvedMsg(std::string& text) {
  // Each round removes one bracketed piece with the CR LF right behind it, and the loop ends when
  // no pair is left. "ok [get A=1]", CR LF, ">" becomes "ok >".
  for (;;) {
    size_t open = std::string::npos;
    size_t close = std::string::npos;
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '[') {
        // A later "[" replaces an earlier one, so the piece removed is the innermost: "a[b[c]d"
        // becomes "a[bd", and the unmatched bracket stays.
        open = i;
      } else if (text[i] == ']' && open != std::string::npos) {
        close = i;
        break;
      }
    }
    if (close == std::string::npos) return;
    size_t end = close + 1;
    if (text.compare(end, 2, "\r\n") == 0) end += 2;
    text.erase(open, end - open);
  }
}

// Posts the chunk to the download window, if the owner names one, and its readable text to the
// main window. Returns 0 when the main window got a message and 1 otherwise, even if the download
// window was served.
int32_t CVkProtocolWenSerialPort::DoMsgNotifyToUI(const char* bytes, int32_t length) {
  VK_TRY
    const platform::HWND mainFrame = CVkWorkSpace::GetInstance()->GetMainFrame();
    if (mainFrame == 0 || bytes == nullptr || length <= 0) return 1;
    auto user = m_user.lock();
    auto* owner = dynamic_cast<IWenSerialOwner*>(user.get());
    const platform::HWND download = owner != nullptr ? owner->GetSerialDownloadWindow(m_nPortIndex.load()) : 0;
    // Posted with a copy: a sent message would hold this receive thread while
    // the UI thread may be closing the port and waiting for it.
    if (download != 0)
      platform::PostMessage(download, vkmsg::UM_DOWNLOAD_RECV_DATA, static_cast<platform::WPARAM>(length), 0,
                            platform::MakePayload(std::string(bytes, static_cast<size_t>(length))));
    // The download gets all bytes, NULs included, while the console text stops at the first NUL
    // and loses the bracketed protocol answers. If nothing is left, no message is posted for it.
    std::string text(bytes, strnlen(bytes, static_cast<size_t>(length)));
    DoRecvedMsg(text);
    if (text.empty()) return 1;
    COMM_RECV_CHAR record;
    record.length = static_cast<int32_t>(text.size());
    record.text = std::move(text);
    record.transport = m_pCommunication.get();
    platform::PostMessage(mainFrame, vkmsg::UM_COMM_RECV_CHAR, 0, 0, platform::MakePayload(std::move(record)));
    return 0;
  VK_CATCH_RETURN_IN(VK_SERIAL_SOURCE, "CVkProtocolWenSerialPort::DoMsgNotifyToUI()", 1)
}

}  // namespace VkProtocol
