// The description files of a video matrix frame, one per name a
// GetBDXType gives: each file's pages by their control types, in menu order.
#include <gtest/gtest.h>

#include <vector>

#include "BDXDump.h"
#include "vorlign/bdx/VkBDXPane.h"
#include "vorlign/bdx/VkBDXPaneLoader.h"
#include "vorlign/core/VkWorkSpace.h"

namespace {

// Loads the file named after the type and looks for the control codes in its dump. Each search
// starts at the previous hit, so the order counts, while other controls may stand between. A
// failed ASSERT leaves only this helper, and the calling loop goes on with the next file.
void ExpectPages(const std::string& type, const std::vector<int>& codes) {
  VkBDXData::CVkBDXPane pane(type);
  ASSERT_TRUE(
      VkBDXData::CVkBDXPaneLoader().LoadBDF(CVkWorkSpace::GetInstance()->GetBDXFilesPath() / (type + ".xml"), &pane))
      << type;
  EXPECT_EQ(pane.GetMenuTreeVisible(), 1) << type;
  const std::string dump = bdxdump::Pane(pane);
  size_t at = 0;
  for (int code : codes) {
    // The spaces around the number stop code 4 from matching 47. The position stays on the hit
    // itself, so a code listed twice in a row would match the same control twice.
    const size_t found = dump.find(" type=" + std::to_string(code) + " ", at);
    ASSERT_NE(found, std::string::npos) << type << " " << code << "\n" << dump;
    at = found;
  }
}

}  // namespace

TEST(FrameControllerPanes, BothFilesHoldTheEightFramePages) {
  for (const std::string type : {"FrameController_1.0.0", "FrameController_5.255"})
    ExpectPages(type, {39, 40, 41, 42, 43, 44, 45, 46});
}

TEST(FrameControllerPanes, CardAndContainerFilesHoldTheirPages) {
  const struct {
    const char* type;
    std::vector<int> codes;
  } files[] = {
      {"Framecontroller_Matrix_1.0.1", {47, 48, 49}}, {"Framecontroller_Matrix_Redundant_1.0.1", {47, 48, 49}},
      {"Framecontroller_Power_1.0.0", {56}},          {"Framecontroller_SubBoards_1.0.0", {57}},
      {"Framecontroller_PowerSupplys_1.0.0", {58}},
  };
  for (const auto& file : files) ExpectPages(file.type, file.codes);
}
