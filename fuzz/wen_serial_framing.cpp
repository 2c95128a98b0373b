// The receive side of the serial Wen protocol: any bytes, cut into chunks of
// a size the first byte chooses (its low six bits), reach a USB box as its
// bridge would hand them in; the console stripping runs over the whole input
// too. With the first byte's high bit the box has been asked for values
// first: the second byte chooses which, and the chunks arrive while the get
// waits, so values and errors meet their pending request. Inputs of tens of
// kilobytes fill the 16 KB buffer (compaction, the buffer-full paths).
// Reaches: VkProtocol::CVkProtocolWenSerialPort::ReceiveBuff VkProtocol::CVkProtocolWenSerialPort::AppendSlice
// Reaches: VkProtocol::CVkProtocolWenSerialPort::TakeMessages VkProtocol::CVkProtocolWenSerialPort::VkInterfaceComRX
// Reaches: VkProtocol::CVkProtocolWenSerialPort::DeliverValue VkProtocol::CVkProtocolWenSerialPort::MarkError
// Reaches: VkProtocol::CVkProtocolWenSerialPort::GetValue VkProtocol::CVkProtocolWenSerialPort::DoRecvedMsg
// Fuzz options: -max_len=40000
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "FuzzTransport.h"
#include "vorlign/communication/VkProtocolWenSerialPort.h"
#include "vorlign/communication/VkSerialReceiveData.h"
#include "vorlign/devices/VkDorrin.h"
#include "vorlign/devices/VkHADorrin.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vkfuzz::Init();
  if (size == 0) return 0;
  const uint8_t head = data[0];
  const size_t chunk = 1 + head % 64 * 64;
  const bool asked = (head & 0x80) != 0 && size > 1;
  const uint8_t choice = asked ? data[1] : 0;
  const size_t skip = asked ? 2 : 1;
  const std::string bytes(reinterpret_cast<const char*>(data) + skip, size - skip);

  auto pair = std::make_shared<CVkHADorrin>();
  auto box = std::make_shared<CVkDorrin>();
  pair->AddChildDevice(box);
  auto protocol = std::make_shared<VkProtocol::CVkProtocolWenSerialPort>();
  auto owned = std::make_unique<vkfuzz::LoopbackSerial>();
  vkfuzz::LoopbackSerial& link = *owned;
  protocol->AttachCommunication(std::move(owned));
  box->WireProtocol(*protocol);
  box->SetProtocol(protocol);
  // A get takes what has arrived and does not wait for more.
  protocol->SetValueTimeout(0);

  const auto receiveAll = [&] {
    for (size_t at = 0; at < bytes.size(); at += chunk) {
      std::string piece = bytes.substr(at, chunk);
      VkCommunication::SERIAL_RECEIVE_DATA record;
      record.data = piece.data();
      record.length = static_cast<int32_t>(piece.size());
      protocol->ReceiveBuff(&record);
    }
  };
  if (asked) {
    // Names as the box answers them (in capitals).
    static const char* const kNames[] = {"A004", "3100", "4010", "GAIN"};
    VkProtocol::WenValueMap values;
    for (int i = 0; i < 4; ++i)
      if (choice & (1 << i)) values[kNames[i]] = VkProtocol::WEN_ERROR_VALUE;
    if (values.empty()) values[kNames[0]] = VkProtocol::WEN_ERROR_VALUE;
    bool answered = false;
    link.onWrite = [&](std::string_view) {
      if (answered) return;
      answered = true;
      receiveAll();
    };
    protocol->GetValue("", values);
    link.onWrite = nullptr;
  } else {
    receiveAll();
  }
  std::string console = bytes;
  VkProtocol::CVkProtocolWenSerialPort::DoRecvedMsg(console);
  box->SetProtocol(nullptr);
  return 0;
}
