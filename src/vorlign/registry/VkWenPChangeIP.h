#pragma once
// The change of a Wen device's IP address as both Wen discoveries carry it:
// the request text, the meeting of the caller's wait with the answer that
// arrives on a discovery thread, and what an answer means. One change runs
// at a time per discovery.
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Sync.h"
#include "vorlign/communication/VkChangeIPParam.h"

namespace VkDiscovery {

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
