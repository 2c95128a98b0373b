/*
 * Questions a single P2 device and keeps its answer for a dialog. SendDiscoveryToAll resets the
 * identify event and sends the inquiry; the inherited process thread passes the answer to
 * ProcessDiscoveryMessage, which stores it and sets the event CheckActiveBySync waits for. The
 * inherited discovery must have been started, since it provides the socket and the threads.
 * Results are shared between threads and are read and written under m_lock.
 */
#include "vorlign/communication/VkDiscoveryP2Diagnose.h"

#include "vkshared/P2Records.h"
#include "platform/ByteOrder.h"
#include "vorlign/core/VkException.h"

namespace VkDiscovery {

namespace {

constexpr int kWaitCount = 10;
// When all ten waits time out, the last position set is 20 + 4 x 9 = 56.
constexpr int kProgressBase = 20;
constexpr int kProgressStep = 4;

}  // namespace

CVkDiscoveryP2Diagnose::CVkDiscoveryP2Diagnose(NetworkCfg::CVkSubnetManager* subnets)
    : CVkDiscoveryP2Ethernet(subnets) {}

CVkDiscoveryP2Diagnose::~CVkDiscoveryP2Diagnose() {
  // The threads call into this object: they end before its members go.
  VK_TRY
    StopDiscoveryThread();
  VK_CATCH_VOID("CVkDiscoveryP2Diagnose::~CVkDiscoveryP2Diagnose()")
}

void CVkDiscoveryP2Diagnose::SetTargetAddress(const std::string& address) {
  std::lock_guard<std::mutex> g(m_lock);
  m_strTarget = address;
}

std::string CVkDiscoveryP2Diagnose::GetTargetAddress() const {
  std::lock_guard<std::mutex> g(m_lock);
  return m_strTarget;
}

std::string CVkDiscoveryP2Diagnose::GetResultText(int index) const {
  std::lock_guard<std::mutex> g(m_lock);
  // An index outside 0 to 4 yields an empty text; SetResultText ignores such an index.
  return index >= 0 && index < kResultTexts ? m_strResults[index] : std::string();
}

void CVkDiscoveryP2Diagnose::SetResultText(int index, const std::string& text) {
  std::lock_guard<std::mutex> g(m_lock);
  if (index >= 0 && index < kResultTexts) m_strResults[index] = text;
}

std::string CVkDiscoveryP2Diagnose::GetSerial() const {
  std::lock_guard<std::mutex> g(m_lock);
  return m_strSerial;
}

p2_announce_data CVkDiscoveryP2Diagnose::GetAnnounceData() const {
  std::lock_guard<std::mutex> g(m_lock);
  return m_announce;
}

int CVkDiscoveryP2Diagnose::SendDiscoveryToAll() {
  VK_TRY
    const std::string target = GetTargetAddress();
    // Without a target the event keeps its state, as the reset comes after this check.
    if (target.empty()) return 0;
    // Each inquiry waits for its own answer, not one from an earlier test.
    m_hIdentifyEvent.Reset();
    SendDiscoveryToIP(target, 1);
    return 1;
  VK_CATCH_RETURN("CVkDiscoveryP2Diagnose::SendDiscoveryToAll()", 0)
}

int CVkDiscoveryP2Diagnose::ProcessDiscoveryMessage(const uint8_t* data, int length, const sockaddr_in&) {
  VK_TRY
    if (data == nullptr || length < 4) return 0;
    if (platform::PayloadReader(data, static_cast<size_t>(length)).BE32(0) != P2_DISCOVERY_ANNOUNCE) return 0;
    // Subtracts only when the datagram is longer than the header; otherwise a negative difference
    // would turn into a huge size_t.
    const size_t payload = length > static_cast<int>(P2_HEADER_SIZE) ? length - P2_HEADER_SIZE : 0;
    const p2_announce_data record = p2_announce_data::FromBytes(data + P2_HEADER_SIZE, payload);
    {
      std::lock_guard<std::mutex> g(m_lock);
      m_announce = record;
      const uint32_t entityClass = record.EntityClass();
      const bool matrix =
          entityClass == p2_announce_data::kClassController || entityClass == p2_announce_data::kClassSystemController;
      // For other entity classes only the record is replaced; the kind text and the serial number
      // keep their earlier values.
      if (matrix || entityClass == p2_announce_data::kClassSmallSystemController) {
        m_strResults[kDeviceKindText] = matrix ? "Matrix" : "SSSC";
        m_strResults[kClearedText].clear();
        m_strSerial = record.Serial();
      }
    }
    // Set after the results are stored and the lock is free, so a woken waiter finds them
    // complete.
    m_hIdentifyEvent.Set();
    return 0;
  VK_CATCH_RETURN("CVkDiscoveryP2Diagnose::ProcessDiscoveryMessage()", 0)
}

void CVkDiscoveryP2Diagnose::SetWaitStep(int64_t milliseconds) { m_nWaitStep = milliseconds; }

bool CVkDiscoveryP2Diagnose::CheckActiveBySync(const ProgressSetter& setPosition) {
  VK_TRY
    for (int i = 0; i < kWaitCount; ++i) {
      // The step is read anew for each wait, so SetWaitStep acts from the next one; at 1000 ms a
      // silent device takes about ten seconds.
      if (m_hIdentifyEvent.Wait(m_nWaitStep.load())) return true;
      if (setPosition) setPosition(kProgressBase + kProgressStep * i);
    }
    return false;
  VK_CATCH_RETURN("CVkDiscoveryP2Diagnose::CheckActiveBySync()", false)
}

}  // namespace VkDiscovery
