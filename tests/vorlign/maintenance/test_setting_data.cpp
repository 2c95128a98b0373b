/*
 * Checks the in-memory records for saved card, frame and box settings: lookups, changes, removal
 * and copying. Cards and boxes hold ordered name/value lists, frames hold cards, and two vector
 * types hold the frames and the boxes. Records go in as unique_ptr and come out as raw pointers,
 * so a lookup that finds nothing gives null, and pointer equality proves that two lookups reach
 * the same record.
 */
#include <gtest/gtest.h>

#include <memory>

#include "vorlign/maintenance/VkSettingData.h"

using namespace VkSetting;

namespace {

// "Gain" appears twice on purpose, at index 0 and index 2, so a test can tell which of the two a
// name lookup touches.
CVkBoardSetting TwinBoard() {
  CVkBoardSetting board("CardA", 4);
  board.AddSetting("Gain", "1");
  board.AddSetting("Mode", "a");
  board.AddSetting("Gain", "2");
  return board;
}

}  // namespace

TEST(SettingData, IndexLookupIsNullOutsideTheList) {
  CVkBoardSetting board = TwinBoard();
  ASSERT_EQ(board.GetSettingCount(), 3);
  EXPECT_EQ(board.GetSetting(2)->GetValue(), "2");
  EXPECT_EQ(board.GetSetting(3), nullptr);
  EXPECT_EQ(board.GetSetting(-1), nullptr);
  CVkBfsSetting box("T", "S", "M");
  EXPECT_EQ(box.GetSetting(0), nullptr);
}

TEST(SettingData, NameLookupsActOnTheFirstMatchOnly) {
  CVkBoardSetting board = TwinBoard();
  EXPECT_EQ(board.GetSetting("Gain"), board.GetSetting(0));
  EXPECT_EQ(board.GetValue("Gain"), "1");
  EXPECT_EQ(board.GetValue("gain"), "");  // case-sensitive
  EXPECT_EQ(board.GetValue("Unknown"), "");

  board.SetSetting("Gain", "9");
  EXPECT_EQ(board.GetSetting(0)->GetValue(), "9");
  EXPECT_EQ(board.GetSetting(2)->GetValue(), "2");

  // SetSetting changes an existing entry but adds none; a new name has to go through AddSetting.
  board.SetSetting("Unknown", "x");
  EXPECT_EQ(board.GetSettingCount(), 3);
  EXPECT_EQ(board.GetSetting("Unknown"), nullptr);

  // Removing the first "Gain" moves "Mode" to index 0 and uncovers the second "Gain", so the name
  // now yields "2".
  board.RemoveSetting("Gain");
  ASSERT_EQ(board.GetSettingCount(), 2);
  EXPECT_EQ(board.GetSetting(0)->GetParaName(), "Mode");
  EXPECT_EQ(board.GetValue("Gain"), "2");
  board.RemoveSetting("Unknown");
  EXPECT_EQ(board.GetSettingCount(), 2);
}

TEST(SettingData, CopiesAreIndependent) {
  CVkBoardSetting board = TwinBoard();
  CVkBoardSetting copy(board);
  copy.SetSetting("Mode", "b");
  copy.SlotNum = 9;
  EXPECT_EQ(board.GetValue("Mode"), "a");
  EXPECT_EQ(board.SlotNum, 4);
  EXPECT_EQ(copy.GetBDXType(), "CardA");

  CVkBfsSettingVector boxes;
  auto box = std::make_unique<CVkBfsSetting>("Dorrin", "SN1", "M1");
  box->AddSetting("Alias", "Box");
  boxes.AddDorrinSetting(std::move(box));
  CVkBfsSettingVector boxCopy(boxes);
  // A copy that shared its records would let this change show through in the original.
  boxCopy.GetDorrinSetting(0)->SetSetting("Alias", "Other");
  EXPECT_EQ(boxes.GetDorrinSetting(0)->GetValue("Alias"), "Box");
  EXPECT_NE(boxes.GetDorrinSetting(0), boxCopy.GetDorrinSetting(0));

  CVkFrameSettingVector frames;
  auto frame = std::make_unique<CVkFrameSetting>("{F}");
  frame->AddBoardSetting(std::make_unique<CVkBoardSetting>(board));
  frames.AddFrameSetting(std::move(frame));
  CVkFrameSettingVector frameCopy;
  // Assignment is tested apart from the copy constructor, and the change is made two levels down,
  // in a card inside a frame.
  frameCopy = frames;
  frameCopy.GetFrameSetting(0)->GetBoardSetting(0)->SetSetting("Mode", "c");
  EXPECT_EQ(frames.GetFrameSetting(0)->GetBoardSetting(0)->GetValue("Mode"), "a");
}

TEST(SettingData, FrameAndVectorLookups) {
  CVkFrameSetting frame("{F}");
  frame.AddBoardSetting(std::make_unique<CVkBoardSetting>("CardA", 2));
  frame.AddBoardSetting(std::make_unique<CVkBoardSetting>("CardB", 3));
  frame.AddBoardSetting(std::make_unique<CVkBoardSetting>("CardA", 5));
  // A null card is dropped without a trace: the count stays 3 and index 3 gives null.
  frame.AddBoardSetting(nullptr);
  ASSERT_EQ(frame.GetBoardSettingCount(), 3);
  EXPECT_EQ(frame.GetBoardSetting("CardA")->SlotNum, 2);
  // Type and slot must match together: "CardA" alone finds slot 2 first, while no "CardB" sits in
  // slot 5.
  EXPECT_EQ(frame.GetBoardSetting("CardA", 5), frame.GetBoardSetting(2));
  EXPECT_EQ(frame.GetBoardSetting("CardB", 5), nullptr);
  EXPECT_EQ(frame.FindtBoardSetting(3)->GetBDXType(), "CardB");
  EXPECT_EQ(frame.FindtBoardSetting(7), nullptr);
  EXPECT_EQ(frame.GetBoardSetting(3), nullptr);

  CVkFrameSettingVector frames;
  frames.AddFrameSetting(std::make_unique<CVkFrameSetting>("{A}"));
  frames.AddFrameSetting(std::make_unique<CVkFrameSetting>("{B}"));
  frames.AddFrameSetting(std::make_unique<CVkFrameSetting>("{A}"));
  EXPECT_EQ(frames.GetFrameSetting("{A}"), frames.GetFrameSetting(0));
  EXPECT_EQ(frames.GetFrameSetting("{a}"), nullptr);
  EXPECT_EQ(frames.GetFrameSetting(3), nullptr);
  frames.ClearFrameSetting();
  EXPECT_EQ(frames.GetFrameSettingCount(), 0);

  CVkBfsSettingVector boxes;
  boxes.AddDorrinSetting(std::make_unique<CVkBfsSetting>("T", "SN1", "M"));
  boxes.AddDorrinSetting(std::make_unique<CVkBfsSetting>("T", "SN2", "M"));
  EXPECT_EQ(boxes.GetDorrinSetting("SN2"), boxes.GetDorrinSetting(1));
  EXPECT_EQ(boxes.GetDorrinSetting("sn2"), nullptr);
  boxes.ClearSetting();
  EXPECT_EQ(boxes.GetDorrinSettingCount(), 0);
}
