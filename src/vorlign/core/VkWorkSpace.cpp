#include "vorlign/core/VkWorkSpace.h"

#include <unistd.h>

#include <fstream>

#include "VorlignVersion.h"
#include "platform/Paths.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/VkException.h"

namespace fs = std::filesystem;

namespace {

void CreateFolder(const fs::path& p) {
  std::error_code ec;
  fs::create_directory(p, ec);  // one level; a failure shows at first use
}

}  // namespace

CVkWorkSpace* CVkWorkSpace::GetInstance() {
  // Never destroyed: the log and late threads may still read paths at exit.
  static CVkWorkSpace* instance = new CVkWorkSpace;
  return instance;
}

CVkWorkSpace::CVkWorkSpace() {
  VK_TRY
    GetVersionInfo();
    BuildPaths();
  VK_CATCH_VOID("CVkWorkSpace::CVkWorkSpace()")
}

CVkWorkSpace::~CVkWorkSpace() = default;

void CVkWorkSpace::BuildPaths() {
  fs::path program = GetModulePath();
  bdxFolder_ = program / "BDXFiles";
  bdxZip_ = bdxFolder_ / "BDXFiles.z__";

  fs::path data = GetDataFolderPath();
  if (data.empty()) data = program;
  workspaceFolder_ = data / "WorkSpace";
  workspaceFile_ = workspaceFolder_ / "WorkSpace.xml";
  layoutFile_ = workspaceFolder_ / "WorkspaceLayout.xml";
  systemAlarmFile_ = workspaceFolder_ / "SystemAlarm.xml";
  subnetFile_ = workspaceFolder_ / "Subnet.xml";
  sfpVenderFile_ = workspaceFolder_ / "SFPVender.xml";
  downloadRecordFile_ = workspaceFolder_ / "DownloadStatusRecord.ini";

  saveFolder_ = data / "Save";
  CreateFolder(saveFolder_);
  savedConfigsFolder_ = data / "SavedConfigs";
  CreateFolder(savedConfigsFolder_);
  templateFolder_ = data / "Template";
  CreateFolder(templateFolder_);
  logFolder_ = data / "VlgLog";
  CreateFolder(logFolder_);
  routerConfigsFolder_ = data / "RouterConfigs";
  curRouterConfigFolder_ = routerConfigsFolder_;

  snapshotFile_ = workspaceFolder_ / "snapshot.xml";
  helpFolder_ = program / "Help";

  tempFolder_ = data / "Tmp";
  CreateFolder(tempFolder_);
  frameFile_ = tempFolder_ / ".framefile";
  serialPortFile_ = tempFolder_ / ".serailportfile";
}

void CVkWorkSpace::GetVersionInfo() {
  VK_TRY
    programName_ = platform::ProgramFileName();
    fileVersion_ = VORLIGN_FILE_VERSION;
    buildNumber_ = VORLIGN_BUILD_NUMBER;
  VK_CATCH_VOID("CVkWorkSpace::GetVersionInfo()")
}

fs::path CVkWorkSpace::GetModulePath() {
  VK_TRY
    return platform::ProgramFolder();
  VK_CATCH_RETURN("CVkWorkSpace::GetModulePath()", fs::path())
}

fs::path CVkWorkSpace::GetDataFolderPath() {
  VK_TRY
    return platform::DataFolder();
  VK_CATCH_RETURN("CVkWorkSpace::GetDataFolderPath()", fs::path())
}

std::string CVkWorkSpace::GetActiveUser() {
  VK_TRY
    return platform::UserName();
  VK_CATCH_RETURN("CVkWorkSpace::GetActiveUser()", std::string())
}

bool CVkWorkSpace::CheckPath(const fs::path& path, bool isFolder) {
  std::error_code ec;
  return isFolder ? fs::is_directory(path, ec) : fs::is_regular_file(path, ec);
}

void CVkWorkSpace::SetSortTreeType(int key) {
  VK_TRY
    if (key == treeSortType_) {
      treeSortOrder_ = treeSortOrder_ == 1 ? 0 : 1;
    } else {
      treeSortOrder_ = 0;
    }
    treeSortType_ = key;
  VK_CATCH_VOID("CVkWorkSpace::SetSortTreeType()")
}

bool CVkWorkSpace::HasNoDeviceLoadArgument(const std::vector<std::string>& args) {
  for (const auto& a : args)
    if (a == "/n") return true;
  return false;
}

bool CVkWorkSpace::HasNoDeviceLoadArgument() const {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::vector<std::string> args;
  std::string arg;
  while (std::getline(in, arg, '\0')) args.push_back(arg);
  return HasNoDeviceLoadArgument(args);
}
