// Wen replies as they arrive over TCP, through the protocol's own receive
// loop: each receive completes the receive the protocol armed, as the
// completion pool would, and the loop cuts lines from its ring and
// interprets them. A receive is one length byte (scaled, so a few bytes can
// fill the ring), then that many bytes. A length byte 0 (a receive of no
// bytes is a closed peer, never a reply) starts a get: the next byte chooses
// the slot and names asked for, and the receive after it arrives while the
// get waits, so values and errors meet their pending request.
// Reaches: CVkProtocolWen::ReceiveBuff CVkProtocolWen::ReadLine CVkProtocolWen::HandleLine
// Reaches: CVkProtocolWen::InterpretLine CVkProtocolWen::CaptureDeclaration CVkProtocolWen::AwaitValues
// Reaches: CVkWenLineRing::ReadLine CVkWenLineRing::TakeOverflow VkProtocol::ParseWenReply
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "FuzzTransport.h"
#include "vorlign/communication/VkProtocolWen.h"
#include "vorlign/communication/VkWenLine.h"

namespace {

int32_t CountReply(VkProtocol::IVkProtocolUser*, const void*) { return 0; }

// One receive of the input; false when the input is used up.
bool ReceiveOne(vkfuzz::Input& in, vkfuzz::LoopbackEthernet& link) {
  if (in.Size() == 0) return false;
  link.ReceiveFrom(in, static_cast<size_t>(in.Byte()) * 67);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vkfuzz::Init();
  auto protocol = std::make_shared<VkProtocol::CVkProtocolWen>();
  auto owned = std::make_unique<vkfuzz::LoopbackEthernet>();
  vkfuzz::LoopbackEthernet& link = *owned;
  protocol->AttachCommunication(std::move(owned));
  // Unclaimed values are handed on only when someone listens.
  protocol->m_pfnMsgCallback = &CountReply;
  // A get takes what has arrived and does not wait for more.
  protocol->SetValueTimeout(0);
  protocol->Connect("fuzz", "127.0.0.1", 0);
  link.CompleteOneSend();

  vkfuzz::Input in(data, size);
  static const char* const kSlots[] = {"1", "3", "", "2"};
  static const char* const kNames[] = {"Gain", "Mode", "First", "B"};
  while (in.Size() > 0) {
    if (in.Data()[0] != 0) {
      ReceiveOne(in, link);
      continue;
    }
    (void)in.Byte();
    const uint8_t choice = in.Byte();
    VkProtocol::WenValueMap values;
    for (int i = 0; i < 4; ++i)
      if (choice & (1 << i)) values[kNames[i]] = VkProtocol::WEN_ERROR_VALUE;
    if (values.empty()) values[kNames[0]] = VkProtocol::WEN_ERROR_VALUE;
    bool answered = false;
    link.onWrite = [&](std::string_view) {
      if (!answered) answered = ReceiveOne(in, link);
    };
    protocol->GetValue(kSlots[(choice >> 4) & 3], values);
    link.onWrite = nullptr;
  }
  protocol->Disconnect();
  return 0;
}
