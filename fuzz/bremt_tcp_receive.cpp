// A box transfer's TCP receive ring: the bytes the box sends arrive in the
// receive the transfer armed, as the completion pool would complete it, and
// go on to the reply buffer the transfer's steps read. The first byte
// chooses a download or an EDID read (and the EDID length); then steps:
//   0, 1  a receive: u16 length, then that many bytes (at most the room left)
//   2     the transfer takes (next byte x 17) reply bytes
//   3     a packet with the next byte as its command, answered by the
//         receive that follows (it arrives while the transfer waits)
// Reaches: VkSetting::BremtTransfer::ReceiveBuff VkSetting::BremtTransfer::Feed
// Reaches: VkSetting::BremtTransfer::GetDownloadDirectResponse VkSetting::BremtTransfer::EvaluateStatus
// Fuzz options: -max_len=65536
#include <chrono>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "FuzzTransport.h"
#include "vorlign/maintenance/BremtTransfer.h"

namespace {

// One receive of the input; false when the input is used up.
bool ReceiveOne(vkfuzz::Input& in, vkfuzz::LoopbackEthernet& link) {
  if (in.Size() == 0) return false;
  link.ReceiveFrom(in, in.Word());
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vkfuzz::Init();
  vkfuzz::Input in(data, size);
  const uint8_t head = in.Byte();
  uint8_t edid[256] = {};
  VkSetting::BremtTransferInputs inputs;
  inputs.imageType = (head & 1) ? 129 : 1;
  inputs.edid = edid;
  inputs.edidCapacity = sizeof edid;
  inputs.edidLength = head >> 1;
  // Nothing waits: a step takes what has arrived.
  VkSetting::BremtTransferTiming timing;
  timing.replyWait = timing.clearPause = timing.finishPause = timing.uploadStep = std::chrono::milliseconds(0);

  vkfuzz::LoopbackEthernet link;
  VkSetting::BremtTransfer transfer(inputs, &link, timing);
  transfer.AttachTcp();
  link.CompleteOneSend();

  std::vector<uint8_t> taken;
  while (in.Size() > 0) {
    switch (in.Byte() % 4) {
      case 0:
      case 1:
        ReceiveOne(in, link);
        break;
      case 2:
        transfer.GetDownloadDirectResponse(static_cast<size_t>(in.Byte()) * 17, taken);
        break;
      default: {
        const uint8_t command[] = {in.Byte()};
        bool answered = false;
        link.onWrite = [&](std::string_view) {
          if (!answered) answered = ReceiveOne(in, link);
        };
        transfer.SendPacket(command, true);
        link.onWrite = nullptr;
        break;
      }
    }
  }
  return 0;
}
