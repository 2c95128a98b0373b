// Description files read into panes, one small fixture per group of rules,
// each compared as a dump of the loaded tree.
#include <gtest/gtest.h>

#include <string>

#include "BDXDump.h"
#include "LogText.h"
#include "TestSupport.h"
#include "vorlign/bdx/BDXControlType.h"
#include "vorlign/bdx/VkBDXPaneAccess.h"
#include "vorlign/bdx/VkBDXPaneLoader.h"
#include "vorlign/bdx/VkBDXPaneWenLoader.h"
#include "vorlign/core/LogFile.h"

using namespace VkBDXData;

namespace {

// Carries both results of one load, the return value and the dump of the pane. The tests pass XML
// text to LoadText, which writes it to a file, loads that file and dumps the tree; Dump adds the
// check that the load succeeded. Whole trees are then compared as text, so a change in the dump
// format touches nearly every expectation here.
struct Loaded {
  bool ok = false;
  std::string dump;
};

Loaded LoadText(const std::string& xml) {
  vktest::TempDir dir;
  const auto path = dir / "Card.xml";
  vktest::WriteAll(path, xml);
  CVkBDXPane pane("Card");
  CVkBDXPaneLoader loader;
  Loaded result;
  result.ok = loader.LoadBDF(path, &pane);
  // The dump is taken after a failed load as well, so a test can see what a rejected file left in
  // the pane.
  result.dump = bdxdump::Pane(pane);
  return result;
}

std::string Dump(const std::string& xml) {
  const Loaded loaded = LoadText(xml);
  // This has to be EXPECT: ASSERT returns without a value and does not compile in a function that
  // returns a string. A failed load therefore still yields its dump for the comparison that
  // follows.
  EXPECT_TRUE(loaded.ok);
  return loaded.dump;
}

TEST(BDXLoader, RootAndMenuNames) {
  // The root name is matched with its case, so "card" is refused and the menu below it does not
  // reach the pane.
  const Loaded lower = LoadText(R"(<card><Menu Name="A"/></card>)");
  EXPECT_FALSE(lower.ok);
  EXPECT_EQ(lower.dump, "pane Card alias= tree=-1 paras=[]\n");

  // Below the root the case of Menu and Alias does not matter. The menu has no Zone element but
  // still gets zone 0 as the home for its children, with -1 for the width and height that were not
  // given.
  EXPECT_EQ(Dump(R"(<Card><menu Name="A" AuthLevel="L1"/><ALIAS WenName="A0FF"/><MenuTree Visible="false"/></Card>)"),
            "pane Card alias=A0FF tree=0 paras=[]\n"
            "menu 0 text=A auth=L1 alarms=[] paras=[]\n"
            "  zone 0 id=guid name= font= size= color= w=-1 h=-1 visible=0 horizontal=0\n");
  // The tree flag has three states: -1 without a MenuTree element, 1 for the element without a
  // Visible attribute, and 0 for Visible="false".
  EXPECT_EQ(Dump(R"(<Card><MenuTree/></Card>)"), "pane Card alias= tree=1 paras=[]\n");
}

TEST(BDXLoader, MissingAndMalformedFilesFail) {
  vktest::TempDir dir;
  CVkBDXPane pane("X");
  CVkBDXPaneLoader loader;
  EXPECT_FALSE(loader.LoadBDF(dir / "none.xml", &pane));
  // The tags are left open, so the XML itself is malformed. The load must fail as a whole: the
  // Menu that was already opened may not turn up in the pane, which the count of 0 checks.
  vktest::WriteAll(dir / "bad.xml", "<Card><Menu>");
  EXPECT_FALSE(CVkBDXPaneLoader().LoadBDF(dir / "bad.xml", &pane));
  EXPECT_EQ(pane.GetMenuCount(), 0);
  // The log must name the missing file with its full path in brackets, so that a failed load can
  // be traced to its file.
  const std::string log = vktest::LogText();
  EXPECT_NE(log.find("CVkBDXPaneLoader::LoadBDF: Failed to load xml file: [" + (dir / "none.xml").string() + "]"),
            std::string::npos);
}

// The number in front of each entry is its position among its siblings. Menus and menu conditions
// share one counter, and an unknown element does not advance it: First is 0, Other is skipped, the
// condition is 1 and Second is 2. The dump prints menus before conditions, so the numbers, not the
// lines, show the order in the file.
TEST(BDXLoader, OrderKeysOfMenusAndMenuConditions) {
  // The two else blocks are merged into one branch, but each counts from 0 again: the first gives
  // r 0 and Else1 1, the second gives Again0 another 0. Zone and UControl directly inside a menu
  // condition are dropped.
  EXPECT_EQ(Dump(R"(<Card>
  <Menu Name="First"/>
  <Other/>
  <MenuConditionIf pName="p" Condition="Equal" Value="1">
    <Menu Name="If0"/>
    <MenuConditionIf pName="q"/>
    <MenuConditionElse><MenuConditionIf pName="r"/><Menu Name="Else1"/></MenuConditionElse>
    <MenuConditionElse><Menu Name="Again0"/></MenuConditionElse>
    <Zone/><UControl Type="Slider"/>
  </MenuConditionIf>
  <Menu Name="Second"><Menu Name="Sub0"/><MenuConditionIf pName="s"/><Menu Name="Sub2"/></Menu>
</Card>)"),
            "pane Card alias= tree=-1 paras=[]\n"
            "menu 0 text=First auth= alarms=[] paras=[]\n"
            "  zone 0 id=guid name= font= size= color= w=-1 h=-1 visible=0 horizontal=0\n"
            "menu 2 text=Second auth= alarms=[] paras=[]\n"
            "  zone 0 id=guid name= font= size= color= w=-1 h=-1 visible=0 horizontal=0\n"
            "  menu 0 text=Sub0 auth= alarms=[] paras=[]\n"
            "    zone 0 id=guid name= font= size= color= w=-1 h=-1 visible=0 horizontal=0\n"
            "  menu 2 text=Sub2 auth= alarms=[] paras=[]\n"
            "    zone 0 id=guid name= font= size= color= w=-1 h=-1 visible=0 horizontal=0\n"
            "  menucondition 1 pName=s   bound=-\n"
            "menucondition 1 pName=p Equal 1 bound=-\n"
            "  menu 0 text=If0 auth= alarms=[] paras=[]\n"
            "    zone 0 id=guid name= font= size= color= w=-1 h=-1 visible=0 horizontal=0\n"
            "  menucondition 1 pName=q   bound=-\n"
            "  else\n"
            "    menu 1 text=Else1 auth= alarms=[] paras=[]\n"
            "      zone 0 id=guid name= font= size= color= w=-1 h=-1 visible=0 horizontal=0\n"
            "    menu 0 text=Again0 auth= alarms=[] paras=[]\n"
            "      zone 0 id=guid name= font= size= color= w=-1 h=-1 visible=0 horizontal=0\n"
            "    menucondition 0 pName=r   bound=-\n");
}

// Controls, zones, conditions and tabs of one zone are numbered together: the control is 0, Z is
// 1, the condition is 2 and the tab is 3. The unknown element between them takes no number. The
// dump groups entries by kind, so these numbers are what keeps the layout order.
TEST(BDXLoader, ZoneChildrenShareOneCounter) {
  // An unknown control type is kept as type 0 with its label and still takes a number. The
  // condition has no children, yet gets an if branch with a zone of its own. A tab without a
  // Visible attribute counts as visible, unlike the zone a menu gets implicitly.
  EXPECT_EQ(Dump(R"(<Card><Menu Name="M">
  <UControl Type="NoSuchControl" Label="L"/>
  <Zone Name="Z" Width="120" Font="Arial" Size="9" Color="Red" Visible="FALSE" Align="horizontal">
    <UControl Type="editbox" Width="40" Height="20"/>
  </Zone>
  <Something/>
  <ConditionIf pName="p" Condition="Less" Value="3"/>
  <TabControl Width="300" Align="Vertical"/>
</Menu></Card>)"),
            "pane Card alias= tree=-1 paras=[]\n"
            "menu 0 text=M auth= alarms=[] paras=[]\n"
            "  zone 0 id=guid name= font= size= color= w=-1 h=-1 visible=0 horizontal=0\n"
            "    control 0 type=0 id=guid pName= label=L w=0 h=0 border=1 align=0 editable=1 vertical=0 bound=-\n"
            "    condition 2 pName=p Less 3 bound=-\n"
            "      if\n"
            "        zone 0 id=guid name= font= size= color= w=-1 h=-1 visible=0 horizontal=0\n"
            "    zone 1 id=guid name=Z font=Arial size=9 color=Red w=120 h=-1 visible=0 horizontal=1\n"
            "      control 0 type=4 id=guid pName= label= w=40 h=20 border=1 align=0 editable=1 vertical=0 bound=-\n"
            "    tab 3 id=guid font= size= color= w=300 h=-1 visible=1 horizontal=0\n");
}

// Each control isolates a few attribute rules, and the position in the menu is the number in the
// dump. Names and values of types, borders and alignments are read without regard to case, but the
// Parameter child element is not: the lower-case one is skipped, leaving x and y.
TEST(BDXLoader, ControlAttributes) {
  // A button without an Alignment gets 2, the other kinds get 0. An unknown word such as "middle"
  // gives 0 even for a button, so it does not count as missing. Border="null" gives 0, while
  // SolidLine or no attribute gives 1. Width="12px" is read as 12, its leading digits.
  // ReadOnly="TRUE" turns editable off.
  EXPECT_EQ(Dump(R"(<Card><Menu Name="M">
  <UControl Type="Button" Label="Go" ClickConfirm="true" ConfirmMsg="Sure?"/>
  <UControl Type="BUTTON" Alignment="middle" Border="null"/>
  <UControl Type="Slider" ReadOnly="TRUE" Orientation="vertical" Alignment="Center" Border="SolidLine" Width="12px"/>
  <UControl Type="Static" Text="Gain $GAIN$ $$" Alignment="right"/>
  <UControl Type="VkBarMeter" pName="a"><Parameter pName="x"/><parameter pName="lower"/><Parameter pName="y"/></UControl>
  <UControl Type="Picture" PicName="logo.png"/>
  <UControl Type="DefaultInfo"/>
  <UControl Type="OrvikAnalogOutputSettings"/>
</Menu></Card>)"),
            "pane Card alias= tree=-1 paras=[]\n"
            "menu 0 text=M auth= alarms=[] paras=[]\n"
            "  zone 0 id=guid name= font= size= color= w=-1 h=-1 visible=0 horizontal=0\n"
            "    control 0 type=3 id=guid pName= label=Go w=0 h=0 border=1 align=2 editable=1 vertical=0 bound=- "
            "button confirm=1 msg=Sure?\n"
            "    control 1 type=3 id=guid pName= label= w=0 h=0 border=0 align=0 editable=1 vertical=0 bound=- "
            "button confirm=0 msg=\n"
            "    control 2 type=2 id=guid pName= label= w=12 h=0 border=1 align=1 editable=0 vertical=1 bound=-\n"
            "    control 3 type=7 id=guid pName= label= w=0 h=0 border=1 align=2 editable=1 vertical=0 bound=- "
            "text=Gain $GAIN$ $$ params=[GAIN:-]\n"
            "    control 4 type=11 id=guid pName=a label= w=0 h=0 border=1 align=0 editable=1 vertical=0 bound=- "
            "params=[x:-,y:-]\n"
            "    control 5 type=14 id=guid pName= label= w=0 h=0 border=1 align=0 editable=1 vertical=0 bound=- "
            "picture=logo.png params=[]\n"
            "    control 6 type=118 id=guid pName= label= w=0 h=0 border=1 align=0 editable=1 vertical=0 bound=-\n"
            "    control 7 type=73 id=guid pName= label= w=0 h=0 border=1 align=0 editable=1 vertical=0 bound=-\n");
}

// A second ConditionElse replaces the first: the edit box is gone and only the check box and the
// nested condition remain. This differs from MenuConditionElse, where the blocks add up. A
// TabControl directly inside a condition is dropped without taking a number, so the slider is 0
// and the inner zone is 1.
TEST(BDXLoader, ConditionsElseZonesAndTabs) {
  // TabPage is matched with its case, so "tabpage" and "tabPage" vanish and the last tab ends up
  // without pages. Mode is used by the condition and by the slider, but the menu lists 3001 once.
  // A switch without value lists still has one empty item, shown as [=]. The five LOCAL contents
  // are not in the XML; they follow the table's own entries.
  EXPECT_EQ(Dump(R"(<Card>
<Protocol Type="WenP"><WenSwitches><Parameter><Names Parameter="Mode" WenName="3001" Label="Mode"/></Parameter></WenSwitches></Protocol>
<Menu Name="M">
  <ConditionIf pName="mode" Condition="Equal" Value="1">
    <TabControl/>
    <UControl Type="Slider" pName="Mode"/>
    <ConditionElse><UControl Type="EditBox"/></ConditionElse>
    <Zone Name="inner"/>
    <ConditionElse><UControl Type="CheckBox"/><ConditionIf pName="nothing"/></ConditionElse>
  </ConditionIf>
  <TabControl Font="Tahoma">
    <TabPage Name="One"><UControl Type="ComboBox"/><TabControl><TabPage Name="Deep"/></TabControl></TabPage>
    <tabpage Name="lower"/>
    <TabPage Name="Two"/>
  </TabControl>
  <TabControl><tabPage Name="x"/></TabControl>
</Menu></Card>)"),
            "pane Card alias= tree=-1 paras=[]\n"
            "content type=2 param=Mode code=3001 label=Mode special=0 local=0 default= value= unit= items=[=]\n"
            "content type=0 param=LOCAL.ALIAS code=LOCAL.ALIAS label= special=0 local=1 default= value= unit=\n"
            "content type=0 param=LOCAL.CARDSERNO code=LOCAL.CARDSERNO label= special=0 local=1 default= value= unit=\n"
            "content type=0 param=LOCAL.CARDSWREV code=LOCAL.CARDSWREV label= special=0 local=1 default= value= unit=\n"
            "content type=0 param=LOCAL.CARDALIAS code=LOCAL.CARDALIAS label= special=0 local=1 default= value= unit=\n"
            "content type=0 param=LOCAL.CARDMODEL code=LOCAL.CARDMODEL label= special=0 local=1 default= value= unit=\n"
            "menu 0 text=M auth= alarms=[] paras=[3001]\n"
            "  zone 0 id=guid name= font= size= color= w=-1 h=-1 visible=0 horizontal=0\n"
            "    condition 0 pName=mode Equal 1 bound=3001\n"
            "      if\n"
            "        zone 0 id=guid name= font= size= color= w=-1 h=-1 visible=0 horizontal=0\n"
            "          control 0 type=2 id=guid pName=Mode label= w=0 h=0 border=1 align=0 editable=1 vertical=0 "
            "bound=3001\n"
            "          zone 1 id=guid name=inner font= size= color= w=-1 h=-1 visible=1 horizontal=0\n"
            "      else\n"
            "        zone 0 id=guid name= font= size= color= w=-1 h=-1 visible=0 horizontal=0\n"
            "          control 0 type=12 id=guid pName= label= w=0 h=0 border=1 align=0 editable=1 vertical=0 bound=-\n"
            "          condition 1 pName=nothing   bound=-\n"
            "            if\n"
            "              zone 0 id=guid name= font= size= color= w=-1 h=-1 visible=0 horizontal=0\n"
            "    tab 1 id=guid font=Tahoma size= color= w=-1 h=-1 visible=1 horizontal=0\n"
            "      page One\n"
            "        zone 0 id=guid name= font= size= color= w=-1 h=-1 visible=0 horizontal=0\n"
            "          control 0 type=1 id=guid pName= label= w=0 h=0 border=1 align=0 editable=1 vertical=0 bound=-\n"
            "          tab 1 id=guid font= size= color= w=-1 h=-1 visible=1 horizontal=0\n"
            "            page Deep\n"
            "              zone 0 id=guid name= font= size= color= w=-1 h=-1 visible=0 horizontal=0\n"
            "      page Two\n"
            "        zone 0 id=guid name= font= size= color= w=-1 h=-1 visible=0 horizontal=0\n"
            "    tab 2 id=guid font= size= color= w=-1 h=-1 visible=1 horizontal=0\n");
}

// A menu may stand before the parameter table. The condition in Before is still bound to A001 in
// the finished pane, but that menu's own parameter list stays empty, whereas After, which follows
// the table, lists both of its parameters. Moving the Protocol element in a file therefore changes
// the menu lists and not the bindings.
TEST(BDXLoader, ConditionParametersKnownOnlyAfterTheTable) {
  // The protocol type is compared without case, and a protocol of another type is skipped with its
  // whole table. Only the first AssociatedAlarm block counts: " 12 " is trimmed, the lower-case
  // alarmid is ignored, and 15 in the second block is lost. Protocol elements take no order
  // number, so the menu conditions continue at 2 and 3.
  EXPECT_EQ(Dump(R"(<Card>
<Menu Name="Before"><ConditionIf pName="Gain"/></Menu>
<Protocol Type="wenp"><WenStrings><Parameter><Names Parameter="Gain" WenName="A001"/></Parameter></WenStrings></Protocol>
<Protocol Type="Other"><WenStrings><Parameter><Names Parameter="Skipped" WenName="A002"/></Parameter></WenStrings></Protocol>
<Menu Name="After $Gain$" AuthLevel="L0">
  <AssociatedAlarm><AlarmID> 12 </AlarmID><AlarmID>13</AlarmID><alarmid>14</alarmid></AssociatedAlarm>
  <AssociatedAlarm><AlarmID>15</AlarmID></AssociatedAlarm>
  <ConditionIf pName="gain"/><ConditionIf pName="LOCAL.ALIAS"/>
</Menu>
<MenuConditionIf pName="Gain" Condition="Equal"/>
<MenuConditionIf pName="local.alias"/>
</Card>)"),
            "pane Card alias= tree=-1 paras=[A001]\n"
            "content type=0 param=Gain code=A001 label= special=0 local=0 default= value= unit=\n"
            "content type=0 param=LOCAL.ALIAS code=LOCAL.ALIAS label= special=0 local=1 default= value= unit=\n"
            "content type=0 param=LOCAL.CARDSERNO code=LOCAL.CARDSERNO label= special=0 local=1 default= value= unit=\n"
            "content type=0 param=LOCAL.CARDSWREV code=LOCAL.CARDSWREV label= special=0 local=1 default= value= unit=\n"
            "content type=0 param=LOCAL.CARDALIAS code=LOCAL.CARDALIAS label= special=0 local=1 default= value= unit=\n"
            "content type=0 param=LOCAL.CARDMODEL code=LOCAL.CARDMODEL label= special=0 local=1 default= value= unit=\n"
            "menu 0 text=Before auth= alarms=[] paras=[]\n"
            "  zone 0 id=guid name= font= size= color= w=-1 h=-1 visible=0 horizontal=0\n"
            "    condition 0 pName=Gain   bound=A001\n"
            "      if\n"
            "        zone 0 id=guid name= font= size= color= w=-1 h=-1 visible=0 horizontal=0\n"
            "menu 1 text=After  auth=L0 alarms=[12,13] paras=[A001,LOCAL.ALIAS]\n"
            "  zone 0 id=guid name= font= size= color= w=-1 h=-1 visible=0 horizontal=0\n"
            "    condition 0 pName=gain   bound=A001\n"
            "      if\n"
            "        zone 0 id=guid name= font= size= color= w=-1 h=-1 visible=0 horizontal=0\n"
            "    condition 1 pName=LOCAL.ALIAS   bound=LOCAL.ALIAS\n"
            "      if\n"
            "        zone 0 id=guid name= font= size= color= w=-1 h=-1 visible=0 horizontal=0\n"
            "menucondition 2 pName=Gain Equal  bound=A001\n"
            "menucondition 3 pName=local.alias   bound=LOCAL.ALIAS\n");
}

// Contents are listed by kind and not in file order: numeric controls, switches, strings, then the
// LOCAL entries. The section name is matched with its case, so everything under "wencontrols" is
// lost. A lower-case "names" costs only the names: the content itself is kept, with an empty code
// and the format %.3lf.
TEST(BDXLoader, WenParameterTable) {
  // Values and display texts are paired by position, and the shorter list decides: 0,1,2 against
  // Off,On gives two items. In Trail the trailing comma adds no value, so C finds no partner. The
  // gap in the middle of Gaps is kept, so that 2 still meets z. Switches and strings start with
  // their default as value, while the numeric Gain leaves its value empty and shows 100 only as
  // its number. "local.name" is recognised as local in lower case too.
  EXPECT_EQ(
      Dump(R"(<Card><Protocol Type="WenP">
  <WenStrings>
    <Parameter><Names Parameter="Name" WenName="local.name" Label="Name" Special="true"/><Default Default="box"/><Display Unit="txt"/></Parameter>
  </WenStrings>
  <WenSwitches>
    <Parameter><Names Parameter="Mode" WenName="3001" Label="Mode"/><Default Default="1"/>
      <Value Values="0,1,2"/><Display Values="Off,On" Unit="u"/></Parameter>
    <Parameter><Names Parameter="Trail" WenName="3002"/><Value Values="0,1,"/><Display Values="A,B,C"/></Parameter>
    <Parameter><Names Parameter="Gaps" WenName="3003"/><Value Values="0,,2"/><Display Values="x,,z"/></Parameter>
  </WenSwitches>
  <wencontrols><Parameter><Names Parameter="Lost" WenName="3009"/></Parameter></wencontrols>
  <WenControls>
    <Parameter><Names Parameter="Gain" WenName="B001" Label="Gain" Special="False"/><Default Default="100"/>
      <Value Min="0" Max="200" Step="1"/><Display Min="-10.0" Max="10.0" Step="0.05" Format="%.2lf" Unit="dB"/>
      <RefPoint Value="100" Display="0.0"/></Parameter>
    <Parameter><names Parameter="NoNames"/></Parameter>
  </WenControls>
</Protocol></Card>)"),
      "pane Card alias= tree=-1 paras=[]\n"
      "content type=1 param=Gain code=B001 label=Gain special=0 local=0 default=100 value= unit=dB "
      "raw=0..200/1@100 shown=-10..10/0.05@0 decimals=0,2 format=%.2lf number=100\n"
      "content type=1 param= code= label= special=0 local=0 default= value= unit= "
      "raw=0..0/0@0 shown=0..0/0@0 decimals=0,0 format=%.3lf number=0\n"
      "content type=2 param=Mode code=3001 label=Mode special=0 local=0 default=1 value=1 unit=u "
      "items=[0=Off,1=On]\n"
      "content type=2 param=Trail code=3002 label= special=0 local=0 default= value= unit= items=[0=A,1=B]\n"
      "content type=2 param=Gaps code=3003 label= special=0 local=0 default= value= unit= "
      "items=[0=x,=,2=z]\n"
      "content type=0 param=Name code=local.name label=Name special=1 local=1 default=box value=box unit=txt\n"
      "content type=0 param=LOCAL.ALIAS code=LOCAL.ALIAS label= special=0 local=1 default= value= unit=\n"
      "content type=0 param=LOCAL.CARDSERNO code=LOCAL.CARDSERNO label= special=0 local=1 default= value= unit=\n"
      "content type=0 param=LOCAL.CARDSWREV code=LOCAL.CARDSWREV label= special=0 local=1 default= value= unit=\n"
      "content type=0 param=LOCAL.CARDALIAS code=LOCAL.CARDALIAS label= special=0 local=1 default= value= unit=\n"
      "content type=0 param=LOCAL.CARDMODEL code=LOCAL.CARDMODEL label= special=0 local=1 default= value= unit=\n");
}

// An empty piece at the end is dropped, while one in the middle is kept because pairing by
// position depends on it. So "0,1," gives two items and "a,,b" three. Both the empty text and ","
// give a single empty item, not an empty list. Spaces are left as they are.
TEST(BDXLoader, SplitValue) {
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"0,1,2", {"0", "1", "2"}}, {"0,1,", {"0", "1"}}, {"a,,b", {"a", "", "b"}}, {"", {""}}, {",", {""}},
      {" a , b", {" a ", " b"}},
  };
  for (const auto& [text, items] : cases) {
    // A new vector for each row keeps the rows independent, since SplitValue writes into the
    // caller's vector.
    std::vector<std::string> got;
    CVkBDXPaneWenLoader::SplitValue(text, got);
    EXPECT_EQ(got, items) << text;
  }
}

// Type names are compared without case but otherwise exactly: "Combo Box" with a space gives 0,
// and so does "13", because a code written as a number is not accepted. Code 0 is the answer for
// any name the table does not know.
TEST(BDXLoader, ConverterTables) {
  const std::pair<const char*, uint32_t> types[] = {
      {"ComboBox", 1},
      {"slider", 2},
      {"BUTTON", 3},
      {"VkMeter", 10},
      {"Picture", 14},
      {"HADeviceDuleChg", 15},
      {"OrvikAESOutputSettings", 72},
      {"SCInSSSCSrcListEditor", 103},
      {"ButtonColorConfiguration", 120},
      {"", 0},
      {"Combo Box", 0},
      {"13", 0},
  };
  for (const auto& [name, code] : types) EXPECT_EQ(CVkBDXPaneLoader::GetControlType(name), code) << name;
  EXPECT_EQ(CVkBDXPaneLoader::GetLineStyle("NuLL"), 0u);
  EXPECT_EQ(CVkBDXPaneLoader::GetLineStyle(""), 1u);
  // The second argument is used only when the text is empty. A word that is present but unknown,
  // like "top", gives 0 and not the caller's 2, so a misspelt alignment does not fall back to the
  // control's default.
  EXPECT_EQ(CVkBDXPaneLoader::GetAlignment("", 2), 2u);
  EXPECT_EQ(CVkBDXPaneLoader::GetAlignment("left", 2), 0u);
  EXPECT_EQ(CVkBDXPaneLoader::GetAlignment("Right", 0), 2u);
  EXPECT_EQ(CVkBDXPaneLoader::GetAlignment("top", 2), 0u);
}

// A parameter shown in a password box is marked secret, in the pane and in
// every copy of it, so the devices never log its value.
TEST(BDXLoader, APasswordBoxMarksItsParameterSecret) {
  vktest::TempDir dir;
  const auto path = dir / "Card.xml";
  vktest::WriteAll(path, R"(<Card><Protocol Type="WenP"><WenStrings>
<Parameter><Names Parameter="Key" WenName="A100" Label="Key"/></Parameter>
<Parameter><Names Parameter="Name" WenName="A101" Label="Name"/></Parameter>
</WenStrings></Protocol>
<Menu Name="M"><UControl Type="PasswordBox" pName="Key"/><UControl Type="EditBox" pName="Name"/></Menu></Card>)");
  CVkBDXPane pane("Card");
  ASSERT_TRUE(CVkBDXPaneLoader().LoadBDF(path, &pane));
  // The copy is made after loading, so the mark has to travel with the copied contents; nothing
  // reads the controls again for it.
  const CVkBDXPane copy(pane);
  // The cast gives both list entries the same type. With a plain pointer beside a pointer to
  // const, the braced list would have no common type to deduce.
  for (const CVkBDXPane* p : {static_cast<const CVkBDXPane*>(&pane), &copy}) {
    CVkBDXContent* key = nullptr;
    CVkBDXContent* name = nullptr;
    ASSERT_TRUE(p->FindContent("A100", key));
    ASSERT_TRUE(p->FindContent("A101", name));
    EXPECT_TRUE(key->IsSecret());
    // Both parameters come from the same string section, so the difference proves that the
    // password box sets the mark and not the kind of parameter.
    EXPECT_FALSE(name->IsSecret());
  }
  BDXContentInfo info;
  // This second route hands out a filled-in info record in place of the content, so the mark has
  // to be carried over there as well.
  ASSERT_TRUE(CVkBDXPaneAccess::FindContent(pane, "A100", info));
  EXPECT_TRUE(info.secret);
}

// Nesting beyond the loader's limit is dropped without failing the load: the result is still true
// and the tree is merely shallower than the file. The test does not fix the exact limit, so the
// limit can change as long as the dump stays small.
TEST(BDXLoader, DeepNestingIsCut) {
  std::string xml = "<Card><Menu Name=\"M\">";
  for (int i = 0; i < 5000; ++i) xml += "<Zone>";
  for (int i = 0; i < 5000; ++i) xml += "</Zone>";
  xml += "</Menu></Card>";
  const Loaded loaded = LoadText(xml);
  EXPECT_TRUE(loaded.ok);
  // The bound allows about 200 lines of 300 characters, 60,000 in all. A zone line has over 70
  // characters before indentation, so 5000 nested zones would need more than 350,000 and could not
  // pass.
  EXPECT_LT(loaded.dump.size(), 200u * 300u);
}

}  // namespace
