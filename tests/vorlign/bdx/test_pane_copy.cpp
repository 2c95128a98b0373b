// Pane copies: each copy has its own contents and values, its definitions
// and conditions reach its own contents only, and its tree equals the
// source's, whether the copy's tree is built before or after the source
// changes or goes.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "BDXDump.h"
#include "TestSupport.h"
#include "vorlign/bdx/VkBDXControlContent.h"
#include "vorlign/bdx/VkBDXMenu.h"
#include "vorlign/bdx/VkBDXPane.h"
#include "vorlign/bdx/VkBDXPaneLoader.h"
#include "vorlign/bdx/VkBDXSwitcheContent.h"
#include "vorlign/bdx/VkBDXTab.h"
#include "vorlign/bdx/VkBDXTabPage.h"
#include "vorlign/bdx/VkBDXZone.h"
#include "vorlign/bdx/VkConditionDefine.h"
#include "vorlign/bdx/VkMenuCondition.h"
#include "vorlign/bdx/VkMultiParaDefine.h"

using namespace VkBDXData;

namespace {

// Numeric, switch and text parameters; a page with a slider, a combo box, a
// meter, a static text with placeholders, a zone condition with both
// branches and a tab control; a sub-menu and menu conditions at both levels.
const char* kDescription = R"(<Card><Protocol Type="WenP">
<WenControls><Parameter><Names Parameter="Gain" WenName="B001" Label="Gain"/><Default Default="100"/>
  <Value Min="0" Max="200" Step="1"/><Display Min="-10.0" Max="10.0" Step="0.1" Unit="dB"/>
  <RefPoint Value="100" Display="0.0"/></Parameter></WenControls>
<WenSwitches><Parameter><Names Parameter="Mode" WenName="3002" Label="Mode"/><Default Default="1"/>
  <Value Values="0,1"/><Display Values="Off,On"/></Parameter></WenSwitches>
<WenStrings><Parameter><Names Parameter="Name" WenName="A003" Label="Name"/><Default Default="card"/></Parameter>
</WenStrings></Protocol>
<Menu Name="Main $Name$" AuthLevel="L1">
  <Zone Name="Z">
    <UControl Type="Slider" pName="Gain"/><UControl Type="ComboBox" pName="Mode"/>
    <UControl Type="VkMeter"><Parameter pName="Gain"/><Parameter pName="Mode"/></UControl>
    <UControl Type="Static" Text="$Name$ at $Gain$"/>
    <ConditionIf pName="Mode" Condition="Equal" Value="1"><UControl Type="EditBox" pName="Name"/>
      <ConditionElse><UControl Type="CheckBox" pName="Mode"/></ConditionElse></ConditionIf>
    <TabControl><TabPage Name="A"><UControl Type="EditBox" pName="Name"/></TabPage></TabControl>
  </Zone>
  <Menu Name="Sub $Gain$"><Zone Name="S"><UControl Type="Slider" pName="Gain"/></Zone></Menu>
  <MenuConditionIf pName="Gain" Condition="Greater" Value="50"><Menu Name="Loud"/></MenuConditionIf>
</Menu>
<MenuConditionIf pName="Mode" Condition="Equal" Value="1"><Menu Name="On $Mode$"/>
  <MenuConditionElse><Menu Name="Off"/></MenuConditionElse></MenuConditionIf>
</Card>)";

// Parses the description anew on each call, so two loaded panes share no contents. A failed load
// is reported with EXPECT_TRUE because the fatal ASSERT macros cannot be used in a function that
// returns a value.
std::unique_ptr<CVkBDXPane> Load() {
  vktest::TempDir dir;
  vktest::WriteAll(dir / "Card.xml", kDescription);
  auto pane = std::make_unique<CVkBDXPane>("Card");
  EXPECT_TRUE(CVkBDXPaneLoader().LoadBDF(dir / "Card.xml", pane.get()));
  return pane;
}

// Every content pointer that a definition or condition of the tree holds.
struct Bindings {
  // Keeps repeats, since many definitions share one content and each binding has to be counted.
  std::vector<const CVkBDXContent*> bound;
  int unbound = 0;

  void Add(const CVkBDXContent* c) {
    if (c) {
      bound.push_back(c);
    } else {
      ++unbound;
    }
  }
  // Walks a zone with all its nested zones, including both condition branches and the tab pages,
  // without evaluating a condition.
  void Zone(const CVkBDXZone& zone) {
    CVkControlDefine* control = nullptr;
    for (int i = 0; zone.GetControl(i, control); ++i) {
      // A definition without a parameter name is passed over instead of counted as unbound,
      // because it has no content to point to. Its listed parameters, if it has several, are still
      // added below.
      if (!control->GetPName().empty()) Add(control->GetContent());
      if (auto* multi = dynamic_cast<CVkMultiParaDefine*>(control)) {
        for (int p = 0; p < multi->GetParameterCount(); ++p) Add(multi->GetParameterContent(p));
      }
    }
    CVkConditionDefine* condition = nullptr;
    for (int i = 0; zone.GetCondition(i, condition); ++i) {
      Add(condition->GetContent());
      if (condition->GetIfZone()) Zone(*condition->GetIfZone());
      if (condition->GetElseZone()) Zone(*condition->GetElseZone());
    }
    CVkBDXZone* sub = nullptr;
    for (int i = 0; zone.GetZone(i, sub); ++i) Zone(*sub);
    CVkBDXTab* tab = nullptr;
    for (int i = 0; zone.GetTab(i, tab); ++i) {
      CVkBDXTabPage* page = nullptr;
      for (int p = 0; tab->GetPage(p, page); ++p) {
        for (int z = 0; page->GetZone(z, sub); ++z) Zone(*sub);
      }
    }
  }
  // Menu and MenuCondition call each other, since a condition's branches hold menus and a menu may
  // hold conditions. The recursion ends at menus and conditions without children.
  void Menu(const CVkBDXMenu& menu) {
    CVkBDXZone* zone = nullptr;
    for (int i = 0; menu.GetZone(i, zone); ++i) Zone(*zone);
    CVkBDXMenu* sub = nullptr;
    for (int i = 0; menu.GetMenu(i, sub); ++i) Menu(*sub);
    CVkMenuCondition* condition = nullptr;
    for (int i = 0; menu.GetMenuCondition(i, condition); ++i) MenuCondition(*condition);
  }
  // Takes the content tested by the condition, then the menus and the nested conditions of both
  // branches.
  void MenuCondition(const CVkMenuCondition& condition) {
    Add(condition.GetContent());
    CVkBDXMenu* menu = nullptr;
    for (int i = 0; condition.GetIfMenu(i, menu); ++i) Menu(*menu);
    for (int i = 0; condition.GetElseMenu(i, menu); ++i) Menu(*menu);
    CVkMenuCondition* sub = nullptr;
    for (int i = 0; condition.GetIfCondition(i, sub); ++i) MenuCondition(*sub);
    for (int i = 0; condition.GetElseCondition(i, sub); ++i) MenuCondition(*sub);
  }
};

// Starts from the menus and menu conditions at the top. On a copy whose tree has not been built
// yet, these calls are what builds it.
Bindings BindingsOf(const CVkBDXPane& pane) {
  Bindings b;
  CVkBDXMenu* menu = nullptr;
  for (int i = 0; pane.GetMenu(i, menu); ++i) b.Menu(*menu);
  CVkMenuCondition* condition = nullptr;
  for (int i = 0; pane.GetMenuCondition(i, condition); ++i) b.MenuCondition(*condition);
  return b;
}

// Every binding of the pane's tree lies among its own contents.
void ExpectBoundToOwnContents(const CVkBDXPane& pane) {
  // Addresses are compared, as the contents of a copy equal the source's in everything else.
  std::set<const CVkBDXContent*> own;
  for (const auto& c : pane.GetContents()) own.insert(c.get());
  const Bindings b = BindingsOf(pane);
  EXPECT_EQ(b.unbound, 0);
  // The exact count matters: a tree that was copied in part, or a walk that missed a branch, would
  // leave fewer bindings, and the ones left could all be correct.
  EXPECT_EQ(b.bound.size(), 13u);
  for (const CVkBDXContent* c : b.bound) EXPECT_TRUE(own.count(c)) << c->GetWenName() << " is not the pane's own";
}

// The first definition of the menu's zones, sub-zones included, that shows
// the named parameter.
CVkControlDefine* FindControlOf(const CVkBDXZone& zone, const std::string& pName) {
  // Tries the zone's own controls before it descends into sub-zones. Condition branches and tab
  // pages are not searched, and the name must match exactly. The result still belongs to the zone;
  // null means no match.
  CVkControlDefine* control = nullptr;
  for (int i = 0; zone.GetControl(i, control); ++i) {
    if (control->GetPName() == pName) return control;
  }
  CVkBDXZone* sub = nullptr;
  for (int i = 0; zone.GetZone(i, sub); ++i) {
    if (CVkControlDefine* hit = FindControlOf(*sub, pName)) return hit;
  }
  return nullptr;
}

// Looks through the zones of this one menu and not its sub-menus, so "Gain" gives the slider of
// the main page and not the one in the sub-menu.
CVkControlDefine* FindControlOf(const CVkBDXMenu& menu, const std::string& pName) {
  CVkBDXZone* zone = nullptr;
  for (int i = 0; menu.GetZone(i, zone); ++i) {
    if (CVkControlDefine* hit = FindControlOf(*zone, pName)) return hit;
  }
  return nullptr;
}

// A missing menu gives "(none)", so the caller's comparison fails with a readable text instead of
// following a null pointer. Calling this on a fresh copy builds its tree.
std::string MenuText(const CVkBDXPane& pane, int index) {
  CVkBDXMenu* menu = nullptr;
  return pane.GetMenu(index, menu) ? menu->GetText() : "(none)";
}

TEST(BDXPaneCopy, CopiesOfCopiesEqualTheSourceAndBindTheirOwnContents) {
  const auto source = Load();
  const std::string dump = bdxdump::Pane(*source);
  // Makes sure the dump covers menu conditions, since equal dumps would prove little about parts
  // they leave out.
  ASSERT_NE(dump.find("menucondition"), std::string::npos);
  ExpectBoundToOwnContents(*source);

  const CVkBDXPane copy(*source);
  const CVkBDXPane copyOfUnbuilt(copy);  // taken before the copy's tree is reached
  // Dumping reaches the tree of the copy for the first time, so the next copy is taken from a pane
  // whose tree exists.
  EXPECT_EQ(bdxdump::Pane(copy), dump);
  const CVkBDXPane copyOfBuilt(copy);
  CVkBDXPane assigned("Other");
  assigned = copyOfUnbuilt;
  // The cast gives the list one element type: the other three addresses already point to const
  // panes, and the assigned pane is not const.
  for (const CVkBDXPane* pane : {&copy, &copyOfUnbuilt, &copyOfBuilt, static_cast<const CVkBDXPane*>(&assigned)}) {
    EXPECT_EQ(bdxdump::Pane(*pane), dump);
    ExpectBoundToOwnContents(*pane);
  }
  EXPECT_EQ(bdxdump::Pane(*source), dump) << "copying leaves the source alone";
}

// Runs through writes to the source and to the copy, before and after the copy's tree exists, and
// checks that the other pane's dump stays as loaded.
TEST(BDXPaneCopy, ValuesBelongToOnePane) {
  // Each case writes into one pane, at one moment of the copy's life.
  enum class Writer { Source, Copy, CopyThroughDefinition };
  const struct {
    Writer writer;
    bool buildCopyTreeFirst;
  } cases[] = {
      {Writer::Source, false},
      {Writer::Source, true},
      {Writer::Copy, false},
      {Writer::Copy, true},
      {Writer::CopyThroughDefinition, true},
  };
  // Comes from a pane loaded separately, so nothing written in the cases can reach it.
  const std::string pristine = bdxdump::Pane(*Load());
  for (const auto& c : cases) {
    // Names the case in a failure message: tens stand for the writer and the last digit for the
    // flag, so 21 is a write through a definition with the tree built first.
    SCOPED_TRACE(static_cast<int>(c.writer) * 10 + c.buildCopyTreeFirst);
    const auto source = Load();
    CVkBDXPane copy(*source);
    if (c.buildCopyTreeFirst) {
      // Asking for the menu count is what builds the copy's tree. In the rows without the flag it
      // stays unbuilt until after the writes.
      EXPECT_EQ(copy.GetMenuCount(), 1);
    }
    CVkBDXPane& written = c.writer == Writer::Source ? *source : copy;
    CVkBDXPane& other = c.writer == Writer::Source ? copy : *source;
    if (c.writer == Writer::CopyThroughDefinition) {
      CVkBDXMenu* menu = nullptr;
      ASSERT_TRUE(copy.GetMenu(0, menu));
      CVkControlDefine* slider = FindControlOf(*menu, "Gain");
      ASSERT_NE(slider, nullptr);
      // The slider passes the value on to the content it is bound to, which must be the copy's.
      // This needs a tree, hence the one row for this writer has the flag set.
      slider->SetValue("150");
    } else {
      EXPECT_TRUE(written.SetParaValue("B001", "150"));
    }
    EXPECT_TRUE(written.SetParaValue("A003", "box"));
    EXPECT_TRUE(written.SetParaDefault("3002", "0"));
    // Changes the received mark in one pane, so that the comparison below covers more than values
    // and defaults.
    written.SuccessGetValue("3002", false);

    // The menu is named "Main $Name$" in the description, and the placeholder takes the "box"
    // stored under A003.
    EXPECT_EQ(MenuText(written, 0), "Main box");
    EXPECT_EQ(bdxdump::Pane(other), pristine);
    // Each pane's conditions test its own values.
    CVkBDXMenu* main = nullptr;
    CVkMenuCondition* loud = nullptr;
    ASSERT_TRUE(written.GetMenu(0, main));
    ASSERT_TRUE(main->GetMenuCondition(0, loud));
    // The condition asks for Gain greater than 50, and 150 was stored in this pane.
    EXPECT_TRUE(loud->Evaluate());
    // Both pointers are set again and refer to the other pane from here on. Storing 10 there makes
    // its condition false, while the written pane still holds 150.
    ASSERT_TRUE(other.GetMenu(0, main));
    ASSERT_TRUE(main->GetMenuCondition(0, loud));
    EXPECT_TRUE(other.SetParaValue("B001", "10"));
    EXPECT_FALSE(loud->Evaluate());
    CVkBDXContent* gain = nullptr;
    ASSERT_TRUE(other.FindContent("B001", gain));
    CVkBDXContent* writtenGain = nullptr;
    ASSERT_TRUE(written.FindContent("B001", writtenGain));
    EXPECT_EQ(writtenGain->GetValue(), "150");
    EXPECT_NE(writtenGain->GetValueLock(), gain->GetValueLock()) << "each pane has its own value lock";
  }
}

// Neither older copy has its tree built when the source changes and goes, so what they need to
// build it later must not hang on the source's life.
TEST(BDXPaneCopy, ACopyOutlivesItsSourceAndItsSourcesChanges) {
  auto source = Load();
  const std::string dump = bdxdump::Pane(*source);
  auto copy = std::make_unique<CVkBDXPane>(*source);
  const CVkBDXPane copyBeforeChange(*copy);
  // The source's shape changes: copies taken before keep the old one,
  // copies taken after get the new one.
  source->AddMenu(std::make_unique<CVkBDXMenu>());
  const CVkBDXPane copyAfterChange(*source);
  // Counts the loaded main menu and the empty one just added, and builds this copy's tree while
  // the source still exists.
  EXPECT_EQ(copyAfterChange.GetMenuCount(), 2);
  source.reset();
  EXPECT_EQ(bdxdump::Pane(*copy), dump);
  ExpectBoundToOwnContents(*copy);
  // The remaining older copy was made from this one and has not built its tree yet, so it must
  // also manage without the pane it came from.
  copy.reset();
  EXPECT_EQ(bdxdump::Pane(copyBeforeChange), dump);
  ExpectBoundToOwnContents(copyBeforeChange);
  EXPECT_EQ(copyAfterChange.GetMenuCount(), 2);
}

// Labels, limits, formats and switch items are the same in source and copy until one is changed. A
// change made through the copy's content must then not show in the source.
TEST(BDXPaneCopy, FixedFieldsChangedInACopyStayInIt) {
  const auto source = Load();
  CVkBDXPane copy(*source);
  CVkBDXContent* gain = nullptr;
  ASSERT_TRUE(copy.FindContent("B001", gain));
  // FindContent hands out the base class, while the limits and the format are set through the
  // control content class.
  auto* numeric = dynamic_cast<CVkBDXControlContent*>(gain);
  ASSERT_NE(numeric, nullptr);
  numeric->SetLabel("Level");
  numeric->SetValueMax("300");
  numeric->SetFormat("%.1lf");
  CVkBDXContent* mode = nullptr;
  ASSERT_TRUE(copy.FindContent("3002", mode));
  auto* sw = dynamic_cast<CVkBDXSwitcheContent*>(mode);
  ASSERT_NE(sw, nullptr);
  sw->AddSwitchItem("2", "Auto");
  // The new code makes the content local, as IsLocal confirms below. The pointer obtained under
  // 3002 stays in use, since the copy's content no longer has that code.
  sw->SetWenName("LOCAL.mode");

  CVkBDXContent* sourceGain = nullptr;
  ASSERT_TRUE(source->FindContent("B001", sourceGain));
  const auto* sourceNumeric = dynamic_cast<const CVkBDXControlContent*>(sourceGain);
  ASSERT_NE(sourceNumeric, nullptr);
  EXPECT_EQ(sourceNumeric->GetLabel(), "Gain");
  // The source still has the Max of 200 from the description and, below, its two switch items
  // "Off" and "On".
  EXPECT_EQ(sourceNumeric->GetValueMax(), 200);
  EXPECT_EQ(sourceNumeric->GetFormat(), "%.3lf");
  EXPECT_EQ(numeric->GetValueMax(), 300);
  CVkBDXContent* sourceMode = nullptr;
  ASSERT_TRUE(source->FindContent("3002", sourceMode));
  EXPECT_EQ(dynamic_cast<const CVkBDXSwitcheContent*>(sourceMode)->GetSwitchItemCount(), 2);
  EXPECT_FALSE(sourceMode->IsLocal());
  EXPECT_EQ(sw->GetSwitchItemCount(), 3);
  EXPECT_TRUE(sw->IsLocal());
}

// Copies are made while a device thread stores values in the source; every
// copy holds values the source had, and builds its tree from its own.
TEST(BDXPaneCopy, CopiesWhileTheSourceTakesValues) {
  const auto source = Load();
  std::atomic<bool> stop{false};
  std::thread device([&] {
    // The count ends the thread even if the flag is not set, and the flag ends it early once the
    // copies are made.
    for (int i = 0; i < 20000 && !stop; ++i) {
      // The remainder keeps the value between 0 and 199, inside the range of 0 to 200 given for
      // Gain.
      source->SetParaValue("B001", std::to_string(i % 200));
      source->SetParaValue("A003", i % 2 ? "odd" : "even");
      source->SuccessGetValue("3002", i % 2 == 0);
    }
  });
  std::vector<std::unique_ptr<CVkBDXPane>> copies;
  for (int i = 0; i < 50; ++i) copies.push_back(std::make_unique<CVkBDXPane>(*source));
  stop = true;
  // The thread uses the source and the flag by reference, so it has to end before either is
  // destroyed.
  device.join();
  for (const auto& copy : copies) {
    // The trees are built here, after the writing has stopped. "card" is the loaded text, for a
    // copy made before the first store; another name would mean a value the source did not have.
    const std::string name = MenuText(*copy, 0);
    EXPECT_TRUE(name == "Main card" || name == "Main odd" || name == "Main even") << name;
    ExpectBoundToOwnContents(*copy);
  }
}

// The first reach of a copy's tree from two threads builds it once.
TEST(BDXPaneCopy, TreeBuiltOnceForConcurrentReaders) {
  const auto source = Load();
  for (int round = 0; round < 20; ++round) {
    // A new copy is needed in each round, because its tree is built once and the race exists just
    // at the first reach. Repeating it gives the two threads more chances to meet.
    const CVkBDXPane copy(*source);
    CVkBDXMenu* seen[2] = {nullptr, nullptr};
    // Each thread writes its own array element, and the main thread reads them after both joins,
    // so the array itself needs no lock.
    std::thread a([&] { copy.GetMenu(0, seen[0]); });
    std::thread b([&] { copy.GetMenu(0, seen[1]); });
    a.join();
    b.join();
    ASSERT_NE(seen[0], nullptr);
    // Equal addresses show that both threads got the same menu, and not one from a second tree.
    EXPECT_EQ(seen[0], seen[1]);
  }
}

}  // namespace
