// The flash transfer's reply handling: a transfer whose request went out
// receives the input's replies, as the device that took the request or as
// another device. Input: a 16-bit image length, then records of a 32-bit
// type, a sender byte (odd: another device), a 16-bit length and the payload.
// Reaches: FlashTransfer::Start FlashTransfer::Run FlashTransfer::HandleDownloadMessage FlashTransfer::SendNextChunk
// Reaches: FlashTransfer::OnBurnCompleted FlashTransfer::FailLocked FlashTransfer::ProgressAt FlashTransfer::Cancel
#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "FuzzSupport.h"
#include "platform/ByteOrder.h"
#include "vorlign/devices/VkP2Device.h"
#include "vorlign/maintenance/FlashTransfer.h"

namespace {

// A device that takes every chunk and sends nothing. It answers the request
// itself, and tells when the transfer knows so: replies before that moment
// would be passed over as another device's.
class QuietDevice : public CVkP2Device {
 public:
  int SendP2TCPMessage(std::unique_ptr<P2Message>) override { return 0; }
  void SendFlashTransferRequest(const P2FlashTransferRequest&) override {
    NoteFlashRequestSender();
    requested = true;
  }
  std::atomic<bool> requested{false};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vkfuzz::Init();
  vkfuzz::Input in(data, size);
  const uint16_t length = in.Word();
  // The file holds part of the image only when the length says more.
  static const std::vector<uint8_t> file(1024 + 3000, 0x5A);
  static const auto path = vkfuzz::WriteScratch("image.kbn", file.data(), file.size());

  auto device = std::make_shared<QuietDevice>();
  auto other = std::make_shared<QuietDevice>();
  FLASH_IMAGE_INFO info;
  info.imageLength = length;
  info.imageType = length % 30;
  VkSetting::FlashTransferTiming timing;
  timing.burnPause = std::chrono::milliseconds(0);
  VkSetting::FlashTransfer transfer(device, path, info, timing);
  transfer.Start();
  while (!device->requested && !transfer.IsFinished()) std::this_thread::yield();

  while (in.Size() > 0) {
    uint8_t head[4];
    for (uint8_t& b : head) b = in.Byte();
    const uint32_t type = platform::GetBE32(head);
    const bool fromOther = (in.Byte() & 1) != 0;
    const uint16_t n = in.Word();
    const std::string_view payload = in.Take(n);
    transfer.HandleDownloadMessage(fromOther ? other.get() : device.get(), type,
                                   reinterpret_cast<const uint8_t*>(payload.data()), payload.size());
  }
  (void)transfer.ProgressAt(VkSetting::FlashTransfer::Clock::now());
  transfer.Cancel();
  transfer.Join();
  return 0;
}
