/*
 * Fixes the paths a run works with and carries the program's settings between the members here and
 * WorkSpace.xml. The constructor sets version and paths; LoadWorkSpace then reads the settings
 * element by element and chooses the device and alarm log files for the work mode; SaveWorkSpace
 * writes the whole file anew. A workspace file that cannot be read is marked as damaged, and that
 * mark, with the path of the copy kept, decides later whether saving may replace it. ReadElement
 * and SaveWorkSpace have to agree on element and attribute names, or a setting is lost at the next
 * start.
 */
#include "vorlign/core/VkWorkSpace.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cctype>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>

#include "VorlignVersion.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "vorlign/core/DamagedFile.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/UiServices.h"
#include "vorlign/core/VkAuthorityInterface.h"
#include "vorlign/core/VkDataLoader.h"
#include "vorlign/core/VkException.h"

namespace fs = std::filesystem;

namespace {

// Made with its parents (the data folder may not exist yet). A folder that
// cannot be made or written is said on standard error: the log may live in it.
void CreateFolder(const fs::path& p) {
  std::error_code ec;
  // An existing folder is no error here, so one that is there but cannot be written is found by
  // the access test below. The error code form does not throw on a file system error, and
  // BuildPaths can go on to the next folder.
  fs::create_directories(p, ec);
  if (ec) {
    std::fprintf(stderr, "Vorlign: cannot create the folder %s: %s\n", p.c_str(), ec.message().c_str());
  } else if (::access(p.c_str(), W_OK) != 0) {
    std::fprintf(stderr, "Vorlign: cannot write to the folder %s: %s\n", p.c_str(), std::strerror(errno));
  }
}

// Decimal conversion as the settings were always read: leading blanks, a
// sign, digits up to the first other character; no number gives 0.
int ToNumber(const std::string& text) {
  errno = 0;
  long v = std::strtol(text.c_str(), nullptr, 10);
  // Strtol itself stops at the limits of long, and these two tests bring the value down to int:
  // "3000000000" gives INT_MAX, "12abc" gives 12.
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

// Everything but "True", in any case, is off, "1" included. Together with FlagText a flag survives
// saving and loading, though any non-zero value comes back as 1.
int ToFlag(const std::string& text) { return platform::EqualsNoCase(text, "True") ? 1 : 0; }

const char* FlagText(int v) { return v != 0 ? "True" : "False"; }

// A numeric attribute that is missing (a file written by hand) leaves the
// setting as it is.
bool ReadNumber(const pugi::xml_node& e, const char* name, int& out) {
  // Only an absent attribute is left alone; one that is present but holds no number sets the value
  // to 0. The result says whether the attribute was there, so callers can check the range of a
  // value just read.
  pugi::xml_attribute a = e.attribute(name);
  if (!a) return false;
  out = ToNumber(a.value());
  return true;
}

// Attribute names must be XML names, or the file could not be read back.
bool IsXmlName(const std::string& name) {
  if (name.empty()) return false;
  // Bytes from 0x80 up are parts of UTF-8 characters and pass without being decoded. Digits, "-"
  // and "." may follow but not lead: "user-2" passes and "2nd" does not.
  auto nameStart = [](unsigned char c) { return std::isalpha(c) || c == '_' || c == ':' || c >= 0x80; };
  if (!nameStart(static_cast<unsigned char>(name[0]))) return false;
  for (unsigned char c : name)
    if (!(nameStart(c) || std::isdigit(c) || c == '-' || c == '.')) return false;
  return true;
}

// Why a workspace file that is there could not be read, in words for the user.
std::string ReadFailureReason(const fs::path& file, const std::string& parseError) {
  return vkfiles::ReadFailureReason(file, parseError, "it is not a workspace file");
}

constexpr const char* kNoAccessText =
    "Vorlign cannot start because it cannot access the Vorlign Workspace directory.  Possible causes are \r\nthat "
    "the Worksapce directory does not exisit or that you do not have sufficient priviilges to access it.\r\nEnsure "
    "that the directory exsits and run Vorlign as an administrator.";

}  // namespace

// The static is initialised once, even when several threads arrive together. Code that runs from
// the constructor must not call GetInstance, as entering the initialiser again is undefined.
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

// Files that come with the program hang below the program folder, and what a run writes hangs
// below the data folder. Each folder has to be set before the paths built from it. The device and
// alarm log files are absent here because they depend on the work mode, which is known only after
// loading.
void CVkWorkSpace::BuildPaths() {
  fs::path program = GetModulePath();
  bdxFolder_ = program / "BDXFiles";
  bdxZip_ = bdxFolder_ / "BDXFiles.z__";

  fs::path data = GetDataFolderPath();
  // Without a data folder everything goes beside the program; an empty path would make all the
  // folders below relative to the current directory.
  if (data.empty()) data = program;
  // Only named here, not created, unlike the save, template, log and temporary folders.
  // ReadWorkSpaceFile gives up with E_ABORT when it cannot be read and written.
  workspaceFolder_ = data / "WorkSpace";
  workspaceFile_ = workspaceFolder_ / "WorkSpace.xml";
  layoutFile_ = workspaceFolder_ / "WorkspaceLayout.xml";
  systemAlarmFile_ = workspaceFolder_ / "SystemAlarm.xml";
  alarmDefineFile_ = workspaceFolder_ / "AlarmDefine.xml";
  subnetFile_ = workspaceFolder_ / "Subnet.xml";
  audioMatrixCfgFile_ = workspaceFolder_ / "AudioMatrixCfg.dat";
  sfpVenderFile_ = workspaceFolder_ / "SFPVender.xml";
  downloadRecordFile_ = workspaceFolder_ / "DownloadStatusRecord.ini";

  saveFolder_ = data / "Save";
  CreateFolder(saveFolder_);
  savedConfigsFolder_ = platform::SavedConfigsFolder();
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
    // Built from whole strings: assigning the short literals directly trips a
    // false -Wrestrict of GCC 12 at -O3.
    fileVersion_ = std::string(VORLIGN_FILE_VERSION);
    buildNumber_ = std::string(VORLIGN_BUILD_NUMBER);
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
  // The error code form makes a missing or unreachable path answer false instead of throwing. The
  // kind has to match as well: a folder asked for as a file gives false.
  std::error_code ec;
  return isFolder ? fs::is_directory(path, ec) : fs::is_regular_file(path, ec);
}

// Choosing the current sort key again turns the order round, and a new key starts with order 0:
// from type 1 and order 0, key 1 gives order 1, key 1 again order 0, and key 2 then type 2 with
// order 0. The key is stored unchecked, but ReadElement accepts only 0 to 3, so another value
// comes back as 1 after a restart.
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
  // Linux lists the process's arguments here, each ended by a null byte, which is why getline
  // splits at '\0'. If the file cannot be opened the list stays empty and the answer is false.
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::vector<std::string> args;
  std::string arg;
  while (std::getline(in, arg, '\0')) args.push_back(arg);
  return HasNoDeviceLoadArgument(args);
}

// Has to run after workMode_ is set. Mode 1 gets its own device and alarm log files, so its data
// does not mix with that of the other modes.
void CVkWorkSpace::ChooseWorkModeFiles() {
  if (workMode_ == 1) {
    devicesFile_ = workspaceFolder_ / "VirtualDevices.xml";
    alarmLogFile_ = workspaceFolder_ / "VirtualAlarmLog.log";
  } else {
    devicesFile_ = workspaceFolder_ / "Devices.xml";
    alarmLogFile_ = workspaceFolder_ / "AlarmLog.log";
  }
}

// Passes on the result of ReadWorkSpaceFile: S_OK, E_ABORT without access to the folder, or E_FAIL
// for a missing or damaged file. The steps after reading the file do not depend on success, so a
// failed load still leaves a usable set of file paths.
HRESULT CVkWorkSpace::LoadWorkSpace() {
  HRESULT hr = ReadWorkSpaceFile();
  // The log opened before the file was read, with the default level: the
  // stored one applies from here on, and a stored 1 ("Network") never
  // survives into a new run, as when the log opens.
  if (hr == S_OK && this == GetInstance()) {
    CLogFile* log = CLogFile::GetInstance();
    if (log->GetLogLevel() == 1) log->SetLogLevel(2);
  }
  // Without a Configure element the run still gets the device database and
  // alarm log of its work mode, so what it finds is saved.
  if (devicesFile_.empty()) ChooseWorkModeFiles();
  // SaveWorkSpace writes nextWorkMode_ and not workMode_, so a mode chosen during the run takes
  // effect at the next start, while this run keeps the files it opened. Without this line a save
  // could store a mode that the file never held.
  nextWorkMode_ = workMode_;
  return hr;
}

HRESULT CVkWorkSpace::ReadWorkSpaceFile() {
  VK_TRY
    damaged_ = false;
    // A repeated load must not inherit the damage mark or the copy of an earlier one, because
    // CanSaveOverDamagedFile decides by these two.
    damagedCopy_.clear();
    // The users' texts are the file's: none when it has none.
    passwordMode_.clear();
    engineering_.clear();
    factory_.clear();
    // Write access is asked for already at loading, since the settings are saved into the same
    // folder. This is the one case that gives E_ABORT, which lets a caller tell it from a missing
    // or damaged file.
    if (::access(workspaceFolder_.c_str(), R_OK | W_OK) != 0) {
      UiServices().MessageBox(kNoAccessText, "Vorlign", MB_OK | MB_ICONERROR);
      return E_ABORT;
    }
    CVkDataLoader doc;
    if (!doc.HasDocument()) return E_FAIL;
    std::error_code ec;
    // Found out before parsing, because a failed Load alone does not tell a missing file from a
    // broken one.
    const bool present = fs::exists(workspaceFile_, ec);
    // A folder in its place is not parsed: the parser would take its size
    // for the length of a file.
    if (present && !fs::is_regular_file(workspaceFile_, ec))
      return KeepDamagedWorkSpace(ReadFailureReason(workspaceFile_, std::string()));
    if (!doc.Load(workspaceFile_)) {
      CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "CVkWorkSpace::LoadWorkSpace: Failed to load xml file: [%s]",
                                        workspaceFile_.c_str());
      // A missing file is not damage: no message appears, the defaults stay, and since damaged_ is
      // still false the next save may create the file.
      if (!present) return E_FAIL;  // a first start
      return KeepDamagedWorkSpace(ReadFailureReason(workspaceFile_, doc.GetParseError()));
    }
    pugi::xml_node workspace = doc.SelectSingleNode("workspace");
    if (!workspace) return KeepDamagedWorkSpace("it has no workspace element");
    // Checked before anything is read, so a damaged file leaves every default.
    for (pugi::xml_node child = workspace.first_child(); child; child = child.next_sibling())
      if (child.type() != pugi::node_element) return KeepDamagedWorkSpace("it holds text between its settings");
    // A second pass, begun only after the check above has gone through all children. Elements with
    // a name ReadElement does not know are skipped without an error.
    for (pugi::xml_node child = workspace.first_child(); child; child = child.next_sibling()) ReadElement(child);
    CLogFile::GetInstance()->WriteLog(LOG_TYPE_INFO, "End: CVkWorkSpace::LoadWorkSpace()");
    return S_OK;
  VK_CATCH_RETURN("CVkWorkSpace::LoadWorkSpace()", E_FAIL)
}

// Marks the file as damaged, tries to keep a copy and tells the user. It has to be called before
// ReadElement has changed a setting, because the message promises the defaults. It always gives
// E_FAIL, so the caller can return its result directly.
HRESULT CVkWorkSpace::KeepDamagedWorkSpace(const std::string& reason) {
  damaged_ = true;
  std::string error;
  // An empty path means that no copy could be made. Since damaged_ is already set, saving then
  // stays blocked until CanSaveOverDamagedFile manages to keep one.
  damagedCopy_ = vkfiles::KeepDamagedFile(workspaceFile_, "Workspace file", &error);
  std::string text = "The workspace file " + workspaceFile_.string() + " could not be read (" + reason + ").\n";
  if (!damagedCopy_.empty()) {
    text += "It is kept as " + damagedCopy_.string() + ".\n";
  } else {
    text += "It is left as it is (no copy of it could be kept" + (error.empty() ? std::string() : ": " + error) +
            "), and the settings of this run are not saved over it.\n";
  }
  text +=
      "Vorlign starts with the default settings: the password mode is off, and the users Engineering and Factory "
      "have their default passwords.";
  UiServices().MessageBox(text, kProgramTitle, MB_OK | MB_ICONWARNING);
  return E_FAIL;
}

// A damaged file is only replaced once a copy of it is kept (or it is gone).
bool CVkWorkSpace::CanSaveOverDamagedFile() {
  if (!damaged_ || !damagedCopy_.empty()) return true;
  std::error_code ec;
  // Exists also answers false when the question itself failed, for example for lack of permission,
  // so the error code must be clear as well before the file counts as gone.
  if (!fs::exists(workspaceFile_, ec) && !ec) return true;
  std::string error;
  // Tried again at each save, as the cause of the first failure, such as a full disk, may have
  // passed. Once a copy exists, later saves leave at the first test.
  damagedCopy_ = vkfiles::KeepDamagedFile(workspaceFile_, "Workspace file", &error);
  if (!damagedCopy_.empty()) return true;
  ReportSaveFailure("it could not be read at start and no copy of it could be kept" +
                    (error.empty() ? std::string() : ": " + error));
  return false;
}

void CVkWorkSpace::ReportSaveFailure(const std::string& reason) {
  vkfiles::ReportSaveFailure("The workspace file", workspaceFile_, reason, "The settings of this run are not kept.");
}

// Takes over one child of the workspace element. Numbers keep their present value when the
// attribute is absent, while flags and most texts are overwritten whenever their element is read.
void CVkWorkSpace::ReadElement(const pugi::xml_node& e) {
  const std::string tag = e.name();
  auto text = [&](const char* name) { return CVkDataLoader::GetAttribute(e, name); };
  if (tag == "DeviceTree") {
    ReadNumber(e, "display", treeDisplay_);
    ReadNumber(e, "Level", treeLevel_);
    // Read into a local first, so a value outside 0 to 3 is never stored: 7 becomes 1, and an
    // absent attribute changes nothing.
    int sort = treeSortType_;
    if (ReadNumber(e, "sort", sort)) treeSortType_ = (sort >= 0 && sort <= 3) ? sort : 1;
    ReadNumber(e, "sortorder", treeSortOrder_);
    showAlarmedDeviceInRed_ = ToFlag(text("ShowAlarmedDeviceInRed"));
    std::string blinking = text("ShowAlarmedBlinkingLight");
    // Without an attribute of its own the blinking light follows the red display, so that flag has
    // to be read first.
    showAlarmedBlinkingLight_ = blinking.empty() ? showAlarmedDeviceInRed_ : ToFlag(blinking);
    interfaceUseOldStyle_ = ToFlag(text("InterfaceUseOldStyle"));
  } else if (tag == "AlarmPane") {
    ReadNumber(e, "filter", alarmFilter_);
    showAlarmInRed_ = ToFlag(text("ShowAlarmInRed"));
  } else if (tag == "Options") {
    styleIni_ = text("StyleINI");
    ReadNumber(e, "RightToLeft", rightToLeft_);
  } else if (tag == "Configure") {
    ReadNumber(e, "WorkMode", workMode_);
    // Has to follow the reading of WorkMode, which decides between the two sets of files.
    ChooseWorkModeFiles();
    helpFileName_ = text("HelpFile");
    helpFile_ = helpFolder_ / helpFileName_;
    cardHelpFileName_ = text("CardHelp");
    // An empty name would make the path point at the help folder itself, so cardHelpFile_ is left
    // as it was.
    if (!cardHelpFileName_.empty()) cardHelpFile_ = helpFolder_ / cardHelpFileName_;
    ReadNumber(e, "MaxDiffBoards", maxDiffBoards_);
    // LogLevel_ is read and stored through load and assignment, and ReadNumber needs a plain int,
    // hence the local copy.
    int level = logLevel_.load();
    if (ReadNumber(e, "LogLevel", level)) logLevel_ = level;
    // The size must be positive: 0, a negative number or a text without a number becomes 20, while
    // an absent attribute keeps the present size.
    if (ReadNumber(e, "ParameterPackageSize", parameterPackageSize_) && parameterPackageSize_ <= 0)
      parameterPackageSize_ = 20;
    ReadNumber(e, "MessageMode", messageMode_);
    ReadNumber(e, "IgnoreDeviceXML", ignoreDeviceXml_);
  } else if (tag == "Authority") {
    passwordMode_ = text("PasswordMode");
    engineering_ = text("Engineering");
    factory_ = text("Factory");
    IVkAuthority* authority = VkAuthority();
    // The time-out is read only with password mode on, and AutoLogout only when the time-out is
    // not 0. SaveWorkSpace writes them under the same conditions, so both places have to change
    // together. The authority may be null, in which case neither is read.
    if (authority && authority->GetPasswordMode() != 0) {
      ReadNumber(e, "TimeOut", timeOut_);
      if (timeOut_ != 0) ReadNumber(e, "AutoLogout", autoLogout_);
    }
  }
}

HRESULT CVkWorkSpace::SaveWorkSpace() {
  VK_TRY
    if (!CanSaveOverDamagedFile()) return E_FAIL;
    CVkDataLoader doc;
    if (!doc.HasDocument()) return E_FAIL;
    pugi::xml_document& d = doc.Document();
    // The XML declaration is added by hand as a processing instruction, and the file is serialized
    // with format_no_declaration so that pugixml does not put a second one in front.
    pugi::xml_node pi = d.append_child(pugi::node_pi);
    pi.set_name("xml");
    pi.set_value("version='1.0' encoding='utf-8'");
    d.append_child(pugi::node_pcdata).set_value("\n");
    pugi::xml_node workspace = d.append_child("workspace");
    // Raw output adds no line breaks, so each element is followed by one here. Only white space
    // may be put between the elements: ReadWorkSpaceFile treats a text between them as damage.
    auto element = [&](const char* name) {
      pugi::xml_node e = workspace.append_child(name);
      workspace.append_child(pugi::node_pcdata).set_value("\n");
      return e;
    };
    auto number = [](pugi::xml_node& e, const char* name, int v) {
      // Pugixml copies the text into the document, so the temporary string may end with the
      // statement.
      e.append_attribute(name) = std::to_string(v).c_str();
    };
    auto flag = [](pugi::xml_node& e, const char* name, int v) { e.append_attribute(name) = FlagText(v); };
    auto text = [](pugi::xml_node& e, const char* name, const std::string& v) { e.append_attribute(name) = v.c_str(); };

    pugi::xml_node tree = element("DeviceTree");
    number(tree, "display", treeDisplay_);
    number(tree, "Level", treeLevel_);
    number(tree, "sort", treeSortType_);
    number(tree, "sortorder", treeSortOrder_);
    flag(tree, "ShowAlarmedDeviceInRed", showAlarmedDeviceInRed_);
    flag(tree, "ShowAlarmedBlinkingLight", showAlarmedBlinkingLight_);
    flag(tree, "InterfaceUseOldStyle", interfaceUseOldStyle_);

    pugi::xml_node alarm = element("AlarmPane");
    number(alarm, "filter", alarmFilter_);
    flag(alarm, "ShowAlarmInRed", showAlarmInRed_);

    pugi::xml_node options = element("Options");
    text(options, "StyleINI", styleIni_);
    number(options, "RightToLeft", rightToLeft_);

    pugi::xml_node configure = element("Configure");
    number(configure, "WorkMode", nextWorkMode_);
    text(configure, "HelpFile", helpFileName_);
    text(configure, "CardHelp", cardHelpFileName_);
    number(configure, "MaxDiffBoards", maxDiffBoards_);
    number(configure, "LogLevel", logLevel_.load());
    number(configure, "ParameterPackageSize", parameterPackageSize_);
    number(configure, "MessageMode", messageMode_);
    number(configure, "IgnoreDeviceXML", ignoreDeviceXml_);

    pugi::xml_node authority = element("Authority");
    text(authority, "PasswordMode", passwordMode_);
    text(authority, "Engineering", engineering_);
    text(authority, "Factory", factory_);
    IVkAuthority* auth = VkAuthority();
    // With password mode off, the file gets neither a time-out nor any entry from the user table;
    // with a time-out of 0 it gets the time-out alone.
    if (auth && auth->GetPasswordMode() != 0) {
      number(authority, "TimeOut", timeOut_);
      if (timeOut_ != 0) {
        number(authority, "AutoLogout", autoLogout_);
        for (const auto& [key, value] : auth->GetUserTable()) {
          // The built-in users' texts above are the stored ones, which the
          // authority updates when a password changes; its entry for a user
          // whose text is a word in place of a stored password holds the
          // settings' password and is made anew at every start.
          if (key == "Engineering" || key == "Factory") continue;
          // The throw leaves before anything is written, so a user key that cannot be an attribute
          // name makes the whole save fail and the file on disk stays as it was.
          if (!IsXmlName(key)) throw std::invalid_argument("user key is no attribute name");
          // An element must not hold the same attribute twice, or the file is no well-formed XML.
          // A key equal to a name already present therefore replaces its value instead of adding
          // another.
          pugi::xml_attribute a = authority.attribute(key.c_str());
          if (!a) a = authority.append_attribute(key.c_str());
          a = value.c_str();
        }
      }
    }

    // Cleared so that an error number left by an earlier call is not given as the reason when the
    // write fails without setting one.
    errno = 0;
    if (!platform::WriteFileAtomic(workspaceFile_,
                                   CVkDataLoader::Serialize(d, "", pugi::format_raw | pugi::format_no_declaration))) {
      ReportSaveFailure(vkfiles::WriteFailureReason(workspaceFile_, errno));
      return E_FAIL;
    }
    CLogFile::GetInstance()->WriteLog(LOG_TYPE_INFO, "End: CVkWorkSpace::SaveWorkSpace()");
    return S_OK;
  VK_CATCH_RETURN("CVkWorkSpace::SaveWorkSpace()", E_FAIL)
}
