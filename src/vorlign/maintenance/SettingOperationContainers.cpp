// The container work of the settings workers: the whole-system (.vws),
// system-controller (.vks) and audio-router (.vds) saves, their restores, and
// the controller uploads and downloads they wait for.
//
// Contents are built in memory (models and Pelto settings through memory
// archives, the settings XML through the loader's memory form); the container
// is written beside its target and put in place only when complete.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "corvane/model/Archive.h"
#include "corvane/model/SCCommonCfg.h"
#include "platform/DialogResults.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/SharedConstants.h"
#include "vorlign/core/UiServices.h"
#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkDeviceType.h"
#include "vorlign/devices/VkHASystemcontroller.h"
#include "vorlign/devices/VkOrvikHAPelto.h"
#include "vorlign/devices/VkSystemController.h"
#include "vorlign/maintenance/SettingContainerReader.h"
#include "vorlign/maintenance/SettingContainerWriter.h"
#include "vorlign/maintenance/SettingOperation.h"
#include "vorlign/maintenance/VkSettingLoader.h"

namespace VkSetting {

namespace {

// FailSave shows this text for every failed save. The more specific texts below go only to the
// event log.
constexpr const char* kNotSaved = "The file was not saved successfully.";
constexpr const char* kSaveSystemCompressError = "Save Whole System Error: Errors during compression of configuration.";
constexpr const char* kSaveControllerCompressError =
    "Save System Controller Error: Errors during compression of configuration.";
constexpr const char* kSaveOrvikCompressError = "Save Orvik Error: Errors during compression of configuration.";
constexpr const char* kRestoreInflateError =
    "Restore System Controller Error: Errors during de-compression of configuration.";
constexpr const char* kRestoreUnreadable =
    "Restore System Controller Error: The configuration in the file could not be read.";
constexpr const char* kRestoreDownloadError =
    "Restore System Controller Error: Failed download the configuration to device.";

// The text is passed as an argument to "%s", so a percent sign in it is never read as a format.
void LogEvent(const char* text) { CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "%s", text); }

// A container path names its folder; one without cannot be written or read.
bool HasFolder(const std::string& path) { return std::filesystem::path(path).has_parent_path(); }

// Null for a null device or for another type, so callers can pass row.Device() unchecked and test
// only the result.
std::shared_ptr<CVkHASystemcontroller> ControllerPair(const CVkDevicePtr& device) {
  if (!device || device->GetDeviceType() != DeviceType::HASystemController) return nullptr;
  return std::dynamic_pointer_cast<CVkHASystemcontroller>(device);
}

std::shared_ptr<CVkOrvikHAPelto> PeltoPair(const CVkDevicePtr& device) {
  if (!device || device->GetDeviceType() != DeviceType::OrvikHAPelto) return nullptr;
  return std::dynamic_pointer_cast<CVkOrvikHAPelto>(device);
}

// The view does not own the bytes: the vector must outlive every use of it.
std::string_view AsText(const std::vector<uint8_t>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Builds the entry name from the base IP text and the frame number, the same two values
// RestoreContainer passes to FindOrvik. A name over 95 characters would be cut to fit the buffer.
std::string OrvikEntryName(CVkOrvikHAPelto& pair) {
  char name[96];
  std::snprintf(name, sizeof(name), "%s - %d", pair.GetBaseIPText().c_str(), pair.GetFrameNumber());
  return name;
}

}  // namespace

// Progress steps of one controller of the whole-system and controller saves
// (100 in all, with the row's own 5).
const SettingOperation::ControllerSteps SettingOperation::kSystemSteps{35, 20, 5, 5, 25, 5, false};
// Filled by position in the order of the struct's fields: 40 + 10 + 10 + 5 + 20 + 10 = 95, and the
// 5 posted at the start of each row makes 100. A changed step must keep that sum, or the bar
// drifts from ProgressUpperBound.
const SettingOperation::ControllerSteps SettingOperation::kControllerSteps{40, 10, 10, 5, 20, 10, true};

// --- controllers --------------------------------------------------------------------

bool SettingOperation::FetchControllerConfiguration(const CVkDevicePtr& device) {
  VK_TRY
    auto pair = ControllerPair(device);
    auto active = pair ? pair->GetActiveSystemController() : nullptr;
    if (!active) return false;
    // Reset has to come before the request. After it, a fast upload could signal first and have
    // its signal wiped, and the wait would then run to its time-out.
    active->UploadDoneEvent().Reset();
    if (active->RequestConfigNoDlg() <= 0) return false;
    if (!active->UploadDoneEvent().Wait(controllerWaitMs_.load())) {
      CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "Time out when initialize configuration information from [%s]",
                                        active->GetIPAddress().c_str());
      return false;
    }
    active->UploadDoneEvent().Reset();
    // The event only tells that the transfer has ended; the transfer result tells whether it
    // worked.
    return active->GetTransferResult() != 0;
  VK_CATCH_RETURN("CDlgOperateSetting::FetchControllerConfiguration()", false)
}

bool SettingOperation::DownloadControllerConfiguration(const CVkDevicePtr& device) {
  VK_TRY
    auto pair = ControllerPair(device);
    auto active = pair ? pair->GetActiveSystemController() : nullptr;
    if (!active) return false;
    // A signal left by an earlier download must not end this one early.
    active->DownloadDoneEvent().Reset();
    if (active->StartConfigurationDownload() == 0) return false;
    if (!active->DownloadDoneEvent().Wait(controllerWaitMs_.load())) {
      CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "Time out during downloading configuration information to [%s]",
                                        active->GetIPAddress().c_str());
      return false;
    }
    active->DownloadDoneEvent().Reset();
    return active->GetTransferResult() != 0;
  VK_CATCH_RETURN("CDlgOperateSetting::DownloadControllerConfiguration()", false)
}

// Loads the blob twice: first into a trial model that decides whether it is acceptable, then into
// the pair's own model. A refused blob returns false before the pair's model is touched.
bool SettingOperation::LoadControllerBlob(const CVkDevicePtr& device, const std::string& blob) {
  auto pair = ControllerPair(device);
  std::shared_ptr<CSCCommonCfg> model = pair ? pair->GetConfiguration() : nullptr;
  if (!model) return false;
  // Borrows the blob's memory without copying it; both loads below read from this span.
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(blob.data()), blob.size());
  // First into a model of the same variant and limits off to the side: only
  // a configuration that loads whole reaches the pair's model.
  std::unique_ptr<CSCCommonCfg> trial = CSCCommonCfg::CreateConfiguration(model->GetConfigureVersion(), nullptr);
  if (!trial) return false;
  {
    auto lock = model->WorkerLock();
    trial->CopyFrom(model.get(), 1);
  }
  // The copy was needed for its variant and limits only. The copied contents are dropped here, so
  // what the trial holds afterwards comes from the blob.
  trial->ClearData();
  // A damaged blob can make the archive throw. That counts as unreadable, just like leftover
  // bytes: a 500-byte blob of which only 480 are read is refused.
  try {
    corvane::Archive in(bytes);
    trial->Serialize(in);
    // A record the reader had to drop would not reach the controller.
    if (in.Position() != bytes.size() || trial->GetLoadDrops().count > 0) return false;
  } catch (const std::exception&) {
    return false;
  }
  // Frees the trial before the real load, so that two full configurations are not kept longer than
  // needed.
  trial.reset();
  // Handed over as an upload's is: loaded under the model's worker lock. It
  // now differs from the controller until the download has ended.
  auto lock = model->WorkerLock();
  model->ClearData();
  corvane::Archive in(bytes);
  model->Serialize(in);
  model->SetModified(1);
  return true;
}

// --- saves ---------------------------------------------------------------------------

int SettingOperation::FailSave(const char* event) {
  // The log text is optional: callers pass one when compression failed and null for other
  // failures, which show the box alone.
  if (event != nullptr) LogEvent(event);
  UiServices().MessageBox(kNotSaved, "", MB_OK);
  return End(0);
}

// Gives an upper bound for the index check: SaveControllerRows may still skip a counted pair that
// has no model or whose upload fails. It takes lock_, a non-recursive mutex, so it must not be
// called with lock_ held.
int SettingOperation::CountCheckedControllers() const {
  std::lock_guard<std::mutex> g(lock_);
  int n = 0;
  for (const auto& row : rows_)
    if (row.checked && ControllerPair(row.Device())) ++n;
  return n;
}

// A pair counts only when both its matrix row and its own row are checked, the same filter
// SaveOrvikContainer uses. A checked matrix with three checked pairs and one unchecked gives 3; an
// unchecked matrix gives 0 whatever its children say.
int SettingOperation::CountCheckedPeltoPairs() const {
  std::lock_guard<std::mutex> g(lock_);
  int n = 0;
  for (const auto& row : rows_) {
    auto device = row.Device();
    if (!row.checked || !device || device->GetDeviceType() != DeviceType::OrvikMatrix) continue;
    for (const auto& child : row.children)
      if (child.checked && PeltoPair(child.Device())) ++n;
  }
  return n;
}

int SettingOperation::SaveControllerRows(SettingContainerWriter& writer, int& p, const ControllerSteps& steps) {
  // Rows() returns a copy, so check boxes changed during the run have no effect here, and lock_ is
  // not held through an upload that may take minutes.
  for (const SettingRow& row : Rows()) {
    // Each row moves the bar by 5, even one that is then skipped. Starting from 0, an unchecked
    // row ends at 5 and a saved row after it at 105.
    PostProgress(p += 5);
    if (cancel_.load()) {
      writer.Discard();
      return kRowsCancelled;
    }
    auto pair = row.checked ? ControllerPair(row.Device()) : nullptr;
    if (!pair) continue;
    std::shared_ptr<CSCCommonCfg> model = pair->GetConfiguration();
    if (model && !model->IsInitialized()) {
      if (steps.repostBeforeFetch) PostProgress(p);
      // A model that was never filled is uploaded from the active controller first. If that fails,
      // this controller is left out and the loop goes on with the next row.
      if (!FetchControllerConfiguration(pair)) continue;
      // Asked for again after the upload instead of relying on the pointer taken before it.
      model = pair->GetConfiguration();
    }
    if (!model) continue;
    PostProgress(p += steps.fetched);
    // The worker lock covers only the making of the image. Compression and writing work on this
    // private copy, so they do not hold up other users of the model.
    const std::vector<uint8_t> image = [&] {
      auto lock = model->WorkerLock();
      return model->StoreImage();
    }();
    PostProgress(p += steps.stored);
    PostProgress(p += steps.read);
    PostProgress(p += steps.bound);
    // The serial number is the entry's name and the key RestoreContainer later looks up with
    // FindName, so both sides must keep using the same value.
    const auto added = writer.Add(pair->GetSerialNumber(), AsText(image));
    if (added != SettingContainerWriter::AddResult::Ok) {
      writer.Discard();
      FailSave(added == SettingContainerWriter::AddResult::CompressFailed ? kSaveControllerCompressError : nullptr);
      return kRowsFailed;
    }
    PostProgress(p += steps.compressed);
    PostProgress(p += steps.added);
  }
  return kRowsWritten;
}

int SettingOperation::SaveSystemContainer() {
  const std::string path = GetPath();
  if (!HasFolder(path)) return End(0);
  // The bar continues from the parameter count, because the container steps come on top of the
  // parameters in the upper bound.
  int p = counter_.load();
  const CVkFrameSettingVector frames = GetFrameSettings();
  const CVkBfsSettingVector boxes = GetBfsSettings();
  const bool haveFrames = frames.GetFrameSettingCount() > 0;
  const bool haveBoxes = boxes.GetDorrinSettingCount() > 0;
  const std::string saveType(SettingSaveTypeNames[0]);
  std::string xml;
  // With neither frame nor box settings no XML entry is written, and the container holds
  // controllers alone.
  if (haveFrames || haveBoxes) {
    bool built = false;
    if (haveFrames && haveBoxes)
      built = CVkSettingLoader().WriteSettingToMemory(xml, frames, boxes, saveType);
    else if (haveFrames)
      built = CVkSettingLoader().WriteSettingToMemory(xml, frames, saveType);
    else
      built = CVkSettingLoader().WriteSettingToMemory(xml, boxes, saveType);
    if (!built) return FailSave();
  }
  // The settings XML takes one index entry of its own, so 1,023 controllers fit beside it and
  // 1,024 without it.
  const bool haveXml = haveFrames || haveBoxes;
  // The index holds at most 1,024 entries: refused before anything is written.
  if ((haveXml ? 1 : 0) + CountCheckedControllers() > VWS_FILE_TABLE::kMaxEntries) return FailSave();
  PostProgress(p += 5);
  SettingContainerWriter writer;
  if (!writer.Open(path)) return FailSave();
  if (haveXml) {
    const auto added = writer.Add(kVwsSettingEntryName, xml);
    if (added != SettingContainerWriter::AddResult::Ok) {
      writer.Discard();
      return FailSave(added == SettingContainerWriter::AddResult::CompressFailed ? kSaveSystemCompressError : nullptr);
    }
    PostProgress(p += 10);
    PostProgress(p += 5);
  } else {
    // Matches the 10 + 5 of the other branch. With the 5 posted before the file was opened, both
    // ways add the 20 that ProgressUpperBound allows for a whole-system save.
    PostProgress(p += 15);
  }
  // On kRowsFailed the user has already been told and the run ended through FailSave, so calling
  // it here would show a second box. The writer has been discarded in both cases.
  if (const int written = SaveControllerRows(writer, p, kSystemSteps); written != kRowsWritten)
    return written == kRowsCancelled ? 1 : 0;
  if (!writer.Commit()) return FailSave();
  UiServices().MessageBox("The file has been saved.", "", MB_OK);
  return End(1);
}

int SettingOperation::SaveControllerContainer() {
  const std::string path = GetPath();
  if (!HasFolder(path)) return End(0);
  // Checked before the writer opens, so a selection too large for the index leaves no file work to
  // undo.
  if (CountCheckedControllers() > VWS_FILE_TABLE::kMaxEntries) return FailSave();
  int p = counter_.load();
  SettingContainerWriter writer;
  if (!writer.Open(path)) return FailSave();
  if (const int written = SaveControllerRows(writer, p, kControllerSteps); written != kRowsWritten)
    return written == kRowsCancelled ? 1 : 0;
  if (!writer.Commit()) return FailSave();
  return End(1);
}

int SettingOperation::SaveOrvikContainer() {
  const std::string path = GetPath();
  if (!HasFolder(path)) return End(0);
  if (CountCheckedPeltoPairs() > VWS_FILE_TABLE::kMaxEntries) return FailSave();
  int p = counter_.load();
  SettingContainerWriter writer;
  if (!writer.Open(path)) return FailSave();
  // Every row adds 5 + 95 = 100, checked or not. Cancel is polled once per top-level row, so the
  // pairs of a matrix already begun are all handled first.
  for (const SettingRow& row : Rows()) {
    PostProgress(p += 5);
    if (cancel_.load()) {
      writer.Discard();
      return 1;
    }
    auto matrix = row.Device();
    if (row.checked && matrix && matrix->GetDeviceType() == DeviceType::OrvikMatrix) {
      for (const SettingRow& child : row.children) {
        auto pair = child.checked ? PeltoPair(child.Device()) : nullptr;
        if (!pair) continue;
        std::vector<uint8_t> settings;
        int stored = 0;
        {
          corvane::Archive ar(settings, corvane::Archive::kDefaultBufferSize);
          stored = pair->Serialize(ar);
          // Closed before the vector is used, so that bytes still in the archive's buffer reach
          // it.
          ar.Close();
        }
        // Zero means the pair stored nothing usable; it gets no entry and the save goes on.
        if (stored == 0) continue;
        const auto added = writer.Add(OrvikEntryName(*pair), AsText(settings));
        if (added != SettingContainerWriter::AddResult::Ok) {
          writer.Discard();
          return FailSave(added == SettingContainerWriter::AddResult::CompressFailed ? kSaveOrvikCompressError
                                                                                     : nullptr);
        }
      }
    }
    PostProgress(p += 95);
  }
  if (!writer.Commit()) return FailSave();
  return End(1);
}

// --- restores ------------------------------------------------------------------------

int SettingOperation::RestoreContainer(int p) {
  const std::string path = GetPath();
  if (!HasFolder(path)) return End(0);
  SettingContainerReader reader;
  // An unreadable or empty container ends the run before any device is touched.
  if (!reader.Open(path, false) || reader.Count() <= 0) return End(0);
  const bool orvik = code_ == 12 || code_ == 13;
  for (const SettingRow& row : Rows()) {
    // Each path through the loop adds 10 + 90 = 100 for its row, whether or not anything was
    // restored.
    PostProgress(p += 10);
    if (orvik) {
      auto matrix = row.Device();
      if (!row.checked || !matrix || matrix->GetDeviceType() != DeviceType::OrvikMatrix) {
        PostProgress(p += 90);
        continue;
      }
      for (const SettingRow& child : row.children) {
        auto pair = child.checked ? PeltoPair(child.Device()) : nullptr;
        if (!pair) continue;
        const int entry = reader.FindOrvik(pair->GetBaseIPText(), pair->GetFrameNumber());
        // A pair the file does not hold is passed over and does not count as a failure.
        if (entry < 0) continue;
        std::string settings;
        // An entry that cannot be read stops the whole restore, while pairs handled earlier keep
        // their restored settings.
        if (reader.ReadEntry(entry, settings) != SettingContainerReader::ReadResult::Ok) {
          LogEvent(kRestoreInflateError);
          return End(0);
        }
        corvane::Archive in(
            std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(settings.data()), settings.size()));
        // The same Serialize serves both directions: an archive over a vector stores, one over a
        // span loads. A failure here is only counted, and the remaining pairs are still tried;
        // EndRestore reports the count.
        if (pair->Serialize(in) == 0) {
          ++restoreFailures_;
          CLogFile::GetInstance()->WriteLog(LOG_TYPE_WARNING, "Failed to restore the settings of [%s]",
                                            OrvikEntryName(*pair).c_str());
        }
      }
      PostProgress(p += 90);
      continue;
    }
    auto pair = row.checked ? ControllerPair(row.Device()) : nullptr;
    const int entry = pair ? reader.FindName(pair->GetSerialNumber()) : -1;
    // Entry 0 is a valid index, so only a negative value means an unchecked row, another device
    // type or a serial number not in the file.
    if (entry >= 0) {
      std::string blob;
      if (reader.ReadEntry(entry, blob) != SettingContainerReader::ReadResult::Ok) {
        LogEvent(kRestoreInflateError);
        return End(0);
      }
      // The load must come before the download, which sends whatever the pair's model holds. When
      // the load is refused, nothing goes to the controller.
      if (!LoadControllerBlob(pair, blob)) {
        LogEvent(kRestoreUnreadable);
        return End(0);
      }
      // Waits for the controller to finish before the next row starts, so controllers are restored
      // one at a time. A failure or time-out ends the run and leaves later rows untouched.
      if (!DownloadControllerConfiguration(pair)) {
        LogEvent(kRestoreDownloadError);
        return End(0);
      }
    }
    PostProgress(p += 90);
  }
  // Closed first, so the container is not held open while EndRestore reports to the user.
  reader.Close();
  return EndRestore();
}

}  // namespace VkSetting
