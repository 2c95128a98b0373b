// The USB discovery's handling of what a port receives: the input is a
// sequence of chunks separated by 0xFF bytes (each cut to the transport's
// 2,048 bytes), handed in as one port's receive thread would.
// Reaches: CVkDiscoveryWenPSerialPort::COMRecvMsgCallBack CVkDiscoveryWenPSerialPort::ReceivedDisoveryMsg
// Reaches: CVkDiscoveryWenPSerialPort::StoreSerialAnswer CVkDiscoveryWenPSerialPort::HandleReply
// Reaches: CVkDiscoveryWenPSerialPort::ParseComFile CVkWenPReplyReader::ParseText
// Reaches: ComReplyReader::DiscoverySectionHandler ComReplyReader::DiscoveryParameterHandler
// Reaches: CVkDiscoveryWenPSerialPort::DoMsgNotifyToUI
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "platform/usb/ScriptedBridgeBackend.h"
#include "vorlign/communication/VkSerialReceiveData.h"
#include "vorlign/registry/VkDiscoveryWenPSerialPort.h"

namespace {

struct OnePort {
  platform::usb::ScriptedBridgeBackend bridges;
  VkDiscovery::CVkDiscoveryWenPSerialPort discovery;
  VkCommunication::CVkCommunication* port = nullptr;

  OnePort() {
    bridges.AddDevice();
    platform::usb::SetBackend(&bridges);
    discovery.SetSendInterval(600000);
    discovery.DoStartDiscovery(uint16_t{0});
    port = discovery.GetWenPSerialPortCommunication(0);
  }
  ~OnePort() {
    discovery.StopDiscoveryThread();
    platform::usb::SetBackend(nullptr);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vkfuzz::Init();
  static OnePort one;
  if (one.port == nullptr) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  size_t at = 0;
  while (at <= bytes.size()) {
    size_t end = bytes.find('\xFF', at);
    if (end == std::string::npos) end = bytes.size();
    std::string chunk = bytes.substr(at, std::min<size_t>(end - at, 2048));
    if (!chunk.empty()) {
      VkCommunication::SERIAL_RECEIVE_DATA record{chunk.data(), static_cast<int32_t>(chunk.size()), one.port};
      VkDiscovery::CVkDiscoveryWenPSerialPort::COMRecvMsgCallBack(&one.discovery, &record);
    }
    at = end + 1;
  }
  return 0;
}
