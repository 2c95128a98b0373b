// Loading a configuration file into the pair's model: the file's length
// decides, per variant, whether it is read, converted after the user agreed,
// or refused; text files go to the text reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "ScTransferTestSupport.h"
#include "FakeDeviceServices.h"
#include "LogText.h"
#include "TestSupport.h"

using namespace sctest;

namespace {

// Runs LoadConfiguration() of a pair against scripted dialogs and compares the model before and
// after. Each test builds its files in a temporary folder, mostly from the byte image of a model,
// then creates a pair of the wanted version and queues the path, plus an answer where a question
// is expected, before it loads. A result of 1 must come with the file's content in the model. A
// result of 0 must leave the model as it was, down to its name, modified flag and, in the damage
// tests, its whole image. The log is shared and keeps growing, so several tests note its size
// first and search only what was added.
constexpr const char* kQuestion =
    "Old configuration found. Do you want to convert the configuration to the new format?\n"
    "                                          Note: The conversion will not change the file content before it is "
    "saved.";

void WriteFile(const std::filesystem::path& path, std::vector<uint8_t> bytes, size_t length) {
  // Pads with zeros when the length exceeds the image and cuts it off when it is smaller. The
  // content therefore stays readable in the longer files: first_long.cfg is the first image plus
  // 70,022 zero bytes.
  bytes.resize(length, 0);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Every box of a load is titled with the program's name, whatever the
// program file is called.
void ExpectProgramCaptions(const vktest::ScriptedUiServices& ui) {
  for (const auto& box : ui.Boxes()) EXPECT_EQ(box.caption, "Vorlign") << box.text;
}

// The version of the pair's model and the entity class that goes with it.
uint32_t ClassOf(int version) { return version == 4 ? 9 : version == 5 ? 13 : 4; }

}  // namespace

TEST(ScLoadFile, FileLengthDecidesReadConversionOrRefusal) {
  vktest::TempDir dir;
  // Files written by each variant, named after their content.
  CSystemCtrlConfig_V1 first;
  sctx::Rename(first, "FIRST");
  const auto firstImage = sctx::ImageOf(first);
  // The cases below depend on these exact lengths, so a changed image size stops the test here.
  ASSERT_EQ(firstImage.size(), 2917985u);
  CSystemCtrlConfig_V2 second;
  sctx::Rename(second, "SECOND");
  const auto secondImage = sctx::ImageOf(second);
  ASSERT_EQ(secondImage.size(), 4800250u);
  WriteFile(dir / "first.cfg", firstImage, 2917985);
  WriteFile(dir / "first_long.cfg", firstImage, 2988007);
  WriteFile(dir / "second.cfg", secondImage, 4800250);
  WriteFile(dir / "second_long.cfg", secondImage, 4905376);
  // 1,000 zero bytes match neither the lengths above nor a whole file of the variants that are
  // given it.
  WriteFile(dir / "other.cfg", {}, 1000);

  // A variant reads its own lengths without a question and asks before it converts an older one.
  // Version 2 asks for first_long.cfg, while version 3 asks for the first and the second variant's
  // files. After a yes the model counts as modified, after a no it keeps its content. Version 1
  // has no older format to convert, so second.cfg is refused with a box and no question.
  struct Case {
    int version;
    const char* file;  // "own": the variant's own file
    int answer;        // to the conversion question (0: none asked)
    int result;
    const char* box;   // the refusal, or null
    const char* name;  // the model's content afterwards
    int modified;
  } cases[] = {
      {1, "first.cfg", 0, 1, nullptr, "FIRST", 0},
      {1, "first_long.cfg", 0, 1, nullptr, "FIRST", 0},
      {1, "second.cfg", 0, 0, "The configuration file doesn't match with Tovik type.", "BEFORE", 0},
      {2, "first.cfg", IDYES, 1, nullptr, "FIRST", 1},
      {2, "first_long.cfg", IDNO, 0, nullptr, "BEFORE", 0},
      {2, "second.cfg", 0, 1, nullptr, "SECOND", 0},
      {2, "second_long.cfg", 0, 1, nullptr, "SECOND", 0},
      {2, "other.cfg", 0, 0, "The configuration file doesn't match with Tovik type.", "BEFORE", 0},
      {3, "first_long.cfg", IDYES, 1, nullptr, "FIRST", 1},
      {3, "second.cfg", IDYES, 1, nullptr, "SECOND", 1},
      {3, "second_long.cfg", IDNO, 0, nullptr, "BEFORE", 0},
      {3, "own", 0, 1, nullptr, "OWN", 0},
      {4, "own", 0, 1, nullptr, "OWN", 0},
      {4, "other.cfg", 0, 0, "The configuration file doesn't match with Tarvo-Lunet type.", "BEFORE", 0},
      {5, "own", 0, 1, nullptr, "OWN", 0},
      {5, "second.cfg", 0, 0, "The configuration file doesn't match with Melko type.", "BEFORE", 0},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(std::to_string(k.version) + " " + k.file);
    UnitPair u(ClassOf(k.version));
    u.pair->CreateConfiguration(k.version);
    auto model = u.pair->GetConfiguration();
    ASSERT_NE(model, nullptr);
    std::filesystem::path path = dir / k.file;
    // The variant's own file is made from the model under test: it is named OWN, written out, and
    // renamed BEFORE further down, so that the load has something visible to change.
    if (std::string(k.file) == "own") {
      path = dir / ("own" + std::to_string(k.version) + ".cfg");
      sctx::Rename(*model, "OWN");
      const auto image = sctx::ImageOf(*model);
      WriteFile(path, image, image.size());
    }
    sctx::Rename(*model, "BEFORE");
    // Starts from a known 0, so that a 1 afterwards can only come from the load.
    model->SetModified(0);

    // Declared before its scope object and so destroyed after it; the scripted services outlive
    // their installation.
    vktest::ScriptedUiServices ui;
    vktest::ScopedUiServices uiScope(ui);
    ui.QueueFile(path.string());
    // Queued only where a question is expected. A question asked in another case would still show
    // up in the list of boxes.
    if (k.answer) ui.QueueAnswer(k.answer);
    EXPECT_EQ(u.pair->LoadConfiguration(), k.result);

    std::vector<std::string> boxes = ui.BoxTexts();
    std::vector<std::string> expected;
    if (k.answer) expected.push_back(kQuestion);
    if (k.box) expected.push_back(k.box);
    // The comparison covers the order and the number of boxes, so a refused file must not bring up
    // the conversion question as well.
    EXPECT_EQ(boxes, expected);
    if (k.answer) {
      EXPECT_EQ(ui.Boxes()[0].type, MB_YESNO | MB_ICONWARNING);
    }
    ExpectProgramCaptions(ui);
    EXPECT_EQ(sctx::SystemNameOf(*model), k.name) << "a refused file leaves the model as it was";
    EXPECT_EQ(model->IsModified(), k.modified);
    // Set only by a load that succeeded; a refused file leaves the new model's 0.
    EXPECT_EQ(model->IsLoadedfromFile(), k.result);
    if (k.result == 1) {
      EXPECT_EQ(model->GetPathName(), path.string());
      // A successful file load also reports through the primary controller: the transfer result
      // becomes 1 and the upload event is set.
      EXPECT_EQ(u.primary.controller->GetTransferResult(), 1);
      EXPECT_TRUE(u.primary.controller->UploadDoneEvent().IsSet());
    }
  }
}

// A model with unsaved edits that reads a file of its own variant is that
// file now: nothing is left to save and the tab loses its "*". A converted
// older file still differs from what it was read from.
TEST(ScLoadFile, AReadFileLeavesNothingUnsavedAConvertedOneDoes) {
  vktest::TempDir dir;
  CSystemCtrlConfig_V1 first;
  sctx::Rename(first, "FIRST");
  WriteFile(dir / "first.cfg", sctx::ImageOf(first), 2917985);
  const struct {
    int version;
    const char* file;  // "own": the variant's own file
    int answer;        // to the conversion question, 0 for none
    int modified;
  } cases[] = {
      {1, "own", 0, 0}, {2, "own", 0, 0}, {3, "own", 0, 0},
      {4, "own", 0, 0}, {5, "own", 0, 0}, {2, "first.cfg", IDYES, 1},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(std::to_string(k.version) + " " + k.file);
    UnitPair u(ClassOf(k.version));
    u.pair->CreateConfiguration(k.version);
    auto model = u.pair->GetConfiguration();
    ASSERT_NE(model, nullptr);
    std::filesystem::path path = dir / k.file;
    if (std::string(k.file) == "own") {
      path = dir / ("own" + std::to_string(k.version) + ".cfg");
      sctx::Rename(*model, "OWN");
      const auto image = sctx::ImageOf(*model);
      WriteFile(path, image, image.size());
    }
    // Renamed after the file was written, so the model in memory and the file differ when the load
    // starts.
    sctx::Rename(*model, "EDITED");
    // Starts from 1, so the rows that expect 0 prove that the load clears the flag. The converted
    // row cannot tell a flag that was set from one that was left alone; the length test above,
    // which starts from 0, does that.
    model->SetModified(1);
    vktest::ScriptedUiServices ui;
    vktest::ScopedUiServices uiScope(ui);
    ui.QueueFile(path.string());
    if (k.answer) ui.QueueAnswer(k.answer);
    EXPECT_EQ(u.pair->LoadConfiguration(), 1);
    // Shows that the file's content replaced the edit, whichever name the file holds.
    EXPECT_NE(sctx::SystemNameOf(*model), "EDITED");
    EXPECT_EQ(model->IsModified(), k.modified);
  }
}

TEST(ScLoadFile, DialogFilterFollowsTheVariantAndCancelLoadsNothing) {
  // Versions 1 and 2 share one filter text, and the other three have their own.
  const std::pair<int, const char*> filters[] = {{1, "Saltor 2000 Config Files (*.cfg)|*.cfg|"},
                                                 {2, "Saltor 2000 Config Files (*.cfg)|*.cfg|"},
                                                 {3, "Saltor 3000 Config Files (*.cfg)|*.cfg|"},
                                                 {4, "Lunet Config Files (*.cfg)|*.cfg|"},
                                                 {5, "Saltor 1500 Config Files (*.cfg)|*.cfg|"}};
  for (const auto& [version, first] : filters) {
    SCOPED_TRACE(version);
    UnitPair u(ClassOf(version));
    u.pair->CreateConfiguration(version);
    sctx::Rename(*u.pair->GetConfiguration(), "KEPT");
    vktest::ScriptedUiServices ui;
    vktest::ScopedUiServices uiScope(ui);
    // No file was queued, which the scripted dialog treats as cancelled: the result is 0 and the
    // model keeps its name.
    EXPECT_EQ(u.pair->LoadConfiguration(), 0);
    ASSERT_EQ(ui.FileDialogs().size(), 1u);
    EXPECT_EQ(ui.FileDialogs()[0].title, "Open Configuration File...");
    // The filter is a list of description and pattern pairs separated by "|" and closed by "||".
    // The text file entry follows the variant's own entry for each version.
    EXPECT_EQ(ui.FileDialogs()[0].filter, std::string(first) + "Kalder Config Text Files (*.txt;*.dat)|*.txt;*.dat||");
    EXPECT_EQ(sctx::SystemNameOf(*u.pair->GetConfiguration()), "KEPT");
  }
}

TEST(ScLoadFile, TextFileGoesToTheTextReaderAndMarksTheModelModified) {
  vktest::TempDir dir;
  UnitPair u(4);
  u.pair->CreateConfiguration(2);
  auto model = u.pair->GetConfiguration();
  model->SetModified(0);
  std::string readPath;
  vktest::FakeDeviceServices services;
  // Replaces the real text reader, notes the path it was given and changes the model, so the test
  // sees both that it was called and that its work is kept.
  services.configText = [&](CSCCommonCfg& m, const std::string& path) {
    readPath = path;
    sctx::Rename(m, "FROM TEXT");
    return ConfigTextImport{true, {}, {}};
  };
  // Held by pointer so that the test can end the replacement early and install it again further
  // down.
  auto servicesScope = std::make_unique<vktest::ScopedDeviceServices>(services);
  vktest::ScriptedUiServices ui;
  vktest::ScopedUiServices uiScope(ui);
  // The upper-case extension must be recognised as a text file too. The file is never created,
  // since the replaced reader does not open it.
  const std::string path = (dir / "router.TXT").string();
  ui.QueueFile(path);
  EXPECT_EQ(u.pair->LoadConfiguration(), 1);
  servicesScope.reset();
  EXPECT_EQ(readPath, path);
  EXPECT_EQ(sctx::SystemNameOf(*model), "FROM TEXT");
  // The reader only renamed the model and reported success, and the flag started at 0.
  EXPECT_EQ(model->IsModified(), 1);
  EXPECT_EQ(model->IsLoadedfromFile(), 1);

  // A reader that fails, or a file that cannot be opened: nothing is loaded.
  servicesScope = std::make_unique<vktest::ScopedDeviceServices>(services);
  // Changes the reader inside the object that is already installed, so the next load meets the
  // failing one.
  services.configText = [](CSCCommonCfg&, const std::string&) { return ConfigTextImport{false, "no text", {}}; };
  ui.QueueFile(path);
  EXPECT_EQ(u.pair->LoadConfiguration(), 0);
  // The same scripted services also served the first load, so only the last box is looked at. Its
  // text is the reader's own error message.
  EXPECT_EQ(ui.BoxTexts().back(), "no text");
  servicesScope.reset();
  // With the replacement gone, this goes through the configuration file path, where a file that
  // cannot be opened gives 0 and a transfer result of 0.
  ui.QueueFile((dir / "missing.cfg").string());
  EXPECT_EQ(u.pair->LoadConfiguration(), 0);
  EXPECT_EQ(u.primary.controller->GetTransferResult(), 0);
}

TEST(ScLoadFile, TheTextReaderImportsMarksAndFlagsTheModelAndReportsSkippedLines) {
  vktest::TempDir dir;
  UnitPair u(4);
  u.pair->CreateConfiguration(2);
  auto model = u.pair->GetConfiguration();
  model->SetModified(0);
  const auto path = dir / "router.dat";
  vktest::WriteAll(path, "(SYS,CFGID,TEXTROUTER)\r\n(LEV,SHORT,1)\r\n(CAT,CAMS)\r\n");
  vktest::ScriptedUiServices ui;
  vktest::ScopedUiServices uiScope(ui);
  ui.QueueFile(path.string());
  EXPECT_EQ(u.pair->LoadConfiguration(), 1);
  EXPECT_EQ(sctx::SystemNameOf(*model), "TEXTROUTER");
  // An import from text counts as unsaved, unlike a file of the variant's own format, because no
  // configuration file with this content exists yet.
  EXPECT_EQ(model->IsModified(), 1);
  EXPECT_EQ(model->IsImportedFromText(), 1);
  EXPECT_EQ(model->IsLoadedfromFile(), 1);
  EXPECT_EQ(ui.BoxTexts(), std::vector<std::string>{"1 lines of [" + path.string() +
                                                    "] were not imported (first: line 2); see the log."});
  const std::string log = vktest::LogText();
  EXPECT_NE(log.find("line 2: a field is missing"), std::string::npos);
}

TEST(ScLoadFile, TheBoxCountsEveryRecordLeftOutAndSaysWhereReadingStopped) {
  vktest::TempDir dir;
  std::string wide = "(SRC,WIDE,1";
  // Appends the numbers 1 to 20, which gives the source record more fields than the reader
  // accepts.
  for (int i = 1; i <= 20; ++i) wide += "," + std::to_string(i);
  const auto mixed = dir / "mixed.txt";
  vktest::WriteAll(mixed,
                   "(LEV,VIDEO,1,8,8)\r\n(CMP,VCMP,VIDEO,0,0,KRL,0)\r\n(CMP,GOOD,VIDEO,0,0,KRL,1)\r\n"
                   "(ZZZ,1,2)\r\n(RCT,1,2)\r\n(LEV,SHORT,2)\r\n" +
                       wide + ")\r\n(CAT,CAMS)\r\n\r\n(CAT,LOST)\r\n");
  const auto bom = dir / "bom.txt";
  vktest::WriteAll(bom, "\xEF\xBB\xBF(SYS,CFGID,BOM)\r\n(LEV,VIDEO,1,8,8)\r\n");
  const std::string stop =
      ": a blank line, or a line that does not begin with \"(\", ends the records. The rest of "
      "the file was not read.";
  const struct {
    std::filesystem::path path;
    std::string box;
    int listed;  // components the level lists; -1: no level
  } cases[] = {
      {mixed,
       "5 lines of [" + mixed.string() + "] were not imported (first: line 2); see the log.\nReading of [" +
           mixed.string() + "] stopped at line 9" + stop,
       1},
      // The mark is named: the line visibly begins with "(".
      {bom,
       "Reading of [" + bom.string() +
           "] stopped at line 1: the file begins with a UTF-8 byte-order mark (the bytes EF BB BF), so that line "
           "does not begin with \"(\". Save the file without the byte-order mark and load it again. The rest of the "
           "file was not read.",
       -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.string());
    UnitPair u(4);
    u.pair->CreateConfiguration(2);
    auto model = u.pair->GetConfiguration();
    vktest::ScriptedUiServices ui;
    vktest::ScopedUiServices uiScope(ui);
    ui.QueueFile(c.path.string());
    // Reading that stops early is still a load: even the file with the byte-order mark, which
    // yields no record, gives 1 and a box that explains it.
    EXPECT_EQ(u.pair->LoadConfiguration(), 1);
    EXPECT_EQ(ui.BoxTexts(), std::vector<std::string>{c.box});
    ExpectProgramCaptions(ui);
    const p2_com_level_data* level = model->Config_Get_Level(1);
    if (c.listed < 0) {
      EXPECT_EQ(level, nullptr);
      continue;
    }
    ASSERT_NE(level, nullptr);
    // The level must list GOOD alone. The refused VCMP must leave no trace, neither in the count
    // nor as an id without its component, which the loop below checks.
    ASSERT_EQ(int{level->compCount}, c.listed);
    // No id on the level without its component.
    for (int k = 0; k < c.listed; ++k) EXPECT_NE(model->Config_Get_Component(level->compIds[k]), nullptr) << k;
    // LOST stands behind the blank line and must not have become a second category.
    EXPECT_EQ(model->Config_Get_Category(2), nullptr);
  }
  // The box names only the first skipped line; the reason for each one has to be found in the log.
  const std::string log = vktest::LogText();
  EXPECT_NE(log.find("line 2: the configuration refused the component"), std::string::npos);
  EXPECT_NE(log.find("line 4: the record key is unknown"), std::string::npos);
  EXPECT_NE(log.find("line 5: records of this kind are not read"), std::string::npos);
  EXPECT_NE(log.find("line 9: a blank line or a line that does not begin"), std::string::npos);
}

TEST(ScLoadFile, ATextFileThatCannotBeImportedLeavesTheModelAsItWas) {
  vktest::TempDir dir;
  // A folder with a text file's extension reaches the text reader like a file, and only reading it
  // fails.
  std::filesystem::create_directory(dir / "folder.txt");
  // The second line has 5 + 9,000 + 1 = 9,006 characters, above the limit of 8,191. The first line
  // is valid, so the kept name proves that nothing is applied before the whole file has been
  // accepted.
  vktest::WriteAll(dir / "long.txt", "(SYS,CFGID,NEW)\n(CAT," + std::string(9000, 'c') + ")\n");
  const struct {
    std::filesystem::path path;
    std::string box;
  } cases[] = {
      {dir / "missing.txt", "Failed to read [" + (dir / "missing.txt").string() + "]: No such file or directory"},
      {dir / "folder.txt", "Failed to read [" + (dir / "folder.txt").string() + "]: Is a directory"},
      {dir / "long.txt", "Line 2 of [" + (dir / "long.txt").string() + "] is longer than 8191 characters."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.string());
    UnitPair u(4);
    u.pair->CreateConfiguration(2);
    auto model = u.pair->GetConfiguration();
    sctx::Rename(*model, "KEPT");
    model->SetModified(0);
    // The image covers the model's whole saved content, so a partial import would show even where
    // the name stays the same.
    const auto before = sctx::ImageOf(*model);
    // Cuts off the entries of earlier loads, which may well contain the "Finished loading" that
    // must be absent here.
    const size_t logBefore = vktest::LogText().size();
    vktest::ScriptedUiServices ui;
    vktest::ScopedUiServices uiScope(ui);
    ui.QueueFile(c.path.string());
    EXPECT_EQ(u.pair->LoadConfiguration(), 0);
    EXPECT_EQ(ui.BoxTexts(), std::vector<std::string>{c.box});
    ExpectProgramCaptions(ui);
    EXPECT_EQ(sctx::ImageOf(*model), before);
    EXPECT_EQ(model->IsModified(), 0);
    EXPECT_EQ(model->IsLoadedfromFile(), 0);
    EXPECT_EQ(model->IsImportedFromText(), 0);
    const std::string log = vktest::LogText().substr(logBefore);
    EXPECT_NE(log.find("Load Configuration Error: Failed open the configuration file."), std::string::npos);
    EXPECT_EQ(log.find("Finished loading"), std::string::npos);
  }
}

TEST(ScLoadFile, TheChosenFolderIsOfferedByTheNextDialog) {
  vktest::TempDir dir;
  // The workspace is one shared object, so its folder is saved here and put back at the end for
  // the tests that follow.
  const std::filesystem::path before = CVkWorkSpace::GetInstance()->GetCurRouterConfigPath();
  UnitPair u(4);
  u.pair->CreateConfiguration(2);
  vktest::FakeDeviceServices services;
  services.configText = [](CSCCommonCfg&, const std::string&) { return ConfigTextImport{true, {}, {}}; };
  vktest::ScopedDeviceServices servicesScope(services);
  vktest::ScriptedUiServices ui;
  vktest::ScopedUiServices uiScope(ui);
  // The file does not exist. The replaced reader reports success without opening it, which is
  // enough for the folder to be remembered.
  ui.QueueFile((dir / "router.txt").string());
  EXPECT_EQ(u.pair->LoadConfiguration(), 1);
  EXPECT_EQ(u.pair->LoadConfiguration(), 0);  // cancelled
  const auto dialogs = ui.FileDialogs();
  ASSERT_EQ(dialogs.size(), 2u);
  // The second dialog must start in the folder of the file chosen before, without the file name.
  EXPECT_EQ(dialogs[1].initialPath, dir.Path().string());
  CVkWorkSpace::GetInstance()->SetCurRouterConfigPath(before);
}

TEST(ScLoadFile, ADamagedConfigurationFileIsRefusedAndTheModelKeptAsItWas) {
  vktest::TempDir dir;
  // The garbage that a damaged head holds, the same on every run.
  std::vector<uint8_t> garbage(4096);
  // Keeps the low eight bits of a value that depends only on the index: 11, 48, 85 and so on.
  for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<uint8_t>(i * 37 + 11);
  // Takes its first argument by value, as does the helper below, so the images stay whole for the
  // other cases.
  const auto join = [](std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const auto cut = [](std::vector<uint8_t> a, size_t length) {
    a.resize(length);
    return a;
  };
  // Only the bytes leave this helper; the pair and its model end with the call.
  const auto imageOfVersion = [](int version) {
    UnitPair u(ClassOf(version));
    u.pair->CreateConfiguration(version);
    sctx::Rename(*u.pair->GetConfiguration(), "FROM FILE");
    return sctx::ImageOf(*u.pair->GetConfiguration());
  };
  const auto second = imageOfVersion(2);
  const auto third = imageOfVersion(3);
  const auto melko = imageOfVersion(5);
  // The cut to 1,000,000 bytes must really shorten the image. On a smaller one, resize would add
  // zeros instead.
  ASSERT_GT(third.size(), 1000000u);
  std::filesystem::create_directory(dir / "folder.cfg");

  const std::string tovik = "The configuration file doesn't match with Tovik type.";
  // Builds the frame that the detailed refusals share: the path in front, the reason in the middle
  // and the assurance about the model at the end.
  const auto damaged = [&](const char* name, const std::string& why) {
    return "The configuration file [" + (dir / name).string() + "] " + why +
           " The configuration in memory was not changed.";
  };
  // Version 2 refuses a wrong length with the short mismatch text. Version 3 is read by its
  // content, so its box can say where the reading failed: an early end, records it cannot keep, or
  // bytes left over. Three extra bytes at the end are enough for a refusal.
  const struct {
    int version;
    const char* name;
    std::vector<uint8_t> bytes;  // written unless the name is a folder or missing
    std::string box;
  } cases[] = {
      {2, "truncated2.cfg", cut(second, 1000000), tovik},
      {2, "garbagehead2.cfg", join(garbage, second), tovik},
      {2, "empty2.cfg", {}, tovik},
      {2, "melko2.cfg", melko, tovik},
      {3, "truncated3.cfg", cut(third, 1000000), damaged("truncated3.cfg", "ends before the configuration does.")},
      // The garbage reads as level records the reader cannot keep.
      {3, "garbagehead3.cfg", join(garbage, third),
       damaged("garbagehead3.cfg",
               "could not be read whole: levels record with id 35503 (above the highest id 17), and 11 more. It is "
               "damaged or of another kind.")},
      {3, "tail3.cfg", join(third, {1, 2, 3}),
       damaged("tail3.cfg", "holds 3 bytes after the end of the configuration: it is damaged or of another kind.")},
      {3, "empty3.cfg", {}, damaged("empty3.cfg", "ends before the configuration does.")},
      {3, "melko3.cfg", melko, damaged("melko3.cfg", "ends before the configuration does.")},
      {3, "folder.cfg", {}, "Failed to read [" + (dir / "folder.cfg").string() + "]: Is a directory"},
      {3, "missing.cfg", {}, "Failed to read [" + (dir / "missing.cfg").string() + "]: No such file or directory"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    const auto path = dir / k.name;
    // The folder was created above and the missing file must stay missing, so neither of them is
    // written.
    if (std::string(k.name) != "folder.cfg" && std::string(k.name) != "missing.cfg")
      WriteFile(path, k.bytes, k.bytes.size());
    UnitPair u(ClassOf(k.version));
    u.pair->CreateConfiguration(k.version);
    auto model = u.pair->GetConfiguration();
    // Name, path and modified flag get values that no file holds, so a load that touches one of
    // them before it fails is noticed.
    sctx::Rename(*model, "EDITED");
    model->SetPathName("edited.cfg");
    model->SetModified(1);  // unsaved edits: the tab shows "*"
    const auto before = sctx::ImageOf(*model);
    const size_t logBefore = vktest::LogText().size();

    vktest::ScriptedUiServices ui;
    vktest::ScopedUiServices uiScope(ui);
    ui.QueueFile(path.string());
    EXPECT_EQ(u.pair->LoadConfiguration(), 0);
    EXPECT_EQ(ui.BoxTexts(), std::vector<std::string>{k.box});
    ExpectProgramCaptions(ui);
    // The strongest check here: a reader that had stored records before it met the damage would
    // change the image.
    EXPECT_EQ(sctx::ImageOf(*model), before);
    EXPECT_EQ(model->IsModified(), 1) << "the unsaved edits still ask to be saved";
    EXPECT_EQ(model->GetPathName(), "edited.cfg");
    EXPECT_EQ(model->IsLoadedfromFile(), 0);
    const std::string log = vktest::LogText().substr(logBefore);
    EXPECT_EQ(log.find("Finished loading"), std::string::npos);
    // The short mismatch text is left out of these checks. Each of the other failures logs an
    // error, leaves the transfer result at 0 and still sets the upload event, so the event alone
    // does not mean success.
    if (k.box != tovik) {
      EXPECT_NE(log.find("Load Configuration Error:"), std::string::npos);
      EXPECT_EQ(u.primary.controller->GetTransferResult(), 0);
      EXPECT_TRUE(u.primary.controller->UploadDoneEvent().IsSet());
    }
  }

  // The same files whole load, also when made read-only.
  const auto whole = dir / "whole3.cfg";
  WriteFile(whole, third, third.size());
  // Leaves read permission only, so the load would fail if it opened the file for writing.
  std::filesystem::permissions(whole, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
  UnitPair u(ClassOf(3));
  u.pair->CreateConfiguration(3);
  vktest::ScriptedUiServices ui;
  vktest::ScopedUiServices uiScope(ui);
  ui.QueueFile(whole.string());
  EXPECT_EQ(u.pair->LoadConfiguration(), 1);
  // A good file loads without a box, which shows that the refusals above come from the damage and
  // not from the image itself.
  EXPECT_EQ(ui.BoxTexts(), std::vector<std::string>{});
  EXPECT_EQ(sctx::SystemNameOf(*u.pair->GetConfiguration()), "FROM FILE");
}

namespace {

// A kind's model with levels and sources: LEVEL1 and LEVEL2 (plus LEVEL3 when
// asked) and sources SRCA and SRCB, named after the file it stands for.
void FillKind(CSCCommonCfg& model, const char* name, int levels) {
  sctx::Rename(model, name);
  for (uint16_t id = 1; id <= levels; ++id) {
    p2_com_level_data level{};
    level.id = id;
    level.levelNumber = id;
    const std::string nick = "LEVEL" + std::to_string(id);
    // Copies the characters without a terminator; the record was zeroed, so zeros follow the name.
    std::memcpy(level.nickName, nick.data(), nick.size());
    std::memcpy(level.name, nick.data(), nick.size());
    level.numInputs = level.numOutputs = 16;
    // The level setter reports success with 0 and the source setter below with 1. A failed ASSERT
    // leaves only this helper, not the test that called it.
    ASSERT_EQ(model.Config_Set_LevelData(&level), 0);
  }
  for (uint16_t id = 1; id <= 2; ++id) {
    p2_com_source_data src{};
    src.id = src.number = id;
    const std::string text = id == 1 ? "SRCA" : "SRCB";
    std::memcpy(src.name, text.data(), text.size());
    std::memcpy(src.nickName, text.data(), text.size());
    std::memcpy(src.engName, text.data(), text.size());
    ASSERT_EQ(model.Config_Set_SrcData(&src), 1);
  }
}

std::vector<uint8_t> WithHead(std::vector<uint8_t> bytes, uint8_t fill, size_t count) {
  // Overwrites in place and keeps the length, so a check of the file length alone cannot notice
  // the damage. The minimum keeps the fill inside a shorter image.
  std::fill_n(bytes.begin(), std::min(count, bytes.size()), fill);
  return bytes;
}

// The source record named SRCB given another id: its id is the record's
// first word, before the number where the kind's record has one.
std::vector<uint8_t> WithSourceId(std::vector<uint8_t> bytes, int version, uint16_t id) {
  const std::string name = "SRCB";
  // Finds the first place where the name occurs, which is taken as the start of the record's name
  // field.
  const auto at = std::search(bytes.begin(), bytes.end(), name.begin(), name.end());
  // Version 4 has only the two-byte id before the name, the others an id and a number of two bytes
  // each.
  const size_t head = version == 4 ? 2 : 4;
  // Without the name, or without room for the id in front of it, the result is empty, and the
  // caller checks for that.
  if (at == bytes.end() || at - bytes.begin() < static_cast<std::ptrdiff_t>(head)) return {};
  const size_t offset = static_cast<size_t>(at - bytes.begin()) - head;
  // The id is stored high byte first: 65535 becomes FF FF, and 1 becomes 00 01.
  bytes[offset] = static_cast<uint8_t>(id >> 8);
  bytes[offset + 1] = static_cast<uint8_t>(id & 0xFF);
  return bytes;
}

}  // namespace

// A file whose records the reader would have to leave out is not installed:
// 4,096 bytes of 0xFF over the head of a good file, a source record in the
// middle given an id above the limit or one already read. As for a cut file
// or one of another kind, the box names the file and what is wrong, and the
// open model (with its unsaved third level) stays as it was, "*" included.
// The good file loads as before.
TEST(ScLoadFile, AFileWhoseRecordsTheReaderDropsIsRefusedAndTheModelKept) {
  vktest::TempDir dir;
  const auto damaged = [&](const std::string& name, const std::string& why) {
    return "The configuration file [" + (dir / name).string() + "] " + why +
           " The configuration in memory was not changed.";
  };
  const auto mismatch = [](int version) {
    return std::string(version == 4   ? "The configuration file doesn't match with Tarvo-Lunet type."
                       : version == 5 ? "The configuration file doesn't match with Melko type."
                                      : "The configuration file doesn't match with Tovik type.");
  };
  struct Case {
    int version;
    std::string name;
    std::vector<uint8_t> bytes;
    std::string box;  // empty: loads
  };
  // The files for all versions are collected first and loaded afterwards, each into a new pair.
  std::vector<Case> cases;
  for (int version : {2, 3, 4, 5}) {
    const std::string v = std::to_string(version);
    UnitPair source(ClassOf(version));
    source.pair->CreateConfiguration(version);
    // The file gets two levels while the open model below has three, so the level count alone
    // tells which of them is in memory.
    FillKind(*source.pair->GetConfiguration(), "GOOD", 2);
    const std::vector<uint8_t> good = sctx::ImageOf(*source.pair->GetConfiguration());
    // Makes sure that the source record was found; otherwise the two cases with a changed id would
    // write empty files.
    ASSERT_FALSE(WithSourceId(good, version, 1).empty());
    cases.push_back({version, "good" + v + ".cfg", good, ""});
    // The last value is a marker and not the box text: the number of further bad records differs,
    // so the loop below checks only the start and the end of the message.
    cases.push_back({version, "garbff" + v + ".cfg", WithHead(good, 0xFF, 4096), "garbff"});
    cases.push_back(
        {version, "above" + v + ".cfg", WithSourceId(good, version, 0xFFFF),
         damaged("above" + v + ".cfg", "could not be read whole: sources record with id 65535 (above the highest id " +
                                           std::to_string(source.pair->GetConfiguration()->GetMaxSrcCount()) +
                                           "). It is damaged or of another kind.")});
    // SRCA already has id 1, so the changed SRCB is a duplicate. It must be refused and not
    // silently replace the first record.
    cases.push_back({version, "repeated" + v + ".cfg", WithSourceId(good, version, 1),
                     damaged("repeated" + v + ".cfg",
                             "could not be read whole: sources record with id 1 (id already read). It is damaged or "
                             "of another kind.")});
    // Cut inside the third variant's pictures, which its total announces.
    std::vector<uint8_t> cut = good;
    // For version 3 the missing 100 bytes are noticed while the contents are read. The other
    // versions already refuse the new length with their mismatch text.
    cut.resize(good.size() - 100);
    cases.push_back({version, "cut" + v + ".cfg", cut,
                     version == 3 ? damaged("cut3.cfg",
                                            "could not be read whole: the touch data-key list and picture blocks "
                                            "(they hold 2667 bytes where their total announces 2761). It is "
                                            "damaged or of another kind.")
                                  : mismatch(version)});
  }
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const auto path = dir / k.name;
    WriteFile(path, k.bytes, k.bytes.size());
    UnitPair u(ClassOf(k.version));
    u.pair->CreateConfiguration(k.version);
    auto model = u.pair->GetConfiguration();
    FillKind(*model, "OPEN", 3);  // LEVEL3 is not in any file
    // The path and the flag are set by hand, so the checks at the end can tell an untouched model
    // from one that was reset.
    model->SetPathName("open.cfg");
    model->SetModified(1);
    const auto before = sctx::ImageOf(*model);
    const size_t logBefore = vktest::LogText().size();

    vktest::ScriptedUiServices ui;
    vktest::ScopedUiServices uiScope(ui);
    ui.QueueFile(path.string());
    // Kept in a variable because the expected result depends on the case, which is decided below.
    const int loaded = u.pair->LoadConfiguration();
    const std::vector<std::string> boxes = ui.BoxTexts();
    if (k.box.empty()) {
      EXPECT_EQ(loaded, 1);
      EXPECT_EQ(boxes, std::vector<std::string>{});
      EXPECT_EQ(sctx::SystemNameOf(*model), "GOOD");
      // Two levels and not three: the file replaces the open model and is not merged into it.
      EXPECT_EQ(model->CfgGetLevelCount(), 2);
      EXPECT_EQ(model->GetPathName(), path.string());
      continue;
    }
    EXPECT_EQ(loaded, 0);
    ASSERT_EQ(boxes.size(), 1u);
    // The limit in the expected text comes from the open model, so one check serves all four
    // versions.
    if (k.box == "garbff") {
      // The first record the 0xFF bytes spoil is the first level's slot.
      const std::string start = "The configuration file [" + path.string() +
                                "] could not be read whole: levels record with id 65535 (above the highest id " +
                                std::to_string(model->GetMaxLevelCount()) + "), and ";
      // Searching backwards from position 0 can match only at the very start, so this tests for a
      // prefix.
      EXPECT_EQ(boxes[0].rfind(start, 0), 0u) << boxes[0];
      const std::string end = " more. It is damaged or of another kind. The configuration in memory was not changed.";
      // Compares the tail of the box. The minimum keeps the start position from wrapping below
      // zero when the box is shorter than the expected ending; the comparison then simply fails
      // and prints the box.
      EXPECT_EQ(boxes[0].substr(boxes[0].size() - std::min(boxes[0].size(), end.size())), end) << boxes[0];
    } else {
      EXPECT_EQ(boxes[0], k.box);
    }
    ExpectProgramCaptions(ui);
    // Compares the full image, so records read before the damaged one must not have reached the
    // open model.
    EXPECT_EQ(sctx::ImageOf(*model), before);
    EXPECT_EQ(sctx::SystemNameOf(*model), "OPEN");
    EXPECT_EQ(model->CfgGetLevelCount(), 3) << "the unsaved level stays";
    EXPECT_EQ(model->IsModified(), 1) << "the tab keeps its \"*\"";
    EXPECT_EQ(model->GetPathName(), "open.cfg");
    EXPECT_EQ(model->IsLoadedfromFile(), 0);
    const std::string log = vktest::LogText().substr(logBefore);
    EXPECT_EQ(log.find("Finished loading"), std::string::npos);
  }
}
