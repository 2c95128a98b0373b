// Controller capability files: the reader's grammar and defaults, the
// case-insensitive lookup, and the files the program ships: each variant's
// limits and sections, so that every configuration file written keeps the
// sizes the configuration loader accepts.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "SystemControllerTestSupport.h"
#include "TestSupport.h"
#include "corvane/model/Archive.h"
#include "corvane/model/SystemCtrlConfig_Melko.h"
#include "corvane/model/SystemCtrlConfig_Tarvo.h"
#include "corvane/model/SystemCtrlConfig_V1.h"
#include "corvane/model/SystemCtrlConfig_V2.h"
#include "corvane/model/SystemCtrlConfig_V3.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/bdx/VkBDXPaneLoader.h"

using namespace VkBDXData;

namespace {

// Returns the path so that writing a file and loading it fit in one expression.
std::filesystem::path WriteXml(const vktest::TempDir& dir, const std::string& name, const std::string& xml) {
  auto path = dir / name;
  vktest::WriteAll(path, xml);
  return path;
}

// The archive writes into the local vector and is closed before the vector is returned, so the
// size the callers compare is that of the finished output.
std::vector<uint8_t> SaveToBytes(CSCCommonCfg& cfg) {
  std::vector<uint8_t> bytes;
  corvane::Archive ar(bytes);
  cfg.Serialize(ar);
  ar.Close();
  return bytes;
}

// The result need not exist: when no spelling matches, the lookup hands back the plain path. The
// test over the shipped table therefore checks for the file before loading it.
std::filesystem::path Shipped(const std::string& name) {
  return FindFileIgnoringCase(CVkWorkSpace::GetInstance()->GetBDXFilesPath(), name);
}

}  // namespace

// --- the reader ------------------------------------------------------------------------

TEST(CapabilityFile, ProtocolWithoutChildrenHasTheDefaults) {
  vktest::TempDir dir;
  // The same empty Protocol element goes through both readers, which fall back to different
  // defaults: the full reader to 17 levels and panel address 1023, the compact one to 8 and 999.
  // Their system parameter defaults are opposite as well, 0 against 1.
  auto path = WriteXml(dir, "a.xml", R"(<Card><Protocol Type="M"/></Card>)");
  SysCtrlCfgMap full;
  ASSERT_TRUE(CVkBDXPaneLoader().LoadSysCtrlCfgBDF(path, full));
  ASSERT_EQ(full.count("M"), 1u);
  const SC_CFG_OPTION defaults;
  // Compares the whole value array with a default-constructed option; the lines after it pin
  // single defaults, so that a changed default is noticed even though both sides of this
  // comparison would move together.
  EXPECT_EQ(full["M"]->values, defaults.values);
  EXPECT_EQ(defaults.values[SC_CFG_OPTION::Level], 17);
  EXPECT_EQ(defaults.values[SC_CFG_OPTION::PanelAddress], 1023);
  EXPECT_EQ(defaults.values[SC_CFG_OPTION::SysParam], 0) << "a model the file does not describe has every section off";
  EXPECT_EQ(defaults.values[SC_CFG_OPTION::CompTypeEnd], 6);

  SSSCCtrlCfgMap compact;
  ASSERT_TRUE(CVkBDXPaneLoader().LoadSSSCCtrlCfgBDF(path, compact));
  const auto& c = compact["M"]->values;
  EXPECT_EQ(c[SSSC_CFG_OPTION::Level], 8);
  EXPECT_EQ(c[SSSC_CFG_OPTION::PanelAddress], 999);
  EXPECT_EQ(c[SSSC_CFG_OPTION::SysParam], 1);
  EXPECT_EQ(c[SSSC_CFG_OPTION::KrlSysParam], 0);
  EXPECT_EQ(c[SSSC_CFG_OPTION::EnableFirst + 11], 1) << "panels";
  EXPECT_EQ(c[SSSC_CFG_OPTION::EnableIncludeFirst + 3], 0) << "level lists";
  EXPECT_EQ(c[SSSC_CFG_OPTION::CompTypeBegin], 2);
}

TEST(CapabilityFile, ChildrenAreReadByTheirNameAttribute) {
  vktest::TempDir dir;
  // Each child tests a rule of the grammar. The element's own name does not matter, as Anything
  // shows, and both the lower-case protocol tag and the lower-case name "level" are accepted.
  auto path = WriteXml(dir, "a.xml", R"(<Card>
      <protocol Type="M">
        <Anything Name="level" Enabled="true" MaxCount=" 12abc"/>
        <Item Name="Source" Enabled="Yes"/>
        <Item Name="Destination" Enabled="1" MaxCount="-3"/>
        <Item Name="Panel" Enabled="TRUE" MaxCount="99999999999" MaxKeyCount="72" MaxAddress="x"/>
        <Item Name="SysParameter" Enabled="True" NetEnabled="True" SNMPEnabled="tRuE"/>
        <Item Name="Reentry" MaxCount="4"/>
        <Item Name="CompType" Begin="3"/>
        <Item Name="Unknown" MaxCount="5"/>
      </protocol>
    </Card>)");
  SysCtrlCfgMap full;
  ASSERT_TRUE(CVkBDXPaneLoader().LoadSysCtrlCfgBDF(path, full));
  const auto& v = full.at("M")->values;
  // Read from " 12abc": the leading space is skipped and reading stops at the first character that
  // is not a digit.
  EXPECT_EQ(v[SC_CFG_OPTION::Level], 12);
  EXPECT_EQ(v[SC_CFG_OPTION::EnableFirst + 0], 1) << "TRUE in lower case enables";
  EXPECT_EQ(v[SC_CFG_OPTION::Source], 0) << "no MaxCount reads as 0";
  EXPECT_EQ(v[SC_CFG_OPTION::EnableFirst + 3], 0) << "Yes disables";
  EXPECT_EQ(v[SC_CFG_OPTION::Destination], -3);
  EXPECT_EQ(v[SC_CFG_OPTION::EnableFirst + 4], 0) << "1 disables";
  // 99999999999 is beyond the 32-bit maximum of 2147483647, so the reader stops at that maximum.
  EXPECT_EQ(v[SC_CFG_OPTION::Panel], INT32_MAX) << "clamped, never overflowing";
  EXPECT_EQ(v[SC_CFG_OPTION::PanelKeys], 72);
  // MaxAddress "x" holds no digits and reads as 0, not as the default of 1023. A present but
  // unreadable attribute thus replaces the default.
  EXPECT_EQ(v[SC_CFG_OPTION::PanelAddress], 0);
  EXPECT_EQ(v[SC_CFG_OPTION::SysParam], 1);
  EXPECT_EQ(v[SC_CFG_OPTION::KrlSysParam], 0);
  EXPECT_EQ(v[SC_CFG_OPTION::NetSysParam], 1);
  EXPECT_EQ(v[SC_CFG_OPTION::SnmpParam], 1);
  EXPECT_EQ(v[SC_CFG_OPTION::Reentry], 4);
  EXPECT_EQ(v[SC_CFG_OPTION::CompTypeBegin], 3);
  // The CompType child gives Begin but no End, so End becomes 0 and the default of 6 is lost. A
  // file that names a section has to give all the attributes it wants to keep.
  EXPECT_EQ(v[SC_CFG_OPTION::CompTypeEnd], 0) << "every attribute of a present child is read";
  EXPECT_EQ(v[SC_CFG_OPTION::Component], 64) << "untouched section keeps its default";

  SSSCCtrlCfgMap compact;
  ASSERT_TRUE(CVkBDXPaneLoader().LoadSSSCCtrlCfgBDF(path, compact));
  const auto& c = compact.at("M")->values;
  EXPECT_EQ(c[SSSC_CFG_OPTION::Level], 12);
  EXPECT_EQ(c[SSSC_CFG_OPTION::KrlSysParam], 0);
  SSSC_CFG_OPTION defaults;
  for (size_t i : {size_t{SSSC_CFG_OPTION::Component}, size_t{SSSC_CFG_OPTION::SyncReference}})
    EXPECT_EQ(c[i], defaults.values[i]) << "the compact reader ignores Reentry, NetEnabled and SNMPEnabled";
}

// The second "M" element replaces the 3 of the first with 5, and the Menu between them does not
// end the scan. Type values differ by case, unlike the child names, so "m" makes a second entry
// with its own 7.
TEST(CapabilityFile, LaterProtocolOfTheSameTypeWins) {
  vktest::TempDir dir;
  auto path = WriteXml(dir, "a.xml", R"(<Card>
      <Protocol Type="M"><Item Name="Level" MaxCount="3"/></Protocol>
      <Menu Name="Information"/>
      <Protocol Type="M"><Item Name="Level" MaxCount="5"/></Protocol>
      <Protocol Type="m"><Item Name="Level" MaxCount="7"/></Protocol>
    </Card>)");
  SysCtrlCfgMap map;
  ASSERT_TRUE(CVkBDXPaneLoader().LoadSysCtrlCfgBDF(path, map));
  EXPECT_EQ(map.size(), 2u) << "keys compare exactly";
  EXPECT_EQ(map.at("M")->values[SC_CFG_OPTION::Level], 5);
  EXPECT_EQ(map.at("m")->values[SC_CFG_OPTION::Level], 7);
}

TEST(CapabilityFile, UnreadableFilesAndMissingCard) {
  vktest::TempDir dir;
  SysCtrlCfgMap map;
  EXPECT_FALSE(CVkBDXPaneLoader().LoadSysCtrlCfgBDF(dir / "missing.xml", map));
  // The text breaks off inside a tag, so this is a parse failure, whereas the next file is
  // well-formed and fails because the root name must match "Card" in exact case.
  EXPECT_FALSE(CVkBDXPaneLoader().LoadSysCtrlCfgBDF(WriteXml(dir, "bad.xml", "<Card><Protocol"), map));
  EXPECT_FALSE(
      CVkBDXPaneLoader().LoadSysCtrlCfgBDF(WriteXml(dir, "lower.xml", R"(<card><Protocol Type="M"/></card>)"), map));
  SSSCCtrlCfgMap compact;
  EXPECT_FALSE(CVkBDXPaneLoader().LoadSSSCCtrlCfgBDF(dir / "missing.xml", compact));
  // The same map went through all three failed loads of the full reader, so a failure must leave
  // no entry behind.
  EXPECT_TRUE(map.empty());
}

TEST(CapabilityFile, FilesAreFoundIgnoringCase) {
  vktest::TempDir dir;
  vktest::WriteAll(dir / "SystemController_1.0.0.xml", "<Card/>");
  EXPECT_EQ(FindFileIgnoringCase(dir.Path(), "systemcontroller_1.0.0.xml"), dir / "SystemController_1.0.0.xml");
  EXPECT_EQ(FindFileIgnoringCase(dir.Path(), "Systemcontroller_1.0.0.xml"), dir / "SystemController_1.0.0.xml");
  EXPECT_EQ(FindFileIgnoringCase(dir.Path(), "SystemController_1.0.0.xml"), dir / "SystemController_1.0.0.xml");
  // A lookup without a match still returns a usable path, and the next line expects the same for a
  // folder that does not exist, instead of an exception.
  EXPECT_EQ(FindFileIgnoringCase(dir.Path(), "other.xml"), dir / "other.xml") << "the plain path when none matches";
  EXPECT_EQ(FindFileIgnoringCase(dir / "nofolder", "a.xml"), dir / "nofolder" / "a.xml");
  // Written after the lookups above, because it would be an exact match for the first of them. In
  // byte order a capital S comes before a small s, so the capitalised file wins although the name
  // asked for matches neither.
  vktest::WriteAll(dir / "systemcontroller_1.0.0.xml", "<Card/>");
  EXPECT_EQ(FindFileIgnoringCase(dir.Path(), "Systemcontroller_1.0.0.xml"), dir / "SystemController_1.0.0.xml")
      << "of several spellings the smallest name";
}

// --- the shipped files --------------------------------------------------------------------

namespace {

// Ties a capability file to the Protocol type expected in it, the model version created for it and
// the size of the configuration file that version writes.
struct ShippedCase {
  const char* file;  // as the program names it
  const char* key;
  SC_CONFIGURE_VERSION version;
  size_t fileSize;  // 0: the loader takes any size
};

// The first two rows differ only in the case of the first letter and must lead to the same shipped
// file. A size here changes only when the serialized layout does, and the loader has to accept the
// new size too.
const ShippedCase kShipped[] = {
    {"systemcontroller_1.0.0.xml", "Saltor2000_V1", SC_CONFIGURE_V1, 2917985},
    {"Systemcontroller_1.0.0.xml", "Saltor2000_V1", SC_CONFIGURE_V1, 2917985},
    {"systemcontroller_1.0.1.xml", "Saltor2000_V2", SC_CONFIGURE_V2, 4800250},
    {"systemcontroller_1.1.0.xml", "Saltor3000", SC_CONFIGURE_V3, 0},
    {"SCinSSSC_1.0.0.xml", "Tarvo-Lunet", SC_CONFIGURE_TARVO, 247728},
    {"SCMelko_1.0.0.xml", "Melko", SC_CONFIGURE_MELKO, 309050},
};

}  // namespace

// Each capability file, applied by the pair as it creates the model, gives
// the variant's own limits, and the configuration file written keeps the size
// the loader accepts.
TEST(CapabilityFile, ShippedFilesKeepEveryConfigurationFileAtTheLoadersSize) {
  sctest::AlarmPane pane;
  // Stands in for the user interface during all rows, so that message boxes are recorded and the
  // check after the loop can demand that none appeared.
  vktest::ScriptedUiServices ui;
  vktest::ScopedUiServices uiScope(ui);
  for (const ShippedCase& c : kShipped) {
    SCOPED_TRACE(c.file);
    const auto path = Shipped(c.file);
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    SysCtrlCfgMap map;
    ASSERT_TRUE(CVkBDXPaneLoader().LoadSysCtrlCfgBDF(path, map));
    ASSERT_EQ(map.count(c.key), 1u);

    // Tarvo takes class 9 and Melko 13; the three remaining versions fall through to 4. The class
    // is set before CreateConfiguration, which the pair runs as the entity it has been told it is.
    const int entityClass = c.version == SC_CONFIGURE_TARVO ? 9 : c.version == SC_CONFIGURE_MELKO ? 13 : 4;
    auto pair = std::make_shared<CVkHASystemcontroller>();
    pair->SetEntityClass(entityClass);
    pair->CreateConfiguration(c.version);
    auto model = pair->GetConfiguration();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->GetConfigureVersion(), c.version);

    // A model created with a null second argument serves as the reference. The limits of the
    // pair's model must equal it, so a shipped file that raised or lowered one would fail here.
    auto plain = CSCCommonCfg::CreateConfiguration(c.version, nullptr);
    const auto& v = map.at(c.key)->values;
    EXPECT_EQ(model->GetMaxLevelCount(), plain->GetMaxLevelCount()) << "the variant's own limits";
    EXPECT_EQ(model->GetMaxSrcCount(), plain->GetMaxSrcCount());
    EXPECT_EQ(model->GetMaxDestCount(), plain->GetMaxDestCount());
    EXPECT_EQ(model->GetMaxSyncRefCount(), plain->GetMaxSyncRefCount());
    EXPECT_EQ(model->GetMaxBlockCount(), plain->GetMaxBlockCount());
    EXPECT_EQ(model->GetMaxSalvoEntryCount(), plain->GetMaxSalvoEntryCount());
    EXPECT_EQ(model->GetMaxPanelCount(), plain->GetMaxPanelCount());
    EXPECT_EQ(model->GetMaxPanelAddressCount(), plain->GetMaxPanelAddressCount());
    // Checked against the file's own value, not against the reference model, which shows that the
    // pair really applied the capability file.
    EXPECT_EQ(model->GetStartCompType(), v[SC_CFG_OPTION::CompTypeBegin]);

    const auto bytes = SaveToBytes(*model);
    // The third version has no fixed size to compare, so its output is measured against that of
    // the reference model.
    if (c.fileSize != 0) {
      EXPECT_EQ(bytes.size(), c.fileSize);
    } else {
      // The third variant keeps every section of the second, so its main
      // block keeps its size too.
      EXPECT_EQ(bytes.size(), SaveToBytes(*plain).size());
    }
  }
  EXPECT_TRUE(ui.Boxes().empty()) << "no capability failure";
}

// Both files give 8 levels and 80 panels; the level list flag is what sets them apart, 0 for
// Tarvo-Lunet and 1 for Melko.
TEST(CapabilityFile, SmallScaleFilesThroughTheCompactReader) {
  struct Case {
    const char* file;
    const char* key;
    int levelLists;  // enabled flag
  } cases[] = {{"SCinSSSC_1.0.0.xml", "Tarvo-Lunet", 0}, {"SCMelko_1.0.0.xml", "Melko", 1}};
  for (const auto& c : cases) {
    SSSCCtrlCfgMap map;
    ASSERT_TRUE(CVkBDXPaneLoader().LoadSSSCCtrlCfgBDF(Shipped(c.file), map)) << c.file;
    const auto& v = map.at(c.key)->values;
    EXPECT_EQ(v[SSSC_CFG_OPTION::Level], 8);
    EXPECT_EQ(v[SSSC_CFG_OPTION::Panel], 80);
    EXPECT_EQ(v[SSSC_CFG_OPTION::EnableIncludeFirst + 3], c.levelLists) << c.file;
  }
  // The compact reader is not tied to the small files: it takes the source count of 2400 from a
  // file the full reader loads as well.
  SSSCCtrlCfgMap v1;
  ASSERT_TRUE(CVkBDXPaneLoader().LoadSSSCCtrlCfgBDF(Shipped("Systemcontroller_1.0.0.xml"), v1));
  EXPECT_EQ(v1.at("Saltor2000_V1")->values[SSSC_CFG_OPTION::Source], 2400);
}

// The description names of the system controllers are files of the BDX
// folder whose root holds menus; those that are also capability files hold
// their Protocol elements in the same root.
TEST(CapabilityFile, EveryDescriptionNameIsShipped) {
  const char* names[] = {
      "SystemController_1.0.0", "SystemController_1.0.0.1", "SystemController_1.0.1", "SystemController_1.0.1.1",
      "SystemController_1.1.0", "SystemController_1.1.0.1", "SCinSSSC_1.0.0",         "SCMelko_1.0.0"};
  for (const char* name : names) {
    // Built directly, without the lookup that ignores case, so on a case-sensitive file system the
    // shipped file must have exactly this spelling.
    const auto path = CVkWorkSpace::GetInstance()->GetBDXFilesPath() / (std::string(name) + ".xml");
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(path.c_str())) << path;
    pugi::xml_node card = doc.child("Card");
    // A file can parse and still have another root; the node is then empty and the test stops
    // here, before it looks for a Menu.
    ASSERT_TRUE(card) << name;
    EXPECT_TRUE(card.child("Menu")) << name;
  }
}
