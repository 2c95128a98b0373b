#pragma once
// Carries one firmware image to one P2 device and waits until the device has
// written it to flash. A worker thread sends the request and waits; the
// device's replies (on its protocol thread) send the chunks. The progress
// dialog only observes this object.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "vkshared/P2Records.h"
#include "vorlign/devices/DownloadRecords.h"
#include "vorlign/devices/VkP2Device.h"

namespace VkSetting {

// Every wait of a transfer; tests shorten or lengthen them.
struct FlashTransferTiming {
  std::chrono::milliseconds requestWait{120000};
  // Per chunk; zero: 600,000 ms for sub-entities, else the chunk size in ms.
  std::chrono::milliseconds chunkWait{0};
  std::chrono::milliseconds routerCommitWait{2700000};  // image types 16 to 23
  std::chrono::milliseconds commitWait{300000};
  std::chrono::milliseconds burnPause{5000};  // after "Flash burn cmpld"
};

class FlashTransfer {
 public:
  enum State { kStarted = 0, kRequestSent = 1, kAccepted = 2, kSending = 3, kCommitting = 4, kEnded = 5 };
  using Clock = std::chrono::steady_clock;

  FlashTransfer(std::shared_ptr<CVkP2Device> device, std::filesystem::path imageFile, const FLASH_IMAGE_INFO& image,
                FlashTransferTiming timing = {});
  // Stops and joins the worker.
  ~FlashTransfer();
  FlashTransfer(const FlashTransfer&) = delete;
  FlashTransfer& operator=(const FlashTransfer&) = delete;

  // Starts the worker (once).
  void Start();
  // The user's Cancel: the transfer ends as failed unless it already ended.
  void Cancel();
  // Waits for the worker without limit.
  void Join();

  // One reply as the sender received it: the whole message.
  void HandleDownloadMessage(const CVkP2Device* sender, const P2MessageHeader& message);
  void HandleDownloadMessage(const CVkP2Device* sender, uint32_t type, const uint8_t* payload, size_t length);

  bool IsFinished() const;
  bool IsFailed() const;
  int GetState() const;
  std::string GetErrorText() const;
  std::string GetStatusText() const;
  uint32_t GetWaitTime() const;
  uint32_t GetChunkSize() const;
  uint32_t GetBytesSent() const;
  const std::shared_ptr<CVkP2Device>& GetDevice() const { return device_; }

  // The bar position at the time (0..100), -1 to leave it as it is.
  int ProgressAt(Clock::time_point now) const;

  // The 18-byte request payload of the image.
  static P2FlashTransferRequest BuildRequest(const FLASH_IMAGE_INFO& image);
  // How long to wait for a chunk's acknowledgement and for the burn (ms).
  static uint32_t ChunkWaitFor(bool subEntity, uint32_t chunkSize);
  static uint32_t CommitWaitFor(uint32_t imageType);

 private:
  void Run();
  void OnTransferAccepted(uint32_t chunkSize);
  void SendNextChunk();
  void OnBurnCompleted();
  // Ends the transfer as failed with the text and wakes the worker. Needs lock_.
  void FailLocked(std::string text);
  void WakeLocked(bool goOn);
  std::string DeviceText() const;  // "description_address"

  const std::shared_ptr<CVkP2Device> device_;
  const std::filesystem::path imageFile_;
  const FLASH_IMAGE_INFO image_;
  const FlashTransferTiming timing_;
  const std::string deviceText_;

  mutable std::mutex lock_;
  std::condition_variable wakeCv_;
  bool wake_ = false;
  bool continue_ = false;
  bool finished_ = false;
  bool failed_ = false;
  bool cancelled_ = false;
  bool burnCompleted_ = false;
  bool stopping_ = false;
  int state_ = kStarted;
  uint32_t chunkSize_ = 0;
  uint32_t bytesSent_ = 0;
  uint32_t lastRead_ = 0;
  uint16_t chunkCounter_ = 0;
  uint32_t waitTime_ = 0;
  uint32_t estimatedTransferTime_ = 0;
  uint32_t commitWait_ = 0;
  Clock::time_point transferStart_{};
  Clock::time_point commitStart_{};
  std::string errorText_;
  std::string statusText_;
  // The device whose replies count: the one that wrote the request.
  const CVkP2Device* replySource_ = nullptr;
  std::shared_ptr<CVkP2Device> replySourceHold_;

  std::mutex chunkLock_;  // one chunk at a time
  std::thread worker_;
};

}  // namespace VkSetting
