// What the Wen devices read and write of a description pane.
#include <gtest/gtest.h>

#include <memory>

#include "vorlign/bdx/VkBDXContent.h"
#include "vorlign/bdx/VkBDXControlContent.h"
#include "vorlign/bdx/VkBDXPane.h"
#include "vorlign/bdx/VkBDXPaneAccess.h"

namespace {

using namespace VkBDXData;

// Puts the local content in the middle, at index 1, so that the tests can tell position, code and
// class apart. No values are stored, just defaults for the first two contents.
CVkBDXPane SlotPane() {
  CVkBDXPane pane("SDI-IN_1.0");
  pane.SetWenName("ALIAS");
  auto control = std::make_unique<CVkBDXControlContent>();
  control->SetWenName("1001");
  control->SetLabel("Gain");
  control->SetDefault("7");
  pane.AddContent(std::move(control));
  auto local = std::make_unique<CVkBDXContent>();
  local->SetWenName("LOCAL.CARDMODEL");
  local->SetDefault("none");
  pane.AddContent(std::move(local));
  auto text = std::make_unique<CVkBDXContent>();
  text->SetWenName("1002");
  text->SetLabel("Name");
  pane.AddContent(std::move(text));
  return pane;
}

// The kind follows the class of the content and the local flag follows its code, so
// LOCAL.CARDMODEL is a text content and local at once.
TEST(BDXPaneAccess, ContentsInOrderWithKindAndLocalFlag) {
  CVkBDXPane pane = SlotPane();
  auto all = CVkBDXPaneAccess::GetContents(pane);
  // Stops the test on a wrong size, as the loop below indexes three entries.
  ASSERT_EQ(all.size(), 3u);
  struct Row {
    const char* code;
    int32_t kind;
    bool local;
    const char* label;
    const char* def;
  };
  const Row rows[] = {{"1001", BDX_CONTENT_CONTROL, false, "Gain", "7"},
                      {"LOCAL.CARDMODEL", BDX_CONTENT_TEXT, true, "", "none"},
                      {"1002", BDX_CONTENT_TEXT, false, "Name", ""}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(all[i].index, i);
    EXPECT_EQ(all[i].wenName, rows[i].code);
    EXPECT_EQ(all[i].kind, rows[i].kind) << rows[i].code;
    EXPECT_EQ(all[i].local, rows[i].local) << rows[i].code;
    EXPECT_EQ(all[i].label, rows[i].label);
    EXPECT_EQ(all[i].defaultValue, rows[i].def);
  }
  // Gives the name set on the pane, not the type it was constructed with.
  EXPECT_EQ(CVkBDXPaneAccess::GetWenName(pane), "ALIAS");
}

TEST(BDXPaneAccess, FindAndWriteValues) {
  CVkBDXPane pane = SlotPane();
  BDXContentInfo info;
  ASSERT_TRUE(CVkBDXPaneAccess::FindContent(pane, "LOCAL.CARDMODEL", info));
  EXPECT_EQ(info.index, 1);
  EXPECT_FALSE(CVkBDXPaneAccess::FindContent(pane, "9999", info));
  // Codes are matched with their case, so the lower-case form finds nothing.
  EXPECT_FALSE(CVkBDXPaneAccess::FindContent(pane, "local.cardmodel", info));
  CVkBDXPaneAccess::SetContentValue(pane, 1, "SDI-IN");
  CVkBDXPaneAccess::SetContentDefault(pane, 1, "SDI-IN");
  // With three contents, 7 and -1 lie outside the range 0 to 2, and such writes are dropped
  // without an error.
  CVkBDXPaneAccess::SetContentValue(pane, 7, "ignored");
  CVkBDXPaneAccess::SetContentDefault(pane, -1, "ignored");
  CVkBDXContent* content = nullptr;
  ASSERT_TRUE(pane.GetContent(1, content));
  EXPECT_EQ(content->GetValue(), "SDI-IN");
  EXPECT_EQ(content->GetDefault(), "SDI-IN");
  // This call addresses the content by code instead of index. The text content at index 2 had no
  // default before.
  CVkBDXPaneAccess::SetParaDefault(pane, "1002", "/bdx/SDI-IN_1.0.xml");
  ASSERT_TRUE(pane.GetContent(2, content));
  EXPECT_EQ(content->GetDefault(), "/bdx/SDI-IN_1.0.xml");
}

}  // namespace
