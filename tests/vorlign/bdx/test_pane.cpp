// The description tree: values stored by code, labels, condition maps,
// alarm menus, deep copies and access levels.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "vorlign/bdx/AuthorityConditionTool.h"
#include "vorlign/bdx/BDXControlType.h"
#include "vorlign/bdx/VkBDXControlContent.h"
#include "vorlign/bdx/VkBDXMenu.h"
#include "vorlign/bdx/VkBDXPane.h"
#include "vorlign/bdx/VkBDXSwitcheContent.h"
#include "vorlign/bdx/VkBDXTab.h"
#include "vorlign/bdx/VkBDXTabPage.h"
#include "vorlign/bdx/VkBDXZone.h"
#include "vorlign/bdx/VkConditionDefine.h"
#include "vorlign/bdx/VkMenuCondition.h"
#include "vorlign/bdx/VkMultiParaDefine.h"
#include "vorlign/bdx/VkStringDefine.h"

using namespace VkBDXData;

namespace {

// Fills in the two keys of a content and its label. The parameter is what definitions and
// conditions name through SetPName; the code is what SetParaValue, SetParaDefault and FindContent
// search by. The value is left unset, so a test that needs one has to store it.
template <class T>
std::unique_ptr<T> Content(const std::string& parameter, const std::string& code, const std::string& label) {
  auto c = std::make_unique<T>();
  c->SetParameter(parameter);
  c->SetWenName(code);
  c->SetLabel(label);
  return c;
}

// The condition holds when the parameter's value equals "1"; a parameter without a value therefore
// leads to the else-branch. It carries just a name here and gets its content when the finished
// pane runs AdjustControl.
std::unique_ptr<CVkMenuCondition> MenuCondition(const std::string& parameter) {
  auto c = std::make_unique<CVkMenuCondition>();
  c->SetPName(parameter);
  c->SetCondition("Equal");
  c->SetValue("1");
  return c;
}

std::unique_ptr<CVkBDXMenu> Menu(const std::string& name) {
  auto m = std::make_unique<CVkBDXMenu>();
  m->SetText(name);
  return m;
}

TEST(BDXPane, ConstructedEmpty) {
  CVkBDXPane pane("Card1");
  EXPECT_EQ(pane.GetBDXType(), "Card1");
  EXPECT_EQ(pane.GetWenName(), "");
  EXPECT_EQ(pane.GetMenuTreeVisible(), -1);
  EXPECT_EQ(pane.GetContentCount(), 0);
  // The pane's own address serves as a marker that is not null and that no content can have. It is
  // compared but not dereferenced: a failed GetContent must leave the caller's pointer untouched,
  // for index 0 of an empty pane as well as for -1.
  CVkBDXContent* c = reinterpret_cast<CVkBDXContent*>(&pane);
  EXPECT_FALSE(pane.GetContent(0, c));
  EXPECT_FALSE(pane.GetContent(-1, c));
  EXPECT_EQ(c, reinterpret_cast<CVkBDXContent*>(&pane));
  EXPECT_EQ(pane.FindMenuByAlarm("x"), nullptr);
}

// Several contents may share one code. GetControlNames joins their labels with commas in the order
// they were added, passing over other codes in between, and GetControlName takes the first, so
// 3001 gives "Gain,Level,Trim" and "Gain".
TEST(BDXPane, ControlNamesJoinLabels) {
  CVkBDXPane pane("T");
  pane.AddContent(Content<CVkBDXContent>("a", "3001", "Gain"));
  pane.AddContent(Content<CVkBDXContent>("b", "3001", "Level"));
  pane.AddContent(Content<CVkBDXContent>("c", "3002", "Mute"));
  pane.AddContent(Content<CVkBDXContent>("d", "3001", "Trim"));
  pane.AddContent(Content<CVkBDXContent>("e", "3003", ""));
  // An empty label (3003) and an unknown code (9999) give the same empty result, so callers cannot
  // tell them apart by name. The last row ends in a blank: codes are compared exactly, and "3001 "
  // finds nothing.
  const struct {
    const char* code;
    const char* names;
    const char* name;
  } cases[] = {
      {"3001", "Gain,Level,Trim", "Gain"},
      {"3002", "Mute", "Mute"},
      {"3003", "", ""},
      {"9999", "", ""},
      {"3001 ", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pane.GetControlNames(c.code), c.names) << c.code;
    EXPECT_EQ(pane.GetControlName(c.code), c.name) << c.code;
  }
  CVkBDXContent* found = nullptr;
  ASSERT_TRUE(pane.FindContent("3002", found));
  EXPECT_EQ(found->GetLabel(), "Mute");
  EXPECT_FALSE(pane.FindContent("local.alias", found));
}

// The result of SetParaValue tells whether the store changed something, which is either the value
// or the received mark. Both contents carry code 3001, so one call has to reach the two of them.
TEST(BDXPane, SetParaValueReportsChanges) {
  CVkBDXPane pane("T");
  pane.AddContent(Content<CVkBDXControlContent>("a", "3001", "Gain"));
  pane.AddContent(Content<CVkBDXContent>("b", "3001", "Copy"));
  CVkBDXContent* first = nullptr;
  ASSERT_TRUE(pane.GetContent(0, first));
  first->SetValue("5");
  // Passing false withdraws the received mark, so the store of "5" below finds the value already
  // equal and differs in the mark.
  pane.SuccessGetValue("3001", false);
  EXPECT_FALSE(first->IsReceived());

  CVkBDXContent* second = nullptr;
  ASSERT_TRUE(pane.GetContent(1, second));
  second->SetValue("5");
  EXPECT_TRUE(pane.SetParaValue("3001", "5"));  // same value, but newly received
  EXPECT_TRUE(first->IsReceived());
  EXPECT_TRUE(second->IsReceived());
  // Value and mark are now both as this call would leave them, so there is nothing to report.
  EXPECT_FALSE(pane.SetParaValue("3001", "5"));
  EXPECT_TRUE(pane.SetParaValue("3001", "6"));
  // The second content is checked because a search that stopped at the first match would leave it
  // at "5".
  EXPECT_EQ(second->GetValue(), "6");
  // No content has code 4001, and a store that reaches nothing counts as no change.
  EXPECT_FALSE(pane.SetParaValue("4001", "6"));
}

// What a default does depends on the class of the content. For text and switch contents it also
// becomes the value, while a control content keeps its value and takes the default beside it.
TEST(BDXPane, SetParaDefaultByKind) {
  CVkBDXPane pane("T");
  pane.AddContent(Content<CVkBDXContent>("t", "A001", "Text"));
  pane.AddContent(Content<CVkBDXControlContent>("n", "3001", "Number"));
  pane.AddContent(Content<CVkBDXSwitcheContent>("s", "3002", "Switch"));
  CVkBDXContent *text = nullptr, *number = nullptr, *sw = nullptr;
  ASSERT_TRUE(pane.GetContent(0, text) && pane.GetContent(1, number) && pane.GetContent(2, sw));
  // The 7 differs from the default 3 stored below, so an overwritten value would show.
  number->SetValue("7");

  EXPECT_TRUE(pane.SetParaDefault("A001", "hello"));
  EXPECT_EQ(text->GetValue(), "hello");
  EXPECT_FALSE(pane.SetParaDefault("A001", "hello"));
  EXPECT_TRUE(pane.SetParaDefault("3001", "3"));
  EXPECT_EQ(number->GetDefault(), "3");
  EXPECT_EQ(number->GetValue(), "7");
  EXPECT_TRUE(pane.SetParaDefault("3002", "1"));
  EXPECT_EQ(sw->GetValue(), "1");
}

// Each row gives the menu one kind of part. A tab control by itself does not count as content,
// whereas a sub-zone counts even when it is empty itself.
TEST(BDXPane, HasContent) {
  const struct {
    const char* what;
    int control, condition, subZone, tab, conditionPara, menuCondition;
    bool has;
  } cases[] = {
      {"empty zone", 0, 0, 0, 0, 0, 0, false},      {"only a tab control", 0, 0, 0, 1, 0, 0, false},
      {"a control", 1, 0, 0, 0, 0, 0, true},        {"a zone condition", 0, 1, 0, 0, 0, 0, true},
      {"a sub-zone", 0, 0, 1, 0, 0, 0, true},       {"a tested parameter", 0, 0, 0, 0, 1, 0, true},
      {"a menu condition", 0, 0, 0, 0, 0, 1, true},
  };
  for (const auto& c : cases) {
    CVkBDXMenu menu;
    auto zone = std::make_unique<CVkBDXZone>();
    if (c.control) zone->AddControl(std::make_unique<CVkControlDefine>());
    if (c.condition) zone->AddCondition(std::make_unique<CVkConditionDefine>());
    if (c.subZone) zone->AddZone(std::make_unique<CVkBDXZone>());
    if (c.tab) zone->AddTab(std::make_unique<CVkBDXTab>());
    // The zone is filled before this line because the move hands it over and leaves the local
    // pointer null. It is added in every row, so the first row shows that a bare zone is not
    // enough. The last two rows put their part on the menu itself, beside an empty zone.
    menu.AddZone(std::move(zone));
    if (c.conditionPara) menu.AddConditionPara("3001");
    if (c.menuCondition) menu.AddMenuCondition(std::make_unique<CVkMenuCondition>());
    EXPECT_EQ(menu.HasContent(), c.has) << c.what;
  }
  // A menu without a single zone gives the same answer as one with an empty zone.
  EXPECT_FALSE(CVkBDXMenu().HasContent());
}

// Menus: top "A" with sub-menu "A1" and condition on Mode (if "AIf"),
// condition on Local (else "LElse" holding alarm 7), top condition on Level
// with a nested else-condition on Mute.
CVkBDXPane ConditionTree() {
  CVkBDXPane pane("T");
  pane.AddContent(Content<CVkBDXSwitcheContent>("Mode", "3001", "Mode"));
  pane.AddContent(Content<CVkBDXContent>("Local", "local.alias", "Alias"));
  pane.AddContent(Content<CVkBDXControlContent>("Level", "B002", "Level"));
  pane.AddContent(Content<CVkBDXContent>("Mute", "A003", "Mute"));

  auto a = Menu("A");
  a->AddAssociatedAlarm("1");
  auto a1 = Menu("A1");
  auto a1c = MenuCondition("Mode");
  a1c->AddIfMenu(Menu("A1If"));
  a1->AddMenuCondition(std::move(a1c));
  // Children are completed before they are moved into their parent, as the local pointer is null
  // afterwards.
  a->AddMenu(std::move(a1));
  auto local = MenuCondition("Local");
  auto elseMenu = Menu("LElse");
  elseMenu->AddAssociatedAlarm("7");
  local->AddElseMenu(std::move(elseMenu));
  a->AddMenuCondition(std::move(local));
  pane.AddMenu(std::move(a));

  // Alarm 9 ends up two steps below the pane: the else-branch of the Level condition holds the
  // Mute condition, and that one's if-branch holds the menu "Deep".
  auto top = MenuCondition("Level");
  auto nested = MenuCondition("Mute");
  auto deep = Menu("Deep");
  deep->AddAssociatedAlarm("9");
  nested->AddIfMenu(std::move(deep));
  top->AddElseCondition(std::move(nested));
  pane.AddMenuCondition(std::move(top));
  // Matches the names given by SetPName with the contents of the pane, so it comes after the last
  // content, menu and condition has been added.
  pane.AdjustControl();
  return pane;
}

// The four conditions name parameters, but the map holds their codes: Mode gives 3001, Level B002
// and Mute A003, while Local's "local.alias" is dropped. Mode sits in a sub-menu and Mute in a
// nested else-condition, so the map has to be gathered from the whole tree.
TEST(BDXPane, ConditionMapLeavesLocalCodesOut) {
  CVkBDXPane pane = ConditionTree();
  pane.BuildConditionMap();
  EXPECT_EQ(pane.GetConditionParas(), (std::set<std::string>{"3001", "A003", "B002"}));
}

// The search goes through both branches of a condition, whichever one is taken. Alarm 9 shows
// this: Mute has no value, its test for "1" fails, and "Deep" in the if-branch is found all the
// same. Alarm 2 belongs to no menu.
TEST(BDXPane, FindMenuByAlarmIgnoresConditions) {
  CVkBDXPane pane = ConditionTree();
  CVkMenuCondition* local = nullptr;
  CVkBDXMenu* a = nullptr;
  ASSERT_TRUE(pane.GetMenu(0, a));
  ASSERT_TRUE(a->GetMenuCondition(0, local));
  // The local alias is empty, so the condition is false and its else-branch shows.
  EXPECT_FALSE(local->Evaluate());
  const std::pair<const char*, const char*> cases[] = {{"1", "A"}, {"7", "LElse"}, {"9", "Deep"}, {"2", nullptr}};
  for (const auto& [alarm, menu] : cases) {
    CVkBDXMenu* hit = pane.FindMenuByAlarm(alarm);
    if (menu == nullptr) {
      EXPECT_EQ(hit, nullptr) << alarm;
    } else {
      ASSERT_NE(hit, nullptr) << alarm;
      EXPECT_EQ(hit->GetText(), menu) << alarm;
    }
  }
}

// Compares addresses, because a copied content has the same code, label and value as its source
// and only the address tells whose it is. A null pointer yields false as long as the list holds no
// null entry.
bool Owns(const BDXContentList& contents, const CVkBDXContent* c) {
  for (const auto& own : contents) {
    if (own.get() == c) return true;
  }
  return false;
}

// Every definition and condition below the zone points into `contents`,
// none into the source pane's.
void ExpectBoundInto(const CVkBDXZone& zone, const BDXContentList& contents, const CVkBDXPane& source) {
  CVkControlDefine* control = nullptr;
  for (int i = 0; zone.GetControl(i, control); ++i) {
    // A definition without a parameter name, such as the static text of FullPane, has nothing to
    // be bound to, and its content must stay null.
    if (control->GetPName().empty()) {
      EXPECT_EQ(control->GetContent(), nullptr);
    } else {
      EXPECT_TRUE(Owns(contents, control->GetContent())) << control->GetPName();
    }
    // Holds for the unnamed definitions too, since Owns does not find null in the list. The source
    // pane must still be alive for this check.
    EXPECT_FALSE(Owns(source.GetContents(), control->GetContent()));
    // A multi-parameter definition holds a binding for each listed parameter besides the one for
    // its own name, and a copy has to renew them all.
    if (auto* multi = dynamic_cast<CVkMultiParaDefine*>(control)) {
      for (int p = 0; p < multi->GetParameterCount(); ++p) EXPECT_TRUE(Owns(contents, multi->GetParameterContent(p)));
    }
  }
  CVkConditionDefine* condition = nullptr;
  for (int i = 0; zone.GetCondition(i, condition); ++i) {
    EXPECT_TRUE(Owns(contents, condition->GetContent()));
    // Both branches are walked whatever the condition evaluates to, since a stale pointer in the
    // hidden one would surface as soon as the value changes. A condition may lack either branch.
    if (condition->GetIfZone()) ExpectBoundInto(*condition->GetIfZone(), contents, source);
    if (condition->GetElseZone()) ExpectBoundInto(*condition->GetElseZone(), contents, source);
  }
  CVkBDXZone* sub = nullptr;
  for (int i = 0; zone.GetZone(i, sub); ++i) ExpectBoundInto(*sub, contents, source);
  CVkBDXTab* tab = nullptr;
  for (int i = 0; zone.GetTab(i, tab); ++i) {
    CVkBDXTabPage* page = nullptr;
    // Zones on tab pages are reached through their page, not through GetZone of the surrounding
    // zone, so they need a loop of their own.
    for (int p = 0; tab->GetPage(p, page); ++p) {
      for (int z = 0; page->GetZone(z, sub); ++z) ExpectBoundInto(*sub, contents, source);
    }
  }
}

// Builds a pane with definitions in the places a copy has to rebind: directly in a zone, in both
// branches of a zone condition and on a tab page, with menu conditions inside a menu and at the
// top.
std::unique_ptr<CVkBDXPane> FullPane() {
  auto pane = std::make_unique<CVkBDXPane>("Card");
  pane->SetWenName("A0FF");
  pane->SetMenuTreeVisible(0);
  pane->AddContent(Content<CVkBDXControlContent>("Gain", "3001", "Gain"));
  auto sw = Content<CVkBDXSwitcheContent>("Mode", "3002", "Mode");
  sw->AddSwitchItem("1", "On");
  pane->AddContent(std::move(sw));
  pane->AddContent(Content<CVkBDXContent>("Name", "A003", "Name"));

  auto menu = Menu("Gain $Gain$");
  menu->SetAuthLevel("L1");
  menu->AddAssociatedAlarm("5");
  auto root = std::make_unique<CVkBDXZone>();
  root->SetVisible(false);
  auto slider = std::make_unique<CVkControlDefine>();
  slider->SetType(BDX_CONTROL_SLIDER);
  // The content is called "Gain", yet ExpectBoundInto demands a binding for this slider, so
  // parameter names have to match regardless of case.
  slider->SetPName("gain");
  slider->SetControlID("ID-1");
  root->AddControl(std::move(slider));
  auto text = std::make_unique<CVkStringDefine>();
  text->SetType(BDX_CONTROL_STATIC);
  // The placeholders name parameters inside the text, while the definition itself has no parameter
  // name and so no content of its own.
  text->SetText("$Name$ / $Mode$");
  root->AddControl(std::move(text));
  auto condition = std::make_unique<CVkConditionDefine>();
  condition->SetPName("Mode");
  condition->SetCondition("Equal");
  condition->SetValue("1");
  auto ifZone = std::make_unique<CVkBDXZone>();
  auto meter = std::make_unique<CVkMultiParaDefine>();
  meter->SetType(BDX_CONTROL_VKMETER);
  meter->SetPName("Gain");
  meter->AddParameter("Gain");
  meter->AddParameter("Mode");
  ifZone->AddControl(std::move(meter));
  condition->SetIfZone(std::move(ifZone));
  auto elseZone = std::make_unique<CVkBDXZone>();
  auto name = std::make_unique<CVkControlDefine>();
  name->SetPName("Name");
  elseZone->AddControl(std::move(name));
  condition->SetElseZone(std::move(elseZone));
  root->AddCondition(std::move(condition));
  auto tab = std::make_unique<CVkBDXTab>();
  // Neither coordinate is 0, so the 0 that the copy reports for X shows that the position was left
  // behind, while the width of 100 comes along.
  tab->SetPosition(10, 20);
  tab->SetWidth(100);
  auto page = std::make_unique<CVkBDXTabPage>("Page");
  auto pageZone = std::make_unique<CVkBDXZone>();
  auto button = std::make_unique<CVkControlDefine>();
  button->SetType(BDX_CONTROL_BUTTON);
  button->SetPName("Mode");
  pageZone->AddControl(std::move(button));
  page->AddZone(std::move(pageZone));
  tab->AddPage(std::move(page));
  root->AddTab(std::move(tab));
  menu->AddZone(std::move(root));
  auto sub = MenuCondition("Mode");
  sub->AddIfMenu(Menu("Sub"));
  menu->AddMenuCondition(std::move(sub));
  pane->AddMenu(std::move(menu));
  pane->AddMenuCondition(MenuCondition("Gain"));
  // Binding comes before the map, as it does in ConditionTree: a condition knows a parameter name,
  // and the code that goes into the map belongs to the content.
  pane->AdjustControl();
  pane->BuildConditionMap();
  return pane;
}

// Takes both ways of copying, construction and assignment. The assigned pane starts with another
// type and a content of its own, so the expected count of 3 shows that assignment replaces the old
// contents instead of adding to them.
TEST(BDXPane, CopyIsBoundToItsOwnContents) {
  auto source = FullPane();
  CVkBDXPane copy(*source);
  CVkBDXPane assigned("Other");
  assigned.AddContent(Content<CVkBDXContent>("x", "1", "x"));
  assigned = *source;

  for (CVkBDXPane* pane : {&copy, &assigned}) {
    EXPECT_EQ(pane->GetBDXType(), "Card");
    EXPECT_EQ(pane->GetWenName(), "A0FF");
    EXPECT_EQ(pane->GetMenuTreeVisible(), 0);
    EXPECT_EQ(pane->GetConditionParas(), source->GetConditionParas());
    ASSERT_EQ(pane->GetContentCount(), 3);
    CVkBDXMenu* menu = nullptr;
    ASSERT_TRUE(pane->GetMenu(0, menu));
    CVkBDXZone* root = nullptr;
    ASSERT_TRUE(menu->GetZone(0, root));
    ExpectBoundInto(*root, pane->GetContents(), *source);
    // Looking up a control by its ID has to work in the copied zone as well.
    EXPECT_NE(root->FindControl("ID-1"), nullptr);
    CVkMenuCondition* condition = nullptr;
    ASSERT_TRUE(menu->GetMenuCondition(0, condition));
    // Menu conditions are bound at two levels, inside the menu here and directly under the pane
    // below.
    EXPECT_TRUE(Owns(pane->GetContents(), condition->GetContent()));
    ASSERT_TRUE(pane->GetMenuCondition(0, condition));
    EXPECT_TRUE(Owns(pane->GetContents(), condition->GetContent()));
    CVkBDXTab* tab = nullptr;
    ASSERT_TRUE(root->GetTab(0, tab));
    EXPECT_EQ(tab->GetX(), 0);  // positions are not copied
    EXPECT_EQ(tab->GetWidth(), 100);
  }

  // From here on a pointer into the source's contents would dangle, so the checks that follow can
  // pass only through what the copy owns.
  source.reset();
  // Values stored in the copy show through its own definitions.
  EXPECT_TRUE(copy.SetParaValue("3001", "12"));
  CVkBDXMenu* menu = nullptr;
  ASSERT_TRUE(copy.GetMenu(0, menu));
  EXPECT_EQ(menu->GetText(), "Gain 12");
  EXPECT_TRUE(menu->HasAssociatedAlarm("5"));
  EXPECT_EQ(menu->GetAuthLevel(), "L1");
  CVkBDXZone* root = nullptr;
  ASSERT_TRUE(menu->GetZone(0, root));
  CVkControlDefine* text = nullptr;
  // Index 1 is the static text, added after the slider. Its value "$Name$ / $Mode$" becomes "Box /
  // 1" once A003 and 3002 are stored below.
  ASSERT_TRUE(root->GetControl(1, text));
  copy.SetParaValue("A003", "Box");
  copy.SetParaValue("3002", "1");
  EXPECT_EQ(text->GetValue(), "Box / 1");
  CVkConditionDefine* condition = nullptr;
  ASSERT_TRUE(root->GetCondition(0, condition));
  EXPECT_TRUE(condition->Evaluate());
  CVkBDXContent* gain = nullptr;
  ASSERT_TRUE(copy.FindContent("3001", gain));
  EXPECT_TRUE(gain->IsSettable());
}

// The right-hand side of each assignment lies inside the left-hand side. The assignment must take
// its copy before it lets go of the old parts, or it would read from a zone or menu it has just
// destroyed.
TEST(BDXPane, AssigningAPartOfItselfKeepsItWhole) {
  auto pane = FullPane();
  CVkBDXMenu* menu = nullptr;
  ASSERT_TRUE(pane->GetMenu(0, menu));
  CVkBDXZone* root = nullptr;
  ASSERT_TRUE(menu->GetZone(0, root));
  CVkConditionDefine* condition = nullptr;
  // The condition belongs to the root zone and goes with the old parts, so the pointer is not used
  // after the assignment.
  ASSERT_TRUE(root->GetCondition(0, condition));
  *root = *condition->GetIfZone();
  // The if-zone holds just the meter and no condition, whereas the root had two controls and one
  // condition.
  EXPECT_EQ(root->GetControlCount(), 1);
  EXPECT_EQ(root->GetConditionCount(), 0);

  CVkMenuCondition* sub = nullptr;
  ASSERT_TRUE(menu->GetMenuCondition(0, sub));
  CVkBDXMenu* inner = nullptr;
  ASSERT_TRUE(sub->GetIfMenu(0, inner));
  *menu = *inner;
  EXPECT_EQ(menu->GetText(), "Sub");
  // The old menu condition owned the assigned menu "Sub", which has no condition of its own.
  EXPECT_EQ(menu->GetMenuConditionCount(), 0);
}

TEST(BDXPane, ClearOperations) {
  auto pane = FullPane();
  CVkBDXMenu* menu = nullptr;
  ASSERT_TRUE(pane->GetMenu(0, menu));
  // Adds a parameter by hand so that there is one to lose in Clear.
  menu->AddConditionPara("3001");
  menu->Clear();
  EXPECT_EQ(menu->GetText(), "");
  EXPECT_EQ(menu->GetZoneCount(), 0);
  EXPECT_FALSE(menu->HasConditionPara("3001"));
  // Clear on a menu drops the text, zones and condition parameters but keeps the associated
  // alarms.
  EXPECT_TRUE(menu->HasAssociatedAlarm("5"));
  // Destroys the menu that the local pointer refers to, so what follows asks the pane alone.
  pane->Clear();
  EXPECT_EQ(pane->GetContentCount(), 0);
  EXPECT_EQ(pane->GetMenuCount(), 0);
  EXPECT_EQ(pane->GetMenuConditionCount(), 0);
}

// The same level text is judged in opposite ways when it is unknown: a menu is then open to the
// three numbers tried, a condition to none of them. Known levels agree: "L0" admits 0, "L1" admits
// 0 and 1, and both refuse 999. Case matters, so "l1" is unknown.
TEST(BDXPane, AccessLevels) {
  const struct {
    const char* level;
    bool menu0, menu1, menu999;
    bool cond0, cond1, cond999;
  } cases[] = {
      {"L0", true, false, false, true, false, false}, {"L1", true, true, false, true, true, false},
      {"l1", true, true, true, false, false, false},  {"L2", true, true, true, false, false, false},
      {"", true, true, true, false, false, false},
  };
  for (const auto& c : cases) {
    CVkBDXMenu menu;
    menu.SetAuthLevel(c.level);
    CVkConditionDefine condition;
    condition.SetPName("accs");
    condition.SetValue(c.level);
    // Whether a condition concerns access depends on its name "accs", not on its value, so this
    // holds for unknown levels too.
    EXPECT_TRUE(CAuthorityConditionTool::IsAuthorityCondition(condition));
    EXPECT_EQ(CAuthorityConditionTool::IsMenuAllowed(menu, 0), c.menu0) << c.level;
    EXPECT_EQ(CAuthorityConditionTool::IsMenuAllowed(menu, 1), c.menu1) << c.level;
    EXPECT_EQ(CAuthorityConditionTool::IsMenuAllowed(menu, 999), c.menu999) << c.level;
    EXPECT_EQ(CAuthorityConditionTool::IsConditionAllowed(condition, 0), c.cond0) << c.level;
    EXPECT_EQ(CAuthorityConditionTool::IsConditionAllowed(condition, 1), c.cond1) << c.level;
    EXPECT_EQ(CAuthorityConditionTool::IsConditionAllowed(condition, 999), c.cond999) << c.level;
  }
  CVkConditionDefine other;
  // Unlike the parameter names that AdjustControl matches, this name is compared with its case.
  other.SetPName("ACCS");
  EXPECT_FALSE(CAuthorityConditionTool::IsAuthorityCondition(other));
}

}  // namespace
