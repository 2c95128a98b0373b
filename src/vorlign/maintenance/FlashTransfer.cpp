/*
 * Drives a firmware download from request to burned flash with two threads. The worker in Run
 * sends the request and then only waits, with a time limit that each stage renews; replies
 * entering through HandleDownloadMessage advance the state and send the next chunk from the
 * replying thread. Each acknowledgement triggers one chunk, and the one after the last byte moves
 * the transfer to committing. State shared by both threads and the observers is guarded by lock_,
 * while WakeLocked tells the worker whether to go on waiting or to stop.
 */
#include "vorlign/maintenance/FlashTransfer.h"

#include <algorithm>
#include <fstream>

#include "platform/ByteOrder.h"
#include "vkshared/P2MessageType.h"
#include "vkshared/messages.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/devices/DeviceServices.h"
#include "vorlign/devices/VkP2Device.h"
#include "vorlign/devices/VkP2HADevice.h"

namespace VkSetting {

namespace flashtransfer {

constexpr uint32_t kSubEntityChunkWait = 600000;
constexpr uint32_t kRouterCommitWait = 2700000;
constexpr uint32_t kCommitWait = 300000;
// The image bytes start this far into the file, so transfer offset 0 is read from file position
// 1024.
constexpr uint32_t kImageOffset = 1024;
// Two bytes of counter plus four of length: 1024 image bytes make a payload of 1030.
constexpr uint32_t kChunkHead = 6;  // counter and length before the bytes
constexpr uint32_t kSystemControllerType = 7;
constexpr uint32_t kFrameControllerType = 10;

bool IsRouterCardImage(uint32_t imageType) { return imageType >= 16 && imageType <= 23; }

// Negative durations become 0 here; cast straight to unsigned they would turn into very long
// waits.
uint32_t Millis(std::chrono::milliseconds d) { return static_cast<uint32_t>(std::max<int64_t>(0, d.count())); }

}  // namespace flashtransfer

using namespace flashtransfer;

// deviceText_ is built from device_, which works because the class declares device_ first. Keeping
// the text means later messages need no calls to the device while lock_ is held. A null device is
// accepted here and fails in Run.
FlashTransfer::FlashTransfer(std::shared_ptr<CVkP2Device> device, std::filesystem::path imageFile,
                             const FLASH_IMAGE_INFO& image, FlashTransferTiming timing)
    : device_(std::move(device)),
      imageFile_(std::move(imageFile)),
      image_(image),
      timing_(timing),
      deviceText_(device_ ? device_->GetDescriptionInfo() + "_" + device_->GetIPAddress() : std::string()),
      waitTime_(Millis(timing.requestWait)) {
  statusText_ = "Downloading device \"" + deviceText_ + "\"...";
}

// An unfinished transfer is marked failed, and stopping_ cuts short the pause after a burn. The
// inner scope must release lock_ before Join, because the worker needs that lock to leave its
// wait.
FlashTransfer::~FlashTransfer() {
  {
    std::lock_guard<std::mutex> g(lock_);
    stopping_ = true;
    if (!finished_) FailLocked("User terminated it.");
    wakeCv_.notify_all();
  }
  Join();
}

std::string FlashTransfer::DeviceText() const { return deviceText_; }

// Multi-byte fields go out big-endian, whatever the host order: board type 0x0102 becomes the
// bytes 01 02. Both types are cut to 16 bits. The fields take 2 + 2 + 4 + 4 + 4 + 2 = 18 bytes.
P2FlashTransferRequest FlashTransfer::BuildRequest(const FLASH_IMAGE_INFO& image) {
  using namespace P2FlashRequest;
  P2FlashTransferRequest r{};
  platform::PutBE16(r.data() + kBoardType, static_cast<uint16_t>(image.boardType));
  platform::PutBE16(r.data() + kImageType, static_cast<uint16_t>(image.imageType));
  platform::PutBE32(r.data() + kImageLength, image.imageLength);
  platform::PutBE32(r.data() + kCrc32, image.crc32);
  platform::PutBE32(r.data() + kFlags, kFlagsValue);
  platform::PutBE16(r.data() + kReserved, 0);
  return r;
}

// The chunk size itself serves as milliseconds: 8192 bytes allow 8192 ms, while a sub-entity gets
// 600,000 ms whatever the size.
uint32_t FlashTransfer::ChunkWaitFor(bool subEntity, uint32_t chunkSize) {
  return subEntity ? kSubEntityChunkWait : chunkSize;
}

// Image type 16 gives 2,700,000 ms (45 minutes), type 24 gives 300,000 ms (5 minutes).
uint32_t FlashTransfer::CommitWaitFor(uint32_t imageType) {
  return IsRouterCardImage(imageType) ? kRouterCommitWait : kCommitWait;
}

void FlashTransfer::Start() {
  VK_TRY
    if (worker_.joinable()) return;
    worker_ = std::thread([this] { Run(); });
  VK_CATCH_VOID("FlashTransfer::Start()")
}

void FlashTransfer::Join() {
  // A thread that joins itself would deadlock, so a call from the worker returns at once.
  if (worker_.joinable() && worker_.get_id() != std::this_thread::get_id()) worker_.join();
}

// Only marks the end and wakes the worker; Run then sets the error text and failed_. A transfer
// that already finished keeps its result.
void FlashTransfer::Cancel() {
  std::lock_guard<std::mutex> g(lock_);
  if (finished_) return;
  finished_ = true;
  cancelled_ = true;
  WakeLocked(false);
}

// The caller must hold lock_. wake_ stays set until the worker consumes it, so a wake that comes
// before the worker starts waiting is not lost.
void FlashTransfer::WakeLocked(bool goOn) {
  continue_ = goOn;
  wake_ = true;
  wakeCv_.notify_all();
}

void FlashTransfer::FailLocked(std::string text) {
  errorText_ = std::move(text);
  failed_ = true;
  finished_ = true;
  WakeLocked(false);
}

// --- the worker ------------------------------------------------------------------------------

void FlashTransfer::Run() {
  VK_TRY
    CLogFile::GetInstance()->WriteLog(
        LOG_TYPE_EVENT, "DoDownloadEvent started, thread id: 0x%04x",
        static_cast<unsigned>(std::hash<std::thread::id>{}(std::this_thread::get_id()) & 0xFFFF));
    if (!device_) {
      std::lock_guard<std::mutex> g(lock_);
      failed_ = true;
      finished_ = true;
      return;
    }
    {
      std::lock_guard<std::mutex> g(lock_);
      // Cancel may have come before the worker got this far; then no request is sent.
      if (finished_) return;
      chunkSize_ = bytesSent_ = lastRead_ = 0;
      chunkCounter_ = 0;
      wake_ = false;
      // Set before the request goes out, because an accept is dropped in any other state.
      state_ = kRequestSent;
    }
    // The callback notes which device sent the request, since that one may differ from device_.
    // The shared pointer keeps it alive for as long as its raw pointer is compared with reply
    // senders.
    device_->SendFlashTransferRequestNoting(BuildRequest(image_), [this](const std::shared_ptr<CVkP2Device>& sender) {
      std::lock_guard<std::mutex> g(lock_);
      replySourceHold_ = sender;
      replySource_ = sender.get();
    });
    {
      // A device that forwards nowhere answers itself.
      std::lock_guard<std::mutex> g(lock_);
      if (replySource_ == nullptr) replySource_ = device_.get();
    }

    std::unique_lock<std::mutex> lk(lock_);
    for (;;) {
      // Read anew on each pass, so a wake after a chunk or at the start of the commit restarts the
      // wait with that stage's limit.
      const auto wait = std::chrono::milliseconds(waitTime_);
      if (!wakeCv_.wait_for(lk, wait, [this] { return wake_; })) {
        errorText_ = "Time out during downloading flash file to \"" + DeviceText() + "\"";
        failed_ = true;
        finished_ = true;
        wake_ = false;
        return;
      }
      wake_ = false;
      // Tested before continue_, because the burn reply also wakes with false and would otherwise
      // look like a plain stop.
      if (burnCompleted_ && !failed_) {
        // The device reboots into its new image: give it a moment first.
        wakeCv_.wait_for(lk, timing_.burnPause, [this] { return stopping_; });
        continue_ = false;
        state_ = kEnded;
        // The lock is released during the device calls, so observers and replies are not held up.
        // finished_ follows only afterwards, so whoever sees it knows that the follow-up is done.
        lk.unlock();
        OnBurnCompleted();
        lk.lock();
        finished_ = true;
        return;
      }
      if (cancelled_ && !failed_) {
        errorText_ = "User terminated it.";
        failed_ = true;
        return;
      }
      // A failure already has its text and keeps the state it failed in.
      if (!continue_) {
        if (!failed_) state_ = kEnded;
        return;
      }
    }
  VK_CATCH_VOID("FlashTransfer::Run()")
  std::lock_guard<std::mutex> g(lock_);
  // Every path in the block above returns, so only an exception leads here; observers must still
  // see an end.
  failed_ = true;
  finished_ = true;
}

// Applies to two controller types inside a redundant pair. The device is marked inactive first,
// then the pair is checked: if both members exist and one is still active, the pair stays
// connected. Otherwise the main frame is asked to disconnect it.
void FlashTransfer::OnBurnCompleted() {
  VK_TRY
    const uint32_t type = static_cast<uint32_t>(device_->GetDeviceType());
    if (type != kSystemControllerType && type != kFrameControllerType) return;
    auto pair = std::dynamic_pointer_cast<CVkP2HADevice>(device_->GetParent());
    const platform::HWND mainFrame = CVkWorkSpace::GetInstance()->GetMainFrame();
    if (!pair || mainFrame == 0) return;
    device_->SetActive(false);
    auto primary = pair->GetPrimaryController();
    auto redundant = pair->GetRedundantController();
    if (primary && redundant && (primary->IsActive() || redundant->IsActive())) return;
    PostDeviceMessage(mainFrame, vkmsg::UM_DEVICE_DISCONNECT, pair);
  VK_CATCH_VOID("FlashTransfer::OnBurnCompleted()")
}

// --- replies ---------------------------------------------------------------------------------

void FlashTransfer::HandleDownloadMessage(const CVkP2Device* sender, const P2MessageHeader& message) {
  const auto* payload = reinterpret_cast<const uint8_t*>(&message) + P2_HEADER_SIZE;
  HandleDownloadMessage(sender, message.Type(), payload, message.Length());
}

void FlashTransfer::HandleDownloadMessage(const CVkP2Device* sender, uint32_t type, const uint8_t* p, size_t n) {
  VK_TRY
    const platform::PayloadReader in(p, n);
    bool sendChunk = false;
    {
      std::lock_guard<std::mutex> g(lock_);
      // Only the device that took the request speaks for this transfer.
      if (sender == nullptr || sender != replySource_ || finished_ || burnCompleted_) return;
      switch (type) {
        case P2Msg::FlashTransferAccept: {
          // Requiring kRequestSent makes a repeated accept harmless: it cannot reset the chunk
          // size or start a second run of chunks.
          if (!in.Holds(0, P2FlashReply::kSize) || state_ != kRequestSent) return;
          const uint32_t chunkSize = in.BE32(P2FlashReply::kChunkSize);
          // Zero would divide by zero in the estimate below and produce empty chunks.
          if (chunkSize == 0) {
            FailLocked("Flash transfer accept with chunk size 0 from device \"" + DeviceText() + "\".");
            return;
          }
          WakeLocked(true);
          chunkSize_ = chunkSize;
          state_ = kAccepted;
          // Used only for the progress bar. A sub-entity with a 1,048,576-byte image and 1024-byte
          // chunks gets 1024 * 600,000 = 614,400,000 ms; the 64-bit product is capped to fit the
          // field. Other devices count one millisecond per image byte.
          estimatedTransferTime_ =
              device_->IsSubEntity() ? static_cast<uint32_t>(std::min<uint64_t>(
                                           UINT32_MAX, uint64_t(image_.imageLength) / chunkSize * kSubEntityChunkWait))
                                     : image_.imageLength;
          transferStart_ = Clock::now();
          sendChunk = true;
          break;
        }
        case P2Msg::FlashChunkAck:
          if (state_ != kSending) return;
          sendChunk = true;
          break;
        case P2Msg::FlashBurnCmpld:
          burnCompleted_ = true;
          WakeLocked(false);
          return;
        case P2Msg::FlashBurnFailed:
          FailLocked("Flash burn failed.");
          return;
        case P2Msg::FlashChunkNak: {
          if (!in.Holds(0, P2FlashReply::kSize)) return;
          FailLocked("Flash transfer failed for device \"" + DeviceText() + "\".CauseID: " +
                     std::to_string(static_cast<int32_t>(in.BE32(P2FlashReply::kCause))) + ".\nPlease try again.");
          return;
        }
        case P2Msg::Nak: {
          // A refusal of some other message type does not concern this transfer.
          if (!in.Holds(0, P2Answer::kCause + 4) || in.BE32(P2Answer::kType) != P2Msg::FlashTransferReq) return;
          FailLocked("Flash transfer request failed for device \"" + DeviceText() +
                     "\". Error cause: " + std::to_string(static_cast<int32_t>(in.BE32(P2Answer::kCause))) +
                     ".\n\nPlease reboot the device and try again.");
          return;
        }
        case P2Msg::StatChangeNotify: {
          if (!in.Holds(0, P2StatChange::kFlags + 4)) return;
          const uint32_t value = in.BE32(P2StatChange::kWord1);
          const uint32_t flags = in.BE32(P2StatChange::kFlags);
          // The upper 16 bits carry the burn result. It is only forwarded to the alarm pane and
          // leaves this transfer's state alone.
          const uint32_t status = value >> 16;
          if ((flags & 0x8) == 0 || (status != P2Msg::FlashBurnCmpld && status != P2Msg::FlashBurnFailed)) return;
          PostDeviceMessage(DeviceServices().GetAlarmPaneWindow(), vkmsg::UM_FPGA_DOWNLOAD_NOTIFICATION, device_,
                            static_cast<platform::LPARAM>(value));
          return;
        }
        default:
          return;
      }
    }
    // Called after lock_ is released, because SendNextChunk takes that non-recursive mutex itself.
    if (sendChunk) SendNextChunk();
  VK_CATCH_VOID("FlashTransfer::HandleDownloadMessage()")
}

// chunkLock_ is held from choosing the offset until the send, so chunks leave in order. lock_ is
// taken only for the state changes and is free during file reading and sending. Code that needs
// both must take chunkLock_ first.
void FlashTransfer::SendNextChunk() {
  VK_TRY
    std::lock_guard<std::mutex> chunk(chunkLock_);
    uint32_t n = 0;
    uint32_t offset = 0;
    uint16_t counter = 0;
    {
      std::lock_guard<std::mutex> g(lock_);
      // True on the acknowledgement of the last chunk: nothing is left to send, and the long wait
      // for the burn begins.
      if (bytesSent_ >= image_.imageLength) {
        state_ = kCommitting;
        commitWait_ = Millis(IsRouterCardImage(image_.imageType) ? timing_.routerCommitWait : timing_.commitWait);
        waitTime_ = commitWait_;
        commitStart_ = Clock::now();
        WakeLocked(true);
        statusText_ = "Committing in device \"" + DeviceText() + "\". This could take several minutes. Please wait...";
        return;
      }
      if (finished_) {
        FailLocked("User terminated it.");
        return;
      }
      waitTime_ =
          timing_.chunkWait.count() > 0 ? Millis(timing_.chunkWait) : ChunkWaitFor(device_->IsSubEntity(), chunkSize_);
      WakeLocked(true);
      counter = ++chunkCounter_;
      // The last chunk may be shorter: 2500 bytes in chunks of 1024 go out as 1024, 1024 and 452.
      n = std::min(chunkSize_, image_.imageLength - bytesSent_);
      offset = bytesSent_;
    }

    // The buffer holds what is sent, never what the device asked for.
    std::ifstream file(imageFile_, std::ios::binary);
    if (!file) {
      std::lock_guard<std::mutex> g(lock_);
      FailLocked("Unable to open file " + imageFile_.string() + ", error = " + std::to_string(errno) + "\n");
      return;
    }
    std::vector<uint8_t> bytes(n);
    file.seekg(static_cast<std::streamoff>(kImageOffset) + offset);
    if (file) file.read(reinterpret_cast<char*>(bytes.data()), n);
    const auto got = static_cast<uint32_t>(std::max<std::streamsize>(0, file.gcount()));
    file.close();

    std::unique_ptr<P2Message> message;
    {
      std::lock_guard<std::mutex> g(lock_);
      lastRead_ = got;
      // The transfer may have ended while the file was being read without lock_.
      if (finished_) {
        FailLocked("User terminated it.");
        return;
      }
      // Without progress the same offset would be tried forever. A short but non-empty read is
      // sent as it is, and the next chunk continues after it.
      if (got == 0) {
        FailLocked("Unable to read file " + imageFile_.string());
        return;
      }
      message = P2Message::Create(P2Msg::FlashChunk, got + kChunkHead);
      uint8_t* payload = message->Data() + P2_HEADER_SIZE;
      platform::PutBE16(payload, counter);
      platform::PutBE32(payload + 2, got);
      std::copy(bytes.begin(), bytes.begin() + got, payload + kChunkHead);
      // An acknowledgement counts only in kSending, so the state too must change before the send.
      state_ = kSending;
      bytesSent_ += got;
    }
    // Bytes sent grows first: the acknowledgement may come back at once.
    device_->SendP2TCPMessage(std::move(message));
  VK_CATCH_VOID("FlashTransfer::SendNextChunk()")
}

// --- observers -------------------------------------------------------------------------------

bool FlashTransfer::IsFinished() const {
  std::lock_guard<std::mutex> g(lock_);
  return finished_;
}

bool FlashTransfer::IsFailed() const {
  std::lock_guard<std::mutex> g(lock_);
  return failed_;
}

int FlashTransfer::GetState() const {
  std::lock_guard<std::mutex> g(lock_);
  return state_;
}

std::string FlashTransfer::GetErrorText() const {
  std::lock_guard<std::mutex> g(lock_);
  return errorText_;
}

std::string FlashTransfer::GetStatusText() const {
  std::lock_guard<std::mutex> g(lock_);
  return statusText_;
}

uint32_t FlashTransfer::GetWaitTime() const {
  std::lock_guard<std::mutex> g(lock_);
  return waitTime_;
}

uint32_t FlashTransfer::GetChunkSize() const {
  std::lock_guard<std::mutex> g(lock_);
  return chunkSize_;
}

uint32_t FlashTransfer::GetBytesSent() const {
  std::lock_guard<std::mutex> g(lock_);
  return bytesSent_;
}

// Progress follows the clock, not the bytes. Sending starts at 20 and gains 40 over the estimate,
// so half the estimate shows 40; committing starts at 60, so 150,000 of 300,000 ms shows 80. A
// zero estimate adds nothing, which avoids a division by zero.
int FlashTransfer::ProgressAt(Clock::time_point now) const {
  std::lock_guard<std::mutex> g(lock_);
  auto elapsed = [now](Clock::time_point since) {
    return static_cast<uint64_t>(
        std::max<int64_t>(0, std::chrono::duration_cast<std::chrono::milliseconds>(now - since).count()));
  };
  auto clip = [](uint64_t v) { return static_cast<int>(std::min<uint64_t>(v, 100)); };
  switch (state_) {
    case kStarted:
      return 0;
    case kRequestSent:
      return 10;
    case kAccepted:
      return 20;
    case kSending:
      return clip(20 + (estimatedTransferTime_ ? elapsed(transferStart_) * 40 / estimatedTransferTime_ : 0));
    case kCommitting:
      return clip(60 + (commitWait_ ? elapsed(commitStart_) * 40 / commitWait_ : 0));
    default:
      return -1;
  }
}

}  // namespace VkSetting
