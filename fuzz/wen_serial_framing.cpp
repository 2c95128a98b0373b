// The receive side of the serial Wen protocol: any bytes, cut into chunks of
// a size the first byte chooses, reach a USB box as its bridge would hand
// them in; the console stripping runs over the whole input too.
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "vorlign/communication/VkProtocolWenSerialPort.h"
#include "vorlign/communication/VkSerialReceiveData.h"
#include "vorlign/devices/VkDorrin.h"
#include "vorlign/devices/VkHADorrin.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vkfuzz::Init();
  if (size == 0) return 0;
  const size_t chunk = 1 + data[0] % 64 * 64;
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

  auto pair = std::make_shared<CVkHADorrin>();
  auto box = std::make_shared<CVkDorrin>();
  pair->AddChildDevice(box);
  auto protocol = std::make_shared<VkProtocol::CVkProtocolWenSerialPort>();
  box->WireProtocol(*protocol);
  box->SetProtocol(protocol);
  for (size_t at = 0; at < bytes.size(); at += chunk) {
    std::string piece = bytes.substr(at, chunk);
    VkCommunication::SERIAL_RECEIVE_DATA record;
    record.data = piece.data();
    record.length = static_cast<int32_t>(piece.size());
    protocol->ReceiveBuff(&record);
  }
  std::string console = bytes;
  VkProtocol::CVkProtocolWenSerialPort::DoRecvedMsg(console);
  box->SetProtocol(nullptr);
  return 0;
}
