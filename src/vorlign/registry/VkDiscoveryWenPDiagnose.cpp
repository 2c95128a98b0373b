/*
 * Asks one target address who it is and keeps the answer in a single result record. The target
 * must be set before SendDiscoveryToAll, which clears the event and sends; ProcessDiscoveryMessage
 * fills the record and sets the event, and CheckActiveBySync waits for it. Device replies stay in
 * this record and are not passed on to the base class handler.
 */
#include "vorlign/registry/VkDiscoveryWenPDiagnose.h"

#include "vorlign/communication/VkProtocol.h"
#include "vorlign/core/VkException.h"

namespace VkDiscovery {

CVkDiscoveryWenPDiagnose::CVkDiscoveryWenPDiagnose(NetworkCfg::CVkSubnetManager* subnets)
    : CVkDiscoveryWenPBroadcast(subnets) {}

CVkDiscoveryWenPDiagnose::~CVkDiscoveryWenPDiagnose() {
  // The threads must end here, not first in the base destructor: by then the event, the lock and
  // the result that ProcessDiscoveryMessage uses would be destroyed.
  VK_TRY
    StopDiscoveryThread();
  VK_CATCH_VOID("CVkDiscoveryWenPDiagnose::~CVkDiscoveryWenPDiagnose()")
}

void CVkDiscoveryWenPDiagnose::SetTargetAddress(const std::string& address) {
  std::lock_guard<std::mutex> g(m_lock);
  m_result.ip = address;
}

WEN_DIAGNOSE_RESULT CVkDiscoveryWenPDiagnose::GetResult() const {
  std::lock_guard<std::mutex> g(m_lock);
  return m_result;
}

int CVkDiscoveryWenPDiagnose::SendDiscoveryToAll() {
  VK_TRY
    std::string target;
    {
      // The address is copied out so that the lock is not held while sending.
      std::lock_guard<std::mutex> g(m_lock);
      target = m_result.ip;
    }
    if (!target.empty()) {
      // Reset before sending, so an earlier answer does not count and a quick new one is not wiped
      // out.
      m_hIdentifyEvent.Reset();
      SendDiscoveryPacket(target, 1);
    }
    return 1;
  VK_CATCH_RETURN("CVkDiscoveryWenPDiagnose::SendDiscoveryToAll()", 1)
}

int CVkDiscoveryWenPDiagnose::ProcessDiscoveryMessage(const uint8_t* data, int length, const sockaddr_in& sender) {
  VK_TRY
    if (data == nullptr || length <= 0) return 0;
    CVkDevicePtr device;
    std::shared_ptr<VkProtocol::CVkProtocol> protocol;
    // Parsed here because the reply's kind decides its path; the base handler gets the raw bytes
    // again for a change of address.
    const int32_t kind = m_parser.DiscoveryParseMessage(ReplyText(data, length), device, protocol);
    // The answer to a change of address goes to the change that waits for it.
    if (kind == WEN_REPLY_CHANGE_IP) return CVkDiscoveryWenPBroadcast::ProcessDiscoveryMessage(data, length, sender);
    if (!device) return 0;
    {
      std::lock_guard<std::mutex> g(m_lock);
      if (kind == WEN_REPLY_PALVEY) m_result.kind = "Palvey";
      if (kind == WEN_REPLY_DORRIN) m_result.kind = "Dorrin";
      m_result.ip = device->GetIPAddress();
      m_result.subnet = device->GetSubNet();
      m_result.gateway = device->GetGateway();
      m_result.dhcp = device->GetDHCP();
      m_result.serial = device->GetSerialNumber();
      m_result.mac = device->GetMACAddress();
      m_result.port = device->GetPort();
    }
    // Set after all fields are written, so a woken waiter reads the complete result.
    m_hIdentifyEvent.Set();
    return 0;
  VK_CATCH_RETURN("CVkDiscoveryWenPDiagnose::ProcessDiscoveryMessage()", 0)
}

bool CVkDiscoveryWenPDiagnose::CheckActiveBySync(const ProgressSetter& setPosition) {
  VK_TRY
    for (int i = 0; i < kWaitCount; ++i) {
      if (m_hIdentifyEvent.Wait(m_nWaitStep.load())) return true;
      // With the default step the positions run 60, 64 and so on up to 96 after the tenth
      // time-out, about ten seconds in all.
      if (setPosition) setPosition(kProgressBase + kProgressStep * i);
    }
    return false;
  VK_CATCH_RETURN("CVkDiscoveryWenPDiagnose::CheckActiveBySync()", false)
}

}  // namespace VkDiscovery
