#pragma once
// What both Wen discoveries share: the change of a device's IP address (the
// request text, the meeting of the caller's wait with the answer that
// arrives on a discovery thread, what an answer means; one change at a time
// per discovery) and what becomes of each reply they receive.
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Sync.h"
#include "vorlign/communication/VkChangeIPParam.h"

namespace VkDiscovery {

class CVkWenPCmdParser;

inline constexpr int32_t WEN_CHANGE_IP_DONE = 0;
inline constexpr int32_t WEN_CHANGE_IP_NOT_SUPPORTED = 1;
inline constexpr int32_t WEN_CHANGE_IP_ERROR = 2;
inline constexpr int32_t WEN_CHANGE_IP_TIMEOUT = 3;
inline constexpr int32_t WEN_CHANGE_IP_BAD_DATA = 4;
inline constexpr int32_t WEN_CHANGE_IP_OTHER = -1;

class CVkWenPChangeIP {
 public:
  static constexpr size_t kRequestBuffer = 1024;

  // The request text in the code page with its NUL (at most 1023 bytes of
  // text). Empty, with one Event line, when a field holds CR, LF or NUL: such
  // a line would add keys that every device on the subnet reads.
  static std::vector<uint8_t> BuildRequest(const CHANGE_IP_PARAM& request);

  // One change: builds the request, hands it to send, waits for the answer
  // up to the time and maps it. 4 for a request that is not sent.
  using Sender = std::function<void(const std::vector<uint8_t>& request)>;
  int32_t Run(CHANGE_IP_PARAM* request, int64_t waitMilliseconds, const Sender& send);

  // One reply a discovery received: a device goes to the registry with the
  // discovery type; a change-of-address answer to OnAnswer.
  void HandReply(CVkWenPCmdParser& parser, std::string_view text, int32_t discoveryType);

  // Holds the change lock for the whole change; the pending serial is set
  // and a stale answer forgotten.
  std::unique_lock<std::mutex> Begin(const std::string& serial);
  // Waits up to the time for the answer of the pending serial; true and the
  // answer when it came.
  bool WaitAnswer(int64_t milliseconds, CHANGE_IP_PARAM& answer);
  // Clears the pending serial, so that a late answer counts as unsolicited.
  void End();

  // A "Change IP Response" from a discovery thread: the answer of the
  // pending change, else (with Status "Done") a change the registry learns.
  void OnAnswer(const CHANGE_IP_PARAM& answer);

  // Maps the answer's status, reports a done change to the registry and
  // copies the answer into the request.
  static int32_t TakeAnswer(const CHANGE_IP_PARAM& answer, CHANGE_IP_PARAM& request);
  static void LogTimeout(const CHANGE_IP_PARAM& request);

 private:
  std::mutex m_changeLock;
  std::mutex m_stateLock;
  platform::Event m_hAnswerEvent{true, false};
  bool m_bPending = false;  // a change waits; under the state lock
  bool m_bAnswered = false;
  std::string m_strPendingSerial;
  CHANGE_IP_PARAM m_answer;
};

}  // namespace VkDiscovery
