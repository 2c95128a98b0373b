// The Wen protocol's replies while a value request is pending: the input
// names the pending prefix and parameters (as GetValue sets them up before it
// sends), then its lines arrive as the connection reads them; each value or
// error reply is matched to a pending parameter or handed to the device's
// callback. Then the Wen discoveries' receive paths take the same bytes as
// datagrams: the broadcast discovery and the diagnosis's discovery.
// Reaches: CVkProtocolWen::HandleLine CVkProtocolWen::InterpretLine CVkProtocolWen::CaptureDeclaration
// Reaches: VkProtocol::ParseWenReply CVkDiscoveryWenPBroadcast::ProcessDiscoveryMessage CVkWenPChangeIP::HandReply
// Reaches: CVkDiscoveryWenPDiagnose::ProcessDiscoveryMessage CVkWenPCmdParser::DiscoveryParseMessage
#include <arpa/inet.h>
#include <netinet/in.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "vorlign/communication/VkProtocolWen.h"
#include "vorlign/registry/VkDiscoveryWenPBroadcast.h"
#include "vorlign/registry/VkDiscoveryWenPDiagnose.h"

namespace {

// The protocol with its pending request set as GetValue sets it.
class PendingProtocol : public VkProtocol::CVkProtocolWen {
 public:
  void Pend(const std::string& prefix, const VkProtocol::WenValueMap& values) {
    std::lock_guard<std::recursive_mutex> g(m_pendingLock);
    m_strPendingPrefix = prefix;
    m_mapPending = values;
  }
  VkProtocol::WenValueMap Answered() {
    std::lock_guard<std::recursive_mutex> g(m_pendingLock);
    return m_mapPending;
  }
};

int32_t Taken(VkProtocol::IVkProtocolUser*, const void* message) {
  const auto* reply = static_cast<const VkProtocol::WEN_PARA_REPLY*>(message);
  return reply != nullptr && reply->name.size() > (1u << 24) ? -1 : 0;
}

// Text up to the first newline (or the end), moved past.
std::string Line(vkfuzz::Input& in) {
  std::string line;
  while (in.Size() > 0) {
    const char c = static_cast<char>(in.Byte());
    if (c == '\n') break;
    line.push_back(c);
  }
  return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vkfuzz::Init();
  vkfuzz::Input in(data, size);
  const std::vector<uint8_t> whole(data, data + size);
  // The first line is the prefix, the next up to four the parameter names.
  const std::string prefix = Line(in);
  VkProtocol::WenValueMap pending;
  const int names = in.Byte() % 5;
  for (int i = 0; i < names; ++i) pending[Line(in)] = std::string();
  auto protocol = std::make_shared<PendingProtocol>();
  protocol->m_pfnMsgCallback = &Taken;
  protocol->Pend(prefix, pending);
  while (in.Size() > 0) {
    std::string line = Line(in);
    protocol->HandleLine(line.data());
  }
  const VkProtocol::WenValueMap answered = protocol->Answered();
  if (answered.size() != pending.size()) __builtin_trap();

  static VkDiscovery::CVkDiscoveryWenPBroadcast broadcast;
  static VkDiscovery::CVkDiscoveryWenPDiagnose diagnose;
  sockaddr_in sender{};
  sender.sin_family = AF_INET;
  sender.sin_addr.s_addr = htonl((10u << 24) | 9u);
  broadcast.ProcessDiscoveryMessage(whole.data(), static_cast<int>(whole.size()), sender);
  diagnose.SetTargetAddress("10.0.0.9");
  diagnose.ProcessDiscoveryMessage(whole.data(), static_cast<int>(whole.size()), sender);
  return 0;
}
