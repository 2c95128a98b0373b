/*
 * Checks how card, frame and box settings are written as XML and read back, from files and from
 * memory. Some tests compare the written bytes with literal text, one writes and re-reads each
 * form, and others feed hand-made XML to the reader to pin down what it skips, defaults or
 * refuses. Each test gets its own temp folder and a scripted UI that records message boxes, since
 * a failed load may be reported there as well as in the log.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "LogText.h"
#include "ScriptedUiServices.h"
#include "SettingTestSupport.h"
#include "TestSupport.h"
#include "vorlign/maintenance/VkSettingLoader.h"

using namespace VkSetting;
using vktest::Entries;
using vktest::ReadAll;
using vktest::WriteAll;

namespace {

// One frame with one card of two parameters, line by line as the file holds it.
const char* const kOneFrameFile =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<Setting SaveType=\"SaveSomeFrames\">\n"
    "<Frame ID=\"{0A1B2C3D-0000-0000-0000-000000000001}\">\n"
    "<Board BDXType=\"VDA-3G\" SlotNum=\"3\">\n"
    "\t\t<Para ParaName=\"GAIN\" Value=\"12\"/>\n"
    "\t\t<Para ParaName=\"NAME\" Value=\"Cam 1\"/>\n"
    "</Board>\n"
    "</Frame>\n"
    "</Setting>";

std::unique_ptr<CVkBoardSetting> Board(const std::string& type, int slot,
                                       std::vector<std::pair<std::string, std::string>> paras) {
  auto board = std::make_unique<CVkBoardSetting>(type, slot);
  for (const auto& [name, value] : paras) board->AddSetting(name, value);
  return board;
}

// Has to describe the same content as kOneFrameFile, since one test writes this list and expects
// that text byte for byte.
CVkFrameSettingVector SampleFrames() {
  CVkFrameSettingVector frames;
  auto frame = std::make_unique<CVkFrameSetting>("{0A1B2C3D-0000-0000-0000-000000000001}");
  frame->AddBoardSetting(Board("VDA-3G", 3, {{"GAIN", "12"}, {"NAME", "Cam 1"}}));
  frames.AddFrameSetting(std::move(frame));
  return frames;
}

// The alias holds <, >, & and double quotes to exercise the escaping, and RATE has an empty value.
// The second box is empty throughout, which the reader must keep and not take for a missing
// record.
CVkBfsSettingVector SampleBoxes() {
  CVkBfsSettingVector boxes;
  auto box = std::make_unique<CVkBfsSetting>("DRN-4", "SN0042", "HW2");
  box->AddSetting("ALIAS", "Studio <A> & \"B\"");
  box->AddSetting("RATE", "");
  boxes.AddDorrinSetting(std::move(box));
  boxes.AddDorrinSetting(std::make_unique<CVkBfsSetting>("", "", ""));
  return boxes;
}

// Compares by position, so order counts as well as content. The ASSERT on each count stops the
// function before an index can run past the shorter list and give a null pointer. It ends only
// this helper, not the calling test.
void ExpectSameFrames(const CVkFrameSettingVector& a, const CVkFrameSettingVector& b) {
  ASSERT_EQ(a.GetFrameSettingCount(), b.GetFrameSettingCount());
  for (int f = 0; f < a.GetFrameSettingCount(); ++f) {
    const CVkFrameSetting& fa = *a.GetFrameSetting(f);
    const CVkFrameSetting& fb = *b.GetFrameSetting(f);
    EXPECT_EQ(fa.GetID(), fb.GetID());
    ASSERT_EQ(fa.GetBoardSettingCount(), fb.GetBoardSettingCount());
    for (int i = 0; i < fa.GetBoardSettingCount(); ++i) {
      EXPECT_EQ(fa.GetBoardSetting(i)->GetBDXType(), fb.GetBoardSetting(i)->GetBDXType());
      EXPECT_EQ(fa.GetBoardSetting(i)->SlotNum, fb.GetBoardSetting(i)->SlotNum);
      EXPECT_EQ(Entries(*fa.GetBoardSetting(i)), Entries(*fb.GetBoardSetting(i)));
    }
  }
}

void ExpectSameBoxes(const CVkBfsSettingVector& a, const CVkBfsSettingVector& b) {
  ASSERT_EQ(a.GetDorrinSettingCount(), b.GetDorrinSettingCount());
  for (int i = 0; i < a.GetDorrinSettingCount(); ++i) {
    EXPECT_EQ(a.GetDorrinSetting(i)->GetDorrinType(), b.GetDorrinSetting(i)->GetDorrinType());
    EXPECT_EQ(a.GetDorrinSetting(i)->GetDorrinSerialNum(), b.GetDorrinSetting(i)->GetDorrinSerialNum());
    EXPECT_EQ(a.GetDorrinSetting(i)->GetDorrinModel(), b.GetDorrinSetting(i)->GetDorrinModel());
    EXPECT_EQ(Entries(*a.GetDorrinSetting(i)), Entries(*b.GetDorrinSetting(i)));
  }
}

class SettingLoaderTest : public ::testing::Test {
 protected:
  std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }
  std::string Write(const std::string& name, const std::string& text) const {
    WriteAll(dir_ / name, text);
    return PathOf(name);
  }

  vktest::TempDir dir_;
  vktest::ScriptedUiServices ui_;
  // The member order matters: scope_ is built from ui_, so ui_ has to be declared first, which
  // also makes it outlive the scope.
  vktest::ScopedUiServices scope_{ui_};
};

}  // namespace

// The expected text has no line break at its end: the output stops right after the closing root
// tag. The file and memory writers must give the same bytes.
TEST_F(SettingLoaderTest, FramesFormMatchesTheHandWrittenFile) {
  const std::string path = PathOf("frame.xml");
  ASSERT_TRUE(CVkSettingLoader().WriteSetting(path, SampleFrames(), "SaveSomeFrames"));
  EXPECT_EQ(ReadAll(path), kOneFrameFile);

  std::string bytes;
  ASSERT_TRUE(CVkSettingLoader().WriteSettingToMemory(bytes, SampleFrames(), "SaveSomeFrames"));
  EXPECT_EQ(bytes, kOneFrameFile);
}

// The frame is followed by two empty lines before the first box, and each box by one, the last
// included. One empty line stands between the two cards, but none after the second. In attribute
// values <, & and the double quote are escaped, while > stays as it is, which XML allows.
TEST_F(SettingLoaderTest, MultiRecordFormsPutEmptyLinesBetweenRecords) {
  CVkFrameSettingVector frames = SampleFrames();
  frames.GetFrameSetting(0)->AddBoardSetting(Board("ADA", 4, {{"X", "1"}}));
  std::string bytes;
  ASSERT_TRUE(CVkSettingLoader().WriteSettingToMemory(bytes, frames, SampleBoxes(), "SaveSystem"));
  EXPECT_EQ(bytes,
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
            "<Setting SaveType=\"SaveSystem\">\n"
            "<Frame ID=\"{0A1B2C3D-0000-0000-0000-000000000001}\">\n"
            "<Board BDXType=\"VDA-3G\" SlotNum=\"3\">\n"
            "\t\t<Para ParaName=\"GAIN\" Value=\"12\"/>\n"
            "\t\t<Para ParaName=\"NAME\" Value=\"Cam 1\"/>\n"
            "</Board>\n"
            "\n"
            "<Board BDXType=\"ADA\" SlotNum=\"4\">\n"
            "\t\t<Para ParaName=\"X\" Value=\"1\"/>\n"
            "</Board>\n"
            "</Frame>\n"
            "\n"
            "\n"
            "<Dorrin DorrinType=\"DRN-4\" DorrinSerialNum=\"SN0042\" DorrinModel=\"HW2\">\n"
            "\t\t<Para ParaName=\"ALIAS\" Value=\"Studio &lt;A> &amp; &quot;B&quot;\"/>\n"
            "\t\t<Para ParaName=\"RATE\" Value=\"\"/>\n"
            "</Dorrin>\n"
            "\n"
            "<Dorrin DorrinType=\"\" DorrinSerialNum=\"\" DorrinModel=\"\">\n"
            "</Dorrin>\n"
            "\n"
            "</Setting>");
}

// The one-card form puts no line break between the closing Board and Setting tags, unlike the
// frame forms, and writes SaveABoard without being given a save type.
TEST_F(SettingLoaderTest, CardFormsEndTheRootOnTheLastBoardsLine) {
  const std::string path = PathOf("card.xml");
  ASSERT_TRUE(CVkSettingLoader().WriteSetting(path, *Board("VDA", 7, {{"A", "1"}})));
  EXPECT_EQ(ReadAll(path),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
            "<Setting SaveType=\"SaveABoard\">\n"
            "<Board BDXType=\"VDA\" SlotNum=\"7\">\n"
            "\t\t<Para ParaName=\"A\" Value=\"1\"/>\n"
            "</Board></Setting>");
}

TEST_F(SettingLoaderTest, EveryFormReadsBackItsOwnOutput) {
  // One card: the slot number stays the caller's.
  {
    const std::string path = PathOf("a.xml");
    ASSERT_TRUE(CVkSettingLoader().WriteSetting(path, *Board("VDA", 7, {{"A", "1"}, {"B", "2"}, {"A", "3"}})));
    // The file says slot 7, but the record keeps its 11, as only the type and the parameters are
    // taken over. The repeated "A" comes back as two entries in their old order.
    CVkBoardSetting card("", 11);
    ASSERT_TRUE(CVkSettingLoader().LoadSetting(path, card));
    EXPECT_EQ(card.GetBDXType(), "VDA");
    EXPECT_EQ(card.SlotNum, 11);
    EXPECT_EQ(Entries(card), (std::vector<std::pair<std::string, std::string>>{{"A", "1"}, {"B", "2"}, {"A", "3"}}));
    // The frames form can open a one-card file too and reports 1 for its save type. Starting at -1
    // shows that the loader did set the value.
    int type = -1;
    CVkFrameSettingVector frames;
    ASSERT_TRUE(CVkSettingLoader().LoadSetting(path, frames, type));
    EXPECT_EQ(type, 1);
  }
  // Several cards.
  {
    const std::string path = PathOf("b.xml");
    BoardSettingList boards;
    boards.push_back(Board("VDA", 1, {{"A", "1"}}));
    boards.push_back(Board("ADA", 2, {}));
    ASSERT_TRUE(CVkSettingLoader().WriteSetting(path, boards));
    BoardSettingList read;
    // Loading appends: the card already in the list stays at index 0 and the two from the file
    // follow at 1 and 2, which makes 3.
    read.push_back(Board("KEPT", 0, {}));
    ASSERT_TRUE(CVkSettingLoader().LoadSetting(path, read));
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[1]->GetBDXType(), "VDA");
    EXPECT_EQ(read[2]->SlotNum, 2);
    int type = -1;
    CVkFrameSettingVector frames;
    ASSERT_TRUE(CVkSettingLoader().LoadSetting(path, frames, type));
    EXPECT_EQ(type, 2);
  }
  // One frame.
  {
    const std::string path = PathOf("c.xml");
    // The temporary from SampleFrames() lives until the end of the full expression, so the
    // reference into it holds for the whole call.
    ASSERT_TRUE(CVkSettingLoader().WriteSetting(path, *SampleFrames().GetFrameSetting(0)));
    std::unique_ptr<CVkFrameSetting> frame;
    ASSERT_TRUE(CVkSettingLoader().LoadSetting(path, frame));
    CVkFrameSettingVector read;
    read.AddFrameSetting(std::move(frame));
    ExpectSameFrames(read, SampleFrames());
  }
  // Frames, boxes, both; files and memory.
  {
    const std::string path = PathOf("d.xml");
    // This single frame reads as 3 here, but as 4 when the save type is SaveSomeFrames. The code
    // therefore comes from the save type text and not from the number of frames.
    ASSERT_TRUE(CVkSettingLoader().WriteSetting(path, SampleFrames(), "SaveAFrame"));
    CVkFrameSettingVector frames;
    int type = -1;
    ASSERT_TRUE(CVkSettingLoader().LoadSetting(path, frames, type));
    EXPECT_EQ(type, 3);
    ExpectSameFrames(frames, SampleFrames());
  }
  {
    const std::string path = PathOf("e.xml");
    ASSERT_TRUE(CVkSettingLoader().WriteSetting(path, SampleBoxes(), "SaveSomeDorrines"));
    CVkBfsSettingVector boxes;
    int type = -1;
    ASSERT_TRUE(CVkSettingLoader().LoadSetting(path, boxes, type));
    EXPECT_EQ(type, 6);
    ExpectSameBoxes(boxes, SampleBoxes());
  }
  {
    const std::string path = PathOf("f.xml");
    ASSERT_TRUE(CVkSettingLoader().WriteSetting(path, SampleFrames(), SampleBoxes(), "SaveSystem"));
    CVkFrameSettingVector frames;
    CVkBfsSettingVector boxes;
    int type = -1;
    ASSERT_TRUE(CVkSettingLoader().LoadSetting(path, frames, boxes, type));
    EXPECT_EQ(type, 0);
    ExpectSameFrames(frames, SampleFrames());
    ExpectSameBoxes(boxes, SampleBoxes());

    CVkFrameSettingVector memFrames;
    CVkBfsSettingVector memBoxes;
    int memType = -1;
    // The memory form gets the bytes of the file just read and must agree with the file form on
    // the code, the frames and the boxes.
    ASSERT_TRUE(CVkSettingLoader().LoadSettingFromMemory(ReadAll(path), "@#$", memFrames, memBoxes, memType));
    EXPECT_EQ(memType, 0);
    ExpectSameFrames(memFrames, SampleFrames());
    ExpectSameBoxes(memBoxes, SampleBoxes());
  }
  EXPECT_TRUE(ui_.Boxes().empty());
}

// With nothing to hold, the root is written as a self-closing tag, yet it still carries the
// SaveType. That lets an empty list load with success and code 4 instead of the fallback 1.
TEST_F(SettingLoaderTest, EmptyFramesFormKeepsItsSaveType) {
  const std::string path = PathOf("empty.xml");
  ASSERT_TRUE(CVkSettingLoader().WriteSetting(path, CVkFrameSettingVector(), "SaveSomeFrames"));
  EXPECT_EQ(ReadAll(path), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Setting SaveType=\"SaveSomeFrames\"/>");
  CVkFrameSettingVector frames;
  int type = -1;
  ASSERT_TRUE(CVkSettingLoader().LoadSetting(path, frames, type));
  EXPECT_EQ(frames.GetFrameSettingCount(), 0);
  EXPECT_EQ(type, 4);
}

// Differs from kOneFrameFile in line ends, indent, attribute order and quote style, and adds an
// unknown attribute, a comment, an unknown element and an explicit closing Para tag. None of it
// may change the result: Other is skipped even though it has the attributes of a parameter.
TEST_F(SettingLoaderTest, HandWrittenLayoutReadsTheSame) {
  const std::string path = Write("crlf.xml",
                                 "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                                 "<Setting SaveType=\"SaveSomeFrames\">\r\n"
                                 "  <Frame Extra=\"1\" ID=\"{0A1B2C3D-0000-0000-0000-000000000001}\">\r\n"
                                 "    <!-- a note -->\r\n"
                                 "    <Board SlotNum=\"3\" BDXType=\"VDA-3G\">\r\n"
                                 "      <Para Value=\"12\" ParaName=\"GAIN\"></Para>\r\n"
                                 "      <Other ParaName=\"X\" Value=\"Y\"/>\r\n"
                                 "      <Para Value='Cam 1' ParaName='NAME' />\r\n"
                                 "    </Board>\r\n"
                                 "  </Frame>\r\n"
                                 "</Setting>\r\n");
  CVkFrameSettingVector frames;
  int type = -1;
  ASSERT_TRUE(CVkSettingLoader().LoadSetting(path, frames, type));
  EXPECT_EQ(type, 4);
  ExpectSameFrames(frames, SampleFrames());
}

// The counts are what the reader keeps, not what the body holds: a body with three Frame elements
// can expect frames to be 1.
struct ReadCase {
  const char* name;
  const char* body;      // the root's content
  const char* saveType;  // null: no attribute
  int type;
  int frames;
  int boards;                                                // in the first frame
  std::vector<std::pair<std::string, std::string>> entries;  // of the first board
  int boxes;
};

TEST_F(SettingLoaderTest, EdgeCasesOfTheReader) {
  // An unknown, differently cased or absent save type falls back to 1, so savesystem gives 1 where
  // SaveSystem gives 0. A parameter without a name, a frame without an ID and a card without a
  // type are dropped with their content, so of three frames only G stays. A missing value becomes
  // empty text, and a box is kept even with nothing in it. A card directly under the root yields
  // no frame.
  const std::vector<ReadCase> cases = {
      {"controller save type", "", "SaveSystemCtrl", 1, 0, 0, {}, 0},
      {"other letter case", "", "savesystem", 1, 0, 0, {}, 0},
      {"unknown text", "", "Whatever", 1, 0, 0, {}, 0},
      {"no attribute", "", nullptr, 1, 0, 0, {}, 0},
      {"box type", "", "SaveSomePalveyES", 8, 0, 0, {}, 0},
      {"para without value",
       "<Frame ID='F'><Board BDXType='T' SlotNum='1'><Para ParaName='A'/></Board></Frame>",
       "SaveAFrame",
       3,
       1,
       1,
       {{"A", ""}},
       0},
      {"para without name dropped",
       "<Frame ID='F'><Board BDXType='T' SlotNum='1'><Para Value='1'/><Para ParaName='' Value='2'/>"
       "<Para ParaName='B' Value='3'/></Board></Frame>",
       "SaveAFrame",
       3,
       1,
       1,
       {{"B", "3"}},
       0},
      {"frame without id dropped",
       "<Frame ID=''><Board BDXType='T' SlotNum='1'/></Frame><Frame><Board BDXType='T'/></Frame>"
       "<Frame ID='G'/>",
       "SaveSomeFrames",
       4,
       1,
       0,
       {},
       0},
      {"board without type dropped",
       "<Frame ID='F'><Board BDXType='' SlotNum='1'><Para ParaName='A' Value='1'/></Board>"
       "<Board BDXType='T' SlotNum='2'/></Frame>",
       "SaveAFrame",
       3,
       1,
       1,
       {},
       0},
      {"empty box kept",
       "<Dorrin/><Dorrin DorrinType='' DorrinSerialNum='' DorrinModel=''/>",
       "SaveSomeDorrines",
       6,
       0,
       0,
       {},
       2},
      {"boards under the root ignored", "<Board BDXType='T' SlotNum='1'/>", "SaveABoard", 1, 0, 0, {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = "<?xml version='1.0'?><Setting";
    // A null saveType leaves the whole attribute out; appending it unchecked would read through a
    // null pointer.
    if (c.saveType != nullptr) text += std::string(" SaveType='") + c.saveType + "'";
    text += ">" + std::string(c.body) + "</Setting>";
    const std::string path = Write("case.xml", text);
    CVkFrameSettingVector frames;
    CVkBfsSettingVector boxes;
    int type = -1;
    ASSERT_TRUE(CVkSettingLoader().LoadSetting(path, frames, boxes, type));
    EXPECT_EQ(type, c.type);
    ASSERT_EQ(frames.GetFrameSettingCount(), c.frames);
    EXPECT_EQ(boxes.GetDorrinSettingCount(), c.boxes);
    // Without these guards, a case that expects no frame or no card would go through a null
    // pointer.
    if (c.frames > 0) {
      ASSERT_EQ(frames.GetFrameSetting(0)->GetBoardSettingCount(), c.boards);
      if (c.boards > 0) {
        EXPECT_EQ(Entries(*frames.GetFrameSetting(0)->GetBoardSetting(0)), c.entries);
      }
    }
  }
}

TEST_F(SettingLoaderTest, SlotNumbersReadLeniently) {
  // Leading blanks and a sign are accepted, and reading stops at the first character that is not a
  // digit, so "12abc" gives 12 and text without digits gives 0. 99999999999 does not fit an int
  // and is held at the largest value, 2147483647.
  const std::vector<std::pair<const char*, int>> cases = {{"12abc", 12}, {"x", 0},  {"", 0},
                                                          {" -4", -4},   {"+7", 7}, {"99999999999", 2147483647}};
  for (const auto& [text, slot] : cases) {
    SCOPED_TRACE(text);
    const std::string path = Write("slot.xml", std::string("<Setting><Frame ID='F'><Board BDXType='T' SlotNum='") +
                                                   text + "'/></Frame></Setting>");
    CVkFrameSettingVector frames;
    int type = -1;
    ASSERT_TRUE(CVkSettingLoader().LoadSetting(path, frames, type));
    ASSERT_EQ(frames.GetFrameSettingCount(), 1);
    EXPECT_EQ(frames.GetFrameSetting(0)->GetBoardSetting(0)->SlotNum, slot);
  }
}

TEST_F(SettingLoaderTest, OneCardForm) {
  // A file of several cards gives its first; the save type is not checked.
  const std::string several =
      Write("several.xml",
            "<Setting SaveType='SaveSomeBoards'><Board BDXType='A' SlotNum='5'><Para ParaName='P' Value='1'/></Board>"
            "<Board BDXType='B' SlotNum='6'/></Setting>");
  // The slot stays 2 although the file says 5, and P lands after the entry that was there, so
  // loading does not clear the record first.
  CVkBoardSetting card("", 2);
  card.AddSetting("Before", "0");
  ASSERT_TRUE(CVkSettingLoader().LoadSetting(several, card));
  EXPECT_EQ(card.GetBDXType(), "A");
  EXPECT_EQ(card.SlotNum, 2);
  EXPECT_EQ(Entries(card), (std::vector<std::pair<std::string, std::string>>{{"Before", "0"}, {"P", "1"}}));

  // Frames file: its boards are not children of the root.
  const std::string frames = PathOf("frames.xml");
  ASSERT_TRUE(CVkSettingLoader().WriteSetting(frames, SampleFrames(), "SaveSomeFrames"));
  CVkBoardSetting none("keep", 1);
  EXPECT_FALSE(CVkSettingLoader().LoadSetting(frames, none));
  EXPECT_EQ(none.GetBDXType(), "keep");

  // An empty BDX type leaves the record unchanged.
  const std::string untyped =
      Write("untyped.xml", "<Setting><Board SlotNum='1'><Para ParaName='P'/></Board></Setting>");
  EXPECT_FALSE(CVkSettingLoader().LoadSetting(untyped, none));
  EXPECT_EQ(none.GetSettingCount(), 0);

  // A broken file is only logged.
  const std::string broken = Write("broken1.xml", "<Setting><Board");
  EXPECT_FALSE(CVkSettingLoader().LoadSetting(broken, none));
  EXPECT_TRUE(ui_.Boxes().empty());
  // The one-card form logs under LoadSetting, where the frames form logs a broken file under
  // ReadXml.
  EXPECT_NE(vktest::LogText().find("CVkSettingLoader::LoadSetting: Failed to load xml file: [" + broken + "]"),
            std::string::npos);
}

TEST_F(SettingLoaderTest, OtherRootFailsEveryForm) {
  // The root is Settings, not Setting. The XML is well formed, so the load fails without a message
  // box, and the card list stays empty and the frame pointer null even though the file holds both
  // a card and a frame.
  const std::string path =
      Write("other.xml", "<Settings SaveType='SaveSystem'><Frame ID='F'/><Board BDXType='T'/></Settings>");
  CVkBoardSetting card("", 1);
  BoardSettingList boards;
  std::unique_ptr<CVkFrameSetting> frame;
  CVkFrameSettingVector frames;
  CVkBfsSettingVector boxes;
  int type = -1;
  EXPECT_FALSE(CVkSettingLoader().LoadSetting(path, card));
  EXPECT_FALSE(CVkSettingLoader().LoadSetting(path, boards));
  EXPECT_FALSE(CVkSettingLoader().LoadSetting(path, frame));
  EXPECT_FALSE(CVkSettingLoader().LoadSetting(path, frames, type));
  EXPECT_FALSE(CVkSettingLoader().LoadSetting(path, boxes, type));
  EXPECT_FALSE(CVkSettingLoader().LoadSetting(path, frames, boxes, type));
  EXPECT_TRUE(boards.empty());
  EXPECT_EQ(frame, nullptr);
  EXPECT_TRUE(ui_.Boxes().empty());
}

TEST_F(SettingLoaderTest, BrokenFileIsShownAndLogged) {
  // Frame is still open when Setting ends, so parsing stops with a mismatch, and the parser's
  // reason follows the path in the message box.
  const std::string path = Write("broken.xml", "<Setting SaveType='SaveSystem'><Frame ID='F'></Setting>");
  CVkFrameSettingVector frames;
  int type = -1;
  EXPECT_FALSE(CVkSettingLoader().LoadSetting(path, frames, type));
  const auto boxes = ui_.Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Failed to load [" + path + "]:\nStart-end tags mismatch\n");
  EXPECT_EQ(boxes[0].type, MB_OK);
  EXPECT_NE(vktest::LogText().find("CVkSettingLoader::ReadXml: Failed to load xml file: [" + path + "]"),
            std::string::npos);

  // A missing file goes the same way.
  ui_.Clear();
  CVkBfsSettingVector none;
  EXPECT_FALSE(CVkSettingLoader().LoadSetting(PathOf("missing.xml"), none, type));
  ASSERT_EQ(ui_.Boxes().size(), 1u);
  // rfind with position 0 tests whether the text starts this way; the reason after the path is
  // left open.
  EXPECT_EQ(ui_.Boxes()[0].text.rfind("Failed to load [" + PathOf("missing.xml") + "]:\n", 0), 0u);
}

TEST_F(SettingLoaderTest, WriteIntoAMissingFolderFails) {
  const std::string path = PathOf("no/such/folder/x.xml");
  EXPECT_FALSE(CVkSettingLoader().WriteSetting(path, SampleFrames(), "SaveSomeFrames"));
  EXPECT_FALSE(CVkSettingLoader().WriteSetting(path, *Board("A", 1, {})));
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(SettingLoaderTest, FailedWriteKeepsTheOldFile) {
  const std::string path = Write("keep.xml", "old");
  // The folder loses its write permission while keep.xml itself stays writable. Overwriting in
  // place would still succeed, so the expected failure means that the writer has to create a new
  // entry in the folder, and that the old file stays whole when it cannot.
  std::filesystem::permissions(dir_.Path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  const bool written = CVkSettingLoader().WriteSetting(path, SampleFrames(), "SaveSomeFrames");
  // Given back before anything can leave the test early, or the temp folder could not be emptied.
  std::filesystem::permissions(dir_.Path(), std::filesystem::perms::owner_all);
  // Root is not held back by permission bits, so the write above can succeed and the checks below
  // would not apply.
  if (::geteuid() == 0) {
    GTEST_SKIP() << "root writes anywhere";
  }
  EXPECT_FALSE(written);
  EXPECT_EQ(ReadAll(path), "old");
}
