/*
 * Tests how the workspace settings are read from and written to WorkSpace.xml, where the program's
 * folders and files lie, and what the user is told when something fails. The fixture gives each
 * test a workspace object of its own, but these objects normally share one data folder, so
 * TearDown removes the file and its damaged copies. Tests write XML directly, load it and read the
 * getters, or set values, save and parse the result. Message boxes are caught by a scripted UI
 * service, log lines are read back from the process log, and a fake authority decides whether
 * password mode is on.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "LogText.h"
#include "ScriptedUiServices.h"
#include "TestSupport.h"
#include "platform/Clock.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/UiServices.h"
#include "vorlign/core/VkAuthorityInterface.h"
#include "vorlign/core/VkWorkSpace.h"

namespace {

namespace fs = std::filesystem;

// A workspace of its own for each test (the program has only the singleton).
class TestWorkSpace : public CVkWorkSpace {
 public:
  // Construction already does work: the base class makes the working folders below the data
  // folder, which XDG_DATA_HOME names at that moment.
  TestWorkSpace() = default;
};

// The authority as the shell will provide it: password mode follows the
// workspace's PasswordMode text.
class FakeAuthority : public IVkAuthority {
 public:
  // One authority is registered at a time and the last one built wins; the destructor clears the
  // registration whoever holds it. The workspace is held by reference, so it has to be declared
  // before its authority and outlive it.
  explicit FakeAuthority(const CVkWorkSpace& ws) : ws_(ws) { SetVkAuthority(this); }
  ~FakeAuthority() override { SetVkAuthority(nullptr); }
  int GetPasswordMode() override {
    ++asked;
    // Only the exact text "On" counts as password mode, and the text is read from the workspace at
    // each call, so a change takes effect at once.
    return ws_.GetPasswordMode() == "On" ? 1 : 0;
  }
  std::map<std::string, std::string> GetUserTable() override { return users; }

  std::map<std::string, std::string> users;
  int asked = 0;

 private:
  const CVkWorkSpace& ws_;
};

// pugixml gives an empty text for an absent attribute, so this cannot tell absent from empty;
// tests that care look at the attribute itself.
std::string Attr(const pugi::xml_node& e, const char* name) { return e.attribute(name).value(); }

class WorkSpaceTest : public ::testing::Test {
 protected:
  void Write(const std::string& xml) { vktest::WriteAll(ws_.GetWorkSpacePath(), xml); }
  // The returned node is only a handle into doc, so the caller owns the document and keeps it
  // alive while using the node. If the file cannot be opened, the node is null and reads as empty.
  pugi::xml_node SavedElement(pugi::xml_document& doc, const char* name) {
    EXPECT_TRUE(doc.load_file(ws_.GetWorkSpacePath().c_str()));
    return doc.child("workspace").child(name);
  }
  // The copies kept of damaged files, oldest first.
  std::vector<fs::path> DamagedCopies() {
    std::vector<fs::path> copies;
    const std::string prefix = ws_.GetWorkSpacePath().filename().string() + ".damaged-";
    for (const auto& entry : fs::directory_iterator(ws_.GetWorkSpaceFolder()))
      if (entry.path().filename().string().rfind(prefix, 0) == 0) copies.push_back(entry.path());
    // Directory order is unspecified. Sorting by name puts a copy ending in "-2" behind the one it
    // extends, which the test of two starts in one second relies on.
    std::sort(copies.begin(), copies.end());
    return copies;
  }
  void TearDown() override {
    // remove_all and not remove, because some tests put a folder where the file belongs.
    fs::remove_all(ws_.GetWorkSpacePath());
    for (const fs::path& copy : DamagedCopies()) fs::remove(copy);
  }

  // The order of these members matters: the UI service is installed before the workspace is built
  // and, as members are destroyed in reverse order, taken away only after the workspace is gone.
  vktest::ScriptedUiServices ui_;
  vktest::ScopedUiServices scope_{ui_};
  TestWorkSpace ws_;
};

TEST_F(WorkSpaceTest, PathsFollowTheDataAndProgramFolders) {
  // The expectations are built from the environment and the running executable, so the test does
  // not depend on where it is run; Help and BDXFiles lie beside the program, the rest in the
  // user's data folder.
  fs::path data = fs::path(std::getenv("XDG_DATA_HOME")) / "Kova" / "Vorlign";
  fs::path program = fs::read_symlink("/proc/self/exe").parent_path();
  EXPECT_EQ(ws_.GetWorkSpaceFolder(), data / "WorkSpace");
  EXPECT_EQ(ws_.GetWorkSpacePath(), data / "WorkSpace" / "WorkSpace.xml");
  EXPECT_EQ(ws_.GetWorkspaceLayoutPath(), data / "WorkSpace" / "WorkspaceLayout.xml");
  EXPECT_EQ(ws_.GetSnapshotPath(), data / "WorkSpace" / "snapshot.xml");
  EXPECT_EQ(ws_.GetSystemAlarmPath(), data / "WorkSpace" / "SystemAlarm.xml");
  EXPECT_EQ(ws_.GetSubnetPath(), data / "WorkSpace" / "Subnet.xml");
  EXPECT_EQ(ws_.GetSFPVenderPath(), data / "WorkSpace" / "SFPVender.xml");
  EXPECT_EQ(ws_.GetDownloadRecordFile(), data / "WorkSpace" / "DownloadStatusRecord.ini");
  EXPECT_EQ(ws_.GetLogPath(), data / "VlgLog");
  EXPECT_EQ(ws_.GetSavePath(), data / "Save");
  EXPECT_EQ(ws_.GetSavedConfigsPath(), data / "SavedConfigs");
  EXPECT_EQ(ws_.GetTemplatePath(), data / "Template");
  EXPECT_EQ(ws_.GetRouterConfigsPath(), data / "RouterConfigs");
  EXPECT_EQ(ws_.GetCurRouterConfigPath(), ws_.GetRouterConfigsPath());
  EXPECT_EQ(ws_.GetTempPath(), data / "Tmp");
  EXPECT_EQ(ws_.GetFrameFilePath(), data / "Tmp" / ".framefile");
  EXPECT_EQ(ws_.GetSerialPortFilePath(), data / "Tmp" / ".serailportfile");
  EXPECT_EQ(ws_.GetBDXFilesPath(), program / "BDXFiles");
  EXPECT_EQ(ws_.GetBDXZipPath(), program / "BDXFiles" / "BDXFiles.z__");
  EXPECT_EQ(ws_.GetHelpPath(), program / "Help");
  EXPECT_EQ(ws_.GetAlarmDefinePath(), ws_.GetWorkSpaceFolder() / "AlarmDefine.xml");
  // The working folders are created; the router-configurations folder is not.
  for (const fs::path& p :
       {ws_.GetLogPath(), ws_.GetSavePath(), ws_.GetSavedConfigsPath(), ws_.GetTemplatePath(), ws_.GetTempPath()})
    EXPECT_TRUE(CVkWorkSpace::CheckPath(p, true)) << p;
  EXPECT_FALSE(fs::exists(ws_.GetRouterConfigsPath()));
  EXPECT_FALSE(CVkWorkSpace::CheckPath(ws_.GetLogPath(), false));
  EXPECT_EQ(ws_.GetProgramName(), "test_vorlign_core");
  EXPECT_FALSE(ws_.GetFileVersion().empty());
  EXPECT_FALSE(ws_.GetBuildNumber().empty());
}

TEST_F(WorkSpaceTest, MissingFileKeepsTheDefaults) {
  fs::remove(ws_.GetWorkSpacePath());
  // A file that is not there is a failed load but no damage: E_FAIL comes back without a message
  // box, as on a start before any save.
  EXPECT_EQ(ws_.LoadWorkSpace(), E_FAIL);
  EXPECT_TRUE(ui_.Boxes().empty());
  EXPECT_EQ(ws_.GetTreeSortType(), 1);
  EXPECT_EQ(ws_.GetTreeSortOrder(), 0);
  EXPECT_EQ(ws_.GetTreeDisplay(), 0);
  EXPECT_EQ(ws_.GetTreeLevel(), 0);
  EXPECT_EQ(ws_.GetStyleINI(), "OFFICE2007AQUA.INI");
  EXPECT_EQ(ws_.GetLogLevel(), 0);
  EXPECT_EQ(ws_.GetWorkMode(), 0);
  EXPECT_EQ(ws_.GetDownloadAutoContinue(), 1);
  EXPECT_EQ(ws_.GetMaxDiffBoards(), 1);
  EXPECT_EQ(ws_.GetParameterPackageSize(), 0);
  EXPECT_EQ(ws_.GetMainFrame(), 0u);
  EXPECT_EQ(ws_.IsAppClosing(), 0);
  // The run still gets the normal device database and alarm log.
  EXPECT_EQ(ws_.GetDevicesXMLPath(), ws_.GetWorkSpaceFolder() / "Devices.xml");
  EXPECT_EQ(ws_.GetAlarmLogPath(), ws_.GetWorkSpaceFolder() / "AlarmLog.log");
  std::string log = vktest::LogText();
  EXPECT_NE(log.find("CVkWorkSpace::LoadWorkSpace: Failed to load xml file: [" + ws_.GetWorkSpacePath().string() + "]"),
            std::string::npos);
}

TEST_F(WorkSpaceTest, MalformedFileOrNoWorkspaceElementFails) {
  for (const char* xml :
       {"<workspace><DeviceTree display=\"2\"></workspace>", "<other><DeviceTree display=\"2\"/></other>", ""}) {
    // The three inputs are a tag that is not closed, a well-formed file with another root element,
    // and no content at all; each counts as damaged and leaves display at its default instead of
    // 2.
    Write(xml);
    EXPECT_EQ(ws_.LoadWorkSpace(), E_FAIL) << xml;
    EXPECT_EQ(ws_.GetTreeDisplay(), 0) << xml;
    EXPECT_TRUE(ws_.IsWorkSpaceFileDamaged()) << xml;
  }
  EXPECT_EQ(ui_.Boxes().size(), 3u);  // one per damaged file
  // An empty workspace element is a valid file.
  Write("<workspace/>");
  EXPECT_EQ(ws_.LoadWorkSpace(), S_OK);
  EXPECT_FALSE(ws_.IsWorkSpaceFileDamaged());
  EXPECT_EQ(ui_.Boxes().size(), 3u);
}

TEST_F(WorkSpaceTest, TextInsideTheWorkspaceElementIsADamagedFile) {
  Write("<workspace><DeviceTree display=\"2\"/>stray<AlarmPane filter=\"3\"/></workspace>");
  EXPECT_EQ(ws_.LoadWorkSpace(), E_FAIL);
  EXPECT_EQ(ws_.GetTreeDisplay(), 0);  // nothing is read, not even before the stray text
  EXPECT_EQ(ws_.GetAlarmFilter(), 0);
  ASSERT_EQ(ui_.Boxes().size(), 1u);  // the damaged file's box, no report box
  EXPECT_NE(ui_.Boxes()[0].text.find("could not be read (it holds text between its settings)"), std::string::npos);
  EXPECT_EQ(vktest::LogText().find("FunctionName:CVkWorkSpace::LoadWorkSpace()"), std::string::npos);
}

// A file from the settings table, as a save writes it.
const std::string kWholeWorkspace =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<workspace>\n"
    "<DeviceTree display=\"2\" Level=\"1\" sort=\"0\" sortorder=\"1\" ShowAlarmedDeviceInRed=\"True\" "
    "ShowAlarmedBlinkingLight=\"True\" InterfaceUseOldStyle=\"False\"/>\n"
    "<AlarmPane filter=\"3\" ShowAlarmInRed=\"True\"/>\n"
    "<Options StyleINI=\"OFFICE2007BLUE.INI\" RightToLeft=\"0\"/>\n"
    "<Configure WorkMode=\"1\" HelpFile=\"Vorlign.chm\" CardHelp=\"\" MaxDiffBoards=\"4\" LogLevel=\"4\" "
    "ParameterPackageSize=\"20\" MessageMode=\"0\" IgnoreDeviceXML=\"0\"/>\n"
    "<Authority PasswordMode=\"c451ce71928e4d11d6dff6b94218fea5\" Engineering=\"2d52c22124aa5b0ac12f7db8a127e6dd\" "
    "Factory=\"a4bac0ea97d08ac04bd4589c9e88e02c\"/>\n"
    "</workspace>\n";

// A damaged file is kept aside with its bytes, the user is told which file
// and where the copy is, the run has the defaults (normal work, not the
// demonstration), and the save at close writes the file anew beside the copy.
TEST_F(WorkSpaceTest, DamagedFileIsKeptAsideAndSaid) {
  // The cases cut the whole file at the Authority element; 40 characters further lies inside the
  // value of PasswordMode, so the truncated file ends within a quoted attribute. The complete
  // elements before the cut must not be used either.
  const size_t authority = kWholeWorkspace.find("<Authority");
  const struct {
    const char* name;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"truncated inside Authority", kWholeWorkspace.substr(0, authority + 40), "("},
      {"empty", "", "(it is empty)"},
      {"stray text line", kWholeWorkspace.substr(0, authority) + "stray text\n" + kWholeWorkspace.substr(authority),
       "(it holds text between its settings)"},
      {"garbage", std::string("\x7f\x45\x4c\x46\x02\x01\x01\x00garbage\xff\xfe", 18), "("},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the file and the copy of the case before; the checks below expect exactly one copy.
    TearDown();
    ui_.Clear();
    Write(c.bytes);
    EXPECT_EQ(ws_.LoadWorkSpace(), E_FAIL);
    EXPECT_TRUE(ws_.IsWorkSpaceFileDamaged());
    const std::vector<fs::path> copies = DamagedCopies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ws_.GetDamagedWorkSpaceCopy(), copies[0]);
    EXPECT_EQ(vktest::ReadAll(copies[0]), c.bytes);
    EXPECT_EQ(vktest::ReadAll(ws_.GetWorkSpacePath()), c.bytes);  // not touched until the save
    ASSERT_EQ(ui_.Boxes().size(), 1u);
    const std::string text = ui_.Boxes()[0].text;
    EXPECT_EQ(text.rfind("The workspace file " + ws_.GetWorkSpacePath().string() + " could not be read ", 0), 0u)
        << text;
    EXPECT_NE(text.find(c.reason), std::string::npos) << text;
    EXPECT_NE(text.find("It is kept as " + copies[0].string() + ".\n"), std::string::npos) << text;
    EXPECT_NE(text.find("the password mode is off, and the users Engineering and Factory have their default "
                        "passwords."),
              std::string::npos)
        << text;
    EXPECT_EQ(ui_.Boxes()[0].type & 0xF0, MB_ICONWARNING);
    // Nothing of the file was taken: every setting has its default.
    EXPECT_EQ(ws_.GetTreeDisplay(), 0);
    EXPECT_EQ(ws_.GetAlarmFilter(), 0);
    EXPECT_EQ(ws_.GetLogLevel(), 0);
    EXPECT_EQ(ws_.GetWorkMode(), 0);
    EXPECT_EQ(ws_.GetDevicesXMLPath(), ws_.GetWorkSpaceFolder() / "Devices.xml");
    EXPECT_EQ(ws_.GetPasswordMode(), "");

    // Saving is allowed here because a copy was kept; where no copy can be kept, the save is
    // refused.
    EXPECT_EQ(ws_.SaveWorkSpace(), S_OK);
    EXPECT_EQ(vktest::ReadAll(copies[0]), c.bytes);
    EXPECT_EQ(ws_.LoadWorkSpace(), S_OK);
    EXPECT_FALSE(ws_.IsWorkSpaceFileDamaged());
    EXPECT_EQ(DamagedCopies().size(), 1u);
    EXPECT_EQ(ui_.Boxes().size(), 1u);
  }
}

// A second damaged start in the same second keeps a second copy: no copy is
// ever overwritten.
TEST_F(WorkSpaceTest, EveryDamagedStartKeepsItsOwnCopy) {
  // A fixed clock gives both loads the same second, so the two copies ask for the same name and
  // the second one has to take the suffix.
  platform::clock::ScopedSource clock([] { return std::chrono::system_clock::from_time_t(1700000000); });
  Write("<workspace>first");
  EXPECT_EQ(ws_.LoadWorkSpace(), E_FAIL);
  Write("<workspace>second");
  EXPECT_EQ(ws_.LoadWorkSpace(), E_FAIL);
  const std::vector<fs::path> copies = DamagedCopies();
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_EQ(vktest::ReadAll(copies[0]), "<workspace>first");
  EXPECT_EQ(vktest::ReadAll(copies[1]), "<workspace>second");
  EXPECT_EQ(copies[1].string(), copies[0].string() + "-2");
}

// A workspace file that cannot be read or copied (a folder where the file
// belongs) is said, left as it is, and never saved over.
TEST_F(WorkSpaceTest, FileThatCannotBeKeptIsNeverSavedOver) {
  const size_t logMark = vktest::LogText().size();
  fs::remove(ws_.GetWorkSpacePath());
  fs::create_directory(ws_.GetWorkSpacePath());
  // Content in the folder proves that it was neither emptied nor replaced, and makes a plain
  // remove of it fail.
  vktest::WriteAll(ws_.GetWorkSpacePath() / "inside", "kept");
  EXPECT_EQ(ws_.LoadWorkSpace(), E_FAIL);
  EXPECT_TRUE(ws_.IsWorkSpaceFileDamaged());
  // An empty path beside a set damage flag tells that no copy exists; this is the state in which
  // the save refuses.
  EXPECT_TRUE(ws_.GetDamagedWorkSpaceCopy().empty());
  ASSERT_EQ(ui_.Boxes().size(), 1u);
  EXPECT_EQ(ui_.Boxes()[0].text,
            "The workspace file " + ws_.GetWorkSpacePath().string() +
                " could not be read (it is a folder).\nIt is left as it is (no copy of it could be kept), and the "
                "settings of this run are not saved over it.\nVorlign starts with the default settings: the password "
                "mode is off, and the users Engineering and Factory have their default passwords.");
  EXPECT_EQ(ws_.SaveWorkSpace(), E_FAIL);
  ASSERT_EQ(ui_.Boxes().size(), 2u);
  EXPECT_EQ(ui_.Boxes()[1].text, "The workspace file " + ws_.GetWorkSpacePath().string() +
                                     " could not be saved (it could not be read at start and no copy of it could be "
                                     "kept).\nThe settings of this run are not kept.");
  EXPECT_EQ(vktest::ReadAll(ws_.GetWorkSpacePath() / "inside"), "kept");
  EXPECT_NE(vktest::LogText().substr(logMark).find("The workspace file " + ws_.GetWorkSpacePath().string() +
                                                   " could not be saved (it could not be read at start"),
            std::string::npos);
  // Once the user has moved it away, the next save writes the file.
  fs::remove_all(ws_.GetWorkSpacePath());
  // The refusal hangs on something being at the path, not on the damage alone: the same object
  // saves once the path is free.
  EXPECT_EQ(ws_.SaveWorkSpace(), S_OK);
  EXPECT_TRUE(fs::is_regular_file(ws_.GetWorkSpacePath()));
}

// A save that fails names the file and the reason in its box (no report
// box) and leaves what is there as it was.
TEST_F(WorkSpaceTest, FailedSaveNamesTheFileAndTheReason) {
  // Only what this test writes is read: the process log holds earlier tests' lines.
  const size_t logMark = vktest::LogText().size();
  Write("<workspace/>");
  // The good load matters: after a damaged one the save could fail with the message about the
  // unreadable start, and not with the reason "it is a folder".
  EXPECT_EQ(ws_.LoadWorkSpace(), S_OK);
  fs::remove(ws_.GetWorkSpacePath());
  fs::create_directory(ws_.GetWorkSpacePath());  // a folder where the file belongs
  ws_.SetAlarmFilter(2);
  EXPECT_EQ(ws_.SaveWorkSpace(), E_FAIL);
  ASSERT_EQ(ui_.Boxes().size(), 1u);
  EXPECT_EQ(ui_.Boxes()[0].text, "The workspace file " + ws_.GetWorkSpacePath().string() +
                                     " could not be saved (it is a folder).\nThe settings of this run are not kept.");
  EXPECT_EQ(ui_.Boxes()[0].type & 0xF0, MB_ICONERROR);
  EXPECT_TRUE(fs::is_directory(ws_.GetWorkSpacePath()));
  const std::string log = vktest::LogText().substr(logMark);
  EXPECT_NE(log.find("The workspace file " + ws_.GetWorkSpacePath().string() + " could not be saved (it is a folder)."),
            std::string::npos);
  EXPECT_EQ(log.find("FunctionName:CVkWorkSpace::SaveWorkSpace()"), std::string::npos);

  // A file that may not be written (only a user other than root is refused).
  fs::remove(ws_.GetWorkSpacePath());
  Write("<workspace/>");
  fs::permissions(ws_.GetWorkSpacePath(), fs::perms::owner_read);
  // Root may write whatever the permission bits say, so for root the refusal cannot be provoked
  // and the checks are left out.
  if (::geteuid() != 0) {
    EXPECT_EQ(ws_.SaveWorkSpace(), E_FAIL);
    ASSERT_EQ(ui_.Boxes().size(), 2u);
    EXPECT_EQ(ui_.Boxes()[1].text, "The workspace file " + ws_.GetWorkSpacePath().string() +
                                       " could not be saved (Permission denied).\nThe settings of this run are not "
                                       "kept.");
    EXPECT_EQ(vktest::ReadAll(ws_.GetWorkSpacePath()), "<workspace/>");
  }
  fs::permissions(ws_.GetWorkSpacePath(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(WorkSpaceTest, InaccessibleFolderAborts) {
  vktest::TempDir other;
  // ws has to be built after this, so that its folders lie in the temporary directory and not in
  // the shared data folder.
  vktest::ScopedEnv data("XDG_DATA_HOME", other.Path().string());
  TestWorkSpace ws;  // its data folder holds no WorkSpace folder
  // E_ABORT, unlike E_FAIL, means that the program cannot go on: the box speaks of no default
  // settings, only of why it cannot start.
  EXPECT_EQ(ws.LoadWorkSpace(), E_ABORT);
  ASSERT_EQ(ui_.Boxes().size(), 1u);
  EXPECT_EQ(ui_.Boxes()[0].text,
            "Vorlign cannot start because it cannot access the Vorlign Workspace directory.  Possible causes are "
            "\r\nthat the Worksapce directory does not exisit or that you do not have sufficient priviilges to access "
            "it.\r\nEnsure that the directory exsits and run Vorlign as an administrator.");
  EXPECT_EQ(ui_.Boxes()[0].type & 0xF0, MB_ICONERROR);
}

TEST(WorkSpaceFolders, WorkingFoldersAreMadeWithTheirParents) {
  vktest::TempDir home;
  // Neither "fresh" nor "share" exists, so the folders can only be made if missing parents are
  // made too.
  vktest::ScopedEnv data("XDG_DATA_HOME", (home.Path() / "fresh" / "share").string());
  ::testing::internal::CaptureStderr();
  TestWorkSpace ws;  // nothing of the data folder exists yet
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  for (const fs::path& folder :
       {ws.GetSavePath(), ws.GetSavedConfigsPath(), ws.GetTemplatePath(), ws.GetLogPath(), ws.GetTempPath()})
    EXPECT_TRUE(fs::is_directory(folder)) << folder;
}

TEST(WorkSpaceFolders, FolderThatCannotBeMadeIsSaidOnStandardError) {
  vktest::TempDir home;
  vktest::WriteAll(home / "file", "not a folder");
  // The data home is a plain file, so making a folder below it fails with ENOTDIR. This holds for
  // every user, root too, which withdrawn write permission would not.
  vktest::ScopedEnv data("XDG_DATA_HOME", (home.Path() / "file").string());
  ::testing::internal::CaptureStderr();
  TestWorkSpace ws;
  const std::string said = ::testing::internal::GetCapturedStderr();
  const std::string log = (home.Path() / "file" / "Kova" / "Vorlign" / "VlgLog").string();
  EXPECT_NE(said.find("Vorlign: cannot create the folder " + log + ": Not a directory"), std::string::npos) << said;
}

// The box's text reaches standard error when there is no log to hold it.
TEST(WorkSpaceFolders, HeadlessMessageBoxWithoutALogWritesToStandardError) {
  vktest::TempDir home;
  CLogFile* log = CLogFile::GetInstance();
  log->Close();
  // Both steps are needed: Close ends the open log, and the folder "missing" does not exist, so
  // the log cannot be opened anew.
  log->SetLogFile(home / "missing", "VlgLog");
  HeadlessUiServices headless;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(headless.MessageBox("the text", "Vorlign", MB_OK | MB_ICONERROR), IDOK);
  const std::string said = ::testing::internal::GetCapturedStderr();
  // The log goes back to its usual place before the checks, so later tests log again and the
  // second box below has a log to go to.
  log->SetLogFile(CVkWorkSpace::GetInstance()->GetLogPath(), "VlgLog");
  EXPECT_EQ(said, "Vorlign: the text\n");

  // With a log the box goes there only.
  ::testing::internal::CaptureStderr();
  headless.MessageBox("logged", "Vorlign", MB_OK);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

// One file holds both usable and odd values. Numbers are read from their leading digits ("12abc"
// is 12, "abc" is 0), flags are on for "True" in any mix of upper and lower case but not for
// "yes", and a sort value outside the range falls back to the default (7 becomes 1). The unknown
// element is ignored.
TEST_F(WorkSpaceTest, LoadRules) {
  Write(
      "<?xml version='1.0' encoding='utf-8'?>\n<workspace>\n"
      "<DeviceTree display=\"2\" sort=\"7\" sortorder=\"1\" ShowAlarmedDeviceInRed=\"true\" "
      "InterfaceUseOldStyle=\"yes\"/>\n"
      "<AlarmPane filter=\"12abc\" ShowAlarmInRed=\"TRUE\"/>\n"
      "<Options RightToLeft=\"abc\"/>\n"
      "<Configure WorkMode=\"1\" HelpFile=\"Vorlign.chm\" CardHelp=\"\" MaxDiffBoards=\"0\" LogLevel=\"4\" "
      "ParameterPackageSize=\"0\" MessageMode=\"1\" IgnoreDeviceXML=\"1\"/>\n"
      "<Unknown display=\"3\"/>\n"
      "</workspace>\n");
  EXPECT_EQ(ws_.LoadWorkSpace(), S_OK);
  EXPECT_EQ(ws_.GetTreeDisplay(), 2);
  EXPECT_EQ(ws_.GetTreeLevel(), 0);     // no Level attribute
  EXPECT_EQ(ws_.GetTreeSortType(), 1);  // 7 is no sort order
  EXPECT_EQ(ws_.GetTreeSortOrder(), 1);
  EXPECT_EQ(ws_.GetShowAlarmedDeviceInRed(), 1);
  EXPECT_EQ(ws_.GetShowAlarmedBlinkingLight(), 1);  // missing: follows ShowAlarmedDeviceInRed
  EXPECT_EQ(ws_.GetInterfaceUseOldStyle(), 0);      // "yes" is no "True"
  EXPECT_EQ(ws_.GetAlarmFilter(), 12);
  EXPECT_EQ(ws_.GetShowAlarmInRed(), 1);
  EXPECT_EQ(ws_.GetStyleINI(), "");  // missing text: the main frame uses its default
  EXPECT_EQ(ws_.GetRightToLeft(), 0);
  EXPECT_EQ(ws_.GetWorkMode(), 1);
  // WorkMode 1 is the demonstration: it has device and alarm files of its own, apart from those of
  // normal work.
  EXPECT_EQ(ws_.GetDevicesXMLPath(), ws_.GetWorkSpaceFolder() / "VirtualDevices.xml");
  EXPECT_EQ(ws_.GetAlarmLogPath(), ws_.GetWorkSpaceFolder() / "VirtualAlarmLog.log");
  EXPECT_EQ(ws_.GetHelpFileName(), "Vorlign.chm");
  EXPECT_EQ(ws_.GetHelpFilePath(), ws_.GetHelpPath() / "Vorlign.chm");
  EXPECT_TRUE(ws_.GetCardHelpFile().empty());
  EXPECT_EQ(ws_.GetMaxDiffBoards(), 1);
  EXPECT_EQ(ws_.GetLogLevel(), 4);
  EXPECT_EQ(ws_.GetParameterPackageSize(), 20);
  EXPECT_EQ(ws_.GetMessageMode(), 1);
  EXPECT_EQ(ws_.GetIgnoreDeviceXML(), 1);
  // MaxDiffBoards 0 reads as 1 but is saved as 0.
  EXPECT_EQ(ws_.SaveWorkSpace(), S_OK);
  pugi::xml_document doc;
  EXPECT_EQ(Attr(SavedElement(doc, "Configure"), "MaxDiffBoards"), "0");
}

// The counterpart of the fallback in LoadRules: with the attribute present, its own False wins
// over the True beside it.
TEST_F(WorkSpaceTest, BlinkingLightReadOnItsOwnWhenPresent) {
  Write(
      "<workspace><DeviceTree ShowAlarmedDeviceInRed=\"True\" ShowAlarmedBlinkingLight=\"False\" Level=\"1\"/>"
      "<Configure CardHelp=\"Cards.chm\"/></workspace>");
  EXPECT_EQ(ws_.LoadWorkSpace(), S_OK);
  EXPECT_EQ(ws_.GetShowAlarmedDeviceInRed(), 1);
  EXPECT_EQ(ws_.GetShowAlarmedBlinkingLight(), 0);
  EXPECT_EQ(ws_.GetTreeLevel(), 1);
  EXPECT_EQ(ws_.GetCardHelpFile(), ws_.GetHelpPath() / "Cards.chm");
  EXPECT_EQ(ws_.GetDevicesXMLPath(), ws_.GetWorkSpaceFolder() / "Devices.xml");
}

// The comparison is byte for byte, so it fixes element and attribute order, the line breaks
// between elements and the quoting. Settings with no text are written as empty attributes; TimeOut
// and AutoLogout are absent because password mode is off.
TEST_F(WorkSpaceTest, SavedFileHasTheElementsAndAttributesInOrder) {
  EXPECT_EQ(ws_.SaveWorkSpace(), S_OK);
  EXPECT_EQ(vktest::ReadAll(ws_.GetWorkSpacePath()),
            "<?xml version='1.0' encoding='utf-8'?>\n"
            "<workspace>"
            "<DeviceTree display=\"0\" Level=\"0\" sort=\"1\" sortorder=\"0\" ShowAlarmedDeviceInRed=\"False\" "
            "ShowAlarmedBlinkingLight=\"False\" InterfaceUseOldStyle=\"False\"/>\n"
            "<AlarmPane filter=\"0\" ShowAlarmInRed=\"False\"/>\n"
            "<Options StyleINI=\"OFFICE2007AQUA.INI\" RightToLeft=\"0\"/>\n"
            "<Configure WorkMode=\"0\" HelpFile=\"\" CardHelp=\"\" MaxDiffBoards=\"0\" LogLevel=\"0\" "
            "ParameterPackageSize=\"0\" MessageMode=\"0\" IgnoreDeviceXML=\"0\"/>\n"
            "<Authority PasswordMode=\"\" Engineering=\"\" Factory=\"\"/>\n"
            "</workspace>");
  std::string log = vktest::LogText();
  EXPECT_NE(log.find("] End: CVkWorkSpace::SaveWorkSpace()\r\n"), std::string::npos);
}

// The values set first, WorkMode aside, must survive three steps: a load of a file that does not
// mention them, a save, and a load into a fresh object. The help file names come from that first
// file.
TEST_F(WorkSpaceTest, EverySettingRoundTrips) {
  FakeAuthority authority(ws_);
  // Engineering is also a built-in user; the entry is here to show that the table's text neither
  // replaces the workspace's own nor adds a second attribute.
  authority.users = {{"Operator", "op-text"}, {"Engineering", "from-table"}};
  ws_.SetTreeDisplay(2);
  ws_.SetTreeLevel(1);
  ws_.SetSortTreeType(3);
  ws_.SetTreeSortOrder(1);
  ws_.SetShowAlarmedDeviceInRed(1);
  ws_.SetShowAlarmedBlinkingLight(0);
  ws_.SetInterfaceUseOldStyle(1);
  ws_.SetAlarmFilter(4);
  ws_.SetShowAlarmInRed(1);
  ws_.SetStyleINI("OFFICE2010BLACK.INI");
  ws_.SetRightToLeft(9);
  ws_.SetWorkMode(1);
  ws_.SetMaxDiffBoards(3);
  ws_.SetLogLevel(4);
  ws_.SetParameterPackageSize(35);
  ws_.SetMessageMode(1);
  ws_.SetIgnoreDeviceXML(1);
  ws_.SetTimeOut(15);
  ws_.SetAutoLogout(30);
  // Help file names are read from the file only.
  Write("<workspace><Configure HelpFile=\"Main.chm\" CardHelp=\"Card.chm\"/></workspace>");
  ASSERT_EQ(ws_.LoadWorkSpace(), S_OK);
  // The users' texts are the file's: none after this one.
  EXPECT_EQ(ws_.GetPasswordMode(), "");
  EXPECT_EQ(ws_.GetEngineering(), "");
  // These must come after the load, which empties the password texts when the file has no
  // Authority element.
  ws_.SetPasswordMode("On");
  // The characters &, <, > and the quote have a meaning in XML, so these texts only come back
  // whole if the save escapes them and the load resolves them.
  ws_.SetEngineering("eng & <text>");
  ws_.SetFactory("fac \"text\"");
  ws_.SetWorkMode(1);
  ASSERT_EQ(ws_.SaveWorkSpace(), S_OK);

  TestWorkSpace loaded;
  // Takes over the registration from the first authority, so the mode is now asked of the
  // workspace being loaded. That one starts with an empty mode, and TimeOut is only read in
  // password mode, so the load must set the PasswordMode text before it asks the authority.
  FakeAuthority loadedAuthority(loaded);
  ASSERT_EQ(loaded.LoadWorkSpace(), S_OK);
  EXPECT_EQ(loaded.GetTreeDisplay(), 2);
  EXPECT_EQ(loaded.GetTreeLevel(), 1);
  EXPECT_EQ(loaded.GetTreeSortType(), 3);
  EXPECT_EQ(loaded.GetTreeSortOrder(), 1);
  EXPECT_EQ(loaded.GetShowAlarmedDeviceInRed(), 1);
  EXPECT_EQ(loaded.GetShowAlarmedBlinkingLight(), 0);
  EXPECT_EQ(loaded.GetInterfaceUseOldStyle(), 1);
  EXPECT_EQ(loaded.GetAlarmFilter(), 4);
  EXPECT_EQ(loaded.GetShowAlarmInRed(), 1);
  EXPECT_EQ(loaded.GetStyleINI(), "OFFICE2010BLACK.INI");
  EXPECT_EQ(loaded.GetRightToLeft(), 1);
  EXPECT_EQ(loaded.GetWorkMode(), 1);
  EXPECT_EQ(loaded.GetHelpFileName(), "Main.chm");
  EXPECT_EQ(loaded.GetCardHelpFileName(), "Card.chm");
  EXPECT_EQ(loaded.GetMaxDiffBoards(), 3);
  EXPECT_EQ(loaded.GetLogLevel(), 4);
  EXPECT_EQ(loaded.GetParameterPackageSize(), 35);
  EXPECT_EQ(loaded.GetMessageMode(), 1);
  EXPECT_EQ(loaded.GetIgnoreDeviceXML(), 1);
  EXPECT_EQ(loaded.GetPasswordMode(), "On");
  // The built-in users' texts are the workspace's own, never the table's
  // entries (a word in place of a password stays a word).
  EXPECT_EQ(loaded.GetEngineering(), "eng & <text>");
  EXPECT_EQ(loaded.GetFactory(), "fac \"text\"");
  EXPECT_EQ(loaded.GetTimeOut(), 15);
  EXPECT_EQ(loaded.GetAutoLogout(), 30);
  EXPECT_GE(loadedAuthority.asked, 1);

  pugi::xml_document doc;
  pugi::xml_node auth = SavedElement(doc, "Authority");
  std::vector<std::string> names;
  for (pugi::xml_attribute a : auth.attributes()) names.push_back(a.name());
  EXPECT_EQ(names,
            std::vector<std::string>({"PasswordMode", "Engineering", "Factory", "TimeOut", "AutoLogout", "Operator"}));
  EXPECT_EQ(Attr(auth, "Operator"), "op-text");
}

// Two conditions build on each other: TimeOut is written in password mode, even as 0, and
// AutoLogout and the table users are written only if TimeOut is also not 0.
TEST_F(WorkSpaceTest, TimeOutAndAutoLogoutOnlyUnderTheirConditions) {
  struct Case {
    const char* mode;
    int timeOut;
    bool hasTimeOut;
    bool hasAutoLogout;
  };
  const Case cases[] = {
      {"Off", 15, false, false},
      {"On", 0, true, false},
      {"On", 15, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.timeOut));
    TestWorkSpace ws;
    FakeAuthority authority(ws);
    authority.users = {{"Operator", "op-text"}};
    ws.SetPasswordMode(c.mode);
    ws.SetTimeOut(c.timeOut);
    ws.SetAutoLogout(30);
    ASSERT_EQ(ws.SaveWorkSpace(), S_OK);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(ws.GetWorkSpacePath().c_str()));
    pugi::xml_node auth = doc.child("workspace").child("Authority");
    EXPECT_EQ(bool(auth.attribute("TimeOut")), c.hasTimeOut);
    EXPECT_EQ(bool(auth.attribute("AutoLogout")), c.hasAutoLogout);
    EXPECT_EQ(bool(auth.attribute("Operator")), c.hasAutoLogout);
  }
  // Without a registered authority password mode is off.
  TestWorkSpace ws;
  ws.SetPasswordMode("On");
  ws.SetTimeOut(15);
  ASSERT_EQ(ws.SaveWorkSpace(), S_OK);
  pugi::xml_document doc;
  pugi::xml_node auth = SavedElement(doc, "Authority");
  EXPECT_FALSE(auth.attribute("TimeOut"));
}

// Reading follows the same two conditions as writing: AutoLogout 30 is ignored both with mode
// "Off" and with TimeOut 0. The one object is loaded three times with the accepted values last,
// because a skipped setting could otherwise keep values from an earlier load.
TEST_F(WorkSpaceTest, TimeOutIsReadOnlyInPasswordMode) {
  FakeAuthority authority(ws_);
  Write("<workspace><Authority PasswordMode=\"Off\" TimeOut=\"15\" AutoLogout=\"30\"/></workspace>");
  ASSERT_EQ(ws_.LoadWorkSpace(), S_OK);
  EXPECT_EQ(ws_.GetTimeOut(), 0);
  EXPECT_EQ(ws_.GetAutoLogout(), 0);
  Write("<workspace><Authority PasswordMode=\"On\" TimeOut=\"0\" AutoLogout=\"30\"/></workspace>");
  ASSERT_EQ(ws_.LoadWorkSpace(), S_OK);
  EXPECT_EQ(ws_.GetTimeOut(), 0);
  EXPECT_EQ(ws_.GetAutoLogout(), 0);
  Write("<workspace><Authority PasswordMode=\"On\" TimeOut=\"15\" AutoLogout=\"30\"/></workspace>");
  ASSERT_EQ(ws_.LoadWorkSpace(), S_OK);
  EXPECT_EQ(ws_.GetTimeOut(), 15);
  EXPECT_EQ(ws_.GetAutoLogout(), 30);
}

TEST_F(WorkSpaceTest, UserKeyThatIsNoAttributeNameKeepsTheOldFile) {
  FakeAuthority authority(ws_);
  // A blank is not allowed in an XML attribute name, and user names become attribute names.
  authority.users = {{"bad key", "x"}};
  Write("<workspace><DeviceTree display=\"1\"/></workspace>");
  ws_.SetPasswordMode("On");
  // Needed for the case: with TimeOut 0 the user table would not be written and the bad name never
  // met.
  ws_.SetTimeOut(5);
  EXPECT_EQ(ws_.SaveWorkSpace(), E_FAIL);
  // The old bytes are still there, so a save must not touch the old file before the new content is
  // known to be good.
  EXPECT_EQ(vktest::ReadAll(ws_.GetWorkSpacePath()), "<workspace><DeviceTree display=\"1\"/></workspace>");
}

TEST_F(WorkSpaceTest, SortAndSmallSettings) {
  EXPECT_EQ(ws_.GetTreeSortType(), 1);
  ws_.SetSortTreeType(1);  // the current key again flips the order
  EXPECT_EQ(ws_.GetTreeSortOrder(), 1);
  ws_.SetSortTreeType(1);
  EXPECT_EQ(ws_.GetTreeSortOrder(), 0);
  // Leaves the order at 1, so that the reset to 0 by another key can be seen.
  ws_.SetSortTreeType(1);
  ws_.SetSortTreeType(2);  // another key sorts ascending
  EXPECT_EQ(ws_.GetTreeSortType(), 2);
  EXPECT_EQ(ws_.GetTreeSortOrder(), 0);
  ws_.SetRightToLeft(-4);
  EXPECT_EQ(ws_.GetRightToLeft(), 1);
  ws_.SetRightToLeft(0);
  EXPECT_EQ(ws_.GetRightToLeft(), 0);
  ws_.SetMaxDiffBoards(-2);
  EXPECT_EQ(ws_.GetMaxDiffBoards(), 1);
  EXPECT_EQ(CVkWorkSpace::GetInstance(), CVkWorkSpace::GetInstance());
}

// The level stored in the workspace applies as soon as the program's
// workspace is read, though the log was opened before with the default.
TEST(WorkSpaceLogLevel, StoredLevelAppliesWhenTheWorkspaceIsRead) {
  vktest::ScriptedUiServices ui;
  vktest::ScopedUiServices scope(ui);
  CVkWorkSpace* ws = CVkWorkSpace::GetInstance();
  CLogFile* log = CLogFile::GetInstance();
  // Opens the log while the level is still the default, so the test shows that a load changes a
  // log already open.
  log->WriteLog(LOG_TYPE_EVENT, "the log is open");
  const struct {
    // stored is the text in the file, level the lowest type the log then lets through; they differ
    // for "1", which gives 2.
    const char* stored;
    int level;
  } cases[] = {{"4", 4}, {"1", 2}, {"5", 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    vktest::WriteAll(ws->GetWorkSpacePath(),
                     std::string("<workspace><Configure LogLevel=\"") + c.stored + "\"/></workspace>");
    ASSERT_EQ(ws->LoadWorkSpace(), S_OK);
    EXPECT_EQ(log->GetMinimumType(), c.level);
    // The stored level is part of both texts, because the whole log is searched and lines of the
    // cases before are still in it.
    const std::string below = std::string("below the stored level ") + c.stored;
    const std::string at = std::string("at the stored level ") + c.stored;
    log->WriteLog(c.level - 1, "%s", below.c_str());
    log->WriteLog(c.level, "%s", at.c_str());
    const std::string text = vktest::LogText();
    EXPECT_EQ(text.find(below), std::string::npos);
    EXPECT_NE(text.find(at), std::string::npos);
  }
  ws->SetLogLevel(0);  // the other tests' default: every line
  // Called for its effect, as the result is not used: the log has to take over the level just set.
  log->GetLogLevel();
  // This test has no fixture to clean up after it, and the file left behind would reach later
  // tests.
  fs::remove(ws->GetWorkSpacePath());
}

// The switch counts only as exactly "/n", here behind another argument; upper case, a longer word
// and a bare "n" do not count.
TEST(WorkSpaceArguments, NoDeviceLoadSwitch) {
  EXPECT_TRUE(CVkWorkSpace::HasNoDeviceLoadArgument({"/opt/vorlign", "/x", "/n"}));
  EXPECT_FALSE(CVkWorkSpace::HasNoDeviceLoadArgument({"/opt/vorlign", "/N"}));
  EXPECT_FALSE(CVkWorkSpace::HasNoDeviceLoadArgument({"/opt/vorlign", "/nn", "n"}));
  EXPECT_FALSE(CVkWorkSpace::GetInstance()->HasNoDeviceLoadArgument());
}

}  // namespace
