// The configuration variants' files and images: exact sizes, the record
// layouts that differ from the base, panels filed in list or address order,
// save-load-save round trips, and signatures checked against md5sum.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <string>

#include "ConfigFixtures.h"
#include "RouterTestFixture.h"
#include "TestSupport.h"
#include "corvane/model/MD5Digest.h"
#include "corvane/model/SystemCtrlConfig_Melko.h"
#include "corvane/model/SystemCtrlConfig_Tarvo.h"
#include "corvane/model/SystemCtrlConfig_V1.h"
#include "corvane/model/SystemCtrlConfig_V2.h"
#include "platform/ByteOrder.h"

using namespace cfgtest;
using platform::GetBE16;
using platform::GetBE32;

namespace {

// Changes the switches and not the records: everything is turned off, then the listed sections are
// turned on again, so a file saved afterwards holds just those and its offsets can be worked out
// by hand.
void KeepOnly(CSCCommonCfg& cfg, std::initializer_list<SectionEnable> keep) {
  DisableAllSections(cfg);
  for (SectionEnable e : keep) (cfg.*e)(1);
}

// The sections the small-scale controller has, as its model description sets them.
void DescribeAsTarvo(CSCCommonCfg& cfg) {
  KeepOnly(cfg, {&CSCCommonCfg::EnableSysParam, &CSCCommonCfg::EnableLevels, &CSCCommonCfg::EnableComponents,
                 &CSCCommonCfg::EnableCategories, &CSCCommonCfg::EnableSources, &CSCCommonCfg::EnableDestinations,
                 &CSCCommonCfg::EnableSyncrefDefs, &CSCCommonCfg::EnableBlocks, &CSCCommonCfg::EnableSalvoGroups,
                 &CSCCommonCfg::EnableSalvoEntries, &CSCCommonCfg::EnableDataKeyLists,
                 &CSCCommonCfg::EnableSalvoKeyLists, &CSCCommonCfg::EnablePanels});
}

// The Melko controller adds level lists and the three include lists, 80 of each.
void DescribeAsMelko(CSCCommonCfg& cfg) {
  // The counts below matter as much as the switches. Space in the file is set aside by a section's
  // limit rather than by the records held, so other counts would change the total that the Melko
  // size test expects.
  DescribeAsTarvo(cfg);
  cfg.EnableLevLists(1);
  cfg.EnableSalvoIncLists(1);
  cfg.EnableSrcIncLists(1);
  cfg.EnableDestIncLists(1);
  cfg.SetMaxLevelListCount(80);
  cfg.SetMaxSalvoIncludeListCount(80);
  cfg.SetMaxSrcIncludeListCount(80);
  cfg.SetMaxDestIncludeListCount(80);
}

// Puts records into every section within the variant's limits.
void Fill(CSCCommonCfg& cfg, unsigned step) {
  // The first copy, with 1, brings over the variant's switches and limits, so FillModel works
  // within them. The second, with 0, brings the records back and leaves cfg its own settings. The
  // detour through TestCfg is needed because the filling is done on that type.
  TestCfg filled;
  filled.CopyFrom(&cfg, 1);
  FillModel(filled, step);
  cfg.CopyFrom(&filled, 0);
}

// Gets the digest from the system's md5sum command, so the class under test is checked against an
// independent implementation. The bytes go through a temporary file that lives as long as dir. If
// the command cannot be started or prints nothing, the digest stays all zeros and the signature
// comparison is expected to fail.
std::array<uint8_t, 16> Md5sum(const void* data, size_t size) {
  vktest::TempDir dir;
  const auto path = dir / "digested.bin";
  vktest::WriteAll(path, std::string(static_cast<const char*>(data), size));
  std::array<uint8_t, 16> digest{};
  FILE* pipe = ::popen(("md5sum '" + path.string() + "'").c_str(), "r");
  if (!pipe) return digest;
  char line[128] = {};
  const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
  ::pclose(pipe);
  for (size_t i = 0; read && i < 16; ++i) {
    unsigned v = 0;
    // The line begins with 32 hex digits, two for each byte, so byte 3 is read from characters 6
    // and 7. The file name after them is ignored.
    std::sscanf(line + 2 * i, "%2x", &v);
    digest[i] = static_cast<uint8_t>(v);
  }
  return digest;
}

p2_present_signature_data Signature(const std::array<uint8_t, 16>& digest) {
  p2_present_signature_data sig;
  std::memcpy(sig.digest, digest.data(), 16);
  return sig;
}

// Copies the raw bytes of the image, so the result outlives a temporary pointer passed in. The
// length is the size of the pointer's static type and not of the object behind it, so the caller
// has to hold the image under its full type. The pointer must not be null.
template <class Image>
std::vector<uint8_t> BytesOf(const std::unique_ptr<Image>& image) {
  const auto* p = reinterpret_cast<const uint8_t*>(image.get());
  return std::vector<uint8_t>(p, p + sizeof(Image));
}

p2_com_panel_data& AddPanel(CSCCommonCfg& cfg, uint16_t address, const char* name) {
  auto& p = Add(cfg.GetPanelsInfo());
  p.id = address;
  routertest::Put(p.name, name);
  Text(p.address, "10.9.9.%u", address);
  Text(p.net.address, "10.0.0.%u", address);
  p.requesterCode = static_cast<uint16_t>(address + 1);
  p.featureKeyListId = 7;
  p.levelListId = 4;
  return p;
}

}  // namespace

// --- creation -----------------------------------------------------------------------

TEST(VariantFiles, CreateConfigurationMakesTheVariantItsVersionNames) {
  struct Case {
    SC_CONFIGURE_VERSION version;
    std::function<bool(CSCCommonCfg*)> isVariant;
    bool versionWord;
  };
  const Case cases[] = {
      {SC_CONFIGURE_V1, [](CSCCommonCfg* c) { return dynamic_cast<CSystemCtrlConfig_V1*>(c) != nullptr; }, false},
      {SC_CONFIGURE_V2, [](CSCCommonCfg* c) { return dynamic_cast<CSystemCtrlConfig_V2*>(c) != nullptr; }, true},
      {SC_CONFIGURE_TARVO,
       [](CSCCommonCfg* c) {
         // Melko derives from Tarvo, so the first cast alone would accept a Melko object as well;
         // the second rules that out.
         return dynamic_cast<CSystemCtrlConfig_Tarvo*>(c) && !dynamic_cast<CSystemCtrlConfig_Melko*>(c);
       },
       false},
      {SC_CONFIGURE_MELKO, [](CSCCommonCfg* c) { return dynamic_cast<CSystemCtrlConfig_Melko*>(c) != nullptr; }, true},
  };
  for (const Case& c : cases) {
    auto cfg = CSCCommonCfg::CreateConfiguration(c.version, nullptr);
    ASSERT_NE(cfg, nullptr) << c.version;
    EXPECT_TRUE(c.isVariant(cfg.get())) << c.version;
    EXPECT_EQ(cfg->GetConfigureVersion(), c.version);
    EXPECT_EQ(cfg->ContainsVersionInConfiguration(), c.versionWord) << c.version;
    EXPECT_FALSE(cfg->IsModified());
    EXPECT_FALSE(cfg->IsInitialized());
  }
}

// --- first variant ----------------------------------------------------------------------

TEST(VariantFiles, FirstVersionFileIsItsImage) {
  CSystemCtrlConfig_V1 cfg;
  const auto file = SaveToBytes(cfg);
  ASSERT_EQ(file.size(), 2917985u);
  EXPECT_EQ(GetBE16(file.data() + 32), 10) << "no version word: the chop rate follows the name";
  // Saving and building the image are separate calls that must give the same bytes. They are
  // compared on the empty model here and on a filled one below, since an empty model would hide
  // differences in the records.
  EXPECT_EQ(BytesOf(cfg.GetCfg()), file);

  Fill(cfg, 5);
  EXPECT_EQ(BytesOf(cfg.GetCfg()), SaveToBytes(cfg));
}

TEST(VariantFiles, FirstVersionImageIsPaddedWhenSectionsAreOff) {
  CSystemCtrlConfig_V1 cfg;
  Fill(cfg, 3);
  // With categories alone switched on, their records start at byte 0 of the file. The image holds
  // the same stream followed by zeros up to its full 2917985 bytes, so where a section sits in it
  // depends on the sections switched on before it.
  KeepOnly(cfg, {&CSCCommonCfg::EnableCategories});
  const auto file = SaveToBytes(cfg);
  ASSERT_EQ(file.size(), 10240u);
  const auto image = BytesOf(cfg.GetCfg());
  ASSERT_EQ(image.size(), 2917985u);
  EXPECT_TRUE(std::equal(file.begin(), file.end(), image.begin()));
  EXPECT_TRUE(std::all_of(image.begin() + 10240, image.end(), [](uint8_t b) { return b == 0; }));
}

TEST(VariantFiles, FirstVersionReadingNumbersRecordsByTheirIds) {
  CSystemCtrlConfig_V1 cfg;
  Fill(cfg, 1);
  // The 77 is there to be lost: this version's records have no room for the number, and the reader
  // sets it from the id, so source 5 comes back with number 5. Reentries get both their numbers
  // from their source and destination ids in the same way.
  cfg.Config_Get_Source(5)->number = 77;
  const auto file = SaveToBytes(cfg);

  CSystemCtrlConfig_V1 back;
  LoadFromBytes(back, file);
  EXPECT_TRUE(back.IsInitialized());
  EXPECT_EQ(back.Config_Get_Level(16)->levelNumber, 16);
  EXPECT_EQ(back.Config_Get_Level(17), nullptr) << "16 levels in this version";
  EXPECT_EQ(back.Config_Get_Source(5)->number, 5) << "the number is not filed";
  EXPECT_EQ(back.Config_Get_Source(2400)->number, 2400);
  EXPECT_EQ(back.Config_Get_Destination(1234)->number, 1234);
  const p2_com_reentry_data* re = back.Config_Get_Reentry(3);
  ASSERT_NE(re, nullptr);
  EXPECT_EQ(re->srcNumber, re->srcId);
  EXPECT_EQ(re->destNumber, re->destId);
  EXPECT_EQ(re->srcId, 4797);
}

TEST(VariantFiles, FirstVersionPanelsAreFiledInListOrder) {
  CSystemCtrlConfig_V1 cfg;
  // The addresses are added out of order, so filing by list and filing by address would give
  // different files: here 9, 3, 200 is expected. The section still has room for 256 records of 353
  // bytes, with zeros after the third.
  AddPanel(cfg, 9, "NINE");
  AddPanel(cfg, 3, "THREE");
  AddPanel(cfg, 200, "TWOHUND");
  KeepOnly(cfg, {&CSCCommonCfg::EnablePanels});
  const auto file = SaveToBytes(cfg);
  ASSERT_EQ(file.size(), 256u * 353);
  EXPECT_EQ(GetBE16(file.data()), 9);
  EXPECT_EQ(GetBE16(file.data() + 353), 3);
  EXPECT_EQ(GetBE16(file.data() + 706), 200);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.data()) + 353 + 14), "10.0.0.3")
      << "the network block's address is filed";
  EXPECT_TRUE(std::all_of(file.begin() + 3 * 353, file.end(), [](uint8_t b) { return b == 0; }));

  auto back = EmptyTwin(cfg);
  LoadFromBytes(*back, file);
  auto& panels = back->GetPanelsInfo();
  ASSERT_EQ(panels.size(), 3u);
  EXPECT_EQ(panels[0]->id, 9);
  EXPECT_EQ(panels[1]->id, 3);
  EXPECT_EQ(panels[2]->id, 200);
  EXPECT_STREQ(panels[1]->name, "THREE");
  EXPECT_EQ(std::string(panels[1]->address), "10.0.0.3") << "read into the plain address";
  EXPECT_EQ(std::string(panels[1]->net.address), "10.0.0.3") << "and copied into the network block";
  EXPECT_EQ(panels[2]->requesterCode, 201);
}

TEST(VariantFiles, PanelsBeyondTheLimitDoNotStretchTheSection) {
  CSystemCtrlConfig_V1 cfg;
  cfg.SetMaxPanelCount(4);
  // Five panels meet a limit of four. The first four in list order are filed, so the last slot
  // holds 50 and panel 40 is left out, although sorting by address would have dropped 50 instead.
  for (uint16_t a : {30, 10, 20, 50, 40}) AddPanel(cfg, a, "P");
  KeepOnly(cfg, {&CSCCommonCfg::EnablePanels});
  const auto file = SaveToBytes(cfg);
  ASSERT_EQ(file.size(), 4u * 353);
  EXPECT_EQ(GetBE16(file.data() + 3 * 353), 50);
}

TEST(VariantFiles, FirstVersionCompareFollowsTheContent) {
  CSystemCtrlConfig_V1 a;
  CSystemCtrlConfig_V1 b;
  Fill(a, 9);
  Fill(b, 9);
  EXPECT_EQ(a.Compare(b), 0);
  Text(b.Config_Get_Level(1)->name, "Renamed %u", 1);
  // The result says that the two differ and gives no order: it is -1 from either side.
  EXPECT_EQ(a.Compare(b), -1);
  EXPECT_EQ(b.Compare(a), -1);
}

// --- second variant -----------------------------------------------------------------------

TEST(VariantFiles, SecondVersionFileStartsWithItsVersionWordAndIsItsImage) {
  CSystemCtrlConfig_V2 cfg;
  const auto file = SaveToBytes(cfg);
  ASSERT_EQ(file.size(), 4800250u);
  EXPECT_EQ(file[0], 0);
  EXPECT_EQ(file[1], 0);
  EXPECT_EQ(file[2], 0);
  EXPECT_EQ(file[3], 2);
  EXPECT_EQ(BytesOf(cfg.GetCfg()), file);
}

TEST(VariantFiles, SecondVersionFilesNumbersComponentListsAndNetworkBlocks) {
  CSystemCtrlConfig_V2 cfg;
  Fill(cfg, 4);
  // The values set from here on differ from the record ids, such as number 12 on level 5, so a
  // reader that filled in the id, as the first version does, would fail the checks below.
  p2_com_level_data* level = cfg.Config_Get_Level(5);
  level->levelNumber = 12;
  level->compCount = 2;
  level->compIds[0] = 3;
  level->compIds[1] = 9;
  p2_com_component_data* comp = cfg.Config_Get_Component(5);
  Text(comp->net.netmask, "255.255.%u.0", 255);
  Text(comp->net.gateway, "172.16.0.%u", 254);
  comp->net.value32 = 0x01020304u;
  comp->net.value16 = 0x0506;
  cfg.Config_Get_Source(9)->number = 1001;
  cfg.Config_Get_Destination(9)->number = 1002;
  p2_com_reentry_data* re = cfg.Config_Get_Reentry(5);
  re->srcNumber = 300;
  re->destNumber = 301;
  p2_com_snmp_data& snmp = *cfg.GetSnmpParamData();
  Text(snmp.net[1].gateway, "10.0.%u.1", 7);
  snmp.net[1].value16 = 161;
  // Address 700 is above the panel count, so this panel shows whether the limit applies to the
  // address or to the records. It has to come back with its network block intact.
  p2_com_panel_data& panel = AddPanel(cfg, 700, "FAR");
  Text(panel.net.netmask, "255.0.0.%u", 0);
  panel.net.value32 = 99;
  const auto file = SaveToBytes(cfg);

  CSystemCtrlConfig_V2 back;
  LoadFromBytes(back, file);
  const p2_com_level_data* l = back.Config_Get_Level(5);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->levelNumber, 12);
  EXPECT_EQ(+l->compCount, 2);
  EXPECT_EQ(+l->compIds[1], 9);
  const p2_com_component_data* c = back.Config_Get_Component(5);
  // Comparing the whole block covers netmask, gateway and both values at once, including bytes
  // after the end of each text.
  EXPECT_EQ(std::memcmp(&c->net, &comp->net, sizeof c->net), 0);
  EXPECT_EQ(c->levelId, 0) << "the level id is not filed";
  EXPECT_EQ(back.Config_Get_Source(9)->number, 1001);
  EXPECT_EQ(back.Config_Get_Destination(9)->number, 1002);
  EXPECT_EQ(back.Config_Get_Reentry(5)->srcNumber, 300);
  EXPECT_EQ(back.Config_Get_Reentry(5)->destNumber, 301);
  EXPECT_EQ(std::memcmp(&back.GetSnmpParamData()->net, &snmp.net, sizeof snmp.net), 0);
  EXPECT_EQ(back.GetSnmpParamData()->address1[0], 0) << "the older address texts are not filed";
  p2_com_panel_data* far = back.Config_Get_Panel(700);
  ASSERT_NE(far, nullptr) << "a panel above the panel count is kept";
  EXPECT_EQ(std::memcmp(&far->net, &panel.net, sizeof far->net), 0);
  EXPECT_EQ(std::string(far->address), "10.0.0.700") << "the plain address is the network block's";
}

TEST(VariantFiles, SecondVersionComponentCountFromAFileStaysWithinTheList) {
  CSystemCtrlConfig_V2 cfg;
  // The record is built by hand and zeroed, so the component count in the file is 0 until it is
  // overwritten. It goes in through a TestCfg, whose Levels() gives access to the map, and is then
  // copied into the variant.
  auto level = std::make_unique<p2_com_level_data>();
  std::memset(level.get(), 0, sizeof *level);
  level->id = 1;
  KeepOnly(cfg, {&CSCCommonCfg::EnableLevels});
  TestCfg holder;
  holder.Levels().emplace(1, std::move(level));
  cfg.CopyFrom(&holder, 0);
  auto file = SaveToBytes(cfg);
  // The count is a 16-bit big-endian field at byte 51 of the first level record, after the 4-byte
  // version word. The reader must bring 300 down to the 8 ids the list can hold; keeping just the
  // low byte would give 44, still far past its end.
  platform::PutBE16(file.data() + 4 + 51, 300);  // component count of level 1

  CSystemCtrlConfig_V2 back;
  // The reader needs the same switches and limits, because the first level record follows the
  // version word directly. Clearing the copied records afterwards makes sure that what is checked
  // came from the file.
  back.CopyFrom(&cfg, 1);
  back.ClearData();
  LoadFromBytes(back, file);
  EXPECT_EQ(+back.Config_Get_Level(1)->compCount, 8);
}

// --- small-scale variants ---------------------------------------------------------------------

TEST(VariantFiles, TarvoFileOfItsOwnSectionsHasTheSizeTheLoaderAccepts) {
  CSystemCtrlConfig_Tarvo cfg;
  DescribeAsTarvo(cfg);
  const auto file = SaveToBytes(cfg);
  EXPECT_EQ(file.size(), 247728u);
  EXPECT_EQ(GetBE16(file.data() + 32), 10) << "no version word: the chop rate follows the name";
  EXPECT_EQ(cfg.GetMaxPanelAddressCount(), 999);

  // The sync references take 18 bytes of the system parameters, so the file shrinks from 247728 to
  // 247710 and the sections after them move forward.
  cfg.EnableSyncSysParam(0);
  EXPECT_EQ(SaveToBytes(cfg).size(), 247728u - 18);
}

TEST(VariantFiles, MelkoFileOfItsDescribedSectionsHasTheSizeTheLoaderAccepts) {
  CSystemCtrlConfig_Melko cfg;
  DescribeAsMelko(cfg);
  const auto file = SaveToBytes(cfg);
  EXPECT_EQ(file.size(), 309050u);
  EXPECT_EQ(GetBE32(file.data()), 0u) << "a zero version word";
  EXPECT_EQ(GetBE16(file.data() + 4 + 32), 10);
  EXPECT_EQ(GetBE16(file.data() + 4 + 34), 50) << "the KRL delay follows the chop rate";
}

TEST(VariantFiles, SmallScaleSystemParametersAreTheirOwn) {
  CSystemCtrlConfig_Tarvo tarvo;
  p2_com_system_parms_data& p = *tarvo.GetSystemParamData();
  Text(p.name, "Lunet %u", 1);
  p.behavior = 0x11223344u;
  p.syncRef2Valid = 1;
  Text(p.syncRef2Name, "BB%u", 2);
  KeepOnly(tarvo, {&CSCCommonCfg::EnableSysParam});
  auto file = SaveToBytes(tarvo);
  // The 56 bytes are 32 for the name, 2 for the chop rate, 4 for behavior at offset 34 and 18 for
  // the sync references from offset 38. The second reference's valid flag is at 39 and its name at
  // 48.
  ASSERT_EQ(file.size(), 56u);
  EXPECT_EQ(GetBE32(file.data() + 34), 0x11223344u) << "behavior before the sync references";
  EXPECT_EQ(file[39], 1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.data()) + 48, 3), "BB2");

  CSystemCtrlConfig_Melko melko;
  p2_com_system_parms_data& m = *melko.GetSystemParamData();
  m.serialPorts[0].protocol = 4;
  // Set to the same value as the first port although it is not filed, so the 0 read back below
  // proves that the file has no room for it.
  m.serialPorts[1].protocol = 4;
  m.behavior = 7;
  KeepOnly(melko, {&CSCCommonCfg::EnableSysParam});
  file = SaveToBytes(melko);
  ASSERT_EQ(file.size(), 4u + 94);
  EXPECT_EQ(GetBE32(file.data() + 4 + 54), 4u) << "the first serial port after the sync references";
  EXPECT_EQ(GetBE32(file.data() + 4 + 90), 7u);
  // Written into the saved bytes, since the lower limit under test is applied on reading: 20 has
  // to come back as 50.
  platform::PutBE16(file.data() + 4 + 34, 20);  // a KRL delay below 50
  CSystemCtrlConfig_Melko back;
  back.CopyFrom(&melko, 1);
  back.ClearData();
  LoadFromBytes(back, file);
  EXPECT_EQ(back.GetSystemParamData()->krlDelay, 50);
  EXPECT_EQ(back.GetSystemParamData()->serialPorts[1].protocol, 0) << "only the first port is filed";

  melko.EnableKrlSysParam(0);
  file = SaveToBytes(melko);
  // The system parameters shrink from 94 to 58 bytes. The 36 bytes saved are the distance from the
  // serial port at 54 to behavior at 90. Loading such a file and saving it again shows that reader
  // and writer agree on the shorter layout.
  ASSERT_EQ(file.size(), 4u + 94 - 36) << "no serial port without the KRL part";
  CSystemCtrlConfig_Melko noKrl;
  noKrl.CopyFrom(&melko, 1);
  noKrl.ClearData();
  LoadFromBytes(noKrl, file);
  EXPECT_EQ(SaveToBytes(noKrl), file);
}

TEST(VariantFiles, SmallScalePanelsAreFiledByAddress) {
  for (SC_CONFIGURE_VERSION version : {SC_CONFIGURE_TARVO, SC_CONFIGURE_MELKO}) {
    SCOPED_TRACE(version);
    auto cfg = CSCCommonCfg::CreateConfiguration(version, nullptr);
    // Added as 700, 5, 1000 but expected as 5, 700: records are written in rising address order,
    // and 1000 is left out because addresses end at 999. The used records close up at the front,
    // so address 700 takes the second slot and the rest of the 80 are zeros.
    AddPanel(*cfg, 700, "SEVEN");
    AddPanel(*cfg, 5, "FIVE");
    AddPanel(*cfg, 1000, "BEYOND");  // above the highest panel address
    KeepOnly(*cfg, {&CSCCommonCfg::EnablePanels});
    const size_t record = version == SC_CONFIGURE_TARVO ? 345 : 391;
    const size_t head = version == SC_CONFIGURE_TARVO ? 0 : 4;
    const auto file = SaveToBytes(*cfg);
    ASSERT_EQ(file.size(), head + 80 * record);
    EXPECT_EQ(GetBE16(file.data() + head), 5);
    EXPECT_EQ(GetBE16(file.data() + head + record), 700);
    EXPECT_TRUE(std::all_of(file.begin() + head + 2 * record, file.end(), [](uint8_t b) { return b == 0; }));

    auto back = EmptyTwin(*cfg);
    LoadFromBytes(*back, file);
    ASSERT_EQ(back->GetPanelsInfo().size(), 2u);
    const p2_com_panel_data* five = back->Config_Get_Panel(5);
    ASSERT_NE(five, nullptr);
    EXPECT_EQ(five->requesterCode, 6);
    // The two variants file different parts of a panel. Tarvo keeps the plain address and the
    // feature-key list id, Melko the network block and the level list id; the field that is not
    // filed comes back as 0.
    if (version == SC_CONFIGURE_TARVO) {
      EXPECT_EQ(std::string(five->address), "10.9.9.5") << "the plain address is filed";
      EXPECT_EQ(std::string(five->net.address), "10.9.9.5");
      EXPECT_EQ(five->featureKeyListId, 7);
      EXPECT_EQ(five->levelListId, 0) << "no level list id in this record";
    } else {
      EXPECT_EQ(std::string(five->address), "10.0.0.5") << "the network block is filed";
      EXPECT_EQ(five->featureKeyListId, 0) << "no feature-key list id in this record";
      EXPECT_EQ(five->levelListId, 4);
    }
  }
}

TEST(VariantFiles, SmallScaleReadingKeepsTheFirstPanelOfAnAddress) {
  CSystemCtrlConfig_Tarvo cfg;
  AddPanel(cfg, 12, "FIRST");
  AddPanel(cfg, 13, "SECOND");
  KeepOnly(cfg, {&CSCCommonCfg::EnablePanels});
  auto file = SaveToBytes(cfg);
  // A Tarvo panel record is 345 bytes long and begins with its address, so this rewrites the start
  // of the second record. Two records now claim address 12, and the reader must drop the later one
  // and not overwrite the first.
  platform::PutBE16(file.data() + 345, 12);  // the second record now says 12 too

  CSystemCtrlConfig_Tarvo back;
  back.CopyFrom(&cfg, 1);
  back.ClearData();
  LoadFromBytes(back, file);
  ASSERT_EQ(back.GetPanelsInfo().size(), 1u);
  EXPECT_STREQ(back.GetPanelsInfo()[0]->name, "FIRST");
}

TEST(VariantFiles, SmallScaleLevelAndSourceRecords) {
  CSystemCtrlConfig_Tarvo tarvo;
  Fill(tarvo, 1);
  tarvo.Config_Get_Source(3)->number = 40;
  // Index 8 is the ninth level, one more than this variant files. The input at index 7 survives
  // the round trip and this one comes back as 0.
  tarvo.Config_Get_Source(3)->input[8] = 55;
  CSystemCtrlConfig_Tarvo tarvoBack;
  LoadFromBytes(tarvoBack, SaveToBytes(tarvo));
  EXPECT_EQ(tarvoBack.Config_Get_Level(8)->levelNumber, 8);
  EXPECT_EQ(tarvoBack.Config_Get_Level(9), nullptr);
  EXPECT_EQ(tarvoBack.Config_Get_Source(3)->number, 3) << "read as the id";
  EXPECT_EQ(tarvoBack.Config_Get_Destination(256)->number, 256);
  EXPECT_EQ(tarvoBack.Config_Get_Source(3)->input[7], tarvo.Config_Get_Source(3)->input[7]);
  EXPECT_EQ(tarvoBack.Config_Get_Source(3)->input[8], 0) << "eight levels";

  CSystemCtrlConfig_Melko melko;
  Fill(melko, 1);
  // The same edit as on Tarvo above, with the opposite outcome: Melko files the number, so 40
  // comes back and not the id 3.
  melko.Config_Get_Source(3)->number = 40;
  melko.Config_Get_Level(2)->levelNumber = 6;
  CSystemCtrlConfig_Melko melkoBack;
  LoadFromBytes(melkoBack, SaveToBytes(melko));
  EXPECT_EQ(melkoBack.Config_Get_Source(3)->number, 40) << "read from the file";
  EXPECT_EQ(melkoBack.Config_Get_Level(2)->levelNumber, 6);
  EXPECT_STREQ(melkoBack.Config_Get_Component(32)->net.address, "172.16.0.32");
}

// --- every variant ------------------------------------------------------------------------------

namespace {

struct VariantCase {
  const char* name;
  SC_CONFIGURE_VERSION version;
  void (*describe)(CSCCommonCfg&);
};

// Leaves the variant with the switches and limits its constructor gave it.
void AsConstructed(CSCCommonCfg&) {}

// The small-scale variants appear twice, with their constructor settings and with the sections of
// their description, so the tests below run on both layouts.
const VariantCase kVariants[] = {
    {"V1", SC_CONFIGURE_V1, AsConstructed},       {"V2", SC_CONFIGURE_V2, AsConstructed},
    {"Tarvo", SC_CONFIGURE_TARVO, AsConstructed}, {"TarvoDescribed", SC_CONFIGURE_TARVO, DescribeAsTarvo},
    {"Melko", SC_CONFIGURE_MELKO, AsConstructed}, {"MelkoDescribed", SC_CONFIGURE_MELKO, DescribeAsMelko},
};

class EveryVariant : public ::testing::TestWithParam<VariantCase> {
 protected:
  std::unique_ptr<CSCCommonCfg> Make() {
    auto cfg = CSCCommonCfg::CreateConfiguration(GetParam().version, nullptr);
    GetParam().describe(*cfg);
    return cfg;
  }
};

}  // namespace

TEST_P(EveryVariant, SavesLoadsAndSavesAgainToTheSameBytes) {
  auto cfg = Make();
  Fill(*cfg, 3);
  const auto first = SaveToBytes(*cfg);

  // The twin has the settings of cfg but none of its records, so equal bytes after the second save
  // mean that the file carried everything the writer needs. Fields that are not filed cannot show
  // up in this comparison.
  auto back = EmptyTwin(*cfg);
  LoadFromBytes(*back, first);
  EXPECT_TRUE(back->IsInitialized());
  EXPECT_EQ(back->Config_Get_Level(1)->numInputs, cfg->Config_Get_Level(1)->numInputs);
  EXPECT_EQ(back->GetConfigName(), "Router Config 1");
  const auto second = SaveToBytes(*back);
  ASSERT_EQ(second.size(), first.size());
  EXPECT_TRUE(second == first);
}

// The signature is the MD5 of the variant's own image: the file stream for
// the first and second versions, the base image for the small-scale ones.
TEST_P(EveryVariant, SignatureAgreesWithMd5sumOfTheDigestedBytes) {
  auto cfg = Make();
  Fill(*cfg, 7);
  std::vector<uint8_t> digested;
  // BytesOf takes its length from the static type of the image, so GetCfg has to be called through
  // the concrete class here. Tarvo and Melko match neither cast and are digested through the base
  // class image.
  if (auto* v1 = dynamic_cast<CSystemCtrlConfig_V1*>(cfg.get()))
    digested = BytesOf(v1->GetCfg());
  else if (auto* v2 = dynamic_cast<CSystemCtrlConfig_V2*>(cfg.get()))
    digested = BytesOf(v2->GetCfg());
  else
    digested = BytesOf(cfg->GetCfg());
  ASSERT_FALSE(digested.empty());

  p2_present_signature_data sig = Signature(Md5sum(digested.data(), digested.size()));
  EXPECT_EQ(cfg->IsSignatureMatch(&sig), 1);
  // Flipping one bit of the last byte shows that the whole digest is compared and not just its
  // beginning.
  sig.digest[15] ^= 1;
  EXPECT_EQ(cfg->IsSignatureMatch(&sig), 0);
  EXPECT_EQ(cfg->IsSignatureMatch(nullptr), 0);
}

// Checking the signature or comparing builds an image but saves nothing: an
// unsaved edit stays marked modified.
TEST_P(EveryVariant, SignatureCheckKeepsTheModifiedMark) {
  auto cfg = Make();
  Fill(*cfg, 3);
  p2_present_signature_data sig{};
  // Both states are tried, since a check that always set the mark or always cleared it would pass
  // one of them. The zero signature's match result does not matter here and is ignored.
  for (int modified : {1, 0}) {
    cfg->SetModified(modified);
    cfg->IsSignatureMatch(&sig);
    EXPECT_EQ(cfg->IsModified(), modified);
  }
}

// The name becomes part of the test name, where GoogleTest takes only letters, digits and
// underscores and no duplicates. A new entry in kVariants has to keep to that.
INSTANTIATE_TEST_SUITE_P(Variants, EveryVariant, ::testing::ValuesIn(kVariants),
                         [](const ::testing::TestParamInfo<VariantCase>& info) { return info.param.name; });
