// Loading a configuration file from disk into the pair's model: a .cfg file
// whose length tells which variant wrote it (older variants are converted
// after the user agreed), or a configuration text file read by the
// maintenance tools' text reader.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "corvane/model/Archive.h"
#include "corvane/model/SCCommonCfg.h"
#include "corvane/model/SystemCtrlConfig_V1.h"
#include "corvane/model/SystemCtrlConfig_V2.h"
#include "platform/DialogResults.h"
#include "platform/Text.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/UiServices.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/devices/DeviceServices.h"
#include "vorlign/devices/VkHASystemcontroller.h"
#include "vorlign/devices/VkSystemController.h"

namespace {

// What a .cfg file of a given length does to a model of a given variant.
enum class LoadAction { Read, ConvertFromFirst, ConvertFromSecond, Refuse };

struct LengthRule {
  int variant;
  uint64_t length;  // 0: any length not named for the variant
  LoadAction action;
};

constexpr uint64_t kFirstA = 2917985, kFirstB = 2988007;
constexpr uint64_t kSecondA = 4800250, kSecondB = 4905376;

constexpr LengthRule kLengthRules[] = {
    {1, kFirstA, LoadAction::Read},
    {1, kFirstB, LoadAction::Read},
    {1, 0, LoadAction::Refuse},
    {2, kFirstA, LoadAction::ConvertFromFirst},
    {2, kFirstB, LoadAction::ConvertFromFirst},
    {2, kSecondA, LoadAction::Read},
    {2, kSecondB, LoadAction::Read},
    {2, 0, LoadAction::Refuse},
    {3, kFirstA, LoadAction::ConvertFromFirst},
    {3, kFirstB, LoadAction::ConvertFromFirst},
    {3, kSecondA, LoadAction::ConvertFromSecond},
    {3, kSecondB, LoadAction::ConvertFromSecond},
    {3, 0, LoadAction::Read},
    {4, 247728, LoadAction::Read},
    {4, 0, LoadAction::Refuse},
    {5, 309050, LoadAction::Read},
    {5, 0, LoadAction::Refuse},
};

// The rule for the file's length: its own, else the variant's rule for any
// other length.
LengthRule RuleFor(int variant, uint64_t length) {
  const LengthRule* fallback = nullptr;
  for (const auto& rule : kLengthRules) {
    if (rule.variant != variant) continue;
    if (rule.length == length) return rule;
    if (rule.length == 0) fallback = &rule;
  }
  return fallback ? *fallback : LengthRule{variant, 0, LoadAction::Refuse};
}

struct VariantTexts {
  int variant;
  const char* filterName;  // the first filter entry
  const char* mismatch;    // the refusal of a file of another length
};

constexpr VariantTexts kVariantTexts[] = {
    {1, "Saltor 2000 Config Files (*.cfg)", "The configuration file doesn't match with Tovik type."},
    {2, "Saltor 2000 Config Files (*.cfg)", "The configuration file doesn't match with Tovik type."},
    {3, "Saltor 3000 Config Files (*.cfg)", ""},
    {4, "Lunet Config Files (*.cfg)", "The configuration file doesn't match with Tarvo-Lunet type."},
    {5, "Saltor 1500 Config Files (*.cfg)", "The configuration file doesn't match with Melko type."},
};

const VariantTexts* TextsFor(int variant) {
  for (const auto& t : kVariantTexts)
    if (t.variant == variant) return &t;
  return nullptr;
}

constexpr const char* kTextFilterName = "Kalder Config Text Files (*.txt;*.dat)";
constexpr const char* kTextFilterPattern = "*.txt;*.dat";

constexpr const char* kConvertQuestion =
    "Old configuration found. Do you want to convert the configuration to the new format?\n"
    "                                          Note: The conversion will not change the file content before it is "
    "saved.";

// The text filter's files: .txt and .dat, in any case.
bool IsTextFile(const std::filesystem::path& path) {
  const std::string ext = path.extension().string();
  return platform::EqualsNoCase(ext, ".txt") || platform::EqualsNoCase(ext, ".dat");
}

// What the user is told of a text import that left lines out: the records
// not imported, and where reading stopped before the end of the file.
std::string ImportNotice(const std::string& path, const ConfigTextImport& imported) {
  std::string text;
  if (!imported.skippedLines.empty())
    text = std::to_string(imported.skippedLines.size()) + " lines of [" + path + "] were not imported (first: line " +
           std::to_string(imported.skippedLines.front()) + "); see the log.";
  if (imported.stopLine > 0) {
    if (!text.empty()) text += "\n";
    text += "Reading of [" + path + "] stopped at line " + std::to_string(imported.stopLine) +
            (imported.byteOrderMark
                 ? ": the file begins with a UTF-8 byte-order mark (the bytes EF BB BF), so that line does not begin "
                   "with \"(\". Save the file without the byte-order mark and load it again."
                 : ": a blank line, or a line that does not begin with \"(\", ends the records.") +
            " The rest of the file was not read.";
  }
  return text;
}

// The whole file, or why it cannot be read.
bool ReadWholeFile(const std::filesystem::path& path, std::vector<uint8_t>& bytes, std::string& reason) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    reason = std::make_error_code(std::errc::is_a_directory).message();
    return false;
  }
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    reason = std::generic_category().message(errno);
    return false;
  }
  uint8_t chunk[65536];
  size_t n = 0;
  while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
  const bool failed = std::ferror(file) != 0;
  const int error = errno;
  std::fclose(file);
  if (failed) reason = std::generic_category().message(error);
  return !failed;
}

// Reads the file's bytes into the model; false, with what is wrong, when the
// reading fails, the reader had to drop records (a file of the model's kind
// never holds one it cannot keep) or, for a file whose length no rule names,
// ends before the last byte (a named length is the model's own, whose tail
// older readers skip).
bool ReadsWhole(CSCCommonCfg& model, const std::vector<uint8_t>& bytes, bool toTheEnd, std::string& damage) {
  corvane::Archive ar{std::span<const uint8_t>(bytes)};
  try {
    model.Serialize(ar);
  } catch (const corvane::ArchiveException& e) {
    damage = e.cause() == corvane::ArchiveException::endOfFile ? "ends before the configuration does."
                                                               : std::string("could not be read (") + e.what() + ").";
    return false;
  }
  if (const CSCCommonCfg::LoadDrops& drops = model.GetLoadDrops(); drops.count > 0) {
    damage = "could not be read whole: " + drops.first +
             (drops.count > 1 ? ", and " + std::to_string(drops.count - 1) + " more" : std::string()) +
             ". It is damaged or of another kind.";
    return false;
  }
  if (toTheEnd && ar.Position() < bytes.size()) {
    damage = "holds " + std::to_string(bytes.size() - ar.Position()) +
             " bytes after the end of the configuration: it is damaged or of another kind.";
    return false;
  }
  return true;
}

}  // namespace

int CVkSystemController::LoadConfiguration() {
  VK_TRY
    std::shared_ptr<CVkHASystemcontroller> pair = GetPair();
    std::shared_ptr<CSCCommonCfg> model = pair ? pair->GetConfiguration() : nullptr;
    if (!model) {
      FailUpload();
      return 0;
    }
    const int variant = static_cast<int>(model->GetConfigureVersion());
    const VariantTexts* texts = TextsFor(variant);
    if (texts == nullptr) {
      FailUpload();
      return 0;
    }
    const std::string filter =
        std::string(texts->filterName) + "|*.cfg|" + kTextFilterName + "|" + kTextFilterPattern + "||";
    std::string chosen;
    if (!UiServices().OpenFileDialog("Open Configuration File...", filter,
                                     CVkWorkSpace::GetInstance()->GetCurRouterConfigPath().string(), chosen))
      return 0;
    const std::filesystem::path path(chosen);
    CVkWorkSpace::GetInstance()->SetCurRouterConfigPath(path.parent_path());

    if (IsTextFile(path)) {
      const ConfigTextImport imported = DeviceServices().ReadConfigurationText(*model, chosen);
      if (!imported.applied) {
        UiServices().MessageBox(imported.error, kProgramTitle, MB_OK);
        CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT,
                                          "Load Configuration Error: Failed open the configuration file.");
        FailUpload();
        return 0;
      }
      model->SetModified(1);
      model->SetImportedFromText(1);
      const std::string notImported = ImportNotice(chosen, imported);
      if (!notImported.empty()) UiServices().MessageBox(notImported, kProgramTitle, MB_OK);
    } else {
      // The model changes only once the whole file has been read: a file that
      // cannot be read, is refused, or ends early or late leaves it as it was.
      std::vector<uint8_t> bytes;
      std::string reason;
      if (!ReadWholeFile(path, bytes, reason)) {
        UiServices().MessageBox("Failed to read [" + chosen + "]: " + reason, kProgramTitle, MB_OK);
        CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT,
                                          "Load Configuration Error: Failed open the configuration file.");
        FailUpload();
        return 0;
      }
      const auto refuseDamaged = [&](const std::string& why) {
        UiServices().MessageBox(
            "The configuration file [" + chosen + "] " + why + " The configuration in memory was not changed.",
            kProgramTitle, MB_OK);
        CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "Load Configuration Error: [%s] %s", chosen.c_str(),
                                          why.c_str());
        FailUpload();
        return 0;
      };
      std::string damage;
      const LengthRule rule = RuleFor(variant, bytes.size());
      const bool toTheEnd = rule.length == 0;
      switch (rule.action) {
        case LoadAction::Refuse:
          UiServices().MessageBox(texts->mismatch, kProgramTitle, MB_OK);
          return 0;
        case LoadAction::Read: {
          // A trial read into a model of the same kind and limits first.
          std::unique_ptr<CSCCommonCfg> trial =
              CSCCommonCfg::CreateConfiguration(model->GetConfigureVersion(), nullptr);
          if (!trial) return refuseDamaged("could not be read (out of memory).");
          trial->CopyFrom(model.get(), 1);
          trial->ClearData();
          trial->SetUseOldInterface(model->GetUseOldInterface());
          if (!ReadsWhole(*trial, bytes, toTheEnd, damage)) return refuseDamaged(damage);
          model->ClearData();
          model->SetPathName(chosen);
          corvane::Archive ar{std::span<const uint8_t>(bytes)};
          model->Serialize(ar);
          model->SetPathName(chosen);
          // Now the same as its file: edits made before the load are gone.
          model->SetModified(0);
          break;
        }
        case LoadAction::ConvertFromFirst: {
          if (UiServices().MessageBox(kConvertQuestion, kProgramTitle, MB_YESNO | MB_ICONWARNING) != IDYES) return 0;
          auto* target = dynamic_cast<CSystemCtrlConfig_V2*>(model.get());
          if (target == nullptr) return 0;
          auto old = std::make_unique<CSystemCtrlConfig_V1>();
          if (!ReadsWhole(*old, bytes, toTheEnd, damage)) return refuseDamaged(damage);
          model->SetPathName(chosen);
          target->ConvertFromOldVersion(old.get());
          model->SetPathName(chosen);
          model->SetModified(1);
          break;
        }
        case LoadAction::ConvertFromSecond: {
          if (UiServices().MessageBox(kConvertQuestion, kProgramTitle, MB_YESNO | MB_ICONWARNING) != IDYES) return 0;
          auto old = std::make_unique<CSystemCtrlConfig_V2>();
          if (!ReadsWhole(*old, bytes, toTheEnd, damage)) return refuseDamaged(damage);
          model->SetPathName(chosen);
          model->CopyFrom(old.get(), 0);
          model->SetPathName(chosen);
          model->SetModified(1);
          break;
        }
      }
    }
    model->SetLoadedFromFile(1);
    CLogFile::GetInstance()->WriteLog(LOG_TYPE_INFO, "Finished loading configuration from a local file");
    transferResult_ = 1;
    SetUploadingConfigure(0);
    uploadDoneEvent_.Set();
    return 1;
  VK_CATCH_RETURN("CVkSystemController::LoadConfiguration()", 0)
}
