#pragma once
// Moves one software image or EDID block to a Bremt box, or reads an EDID
// block back, over the box's console link: a console command, then small
// binary packets, each answered by a status. The worker of the download
// dialog runs it; the dialog only observes progress and texts and hands on
// the bytes the link receives (Feed, or the TCP transport's callback).
//
// Packet (PC to box): 0x03, big-endian u16 n + 3, the payload's byte sum,
// the payload (n bytes, its first byte the command).
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

class CVkDevice;
namespace VkCommunication {
class CVkCommunication;
struct IO_REQUEST;
}  // namespace VkCommunication

namespace VkSetting {

// Every wait and pause of a transfer; tests shorten them.
struct BremtTransferTiming {
  std::chrono::milliseconds replyWait{30000};
  std::chrono::milliseconds clearPause{3000};
  std::chrono::milliseconds finishPause{1500};
  std::chrono::milliseconds uploadStep{50};
};

// What the dialog is given for one transfer.
struct BremtTransferInputs {
  std::string path;               // software image; unused for EDID transfers
  bool applicationImage = false;  // a box application image (asks the address)
  int32_t imageType = 0;          // below 128 software, 128 EDID download, 129..131 EDID read
  bool serialMode = false;        // USB serial link; else TCP
  std::shared_ptr<CVkDevice> device;
  // The box's EDID buffer: sent from, or filled by a read. Not owned.
  uint8_t* edid = nullptr;
  size_t edidCapacity = 0;
  int32_t edidLength = 0;  // bytes to send or to read
};

// What the worker's end asks of the dialog.
struct BremtTransferHost {
  std::function<void(const std::string&)> showWarning;  // a failed download
  std::function<void(const std::string&)> showMessage;  // the modeless message
  std::function<void()> releaseDialog;                  // the box's current download dialog
};

class BremtTransfer {
 public:
  enum SendResult { kFailed = 0, kAccepted = 1, kDataReceived = 2, kReadEnded = 3 };
  enum RunResult { kDone = 0, kFailure = 1, kCancelled = 2, kAbandoned = 3 };

  static constexpr size_t kReplyCapacity = 4098;
  static constexpr size_t kRingSize = 0x4000;
  static constexpr int kProgressMax = 10000;
  static constexpr uint8_t kCmdAddress = 0x66;
  static constexpr uint8_t kCmdInit = 0x21;
  static constexpr uint8_t kCmdData = 0x24;
  static constexpr uint8_t kCmdStatus = 0x23;
  static constexpr uint8_t kCmdComplete = 0x55;
  static constexpr uint8_t kCmdAbort = 0xAA;
  static constexpr uint8_t kCmdAckRead = 0xCC;

  // The link is not owned and stays open while the transfer runs.
  BremtTransfer(BremtTransferInputs inputs, VkCommunication::CVkCommunication* link, BremtTransferTiming timing = {});
  ~BremtTransfer();
  BremtTransfer(const BremtTransfer&) = delete;
  BremtTransfer& operator=(const BremtTransfer&) = delete;

  // The worker's whole job: the transfer, then its last command and the
  // message to show. Returns the transfer's result.
  int Execute(const BremtTransferHost& host);

  // --- the steps (public for the tests) -------------------------------------------
  static std::vector<uint8_t> BuildPacket(std::span<const uint8_t> payload);
  SendResult SendPacket(std::span<const uint8_t> payload, bool answerWanted);
  // Takes the first n bytes of the replies, waiting at most the reply wait.
  bool GetDownloadDirectResponse(size_t n, std::vector<uint8_t>& out);
  bool WaitForEcho(const std::string& expected);
  bool QueryApplicationAddress(uint32_t& address);
  int RunDownload();
  bool CheckDownloadStatus();
  int RunUpload();
  void SendCompleteCommand(const BremtTransferHost& host);
  void SendAbortCommand(const BremtTransferHost& host);

  // The four address bytes as the box means them: hexadecimal characters,
  // else a big-endian binary value.
  static uint32_t ReadApplicationAddress(const uint8_t bytes[4]);
  // The refusal text of a download status; empty for 0xCC (accepted).
  static std::string DownloadStatusText(uint8_t status);

  // --- received bytes ----------------------------------------------------------------
  // Appends to the reply buffer under its lock; what does not fit is dropped
  // with one Warning line.
  void Feed(const uint8_t* bytes, size_t n);
  // TCP mode: makes this transfer the link's receive owner.
  void AttachTcp();
  static int32_t ReceiveCallback(void* owner, void* event);
  int32_t ReceiveBuff(VkCommunication::IO_REQUEST* request);

  // --- what the dialog observes --------------------------------------------------------
  void Cancel() { cancel_ = true; }
  bool IsCancelRequested() const { return cancel_.load(); }
  int GetProgress() const { return progress_.load(); }
  std::string GetStatusText() const;
  std::string GetErrorText() const;
  bool IsCompleted() const { return completed_.load(); }
  // Bytes received and not yet taken.
  size_t GetReplyCount();
  // The alias and IP address of the box ("" without one).
  const std::string& GetAlias() const { return alias_; }
  const std::string& GetIPAddress() const { return ip_; }

 private:
  bool IsDorrin() const;
  bool IsPalvey() const;
  bool IsRead() const { return inputs_.imageType > 128; }
  void SetStatus(const std::string& text);
  void SetError(const std::string& text);
  void Pause(std::chrono::milliseconds pause);
  std::string WithBox(const char* format) const;
  bool Write(const uint8_t* data, size_t n);
  // Empties the reply buffer and writes the bytes; a failed write sets the error text.
  bool Send(std::span<const uint8_t> bytes, const char* writeError);
  // Whether the EDID length fits the box's buffer; else sets the error text.
  bool EdidFitsBuffer();
  // Writes 0x02 and the console command, then waits for its echo (serial mode).
  bool SendConsoleCommand(const char* command);
  SendResult EvaluateStatus();

  const BremtTransferInputs inputs_;
  VkCommunication::CVkCommunication* const link_;
  const BremtTransferTiming timing_;
  const int32_t deviceType_;
  const std::string alias_;
  const std::string ip_;

  std::atomic<bool> cancel_{false};
  std::atomic<bool> completed_{false};
  std::atomic<int> progress_{0};
  std::atomic<bool> expectData_{false};
  mutable std::mutex textLock_;
  std::string status_;
  std::string error_;

  // The reply buffer and its count, under the reply lock.
  std::mutex replyLock_;
  std::condition_variable replyArrived_;
  std::array<uint8_t, kReplyCapacity> reply_{};
  size_t replyCount_ = 0;

  // TCP mode: the receive ring.
  std::unique_ptr<uint8_t[]> ring_;
  size_t ringWrite_ = 0;
  size_t ringRead_ = 0;
  std::atomic<bool> firstSend_{true};
};

}  // namespace VkSetting
