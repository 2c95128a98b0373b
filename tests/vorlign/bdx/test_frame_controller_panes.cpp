// The frame controller's description files, one per name its GetBDXType
// gives: the eight frame-level pages in menu order, by their control types.
#include <gtest/gtest.h>

#include "BDXDump.h"
#include "vorlign/bdx/VkBDXPane.h"
#include "vorlign/bdx/VkBDXPaneLoader.h"
#include "vorlign/core/VkWorkSpace.h"

TEST(FrameControllerPanes, BothFilesHoldTheEightFramePages) {
  for (const std::string type : {"FrameController_1.0.0", "FrameController_5.255"}) {
    VkBDXData::CVkBDXPane pane(type);
    ASSERT_TRUE(
        VkBDXData::CVkBDXPaneLoader().LoadBDF(CVkWorkSpace::GetInstance()->GetBDXFilesPath() / (type + ".xml"), &pane))
        << type;
    EXPECT_EQ(pane.GetMenuTreeVisible(), 1) << type;
    const std::string dump = bdxdump::Pane(pane);
    size_t at = 0;
    for (int code = 39; code <= 46; ++code) {
      const size_t found = dump.find(" type=" + std::to_string(code) + " ", at);
      ASSERT_NE(found, std::string::npos) << type << " " << code << "\n" << dump;
      at = found;
    }
  }
}
