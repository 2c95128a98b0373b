/*
 * Holds the program's catalogue of system event types: loads it from the file at filePath_, falls
 * back to the shipped one, saves it and answers lookups by event code. LoadSysAlarmDefine tells
 * apart a file that can be used, one that is absent and one that is unusable; for the last,
 * KeepDamagedCatalogue puts a copy aside, loads the shipped types and tells the user. If no copy
 * could be kept, writeRefused_ holds the reason and WriteSysAlarmDefine refuses to save until a
 * later load clears it. The file path has to be set before loading or saving.
 */
#include "vorlign/alarms/VkSystemAlarmDataManager.h"

#include <cerrno>
#include <string>
#include <system_error>

#include "platform/DialogResults.h"
#include "vorlign/core/DamagedFile.h"
#include "vorlign/core/EventMessageTable.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/UiServices.h"
#include "vorlign/core/VkException.h"

namespace VkAlarm {

CVkSystemAlarmDataManager* CVkSystemAlarmDataManager::GetInstance() {
  static CVkSystemAlarmDataManager instance;
  return &instance;
}

CVkSystemAlarmDataManager::CVkSystemAlarmDataManager() = default;

CVkSystemAlarmDataManager::~CVkSystemAlarmDataManager() = default;

// True only when the named file itself supplied event types. False also when the shipped ones were
// loaded in its place, so it does not mean that the container is empty.
bool CVkSystemAlarmDataManager::LoadSysAlarmDefine() {
  VK_TRY
    if (filePath_.empty()) return false;
    writeRefused_.clear();
    std::error_code ec;
    if (!std::filesystem::exists(filePath_, ec)) {
      CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT,
                                        "The system alarm file [%s] is missing: the event types Vorlign ships with "
                                        "are used.",
                                        filePath_.string().c_str());
      LoadShipped();
      return false;
    }
    std::string damage;
    // The loader appends, so only growth shows that this file listed anything: 0 before and 0
    // after means an empty catalogue.
    const int32_t before = container_.GetAlarmDataCount();
    // A folder in its place is not given to the parser.
    if (!std::filesystem::is_regular_file(filePath_, ec)) {
      damage = vkfiles::ReadFailureReason(filePath_, std::string(), "it is no file");
    } else if (!loader_.LoadAlarm(filePath_, container_, &damage)) {
      if (damage.empty()) damage = "it could not be read";
    } else if (container_.GetAlarmDataCount() == before) {
      // Every event would be dropped, run after run.
      damage = "it lists no event types";
    } else {
      return true;
    }
    KeepDamagedCatalogue(damage);
    return false;
  VK_CATCH_RETURN("CVkSystemAlarmDataManager::LoadSysAlarmDefine()", false)
}

bool CVkSystemAlarmDataManager::LoadShipped() {
  if (shippedPath_.empty()) return false;
  std::string reason;
  // A file that parses but leaves the container empty counts as a failure too.
  if (loader_.LoadAlarm(shippedPath_, container_, &reason) && container_.GetAlarmDataCount() > 0) return true;
  CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "The event types Vorlign ships with [%s] could not be read: %s",
                                    shippedPath_.string().c_str(), reason.empty() ? "none listed" : reason.c_str());
  return false;
}

void CVkSystemAlarmDataManager::KeepDamagedCatalogue(const std::string& damage) {
  std::string error;
  // The copy comes first because the write further down replaces the original.
  const std::filesystem::path copy = vkfiles::KeepDamagedFile(filePath_, "System alarm file", &error);
  const bool shipped = LoadShipped();
  std::string text = "The system alarm file " + filePath_.string() + " could not be read (" + damage + ")";
  if (copy.empty()) {
    // Nothing of the run is saved over what could not be kept.
    writeRefused_ = "it could not be read at start and no copy of it could be kept" +
                    (error.empty() ? std::string() : ": " + error);
    text +=
        " and is left as it is (no copy of it could be kept" + (error.empty() ? std::string() : ": " + error) + ").\n";
  } else {
    text += "; it was kept as " + copy.string() + ".\n";
    // Once kept, the file is the shipped one again, so the next start reads it.
    std::string why;
    // Runs only if the shipped types were read. This branch leaves writeRefused_ empty, so the
    // refusal meant for a file without a copy does not stop the write.
    if (shipped && !WriteSysAlarmDefine(&why))
      CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "The system alarm file [%s] was not replaced: %s",
                                        filePath_.string().c_str(), why.c_str());
  }
  text += shipped ? "Vorlign uses the event types it ships with, so events are still recorded."
                  : "The event types Vorlign ships with could not be read either: events are not recorded in this run.";
  // One message at the end gives the damage, what became of the file and which types are in use.
  UiServices().MessageBox(text, kProgramTitle, MB_OK | MB_ICONWARNING);
}

bool CVkSystemAlarmDataManager::WriteSysAlarmDefine(std::string* error) {
  VK_TRY
    auto refuse = [error](const std::string& why) {
      if (error) *error = why;
      return false;
    };
    if (filePath_.empty()) return refuse("no file is named");
    if (!writeRefused_.empty()) return refuse(writeRefused_);
    // An empty catalogue would drop every event, run after run.
    if (container_.GetAlarmDataCount() == 0) return refuse("there are no event types to save");
    // Cleared so that an error left from an earlier call is not reported as the reason if this
    // write fails.
    errno = 0;
    if (loader_.WriteAlarm(filePath_, container_)) return true;
    return refuse(vkfiles::WriteFailureReason(filePath_, errno));
  VK_CATCH_RETURN("CVkSystemAlarmDataManager::WriteSysAlarmDefine()", false)
}

int32_t CVkSystemAlarmDataManager::GetAlarmType(int32_t code) const {
  VK_TRY
    const CVkSystemAlarmData* data = container_.GetAlarmDataFromNumber(code);
    // An unlisted code gives 0, the same value as a definition whose type was never set, so the
    // two cannot be told apart here.
    return data ? data->GetAlarmType() : 0;
  VK_CATCH_RETURN("CVkSystemAlarmDataManager::GetAlarmType()", 0)
}

// Read from the event table and not from the catalogue, so texts do not depend on whether the
// types could be loaded.
std::string CVkSystemAlarmDataManager::GetAlarmText(int32_t code) const {
  VK_TRY
    return std::string(GetEventMessageFormat(code));
  VK_CATCH_RETURN("CVkSystemAlarmDataManager::GetAlarmText()", std::string())
}

std::string CVkSystemAlarmDataManager::GetAlarmDescription(int32_t code) const {
  VK_TRY
    return std::string(GetEventMessageDescription(code));
  VK_CATCH_RETURN("CVkSystemAlarmDataManager::GetAlarmDescription()", std::string())
}

int32_t CVkSystemAlarmDataManager::GetEventIndex(int32_t code) { return FindEventMessageIndex(code); }

}  // namespace VkAlarm
