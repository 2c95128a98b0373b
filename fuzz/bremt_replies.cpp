// The Bremt box transfer's reply handling: an EDID download or read over a
// TCP-like link whose box answers each packet with the input's next reply.
// Input: a selector byte (bit 0: read, bit 1: application image, bits 2-3:
// the read's type 129..131, bit 4: the USB serial link, whose console
// commands the box echoes), then replies, each a length byte and its bytes.
// The application address is also read from the first four bytes.
// Reaches: BremtTransfer::Execute BremtTransfer::RunDownload BremtTransfer::RunUpload BremtTransfer::Feed
// Reaches: BremtTransfer::EvaluateStatus BremtTransfer::GetDownloadDirectResponse BremtTransfer::WaitForEcho
// Reaches: BremtTransfer::CheckDownloadStatus BremtTransfer::QueryApplicationAddress
// Reaches: BremtTransfer::ReadApplicationAddress BremtTransfer::DownloadStatusText
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

#include "FuzzSupport.h"
#include "vorlign/communication/VkCommunication.h"
#include "vorlign/maintenance/BremtTransfer.h"

namespace {

// Answers every write with the next reply of the input.
class ReplyingLink : public VkCommunication::CVkCommunication {
 public:
  ReplyingLink(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  VkSetting::BremtTransfer* transfer = nullptr;
  HRESULT CreateHandle() override { return 0; }
  HRESULT CloseHandle() override { return 0; }
  bool IsOpen() override { return true; }
  bool IsSendPending() override { return false; }
  bool IsReceivePending() override { return false; }
  bool IsReady() override { return true; }
  int Read(char*, int) override { return 0; }
  HRESULT Write(const char*, int) override {
    if (at_ >= size_) return 1;  // the box is gone: a write error
    const size_t announced = data_[at_];
    ++at_;
    const size_t n = std::min(announced, size_ - at_);
    if (transfer != nullptr) transfer->Feed(data_ + at_, n);
    at_ += n;
    return 0;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vkfuzz::Init();
  if (size < 1) return 0;
  if (size >= 4) (void)VkSetting::BremtTransfer::ReadApplicationAddress(data);
  (void)VkSetting::BremtTransfer::DownloadStatusText(data[0]);
  const uint8_t selector = data[0];
  std::array<uint8_t, 128> edid{};
  VkSetting::BremtTransferInputs inputs;
  inputs.imageType = (selector & 1) != 0 ? 129 + ((selector >> 2) & 3) % 3 : 128;
  inputs.applicationImage = (selector & 2) != 0;
  inputs.serialMode = (selector & 0x10) != 0;
  inputs.edid = edid.data();
  inputs.edidCapacity = edid.size();
  inputs.edidLength = 128;
  VkSetting::BremtTransferTiming timing;
  timing.replyWait = std::chrono::milliseconds(0);
  timing.clearPause = timing.finishPause = timing.uploadStep = std::chrono::milliseconds(0);
  ReplyingLink link(data + 1, size - 1);
  VkSetting::BremtTransfer transfer(inputs, &link, timing);
  link.transfer = &transfer;
  (void)transfer.Execute({});
  return 0;
}
