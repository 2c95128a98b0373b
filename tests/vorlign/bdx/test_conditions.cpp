// Zone and menu conditions: comparisons by code class and keyword.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "vorlign/bdx/VkBDXControlContent.h"
#include "vorlign/bdx/VkBDXMenu.h"
#include "vorlign/bdx/VkBDXSwitcheContent.h"
#include "vorlign/bdx/VkBDXZone.h"
#include "vorlign/bdx/VkConditionDefine.h"
#include "vorlign/bdx/VkConditionTool.h"
#include "vorlign/bdx/VkMenuCondition.h"

using namespace VkBDXData;

namespace {

// Selects the content class that MakeContent builds. It is independent of the code, so a row can
// pair a numeric content with a text code.
enum Kind { Text, Number, Switch };

// Each Kind needs a branch here, because the setters at the end dereference c whichever kind was
// asked for.
std::unique_ptr<CVkBDXContent> MakeContent(Kind kind, const std::string& code, const std::string& value) {
  std::unique_ptr<CVkBDXContent> c;
  if (kind == Number) c = std::make_unique<CVkBDXControlContent>();
  if (kind == Text) c = std::make_unique<CVkBDXContent>();
  if (kind == Switch) {
    auto s = std::make_unique<CVkBDXSwitcheContent>();
    s->AddSwitchItem("1", "On");
    s->AddSwitchItem("0", "Off");
    c = std::move(s);
  }
  // The fixed name that the conditions in these tests bind to, or miss on purpose with "Unknown".
  c->SetParameter("P");
  c->SetWenName(code);
  c->SetValue(value);
  return c;
}

struct Case {
  const char* what;
  Kind kind;
  const char* code;
  const char* current;
  const char* keyword;
  const char* value;
  bool zone;  // what a zone condition gives
  bool menu;  // what a menu condition gives
};

// The content class and the first digit of the code together pick the comparison. With 2.5 Greater
// 2.25, B001 compares reals and holds, while 3001 compares integers, 2 against 2, and fails. As
// text "10" is less than "9", because '1' sorts before '9'. On numeric contents the codes 2001 and
// A001 give a fixed answer whatever the values: true for a zone condition, false for a menu
// condition.
const Case kCases[] = {
    {"real class compares reals", Number, "B001", "2.5", "Greater", "2.25", true, true},
    {"group 3 compares integers", Number, "3001", "2.5", "Greater", "2.25", false, false},
    {"group 4 compares integers", Number, "4A10", "10", "GreaterOrEqual", "9", true, true},
    {"keyword in capitals", Number, "3001", "5", "GREATEROREQUAL", "5", true, true},
    {"unknown keyword", Number, "3001", "5", "Bigger", "1", false, false},
    {"empty keyword", Number, "3001", "5", "", "5", false, false},
    {"digit 2: zone shows if, menu else", Number, "2001", "5", "Equal", "6", true, false},
    {"text class on a numeric content", Number, "A001", "abc", "Equal", "abc", true, false},
    {"switch by stored value", Switch, "3001", "1", "Equal", "1", true, true},
    {"switch not by display", Switch, "3001", "1", "Equal", "On", false, false},
    {"text orders by code: Z before a", Text, "A001", "Z", "Less", "a", true, true},
    {"text of a numeric-looking code", Text, "3001", "10", "Less", "9", true, true},
    {"local compares text", Number, "LOCAL.ALIAS", "10", "Less", "9", true, true},
    {"empty value reads as 0", Number, "3001", "", "Equal", "0", true, true},
    {"real NoEqual", Number, "B001", "1.50", "NoEqual", "1.5", false, false},
    {"LessOrEqual", Number, "4001", "-3", "LessOrEqual", "-3", true, true},
};

TEST(BDXCondition, ZoneAndMenuConditionsByCodeAndKeyword) {
  for (const Case& c : kCases) {
    // Declared before the conditions and so destroyed after them, which keeps the content they
    // point to alive.
    BDXContentList contents;
    contents.push_back(MakeContent(c.kind, c.code, c.current));
    CVkConditionDefine zone;
    // Lower case against the content's "P": binding ignores case.
    zone.SetPName("p");
    zone.SetCondition(c.keyword);
    zone.SetValue(c.value);
    // Binding looks up the name set above, so it has to come after SetPName and before Evaluate.
    zone.AdjustControl(contents);
    // Stops the test if binding failed. An unbound zone condition evaluates to true, so rows
    // expecting true would otherwise pass without comparing anything.
    ASSERT_EQ(zone.GetContent(), contents[0].get()) << c.what;
    EXPECT_EQ(zone.Evaluate(), c.zone) << c.what;

    CVkMenuCondition menu;
    menu.SetPName("P");
    menu.SetCondition(c.keyword);
    menu.SetValue(c.value);
    menu.AdjustControl(contents);
    EXPECT_EQ(menu.Evaluate(), c.menu) << c.what;
  }
}

TEST(BDXCondition, UnboundConditions) {
  BDXContentList contents;
  // If the zone condition were bound, 1 Equal 2 would be false, so the true expected below can
  // only come from the missing binding.
  contents.push_back(MakeContent(Number, "3001", "1"));
  CVkConditionDefine zone;
  zone.SetPName("Unknown");
  zone.SetCondition("Equal");
  zone.SetValue("2");
  zone.AdjustControl(contents);
  EXPECT_EQ(zone.GetContent(), nullptr);
  EXPECT_EQ(zone.GetWenName(), "");
  EXPECT_TRUE(zone.Evaluate());

  // Without a content the defaults differ: a zone condition takes its if branch, a menu condition
  // its else branch.
  CVkMenuCondition menu;
  menu.SetPName("Unknown");
  menu.AdjustControl(contents);
  EXPECT_FALSE(menu.Evaluate());
}

// The index lookup is case-sensitive and gives 0 for anything it does not know. Evaluating a
// condition is more lenient: the table above expects "GREATEROREQUAL" to work there.
TEST(BDXCondition, OperatorIndexIsExact) {
  const std::pair<const char*, int> cases[] = {
      {"", 0},
      {"Equal", 1},
      {"NoEqual", 2},
      {"Greater", 3},
      {"Less", 4},
      {"GreaterOrEqual", 5},
      {"LessOrEqual", 6},
      {"equal", 0},
      {"GREATEROREQUAL", 0},
      {"==", 0},
  };
  for (const auto& [keyword, index] : cases) EXPECT_EQ(CVkConditionTool::GetOperatorIndex(keyword), index) << keyword;
}

TEST(BDXCondition, CompareByCodeAndClasses) {
  EXPECT_TRUE(CVkConditionTool::CompareByCode("B010", "2.5", "Greater", "2.25"));
  // Both sides become the integer 2, so Greater fails.
  EXPECT_FALSE(CVkConditionTool::CompareByCode("3010", "2.5", "Greater", "2.25"));
  EXPECT_TRUE(CVkConditionTool::CompareByCode("C010", "b", "Greater", "a"));
  // Equal values still give false, since a code starting with 1 belongs to no class that is
  // compared.
  EXPECT_FALSE(CVkConditionTool::CompareByCode("1010", "1", "Equal", "1"));
  EXPECT_TRUE(CVkConditionTool::IsTextParaCode("a123"));
  EXPECT_TRUE(CVkConditionTool::IsTextParaCode(0xC000u));
  EXPECT_FALSE(CVkConditionTool::IsTextParaCode("B123"));
  // A "0x" prefix is skipped, so B is still read as the class digit.
  EXPECT_TRUE(CVkConditionTool::IsFloatParaCode("0xB123"));
  EXPECT_TRUE(CVkConditionTool::IsParaCodeGroup3("3FFF"));
  // The class digit is the fourth hex digit from the right. For 0x14000 that is 4, and the higher
  // 1 is ignored.
  EXPECT_TRUE(CVkConditionTool::IsParaCodeGroup4(0x14000u));
  EXPECT_FALSE(CVkConditionTool::IsParaCodeGroup4("LOCAL.ALIAS"));
  // Character codes decide, not the alphabet: 'a' is 0x61 and 'Z' is 0x5A.
  EXPECT_TRUE(CVkConditionTool::StringGreater("a", "Z"));
  EXPECT_TRUE(CVkConditionTool::StringGreaterOrEqual("a", "a"));
  EXPECT_TRUE(CVkConditionTool::StringLessOrEqual("Z", "a"));
  // Bytes above 0x7F order after ASCII, as their character codes do.
  EXPECT_TRUE(CVkConditionTool::CompareString("z", "Less", "\xC3\xA4"));
}

TEST(BDXCondition, CopiesAreDeepAndUnbound) {
  BDXContentList contents;
  contents.push_back(MakeContent(Number, "3001", "1"));
  CVkConditionDefine source;
  source.SetPName("P");
  source.SetOrder(4);
  source.SetIfZone(std::make_unique<CVkBDXZone>("if"));
  // The source is bound before it is copied, otherwise the null content of the copy would prove
  // nothing. A copy needs its own AdjustControl call.
  source.AdjustControl(contents);

  CVkConditionDefine copy(source);
  EXPECT_EQ(copy.GetContent(), nullptr);
  EXPECT_EQ(copy.GetOrder(), 4u);
  ASSERT_NE(copy.GetIfZone(), nullptr);
  // Different addresses show that the copy owns a zone of its own.
  EXPECT_NE(copy.GetIfZone(), source.GetIfZone());
  EXPECT_EQ(copy.GetElseZone(), nullptr);

  CVkConditionDefine assigned;
  // Gives the target an else zone that the source lacks, so the assignment has to drop it and not
  // merely add the if zone.
  assigned.SetElseZone(std::make_unique<CVkBDXZone>("old"));
  assigned = source;
  EXPECT_EQ(assigned.GetElseZone(), nullptr);
  EXPECT_EQ(assigned.GetIfZone()->GetName(), "if");

  CVkMenuCondition menuSource;
  menuSource.AddIfMenu(std::make_unique<CVkBDXMenu>());
  auto nested = std::make_unique<CVkMenuCondition>();
  // The else menu sits inside a nested condition, so the copy must recurse to keep it.
  nested->AddElseMenu(std::make_unique<CVkBDXMenu>());
  menuSource.AddElseCondition(std::move(nested));
  CVkMenuCondition menuCopy(menuSource);
  EXPECT_EQ(menuCopy.GetIfMenuCount(), 1);
  CVkMenuCondition* nestedCopy = nullptr;
  ASSERT_TRUE(menuCopy.GetElseCondition(0, nestedCopy));
  CVkMenuCondition* nestedSource = nullptr;
  ASSERT_TRUE(menuSource.GetElseCondition(0, nestedSource));
  EXPECT_NE(nestedCopy, nestedSource);
  EXPECT_EQ(nestedCopy->GetElseMenuCount(), 1);
  // Only the returned false matters here: the source has no if condition, and the nested one must
  // not turn up in the wrong branch.
  EXPECT_FALSE(menuCopy.GetIfCondition(0, nestedCopy));
}

}  // namespace
