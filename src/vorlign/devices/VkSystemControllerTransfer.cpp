// Configuration transfer of a system controller: upload (Request, Init and
// Transmit bulk config from the controller), download (the model's image,
// zlib-compressed for class-4 pairs, sent as Init and Transmit bulk config)
// and the progress display both run under.
//
// Each controller keeps the block of its own download in memory, so that two
// downloads at once (two pairs) never hand one controller the other's block.
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>
#include <span>

#include "corvane/model/Archive.h"
#include "corvane/model/SCCommonCfg.h"
#include "platform/ByteOrder.h"
#include "platform/DialogResults.h"
#include "vorlign/core/EventCodes.h"
#include "vorlign/core/KovaCrc32.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/UiServices.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/devices/DeviceServices.h"
#include "vorlign/devices/VkHASystemcontroller.h"
#include "vorlign/devices/VkSystemController.h"

namespace {

// Deflate codes at most 258 bytes in two bits, so a block inflates to at most
// 1032 times its length: an announced image larger than that cannot come out
// of the block and is refused before anything is allocated.
constexpr uint64_t kMostInflation = 1032;

bool IsCompressedClass(int entityClass) { return entityClass == 4; }
bool IsTransferClass(int entityClass) { return entityClass == 4 || entityClass == 9 || entityClass == 13; }

// The SavedConfigs folder as the copy's name prefix (the name follows the
// folder text directly).
std::string SavedConfigsPrefix() {
  std::string folder = CVkWorkSpace::GetInstance()->GetSavedConfigsPath().string();
  if (!folder.empty() && folder.back() != '/') folder.push_back('/');
  return folder;
}

void EventLog(const char* text) { CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "%s", text); }

}  // namespace

// --- upload ----------------------------------------------------------------------------------

int CVkSystemController::RequestConfiguration(int mode) {
  VK_TRY
    if (CVkWorkSpace::GetInstance()->GetMainFrame() == 0 || RequestConfigNoDlg() < 0) {
      SetUploadingConfigure(0);
      return 0;
    }
    uploadDoneEvent_.Reset();
    return RunTransferDialog(mode != 0, mode) == 1 ? 1 : 0;
  VK_CATCH_RETURN("CVkSystemController::RequestConfiguration()", 0)
}

int CVkSystemController::RequestConfigNoDlg() {
  VK_TRY
    // Its answer is wanted again, also after an upload given up.
    uploadAnswer_ = UploadAnswer::Awaited;
    const uint8_t payload[2] = {0x01, 0x00};
    const int sent = SendPayload(P2Msg::RequestBulkConfig, payload, sizeof payload);
    transferProgress_ = 5;
    return sent < 0 ? sent : 1;
  VK_CATCH_RETURN("CVkSystemController::RequestConfigNoDlg()", 0)
}

bool CVkSystemController::GiveUpUpload() {
  UploadAnswer state = uploadAnswer_.load();
  while (state != UploadAnswer::Reading)
    if (state == UploadAnswer::GivenUp || uploadAnswer_.compare_exchange_weak(state, UploadAnswer::GivenUp))
      return true;
  return false;
}

bool CVkSystemController::DropsGivenUpAnswer(const char* message) {
  if (uploadAnswer_.load() != UploadAnswer::GivenUp) return false;
  CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT,
                                    "Upload Configuration: %s from controller [%s/%s] came after the upload was "
                                    "cancelled or timed out; dropped.",
                                    message, GetAlias().c_str(), GetIPAddress().c_str());
  return true;
}

void CVkSystemController::HandleInitBulkConfig(const P2MessageHeader&, const uint8_t* p, uint32_t n) {
  VK_TRY
    // Not acknowledged: the controller sends no configuration for it.
    if (DropsGivenUpAnswer("Init bulk config")) return;
    if (p == nullptr || n < 12 || CVkWorkSpace::GetInstance()->GetMainFrame() == 0) {
      FailUpload();
      return;
    }
    transferProgress_ = 15;
    std::shared_ptr<CSCCommonCfg> model = GetConfiguration();
    if (!model) return;
    {
      auto lock = model->WorkerLock();
      const platform::PayloadReader sizes(p, n);
      model->SetZippedSize(sizes.BE32(0));
      model->SetUnZippedSize(sizes.BE32(4));
      model->SetUnZippedCRC(sizes.BE32(8));
    }
    uint8_t ack[4];
    platform::PutBE32(ack, P2Msg::InitBulkConfig);
    if (SendPayload(P2Msg::Ack, ack, sizeof ack) < 0) {
      FailUpload();
      return;
    }
    transferProgress_ = 35;
    return;
  VK_CATCH_VOID("CVkSystemController::HandleInitBulkConfig()")
  FailUpload();
}

void CVkSystemController::HandleTransmitBulkConfig(const P2MessageHeader&, const uint8_t* p, uint32_t n) {
  // From here the upload can no longer be given up: its wait sees it end.
  UploadAnswer state = uploadAnswer_.load();
  do {
    if (state == UploadAnswer::GivenUp) {
      DropsGivenUpAnswer("Transmit bulk config");
      return;
    }
  } while (!uploadAnswer_.compare_exchange_weak(state, UploadAnswer::Reading));
  struct Read {
    std::atomic<UploadAnswer>& answer;
    ~Read() { answer = UploadAnswer::None; }
  } read{uploadAnswer_};
  VK_TRY
    if (CVkWorkSpace::GetInstance()->GetMainFrame() == 0) return;
    transferProgress_ = 45;
    std::shared_ptr<CVkHASystemcontroller> pair = GetPair();
    std::shared_ptr<CSCCommonCfg> model = pair ? pair->GetConfiguration() : nullptr;
    if (!pair || !model || (p == nullptr && n != 0)) {
      FailUpload();
      return;
    }
    const int entityClass = pair->GetEntityClass();
    if (!IsTransferClass(entityClass)) return;

    std::vector<uint8_t> unzipped;
    std::span<const uint8_t> image(p, n);
    if (IsCompressedClass(entityClass)) {
      if (n != model->GetZippedSize()) {
        EventLog("Upload Configuration Error: Size of data received != reported size.");
        FailUpload();
        return;
      }
      const uint32_t size = model->GetUnZippedSize();
      if (size > static_cast<uint64_t>(n) * kMostInflation) {
        EventLog("Upload Configuration Error: Errors during memory allocation.");
        FailUpload();
        return;
      }
      try {
        unzipped.resize(size);
      } catch (const std::bad_alloc&) {
        EventLog("Upload Configuration Error: Errors during memory allocation.");
        FailUpload();
        return;
      }
      transferProgress_ = 70;
      uLongf length = size;
      if (uncompress(unzipped.data(), &length, p, n) != Z_OK) {
        EventLog("Upload Configuration Error: Errors during de-compression of configuration.");
        FailUpload();
        return;
      }
      unzipped.resize(length);
      transferProgress_ = 75;
      if (ClsCrc32().Calculate(unzipped.data(), unzipped.size()) != model->GetUnZippedCRC()) {
        EventLog("Upload Configuration Error: CRC does not match reported CRC.");
        FailUpload();
        return;
      }
      image = std::span<const uint8_t>(unzipped);
    }
    transferProgress_ = 80;
    auto lock = model->WorkerLock();
    // The reader is bounded by the image: a short image ends the load with an
    // error and leaves the model as it was.
    try {
      corvane::Archive ar(image);
      model->LoadReplacing(ar);
    } catch (const corvane::ArchiveException&) {
      EventLog("Upload Configuration Error: The configuration received is incomplete.");
      FailUpload();
      return;
    }
    transferProgress_ = 90;
    transferProgress_ = 95;
    model->SetModified(0);
    model->SavetoFile(image.data(), static_cast<int>(image.size()), GetIPAddress(), SavedConfigsPrefix(), 1);
    model->SetModified(0);
    lock.unlock();
    unzipped.clear();
    unzipped.shrink_to_fit();
    CLogFile::GetInstance()->WriteLog(LOG_TYPE_INFO, "Finished uploading configuration from controller [%s/%s]",
                                      GetAlias().c_str(), GetIPAddress().c_str());
    PostSystemEvent(vkevent::ConfigurationUploaded, pair, "Finished uploading configuration.");
    transferResult_ = 1;
    SetUploadingConfigure(0);
    uploadDoneEvent_.Set();
    return;
  VK_CATCH_VOID("CVkSystemController::HandleTransmitBulkConfig()")
  FailUpload();
}

// --- download ---------------------------------------------------------------------------------

int CVkSystemController::StartConfigurationDownload() {
  VK_TRY
    std::shared_ptr<CVkHASystemcontroller> pair = GetPair();
    std::shared_ptr<CSCCommonCfg> model = pair ? pair->GetConfiguration() : nullptr;
    if (!model) return 0;
    {
      std::lock_guard<std::mutex> g(transferLock_);
      downloadBlock_.clear();
    }
    // Writing the image is no save: the model stays modified until the
    // controller acknowledged the block.
    auto lock = model->WorkerLock();
    const int modified = model->IsModified();
    transferProgress_ = 5;
    const std::vector<uint8_t> image = model->StoreImage();
    transferProgress_ = 10;
    transferProgress_ = 15;
    const uint32_t crc = ClsCrc32().Calculate(image.data(), image.size());
    model->SavetoFile(image.data(), static_cast<int>(image.size()), GetIPAddress(), SavedConfigsPrefix(), 0);
    if (model->IsModified() != modified) model->SetModified(modified);
    lock.unlock();
    CLogFile::GetInstance()->WriteLog(
        LOG_TYPE_INFO, "Vorlign saved a configuration copy sent to controller with IP [%s].", GetIPAddress().c_str());

    std::vector<uint8_t> block;
    if (IsCompressedClass(pair->GetEntityClass())) {
      uLongf length = compressBound(static_cast<uLong>(image.size()));
      block.resize(length);
      transferProgress_ = 20;
      if (compress(block.data(), &length, image.data(), static_cast<uLong>(image.size())) != Z_OK) return 0;
      block.resize(length);
      transferProgress_ = 30;
    } else {
      block = image;
    }
    const uint32_t blockLength = static_cast<uint32_t>(block.size());
    {
      std::lock_guard<std::mutex> g(transferLock_);
      downloadBlock_ = std::move(block);
    }
    transferProgress_ = 40;

    uint8_t init[14];
    platform::PutBE32(init, blockLength);
    platform::PutBE32(init + 4, static_cast<uint32_t>(image.size()));
    platform::PutBE32(init + 8, crc);
    platform::PutBE16(init + 12, 256);
    // Set before the send: the controller's answer may move the progress on
    // from a worker before the send returns here.
    transferProgress_ = 50;
    if (SendPayload(P2Msg::InitBulkConfig, init, sizeof init) < 0) {
      std::lock_guard<std::mutex> g(transferLock_);
      downloadBlock_.clear();
      return 0;
    }
    return 1;
  VK_CATCH_RETURN("CVkSystemController::StartConfigurationDownload()", 0)
}

void CVkSystemController::TransmitConfiguration() {
  VK_TRY
    std::vector<uint8_t> block;
    {
      std::lock_guard<std::mutex> g(transferLock_);
      block.swap(downloadBlock_);
    }
    if (block.empty()) {
      // No download of this controller prepared a block.
      CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "Can't open file %s, error = %u\n", "dnload.gz", 2u);
      FailDownload();
      return;
    }
    // 60 before the send, as for the init message: the acknowledgement may
    // come before the send returns (55 would be overwritten at once).
    transferProgress_ = 60;
    if (SendPayload(P2Msg::TransmitBulkConfig, block.data(), static_cast<uint32_t>(block.size())) < 0) {
      FailDownload();
      return;
    }
    return;
  VK_CATCH_VOID("CVkSystemController::TransmitConfiguration()")
  FailDownload();
}

void CVkSystemController::OnConfigurationDownloaded() {
  std::shared_ptr<CVkHASystemcontroller> pair = GetPair();
  std::shared_ptr<CSCCommonCfg> model = pair ? pair->GetConfiguration() : nullptr;
  if (!model) return;
  {
    auto lock = model->WorkerLock();
    model->SetModified(0);
  }
  transferProgress_ = 95;
  CLogFile::GetInstance()->WriteLog(LOG_TYPE_INFO, "Finished downloading configuration to controller [%s/%s]",
                                    GetAlias().c_str(), GetIPAddress().c_str());
  PostSystemEvent(vkevent::ConfigurationDownloaded, pair, "Finished downloading configuration.");
  transferResult_ = 1;
  downloadDoneEvent_.Set();
}

int CVkSystemController::DownloadConfiguration() {
  VK_TRY
    transferProgress_ = 0;
    downloadDoneEvent_.Reset();
    // The ping thread's checks would compete with the transfer.
    DeviceServices().StopPingThread();
    const int result = RunTransferDialog(false, 0);
    DeviceServices().StartPingThread();
    return result == 1 ? 1 : 0;
  VK_CATCH_RETURN("CVkSystemController::DownloadConfiguration()", 0)
}

int CVkSystemController::DownloadConfigurationNoDlg() { return StartConfigurationDownload() != 0 ? 1 : 0; }

intptr_t CVkSystemController::IsUploadingConfigure() const {
  std::lock_guard<std::mutex> g(transferLock_);
  return uploadingMarker_;
}

void CVkSystemController::SetUploadingConfigure(intptr_t marker) {
  std::lock_guard<std::mutex> g(transferLock_);
  uploadingMarker_ = marker;
}

// --- the progress display ----------------------------------------------------------------------

int CVkSystemController::WaitForConfigTransfer(bool upload, platform::Event* cancel, bool uploadWait) {
  VK_TRY
    if (!upload && StartConfigurationDownload() == 0) return 0;
    platform::Event& done = upload ? uploadDoneEvent_ : downloadDoneEvent_;
    const int64_t timeout = upload || uploadWait ? uploadTimeoutMs_.load() : downloadTimeoutMs_.load();
    bool ended = false;
    if (cancel == nullptr) {
      ended = done.Wait(timeout);
    } else {
      // The cancel event is watched between short waits on the finished one.
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout);
      for (;;) {
        if (done.Wait(10)) {
          ended = true;
          break;
        }
        // An answer being read is let finish: the model is never left half
        // replaced behind a cancelled upload.
        if (cancel->IsSet() && (!upload || GiveUpUpload())) {
          // Read just before the cancel took: it ended.
          if (upload && done.IsSet()) {
            ended = true;
            break;
          }
          cancel->Reset();
          transferResult_ = 0;
          if (upload) SetUploadingConfigure(0);
          return 0;
        }
        if (std::chrono::steady_clock::now() >= deadline) break;
      }
    }
    // Past the time-out, as for a cancel.
    while (!ended && upload && !GiveUpUpload()) ended = done.Wait(10);
    if (!ended && upload && done.IsSet()) ended = true;
    if (!ended) {
      CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT,
                                        upload ? "Time out when initializing configuration information from [%s]"
                                               : "Time out during downloading configuration information to [%s]",
                                        GetIPAddress().c_str());
      // A transfer that never ended leaves no earlier success behind.
      transferResult_ = 0;
      if (upload) SetUploadingConfigure(0);
      return 0;
    }
    done.Reset();
    return transferResult_.load() == 1 ? 1 : 0;
  VK_CATCH_RETURN("CDlgCfgUploadProgress::CheckInitEvent()", 0)
}

// Runs one prepared transfer under the progress dialog; a download shows its
// result, an upload when its caller asks. Without the main frame nothing
// starts.
int CVkSystemController::RunTransferDialog(bool upload, int mode) {
  VK_TRY
    if (CVkWorkSpace::GetInstance()->GetMainFrame() == 0) return 0;
    auto self = std::dynamic_pointer_cast<CVkSystemController>(shared_from_this());
    const bool showResult = upload ? mode != 0 : true;
    return DeviceServices().RunConfigTransfer(self, upload, showResult);
  VK_CATCH_RETURN("CVkSystemController::RunTransferDialog()", 0)
}
