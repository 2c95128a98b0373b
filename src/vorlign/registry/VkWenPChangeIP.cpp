/*
 * Carries one change of a device's IP address from request to result and sorts the replies that
 * arrive meanwhile. Run marks the serial as pending, sends the text and sleeps; a discovery thread
 * comes in through HandReply and OnAnswer, which stores the matching answer and wakes it. Both
 * threads share the pending serial, the flags and the answer under m_stateLock, while m_changeLock
 * spans the whole change. Begin must come before the send and End after the answer is taken.
 */
#include "vorlign/registry/VkWenPChangeIP.h"

#include <cstdio>
#include <string_view>

#include "platform/Ansi.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/VkException.h"
#include "vorlign/communication/VkProtocol.h"
#include "vorlign/registry/VkDBHarnwell.h"
#include "vorlign/registry/VkWenPCmdParser.h"

namespace VkDiscovery {

namespace {

struct StatusRow {
  std::string_view status;
  int32_t result;
};
// Compared exactly, case included.
constexpr StatusRow kStatuses[] = {
    {"Done", WEN_CHANGE_IP_DONE},
    {"NoSupport", WEN_CHANGE_IP_NOT_SUPPORTED},
    {"Error", WEN_CHANGE_IP_ERROR},
    {"Bad Data", WEN_CHANGE_IP_BAD_DATA},
};

bool HoldsLineBreak(const std::string& text) {
  // The explicit length 3 keeps the NUL in the search set; built from the literal alone, the view
  // would end before it.
  return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos;
}

// The answer's fields a request takes over (all but DHCP).
void CopyAnswer(const CHANGE_IP_PARAM& answer, CHANGE_IP_PARAM& into) {
  into.status = answer.status;
  into.serial = answer.serial;
  into.newIP = answer.newIP;
  into.newSubnet = answer.newSubnet;
  into.newGateway = answer.newGateway;
}

}  // namespace

std::vector<uint8_t> CVkWenPChangeIP::BuildRequest(const CHANGE_IP_PARAM& request) {
  for (const std::string* field :
       {&request.currentIP, &request.serial, &request.newIP, &request.newSubnet, &request.newGateway, &request.dhcp}) {
    if (HoldsLineBreak(*field)) {
      CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT,
                                        "Change IP request not sent: a field holds a line break or a NUL.");
      return {};
    }
  }
  std::string text = "[Change IP]\n";
  const std::pair<const char*, const std::string*> keys[] = {
      {"Current IP", &request.currentIP}, {"Serial", &request.serial},          {"New IP", &request.newIP},
      {"New Subnet", &request.newSubnet}, {"New Gateway", &request.newGateway}, {"DHCP", &request.dhcp},
  };
  // A serial of 00-1A becomes the line "Serial = 00-1A"; an empty field still gets its line, with
  // nothing after the equals sign.
  for (const auto& [key, value] : keys) text += std::string(key) + " = " + *value + "\n";
  std::string narrow = platform::ansi::FromUtf8(text);
  // Cut after the conversion, because the limit counts code page bytes: 1100 bytes become 1023
  // and, with the NUL, fill the 1024 exactly. A cut takes the end of the text, so the DHCP line
  // goes first.
  if (narrow.size() > kRequestBuffer - 1) narrow.resize(kRequestBuffer - 1);
  std::vector<uint8_t> out(narrow.begin(), narrow.end());
  out.push_back(0);
  return out;
}

int32_t CVkWenPChangeIP::Run(CHANGE_IP_PARAM* request, int64_t waitMilliseconds, const Sender& send) {
  if (request == nullptr) return WEN_CHANGE_IP_BAD_DATA;
  const std::vector<uint8_t> bytes = BuildRequest(*request);
  // Only a refused request is empty, since an accepted one has at least its closing NUL.
  if (bytes.empty()) return WEN_CHANGE_IP_BAD_DATA;
  std::unique_lock<std::mutex> change = Begin(request->serial);
  // Declared after the lock, so destroyed before it: End runs while this change still holds
  // m_changeLock and cannot wipe the serial of the next one. It also runs when send throws.
  struct Ending {
    CVkWenPChangeIP& change;
    ~Ending() { change.End(); }
  } ending{*this};
  send(bytes);
  CHANGE_IP_PARAM answer;
  if (!WaitAnswer(waitMilliseconds, answer)) {
    LogTimeout(*request);
    return WEN_CHANGE_IP_TIMEOUT;
  }
  return TakeAnswer(answer, *request);
}

void CVkWenPChangeIP::HandReply(CVkWenPCmdParser& parser, std::string_view text, int32_t discoveryType) {
  CVkDevicePtr device;
  std::shared_ptr<VkProtocol::CVkProtocol> protocol;
  if (parser.DiscoveryParseMessage(text, device, protocol) == WEN_REPLY_CHANGE_IP) {
    OnAnswer(parser.GetChangeIPRecord());
  } else if (device) {
    device->SetDeviceIndex(discoveryType);
    CVkDBHarnwell::GetInstance()->AddDevice(device, std::move(protocol));
  }
}

std::unique_lock<std::mutex> CVkWenPChangeIP::Begin(const std::string& serial) {
  std::unique_lock<std::mutex> change(m_changeLock);
  std::lock_guard<std::mutex> g(m_stateLock);
  m_strPendingSerial = serial;
  m_bPending = true;
  m_bAnswered = false;
  m_hAnswerEvent.Reset();
  return change;
}

bool CVkWenPChangeIP::WaitAnswer(int64_t milliseconds, CHANGE_IP_PARAM& answer) {
  // The outcome of the wait is not used; m_bAnswered decides, so an answer stored just after the
  // time ran out still counts.
  m_hAnswerEvent.Wait(milliseconds);
  std::lock_guard<std::mutex> g(m_stateLock);
  if (!m_bAnswered) return false;
  answer = m_answer;
  return true;
}

void CVkWenPChangeIP::End() {
  std::lock_guard<std::mutex> g(m_stateLock);
  m_strPendingSerial.clear();
  m_bPending = false;
  m_bAnswered = false;
  m_hAnswerEvent.Reset();
}

void CVkWenPChangeIP::OnAnswer(const CHANGE_IP_PARAM& answer) {
  VK_TRY
    {
      std::lock_guard<std::mutex> g(m_stateLock);
      if (m_bPending && !m_bAnswered && answer.serial == m_strPendingSerial) {
        m_answer = CHANGE_IP_PARAM();
        CopyAnswer(answer, m_answer);
        m_bAnswered = true;
        m_hAnswerEvent.Set();
        return;
      }
    }
    // Reached with the state lock released, so the registry call does not run under it. A second
    // answer for the pending serial also ends up here.
    if (answer.status == "Done")
      CVkDBHarnwell::GetInstance()->OnDeviceIPChanged(answer.serial, answer.newIP, answer.newSubnet, answer.newGateway);
  VK_CATCH_VOID("CVkDiscoveryWenPBroadcast::ProcessDiscoveryMessage()")
}

int32_t CVkWenPChangeIP::TakeAnswer(const CHANGE_IP_PARAM& answer, CHANGE_IP_PARAM& request) {
  int32_t result = WEN_CHANGE_IP_OTHER;
  for (const StatusRow& row : kStatuses) {
    if (row.status == answer.status) result = row.result;
  }
  if (result == WEN_CHANGE_IP_DONE) {
    CLogFile::GetInstance()->WriteLog(
        LOG_TYPE_INFO, "Change IP address OK: Mac [%s], New IP [%s], New NM[%s], New GW[%s].\n", answer.serial.c_str(),
        answer.newIP.c_str(), answer.newSubnet.c_str(), answer.newGateway.c_str());
    CVkDBHarnwell::GetInstance()->ChangeIPAddress(answer.serial, answer.newIP, answer.newSubnet, answer.newGateway,
                                                  nullptr);
  }
  // Done for every status, so the caller sees the device's fields after a refusal too; after a
  // timeout the request stays as it was.
  CopyAnswer(answer, request);
  return result;
}

void CVkWenPChangeIP::LogTimeout(const CHANGE_IP_PARAM& request) {
  CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "Time out when changing IP address of [%s] from [%s] to [%s]",
                                    request.serial.c_str(), request.currentIP.c_str(), request.newIP.c_str());
}

}  // namespace VkDiscovery
