// .tml files: the fields written and read back, the board type of Bremt boxes
// as RX and TX, the exact bytes of a written template, and the files that
// cannot be written or read.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "LogText.h"
#include "TemplateTestSupport.h"
#include "TestSupport.h"
#include "vorlign/maintenance/VkDeviceTemplateLoader.h"

namespace {

using namespace vktest;
using VkTemplate::CVkDeviceTemplate;
using VkTemplate::CVkDeviceTemplateLoader;

// Checks how device templates travel between memory and .tml files. Most tests build a template
// with MakeTemplate, save it into a TempDir and then either compare the raw bytes or load the file
// into a new CVkDeviceTemplate and compare its getters. Others write the XML by hand, to reach
// input the writer does not produce. Save and load use separate temporary loader objects, so a
// round trip rests on the file. BoardTypeCase holds the rows of the first test, which pair the
// board type in memory with its text in the file.
struct BoardTypeCase {
  const char* type;
  const char* boardType;    // held by the template written
  const char* writtenAttr;  // the BoardType attribute written; null: none
  const char* readBack;     // the board type read back into a new template
};

TEST(TemplateFile, BoardTypeIsWrittenAsRxOrTxAndReadBackOnlyForBoxes) {
  // The type decides whether the attribute is there, the board type only what it says. A Dorrin
  // with an empty board type still gets BoardType="", while a Harnwell600 holding "00" gets no
  // attribute.
  const BoardTypeCase cases[] = {
      {"Dorrin", "00", "RX", "00"}, {"Dorrin", "01", "TX", "01"},       {"Palvey", "00", "RX", "00"},
      {"Palvey", "01", "TX", "01"}, {"Palvey", "07", "07", ""},  // other text written as it is, not read back
      {"Dorrin", "", "", ""},       {"Harnwell600", "00", nullptr, ""}, {"KP-1600", "01", nullptr, ""},
  };
  TempDir dir;
  for (const BoardTypeCase& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.boardType);
    auto written = MakeTemplate("ID-1", c.type, "192.0.2.5", "Box", c.boardType, {{1, "C", "2.0"}});
    // Every row saves over the same file, so a save must replace the old text. If the Palvey or
    // Dorrin text survived, the Harnwell600 row would find a BoardType in it.
    const auto file = dir.Path() / "t.tml";
    ASSERT_TRUE(CVkDeviceTemplateLoader().SaveTemplate(file, *written));
    const std::string text = ReadAll(file);
    // Null asks for no attribute at all. An empty string is a different case: it looks for
    // BoardType="" in the text.
    if (c.writtenAttr == nullptr)
      EXPECT_EQ(text.find("BoardType"), std::string::npos);
    else
      EXPECT_NE(text.find("BoardType=\"" + std::string(c.writtenAttr) + "\""), std::string::npos) << text;
    // A new template per row, so the empty board type expected for "07" cannot be hidden by the
    // "01" read in the row before.
    CVkDeviceTemplate read;
    ASSERT_TRUE(CVkDeviceTemplateLoader().LoadTemplate(file, read));
    EXPECT_EQ(read.GetBoardType(), c.readBack);
    EXPECT_EQ(read.GetType(), c.type);
  }
}

TEST(TemplateFile, FrameFileWithBoardTypeLeavesItUnread) {
  TempDir dir;
  // Written by hand because a save leaves BoardType out for a Harnwell600. On a Dorrin the same RX
  // would be read as "00".
  WriteAll(dir.Path() / "f.tml",
           "<Device Name=\"F\" ID=\"X\" IP=\"192.0.2.1\" Type=\"Harnwell600\" TotalSlots=\"2\" "
           "BoardType=\"RX\"/>");
  CVkDeviceTemplate read;
  ASSERT_TRUE(CVkDeviceTemplateLoader().LoadTemplate(dir.Path() / "f.tml", read));
  EXPECT_EQ(read.GetBoardType(), "");
  // Shows that the element was read, so the empty board type above comes from the type and not
  // from a load that did nothing.
  EXPECT_EQ(read.GetTotalSlots(), 2);
}

TEST(TemplateFile, EveryFieldAndSlotOrderSurviveARoundTrip) {
  TempDir dir;
  // The name needs escaping in an XML attribute, and the slot numbers 3, 1, 2, 21 are neither
  // sorted nor without gaps. A reader that sorted or filled in slots would fail.
  auto written = MakeTemplate("5C1E2B7A-0000-4A81-9B0C-1F2E3D4C5B6A", "Harnwell600", "192.0.2.10", "Studio \"A\" & <B>",
                              "", {{3, "HVC-2200", "1.0.3"}, {1, "HDA-1104", "1.2.0"}, {2, "", ""}, {21, "", ""}});
  // The total is a field of its own: 21 here against four slot entries, and both numbers must come
  // back unchanged.
  written->SetTotalSlots(21);
  const auto file = dir.Path() / "r.tml";
  ASSERT_TRUE(CVkDeviceTemplateLoader().SaveTemplate(file, *written));
  CVkDeviceTemplate read;
  ASSERT_TRUE(CVkDeviceTemplateLoader().LoadTemplate(file, read));
  EXPECT_EQ(read.GetID(), written->GetID());
  EXPECT_EQ(read.GetType(), "Harnwell600");
  EXPECT_EQ(read.GetIP(), "192.0.2.10");
  EXPECT_EQ(read.GetName(), "Studio \"A\" & <B>");
  EXPECT_EQ(read.GetTotalSlots(), 21);
  ASSERT_EQ(read.GetSlotCount(), 4);
  const SlotFields expected[] = {{3, "HVC-2200", "1.0.3"}, {1, "HDA-1104", "1.2.0"}, {2, "", ""}, {21, "", ""}};
  for (int i = 0; i < 4; ++i) {
    // GetSlot takes a position in the list, not a slot number: position 0 holds slot 3. Positions
    // outside the list, here 4 and -1, give null.
    auto slot = read.GetSlot(i);
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->GetSlotNum(), expected[i].number);
    EXPECT_EQ(slot->GetMode(), expected[i].mode);
    EXPECT_EQ(slot->GetVersion(), expected[i].version);
  }
  EXPECT_EQ(read.GetSlot(4), nullptr);
  EXPECT_EQ(read.GetSlot(-1), nullptr);
}

TEST(TemplateFile, WrittenBytesPutEachSlotOnATabbedLine) {
  TempDir dir;
  auto t = MakeTemplate("A1", "Palvey", "192.0.2.5", "Rack & Co", "01", {{1, "B", "1.4.0"}, {2, "", ""}});
  const auto file = dir.Path() / "small.tml";
  ASSERT_TRUE(CVkDeviceTemplateLoader().SaveTemplate(file, *t));
  // Fixes the attribute order, the tab before each slot, the escaped ampersand and the missing
  // line feed after the closing tag. An empty slot keeps its Mode and Version attributes, with
  // empty values.
  const std::string expected =
      "<Device Name=\"Rack &amp; Co\" ID=\"A1\" IP=\"192.0.2.5\" Type=\"Palvey\" TotalSlots=\"2\" BoardType=\"TX\">\n"
      "\t<Slot SlotNum=\"1\" Mode=\"B\" Version=\"1.4.0\"/>\n"
      "\t<Slot SlotNum=\"2\" Mode=\"\" Version=\"\"/>\n"
      "</Device>";
  EXPECT_EQ(ReadAll(file), expected);

  // Without slots the line feed stays.
  auto empty = MakeTemplate("P1", "KP-1600", "192.0.2.30", "Panel");
  ASSERT_TRUE(CVkDeviceTemplateLoader().SaveTemplate(file, *empty));
  EXPECT_EQ(ReadAll(file),
            "<Device Name=\"Panel\" ID=\"P1\" IP=\"192.0.2.30\" Type=\"KP-1600\" TotalSlots=\"0\">\n</Device>");
}

// A card the user named carries its name on its slot's line, read back; a
// card of another mode forgets it; unnamed slots stay as they were.
TEST(TemplateFile, ANamedCardKeepsItsNameOnItsSlotLine) {
  TempDir dir;
  auto t = MakeTemplate("F1", "Harnwell600", "192.0.2.10", "Frame", "", {{1, "HDA-1104", "1.2.0"}, {2, "", ""}});
  t->GetSlot(0)->SetName("DA \"Left\" & 1");
  const auto file = dir.Path() / "named.tml";
  ASSERT_TRUE(CVkDeviceTemplateLoader().SaveTemplate(file, *t));
  // Name is written for the first slot only. The unnamed slot has no Name attribute, not an empty
  // one.
  EXPECT_EQ(ReadAll(file),
            "<Device Name=\"Frame\" ID=\"F1\" IP=\"192.0.2.10\" Type=\"Harnwell600\" TotalSlots=\"2\">\n"
            "\t<Slot SlotNum=\"1\" Mode=\"HDA-1104\" Version=\"1.2.0\" Name=\"DA &quot;Left&quot; &amp; 1\"/>\n"
            "\t<Slot SlotNum=\"2\" Mode=\"\" Version=\"\"/>\n"
            "</Device>");
  CVkDeviceTemplate read;
  ASSERT_TRUE(CVkDeviceTemplateLoader().LoadTemplate(file, read));
  EXPECT_EQ(read.GetSlot(0)->GetName(), "DA \"Left\" & 1");
  EXPECT_EQ(read.GetSlot(1)->GetName(), "");
  // Setting the mode the slot already has must not clear the name; only a change of mode does.
  // This check has to come before the change to HVC-2200, which drops the name.
  read.GetSlot(0)->SetMode("HDA-1104");
  EXPECT_EQ(read.GetSlot(0)->GetName(), "DA \"Left\" & 1");
  read.GetSlot(0)->SetMode("HVC-2200");
  EXPECT_EQ(read.GetSlot(0)->GetName(), "");
}

TEST(TemplateFile, ShippedExamplesAreWhatTheWriterWrites) {
  for (const auto& entry : std::filesystem::directory_iterator(ShippedTemplates())) {
    if (entry.path().extension() != ".tml") continue;
    SCOPED_TRACE(entry.path().filename().string());
    CVkDeviceTemplate read;
    ASSERT_TRUE(CVkDeviceTemplateLoader().LoadTemplate(entry.path(), read));
    // A shipped file is named after the ID inside it, compared with case.
    EXPECT_EQ(read.GetID() + ".tml", entry.path().filename().string());
    TempDir dir;
    ASSERT_TRUE(CVkDeviceTemplateLoader().SaveTemplate(dir.Path() / "copy.tml", read));
    // The comparison is byte for byte, so a shipped file edited by hand must keep the writer's
    // tabs, attribute order and line feeds, or this fails.
    EXPECT_EQ(ReadAll(dir.Path() / "copy.tml"), ReadAll(entry.path()));
  }
}

TEST(TemplateFile, SaveThatCannotBeWrittenFailsAndKeepsNothingBehind) {
  TempDir dir;
  auto t = MakeTemplate("A1", "Dorrin", "192.0.2.5", "Box", "00");
  // The parent folder does not exist. The save must fail without creating it.
  const std::filesystem::path missingFolder = dir.Path() / "missing" / "A1.tml";
  EXPECT_FALSE(CVkDeviceTemplateLoader().SaveTemplate(missingFolder, *t));
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "missing"));

  // A folder already has the name of the target file, so the file cannot be put in its place.
  const std::filesystem::path folder = dir.Path() / "A1.tml";
  std::filesystem::create_directory(folder);
  EXPECT_FALSE(CVkDeviceTemplateLoader().SaveTemplate(folder, *t));
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  // The one entry expected is the folder A1.tml itself. A temporary file left by the failed save
  // would make it two.
  size_t entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.Path())) ++entries;
  EXPECT_EQ(entries, 1u) << "no temporary file left";
}

TEST(TemplateFile, FilesThatDoNotLoad) {
  TempDir dir;
  struct Case {
    const char* name;
    const char* text;  // null: no file
  } cases[] = {{"broken.tml", "<Device Name=\"x\""}, {"empty.tml", ""}, {"missing.tml", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto file = dir.Path() / c.name;
    if (c.text != nullptr) WriteAll(file, c.text);
    CVkDeviceTemplate read;
    // A failed load must leave the caller's template as it was, so a name set beforehand has to
    // survive.
    read.SetName("kept");
    EXPECT_FALSE(CVkDeviceTemplateLoader().LoadTemplate(file, read));
    EXPECT_EQ(read.GetName(), "kept");
    // The path in the message ties the log entry to this row's file.
    EXPECT_NE(LogText().find("CVkDeviceTemplateLoader::LoadTemplate: Failed to load xml file: [" + file.string() + "]"),
              std::string::npos);
  }
}

TEST(TemplateFile, FileWithoutDeviceRootGivesAnEmptyTemplate) {
  TempDir dir;
  // Well-formed XML with another root counts as loaded, but the Name, IP and Slot inside it must
  // not be picked up.
  WriteAll(dir.Path() / "other.tml", "<Frame Name=\"F\" IP=\"192.0.2.1\"><Slot SlotNum=\"1\"/></Frame>");
  CVkDeviceTemplate read;
  ASSERT_TRUE(CVkDeviceTemplateLoader().LoadTemplate(dir.Path() / "other.tml", read));
  EXPECT_EQ(read.GetName(), "");
  EXPECT_EQ(read.GetIP(), "");
  EXPECT_EQ(read.GetTotalSlots(), 0);
  EXPECT_EQ(read.GetSlotCount(), 0);
}

TEST(TemplateFile, NumbersReadLikeTheCLibrary) {
  TempDir dir;
  WriteAll(dir.Path() / "n.tml",
           "<Device Type=\"Harnwell600\" TotalSlots=\"x12\"><Slot SlotNum=\" 7abc\" Mode=\"M\"/><Slot/></Device>");
  CVkDeviceTemplate read;
  ASSERT_TRUE(CVkDeviceTemplateLoader().LoadTemplate(dir.Path() / "n.tml", read));
  // "x12" does not start with a digit and gives 0. " 7abc" below skips the blank, reads 7 and
  // stops at the letter. The bare Slot element still counts as a slot, with number 0 and empty
  // texts.
  EXPECT_EQ(read.GetTotalSlots(), 0);
  ASSERT_EQ(read.GetSlotCount(), 2);
  EXPECT_EQ(read.GetSlot(0)->GetSlotNum(), 7);
  EXPECT_EQ(read.GetSlot(0)->GetVersion(), "");
  EXPECT_EQ(read.GetSlot(1)->GetSlotNum(), 0);
  EXPECT_EQ(read.GetSlot(1)->GetMode(), "");
}

}  // namespace
