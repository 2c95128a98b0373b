/*
 * Carries out one transfer with a Bremt box: a firmware image or EDID to the box, or an EDID read
 * from it. Execute() runs the download or upload sequence on the calling thread, and each step
 * sends a packet and then blocks until the reply buffer holds the expected bytes. Feed() fills
 * that buffer from the receiving side and wakes the waiter; on TCP the bytes arrive through
 * AttachTcp() and ReceiveBuff(). The reply buffer and the status texts have separate locks, and
 * progress and cancellation are exchanged while the sequence runs. AttachTcp() must come before
 * Execute() on a TCP link, as the first finished send starts the receives.
 */
#include "vorlign/maintenance/BremtTransfer.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <thread>

#include "platform/ByteOrder.h"
#include "platform/Sync.h"
#include "vorlign/communication/VkComEthernet.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/UnicodeSupport.h"
#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkDevice.h"
#include "vorlign/devices/VkDeviceType.h"

namespace VkSetting {

namespace bremttransfer {

// Bytes at the start of an image file that are not sent: the length is reckoned without them and
// reading begins behind them.
constexpr size_t kHeaderSize = 1024;
constexpr size_t kDorrinBlock = 292;
// Upper limit for a block size named by the box. It bounds the payload and keeps it well inside
// the packet's 16-bit length field.
constexpr size_t kLargestBlock = 4096;
constexpr const char* kTerminated = "The download operation has been terminated.";
constexpr const char* kSendError = "Some error has happened during sending message to device.";
constexpr const char* kTimedOut = "Timed Out - Waitting for response from the device";
constexpr const char* kShortFile = "The download file is shorter than its header says.";
constexpr const char* kEdidTooLong = "The EDID data is longer than the box's 128-byte EDID buffer.";

std::string Format(const char* format, ...) {
  char buffer[1024];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  if (n < 0) return {};
  // vsnprintf returns the length the full text would have had. A text of 1500 characters is
  // therefore cut to the 1023 that fit before the terminating zero.
  return std::string(buffer, std::min(static_cast<size_t>(n), sizeof buffer - 1));
}

struct StatusText {
  uint8_t status;
  const char* text;  // null: accepted
};

// The box's answers to a download's packets.
constexpr StatusText kDownloadStatuses[] = {
    {0xCC, nullptr},
    {0x77, "Device Rejected Download Request - BootLoader Requires Update First."},
    {0x11, "Device Rejected Download Request - Wrong File Type for Board!\n "},
    {0x13,
     "Device Rejected Download Request - Wrong File Type for Board!\nCannot download NE FPGA image to SL type "
     "board. "},
    {0x12,
     "Device Rejected Download Request - Wrong File Type for Board!\nThe FPGA image is made for the other "
     "variant of this board (SL or NE). "},
    {0x14,
     "Device Rejected Download Request - Wrong File Type for Board!\nThe FPGA image is made for the other "
     "variant of this board (SL or DL). "},
    {0x15,
     "Device Rejected Download Request - Wrong File Type for Board!\nThe FPGA image is made for the other "
     "variant of this board (NE or DL). "},
    {0x33, "Device Rejected Download Request - CRC Error."},
};

// The box's refusals of an EDID read.
constexpr StatusText kReadRefusals[] = {
    {0x77, "Device rejected upload request - Bad File Type."},
    {0x78, "Device rejected upload request - Monitor Not Connected."},
    {0x80, "Device Aborted Upload."},
};
constexpr uint8_t kStatusData = 0x24;
constexpr uint8_t kStatusReadEnded = 0x79;

int32_t TypeOf(const std::shared_ptr<CVkDevice>& device) { return device ? device->GetDeviceType() : 0; }

}  // namespace bremttransfer

// Type, alias and address are read from inputs_, since the parameter has been moved from by then;
// inputs_ must therefore stay declared ahead of them. The copies also keep the messages steady if
// the device is renamed during the transfer.
BremtTransfer::BremtTransfer(BremtTransferInputs inputs, VkCommunication::CVkCommunication* link,
                             BremtTransferTiming timing)
    : inputs_(std::move(inputs)),
      link_(link),
      timing_(timing),
      deviceType_(bremttransfer::TypeOf(inputs_.device)),
      alias_(inputs_.device ? inputs_.device->GetAlias() : std::string()),
      ip_(inputs_.device ? inputs_.device->GetIPAddress() : std::string()) {}

BremtTransfer::~BremtTransfer() {
  // A TCP link made for this transfer must not call back into it any more.
  if (ring_ && link_ != nullptr && link_->m_pOwner == this) {
    // Completions stop before the fields are cleared, because a running callback uses the owner
    // pointer. The owner test above leaves a link alone that someone else has taken over.
    link_->StopCompletions();
    link_->m_pOwner = nullptr;
    link_->m_pfnReceiveCallback = nullptr;
  }
}

bool BremtTransfer::IsDorrin() const {
  return deviceType_ == DeviceType::Dorrin || deviceType_ == DeviceType::EthernetDorrin;
}

bool BremtTransfer::IsPalvey() const {
  return deviceType_ == DeviceType::USBPalvey || deviceType_ == DeviceType::EthernetPalvey;
}

std::string BremtTransfer::GetStatusText() const {
  std::lock_guard<std::mutex> g(textLock_);
  return status_;
}

std::string BremtTransfer::GetErrorText() const {
  std::lock_guard<std::mutex> g(textLock_);
  return error_;
}

void BremtTransfer::SetStatus(const std::string& text) {
  std::lock_guard<std::mutex> g(textLock_);
  status_ = text;
}

void BremtTransfer::SetError(const std::string& text) {
  std::lock_guard<std::mutex> g(textLock_);
  error_ = text;
}

void BremtTransfer::Pause(std::chrono::milliseconds pause) {
  if (pause.count() > 0) std::this_thread::sleep_for(pause);
}

// The format must hold exactly two %s, for the alias and then the IP address.
std::string BremtTransfer::WithBox(const char* format) const {
  return bremttransfer::Format(format, alias_.c_str(), ip_.c_str());
}

// --- packets ------------------------------------------------------------------------------------

std::vector<uint8_t> BremtTransfer::BuildPacket(std::span<const uint8_t> payload) {
  // Layout: 0x03, a big-endian length, a checksum, the payload. The length counts everything after
  // the first byte, and the checksum is the payload's sum modulo 256. The payload 10 20 becomes 03
  // 00 05 30 10 20.
  std::vector<uint8_t> packet(payload.size() + 4);
  packet[0] = 0x03;
  platform::PutBE16(packet.data() + 1, static_cast<uint16_t>(payload.size() + 3));
  uint8_t sum = 0;
  for (uint8_t b : payload) sum = static_cast<uint8_t>(sum + b);
  packet[3] = sum;
  if (!payload.empty()) std::memcpy(packet.data() + 4, payload.data(), payload.size());
  return packet;
}

bool BremtTransfer::Write(const uint8_t* data, size_t n) {
  return link_ != nullptr && link_->Write(reinterpret_cast<const char*>(data), static_cast<int>(n)) == 0;
}

bool BremtTransfer::Send(std::span<const uint8_t> bytes, const char* writeError) {
  // The answer to this send starts the reply buffer.
  {
    std::lock_guard<std::mutex> g(replyLock_);
    // Emptied before the write, not after it: a quick answer could otherwise be thrown away, and
    // leftovers of an earlier answer could be taken for this one.
    replyCount_ = 0;
  }
  if (Write(bytes.data(), bytes.size())) return true;
  SetError(writeError);
  return false;
}

bool BremtTransfer::EdidFitsBuffer() {
  // The sign is tested before the cast, which would turn a negative length into a huge one.
  if (inputs_.edid != nullptr && inputs_.edidLength >= 0 &&
      static_cast<size_t>(inputs_.edidLength) <= inputs_.edidCapacity)
    return true;
  SetError(bremttransfer::kEdidTooLong);
  return false;
}

BremtTransfer::SendResult BremtTransfer::SendPacket(std::span<const uint8_t> payload, bool answerWanted) {
  if (!Send(BuildPacket(payload), bremttransfer::kSendError)) return kFailed;
  // Here kAccepted means only that the bytes were written; nothing has been heard from the box.
  if (!answerWanted) return kAccepted;
  return EvaluateStatus();
}

// An empty string stands for acceptance, so 0xCC gives "" and 0x33 the CRC text. A status outside
// the table still yields a text and thus counts as a refusal.
std::string BremtTransfer::DownloadStatusText(uint8_t status) {
  for (const bremttransfer::StatusText& entry : bremttransfer::kDownloadStatuses)
    if (entry.status == status) return entry.text != nullptr ? entry.text : std::string();
  return bremttransfer::Format("Device Rejected Download Request - Unknown Error with status code 0x%02x.", status);
}

BremtTransfer::SendResult BremtTransfer::EvaluateStatus() {
  std::vector<uint8_t> answer;
  if (!GetDownloadDirectResponse(2, answer)) return kFailed;
  // The answer is two bytes long and the second one decides; the first is not examined.
  const uint8_t status = answer[1];
  if (!IsRead()) {
    const std::string refusal = DownloadStatusText(status);
    if (refusal.empty()) return kAccepted;
    SetError(refusal);
    return kFailed;
  }
  // An EDID read: the data follow a 0x24 status while data are expected.
  if (status == bremttransfer::kStatusData && expectData_.load()) {
    // Only the two status bytes have been taken so far. If the box sent them together with 128
    // data bytes, those 128 now stand at the front of the buffer and the wait below ends at once.
    const size_t n = static_cast<size_t>(std::max(inputs_.edidLength, 0));
    std::vector<uint8_t> data;
    if (!GetDownloadDirectResponse(n, data)) return kFailed;
    if (inputs_.edid != nullptr && n <= inputs_.edidCapacity) std::memcpy(inputs_.edid, data.data(), n);
    return kDataReceived;
  }
  for (const bremttransfer::StatusText& entry : bremttransfer::kReadRefusals)
    if (entry.status == status) {
      SetError(entry.text);
      return kFailed;
    }
  // Unlike in a download, a status missing from the refusal table is accepted during a read.
  return status == bremttransfer::kStatusReadEnded ? kReadEnded : kAccepted;
}

// --- waiting for the box ------------------------------------------------------------------------

bool BremtTransfer::GetDownloadDirectResponse(size_t n, std::vector<uint8_t>& out) {
  std::unique_lock<std::mutex> g(replyLock_);
  // The condition is tested before sleeping and after each wake-up, so an answer that came early
  // or in several pieces is handled alike. The wait time covers the whole answer, not each piece.
  if (replyArrived_.wait_for(g, timing_.replyWait, [&] { return replyCount_ >= n; })) {
    out.assign(reply_.begin(), reply_.begin() + static_cast<std::ptrdiff_t>(n));
    // Bytes beyond the requested ones move to the front for the next call; source and target can
    // overlap, hence memmove.
    std::memmove(reply_.data(), reply_.data() + n, replyCount_ - n);
    replyCount_ -= n;
    return true;
  }
  std::string line =
      bremttransfer::Format("%s, Received string: count %d,", bremttransfer::kTimedOut, static_cast<int>(replyCount_));
  for (size_t i = 0; i < replyCount_; ++i) line += bremttransfer::Format(" %02X", reply_[i]);
  // The log line had to be built under the lock because it reads the buffer. The lock is released
  // before the error text is set and the log written, so the receiver is not held up.
  g.unlock();
  SetError(bremttransfer::kTimedOut);
  CLogFile::GetInstance()->WriteLog(LOG_TYPE_WARNING, "%s", line.c_str());
  return false;
}

// The echo has to stand at the very start of the buffer: other bytes in front of it make the wait
// run out. Bytes behind it are kept.
bool BremtTransfer::WaitForEcho(const std::string& expected) {
  std::unique_lock<std::mutex> g(replyLock_);
  const size_t n = expected.size();
  if (replyArrived_.wait_for(g, timing_.replyWait,
                             [&] { return replyCount_ >= n && std::memcmp(reply_.data(), expected.data(), n) == 0; })) {
    std::memmove(reply_.data(), reply_.data() + n, replyCount_ - n);
    replyCount_ -= n;
    return true;
  }
  g.unlock();
  SetError(bremttransfer::kTimedOut);
  return false;
}

size_t BremtTransfer::GetReplyCount() {
  std::lock_guard<std::mutex> g(replyLock_);
  return replyCount_;
}

void BremtTransfer::Feed(const uint8_t* bytes, size_t n) {
  if (bytes == nullptr || n == 0) return;
  size_t dropped = 0;
  {
    std::lock_guard<std::mutex> g(replyLock_);
    // Never more than the free room is copied, so the buffer cannot overflow; what does not fit is
    // dropped and reported below.
    const size_t take = std::min(n, kReplyCapacity - replyCount_);
    std::memcpy(reply_.data() + replyCount_, bytes, take);
    replyCount_ += take;
    dropped = n - take;
  }
  // Called after the lock is released, so that the woken thread can take it at once.
  replyArrived_.notify_all();
  if (dropped != 0)
    CLogFile::GetInstance()->WriteLog(LOG_TYPE_WARNING,
                                      "Reply from the box [%s] is longer than %d bytes: %d bytes dropped.", ip_.c_str(),
                                      static_cast<int>(kReplyCapacity), static_cast<int>(dropped));
}

// --- commands -----------------------------------------------------------------------------------

uint32_t BremtTransfer::ReadApplicationAddress(const uint8_t bytes[4]) {
  // The box may answer in characters or in binary. Four bytes that all lie in 0x30 to 0x7F are
  // read as hexadecimal text, anything else as a big-endian number: "0124" gives 0x124, which is
  // 292, and 00 00 04 00 gives 1024.
  const platform::PayloadReader in(bytes, 4);
  bool characters = true;
  for (size_t i = 0; i < 4; ++i)
    if (in.U8(i) < 0x30 || in.U8(i) > 0x7F) characters = false;
  if (!characters) return in.BE32(0);
  // Hexadecimal digits up to the first other character.
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i) {
    const char c = static_cast<char>(in.U8(i));
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    // Letters past F pass the range test above but end the number: "1G00" gives 1.
    if (digit < 0) break;
    value = value * 16 + static_cast<uint32_t>(digit);
  }
  return value;
}

bool BremtTransfer::QueryApplicationAddress(uint32_t& address) {
  const uint8_t payload[] = {kCmdAddress};
  if (!Send(BuildPacket(payload), "Some error has happened during getting the APP address.")) return false;
  CLogFile::GetInstance()->WriteLog(LOG_TYPE_INFO, "Bremt device to get the images physical addresses");
  std::vector<uint8_t> answer;
  // These four bytes are the address itself, with no status in front, so EvaluateStatus() is not
  // used here.
  if (!GetDownloadDirectResponse(4, answer)) return false;
  address = ReadApplicationAddress(answer.data());
  return true;
}

bool BremtTransfer::SendConsoleCommand(const char* command) {
  // 0x02, then the command line as the console takes it (at most 64 bytes).
  char line[64] = {};
  UNICODEtoASCIIBuffer(std::string(command) + "\r", line, sizeof line);
  std::vector<uint8_t> bytes{0x02};
  // strnlen stops at the end of the array even if the line fills it without a terminating zero.
  bytes.insert(bytes.end(), line, line + strnlen(line, sizeof line));
  if (!Send(bytes, "Error happened during sending message to device.")) return false;
  // The command goes out with a carriage return only, but its echo is awaited with carriage return
  // and line feed.
  return WaitForEcho(std::string(command) + "\r\n");
}

// The return value steers Execute(): kFailure goes with an error text for the user, kAbandoned and
// kCancelled lead to the abort command, and kDone to the complete command.
int BremtTransfer::RunDownload() {
  if (cancel_.load()) {
    SetError(bremttransfer::kTerminated);
    return kFailure;
  }
  const bool edid = inputs_.imageType == 128;
  if (!edid && inputs_.path.empty()) {
    SetError("No File.");
    return kFailure;
  }
  // The EDID goes from the box's buffer: never past its end.
  if (edid && !EdidFitsBuffer()) return kFailure;
  SetStatus(WithBox("Waiting for clearing the serial port data (%s - %s)..."));
  progress_ = 0;
  Pause(timing_.clearPause);
  SetStatus(WithBox("Ready to send the first download command string (%s - %s)..."));
  progress_ = 30;
  if (inputs_.serialMode && !SendConsoleCommand(edid ? "loadPrgm Edid" : "loadPrgm")) return kFailure;

  progress_ = 50;
  uint32_t address = 0;
  size_t block = 0;
  if (inputs_.applicationImage || IsPalvey()) {
    SetStatus(WithBox("Ready to get the application address (%s - %s)..."));
    if (!QueryApplicationAddress(address)) return kFailure;
    // For boxes other than a Dorrin the answer also sets the data bytes per packet: 512 gives
    // blocks of 512, a Palvey's 1 gives 1024, and anything above 4096 abandons the download. A
    // Dorrin uses 292 whatever the address, except that 1 or 2 abandons it as well.
    if (address == 0) {
      if (!IsDorrin()) return kAbandoned;
      block = bremttransfer::kDorrinBlock;
    } else if ((address == 1 || address == 2) && !IsPalvey()) {
      return kAbandoned;
    } else if (IsDorrin()) {
      block = bremttransfer::kDorrinBlock;
    } else if (address == 1) {
      block = 1024;
    } else {
      if (address > bremttransfer::kLargestBlock) return kAbandoned;
      block = address;
    }
  } else {
    if (!IsDorrin()) return kAbandoned;
    block = bremttransfer::kDorrinBlock;
  }

  // Cancellation is looked at between steps and after each answered packet, so a packet is never
  // cut in half.
  if (cancel_.load()) return kCancelled;
  progress_ = 80;
  std::ifstream file;
  int64_t length = 0;
  if (edid) {
    length = inputs_.edidLength;
  } else {
    file.open(inputs_.path, std::ios::binary);
    if (!file) return kAbandoned;
    file.seekg(0, std::ios::end);
    // A file of 5120 bytes leaves 4096 to send. One of 1000 bytes gives -24 and is refused as too
    // short.
    length = static_cast<int64_t>(file.tellg()) - static_cast<int64_t>(bremttransfer::kHeaderSize);
    if (length < 0) {
      SetError(bremttransfer::kShortFile);
      return kFailure;
    }
  }
  const uint32_t n = static_cast<uint32_t>(length);

  SetStatus(WithBox("Ready to send the initialization information (%s - %s)..."));
  // The first field is the address for a Dorrin or when no device was given; the other boxes get
  // the image type there.
  const uint32_t x = IsDorrin() || !inputs_.device ? address : static_cast<uint32_t>(inputs_.imageType);
  uint8_t init[9] = {kCmdInit};
  platform::PutBE32(init + 1, x);
  platform::PutBE32(init + 5, n);
  if (SendPacket(init, true) == kFailed) return kFailure;
  if (cancel_.load()) return kCancelled;

  SetStatus(WithBox("Transfering data (%s - %s)..."));
  progress_ = 100;
  if (!edid) file.seekg(static_cast<std::streamoff>(bremttransfer::kHeaderSize));
  std::vector<uint8_t> payload;
  uint32_t sent = 0;
  while (sent < n) {
    // An EDID goes out whole in one packet. A file is cut into blocks with a shorter last one:
    // 1000 bytes in blocks of 292 make 292, 292, 292 and 124.
    const uint32_t chunk = edid ? n : static_cast<uint32_t>(std::min<size_t>(block, n - sent));
    payload.assign(1, kCmdData);
    payload.resize(1 + chunk);
    if (edid) {
      std::memcpy(payload.data() + 1, inputs_.edid, chunk);
    } else {
      file.read(reinterpret_cast<char*>(payload.data() + 1), chunk);
      // The length was measured once at the start, so a file that shrinks or fails to read
      // meanwhile is caught here, before a partly filled block is sent.
      if (static_cast<uint32_t>(file.gcount()) != chunk) {
        SetError(bremttransfer::kShortFile);
        return kFailure;
      }
    }
    if (SendPacket(payload, true) == kFailed) return kFailure;
    if (cancel_.load()) return kCancelled;
    sent += chunk;
    // Runs from 100 to 10000, with 5050 at the halfway point, before the cap. The product is
    // formed in 64 bits because 32 would overflow after some 433,000 bytes sent.
    progress_ = static_cast<int>(std::min<uint64_t>(uint64_t{sent} * 9900 / n + 100, kProgressMax));
  }
  progress_ = kProgressMax;
  file.close();
  if (!CheckDownloadStatus()) return kFailure;
  SetStatus(WithBox(edid ? "Finshed Downloading EDID to Device(%s - %s)"
                         : "Finshed Download. Device(%s - %s) is restarting..."));
  Pause(timing_.finishPause);
  return kDone;
}

bool BremtTransfer::CheckDownloadStatus() {
  const uint8_t payload[] = {kCmdStatus};
  // In serial mode the two-byte packet status comes first and is consumed here; otherwise only the
  // three-byte result read below is expected.
  if (SendPacket(payload, inputs_.serialMode) == kFailed) return false;
  std::vector<uint8_t> answer;
  if (!GetDownloadDirectResponse(3, answer)) return false;
  if (answer[2] != 0x40) {
    SetError("The download status is not correct.");
    return false;
  }
  if (inputs_.serialMode) {
    // A bare byte without the packet frame. It goes through Write() rather than Send(), so the
    // reply buffer is not emptied.
    const uint8_t acknowledge = kCmdAckRead;
    if (!Write(&acknowledge, 1)) {
      SetError(bremttransfer::kSendError);
      return false;
    }
  }
  return true;
}

int BremtTransfer::RunUpload() {
  // The EDID read lands in the box's buffer: never past its end.
  if (!EdidFitsBuffer()) return kFailure;
  // Stays false through the init packet, so that a 0x24 in that answer is not taken for the start
  // of the data.
  expectData_ = false;
  SetStatus("Waiting for clearing the serial port data...");
  progress_ = 0;
  Pause(timing_.clearPause);
  progress_ = 50;
  if (inputs_.serialMode && !SendConsoleCommand("uploadData")) return kFailure;

  progress_ = 100;
  if (inputs_.applicationImage || IsPalvey()) {
    SetStatus("Ready to get the application address...");
    uint32_t address = 0;
    if (!QueryApplicationAddress(address)) return kFailure;
    // Address 0 is accepted from a Dorrin alone and 1 from a Palvey alone. No block size is
    // derived, as the EDID arrives in a single answer.
    if ((address == 0 && !IsDorrin()) || (address == 1 && !IsPalvey())) return kAbandoned;
  } else if (!IsDorrin()) {
    return kAbandoned;
  }

  progress_ = 150;
  SetStatus("Starting transfer...");
  uint8_t init[9] = {kCmdInit};
  platform::PutBE32(init + 1, static_cast<uint32_t>(inputs_.imageType));
  platform::PutBE32(init + 5, static_cast<uint32_t>(inputs_.edidLength));
  if (SendPacket(init, true) == kFailed) return kFailure;

  progress_ = 200;
  SetStatus("Transferring data...");
  // Must be set before the read command is sent, because EvaluateStatus() consults it when the
  // answer comes in.
  expectData_ = true;
  const uint8_t read[] = {kCmdData};
  const SendResult result = SendPacket(read, true);
  if (result == kFailed) return kFailure;
  if (result == kDataReceived) {
    expectData_ = false;
    const uint8_t acknowledge[] = {kCmdAckRead};
    if (SendPacket(acknowledge, true) == kFailed) return kFailure;
  }
  expectData_ = false;
  // The exchange with the box is over by now; these 33 steps only move the progress on.
  for (int position = 300; position <= 9900; position += 300) {
    progress_ = position;
    Pause(timing_.uploadStep);
  }
  return kDone;
}

void BremtTransfer::SendCompleteCommand(const BremtTransferHost& host) {
  if (host.releaseDialog) host.releaseDialog();
  const uint8_t payload[] = {kCmdComplete};
  SendPacket(payload, false);
  completed_ = true;
}

void BremtTransfer::SendAbortCommand(const BremtTransferHost& host) {
  if (host.releaseDialog) host.releaseDialog();
  const uint8_t payload[] = {kCmdAbort};
  SendPacket(payload, false);
}

int BremtTransfer::Execute(const BremtTransferHost& host) {
  int result = kFailure;
  VK_TRY
    CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "_Download_Thread started, thread id: 0x%04x",
                                      platform::CurrentThreadId());
    // A read ends here without a complete or abort command, and only a failure produces a message.
    if (IsRead()) {
      result = RunUpload();
      if (result == kFailure && host.showMessage)
        host.showMessage(bremttransfer::Format("Failed to upload. Error cause: %s\r\n", GetErrorText().c_str()));
      return result;
    }
    result = RunDownload();
    if (result == kDone) {
      SendCompleteCommand(host);
    } else if (result == kFailure) {
      if (host.showWarning)
        host.showWarning(bremttransfer::Format("Download Failed to [%s - %s]!\r\n%s\r\n", alias_.c_str(), ip_.c_str(),
                                               GetErrorText().c_str()));
    } else {
      if (host.showMessage) host.showMessage(bremttransfer::kTerminated);
      SendAbortCommand(host);
    }
    return result;
  VK_CATCH_RETURN("CVkDlgDownloadDnSoftware::DownloadThread()", kFailure)
}

// --- TCP receive --------------------------------------------------------------------------------

void BremtTransfer::AttachTcp() {
  if (link_ == nullptr) return;
  // A repeated call keeps the ring, since a posted receive may still be writing into it.
  if (!ring_) ring_ = std::make_unique<uint8_t[]>(kRingSize + 1);
  link_->m_pOwner = this;
  link_->m_pfnReceiveCallback = &BremtTransfer::ReceiveCallback;
}

int32_t BremtTransfer::ReceiveCallback(void* owner, void* event) {
  if (owner == nullptr) return 0;
  return static_cast<BremtTransfer*>(owner)->ReceiveBuff(static_cast<VkCommunication::IO_REQUEST*>(event));
}

int32_t BremtTransfer::ReceiveBuff(VkCommunication::IO_REQUEST* request) {
  VK_TRY
    auto* tcp = dynamic_cast<VkCommunication::CVkComEthernet*>(link_);
    if (request == nullptr || tcp == nullptr || !tcp->IsReady() || !ring_) return 0;
    if (request->kind == VkCommunication::IO_KIND_RECEIVE) {
      // len holds what remains of the request, so 1000 wanted with 900 remaining means that 100
      // bytes arrived.
      const size_t k = static_cast<size_t>(request->bytesWanted - static_cast<int32_t>(request->wsaBuf.len));
      // Must run before the write position moves on, because the new bytes lie at the old
      // position.
      Feed(ring_.get() + ringWrite_, k);
      ringWrite_ = (ringWrite_ + k) % kRingSize;
      ringRead_ = (ringRead_ + k) % kRingSize;
      request->wsaBuf.buf = reinterpret_cast<char*>(ring_.get() + ringWrite_);
      // The next receive asks only for the stretch up to the ring's end, so no single receive
      // wraps around; a filled stretch brings the position back to 0 through the modulo above.
      request->wsaBuf.len = static_cast<uint32_t>(kRingSize - ringWrite_);
      request->bytesWanted = static_cast<int32_t>(kRingSize - ringWrite_);
      tcp->PostReceive(request);
      return 0;
    }
    // A finished send; the first one starts the receives.
    if (firstSend_.exchange(false)) tcp->Read(reinterpret_cast<char*>(ring_.get()), static_cast<int>(kRingSize));
    // A remaining length means the send was partial: the rest is posted again, and the request is
    // completed only once nothing is left.
    if (request->wsaBuf.len != 0) return tcp->PostSend(request);
    tcp->CompleteSend(request);
    return 0;
  VK_CATCH_RETURN("CVkDlgDownloadDnSoftware::ReceiveBuff()", 0)
}

}  // namespace VkSetting
