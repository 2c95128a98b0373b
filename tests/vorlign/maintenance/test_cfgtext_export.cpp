// Export of a router database as configuration text: each line is compared
// with a fixture written by hand from the line rules.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "CfgTextTestSupport.h"
#include "TestSupport.h"
#include "corvane/model/SystemCtrlConfig_V2.h"
#include "vorlign/devices/DeviceServices.h"
#include "vorlign/maintenance/SCCfgTextWriter.h"

using namespace textcfg;

namespace {

// A failed write is reported with the writer's error but does not end the test: EXPECT_TRUE
// carries on and the file is still read. The model may be null, in which case the write succeeds
// with an empty file.
std::string Export(CSCCommonCfg* model, const std::filesystem::path& path) {
  CSCCfgTextWriter writer(model);
  EXPECT_TRUE(writer.WriteFile(path.string())) << writer.GetError();
  return vktest::ReadAll(path);
}

// Each line gets CR LF, the last one too, so comparing with the result also checks that the export
// closes its final line.
std::string Lines(std::initializer_list<const char*> lines) {
  std::string text;
  for (const char* line : lines) text += std::string(line) + "\r\n";
  return text;
}

}  // namespace

// A component type without a keyword is written as KRL and reads back as
// KRL: the export names how many and which, in the order written.
TEST(CfgTextExport, ComponentsWrittenAsKrlAreNamed) {
  struct Case {
    std::vector<int32_t> types;
    std::string notice;
  };
  const Case cases[] = {
      {{1, 2, 3}, ""},
      {{1, 4, 3},
       "1 component was written as KRL, a type the text file has no keyword for, and will read back as "
       "KRL: C2."},
      {{0, 2, 11},
       "2 components were written as KRL, a type the text file has no keyword for, and will read back "
       "as KRL: C1, C3."},
  };
  for (const Case& c : cases) {
    CSystemCtrlConfig_V2 model;
    AddLevel(model, 1, "VIDEO", 64, 32);
    // Ids run from 1 while the vector starts at 0, so types[id - 1] belongs to component "C" + id.
    // In the third case types 0 and 11 sit at positions 1 and 3, which is why its notice names C1
    // and C3.
    for (uint16_t id = 1; id <= c.types.size(); ++id)
      AddComponent(model, id, "C" + std::to_string(id), c.types[id - 1], 1, 0, 0, 1);
    vktest::TempDir dir;
    CSCCfgTextWriter writer(&model);
    ASSERT_TRUE(writer.WriteFile((dir / "out.txt").string()));
    EXPECT_EQ(writer.GetNotice(), c.notice);
    // The device services hand the notice on with a written file.
    std::string shown;
    ASSERT_TRUE(HeadlessDeviceServices().WriteConfigurationText(model, (dir / "again.txt").string(), shown));
    EXPECT_EQ(shown, c.notice);
  }
}

TEST(CfgTextExport, EveryRecordKindIsWrittenByTheLineRules) {
  CSystemCtrlConfig_V2 model;
  p2_com_system_parms_data* p = model.GetSystemParamData();
  Set(p->name, "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345");  // 32 characters: whole, nothing after
  p->chopRate = 3;
  p->krlDelay = 60;
  p->syncRef1Valid = 1;
  Set(p->syncRef1Name, "REF1");
  p->syncRef2Valid = 1;
  Set(p->syncRef2Name, "REFTWO12");

  AddLevel(model, 1, "VIDEO", 64, 32);
  AddLevel(model, 2, "AUDIO1", 16, 16);
  AddLevel(model, 3, "BOTHFLAG", 8, 8);
  // The last LEV field has room for one letter, C for chop mode or P for port level. Level 3 sets
  // both flags and is expected as C, so chop mode wins.
  model.Config_Get_Level(1)->chopMode = 1;
  model.Config_Get_Level(2)->portLevel = 1;
  model.Config_Get_Level(3)->chopMode = 1;
  model.Config_Get_Level(3)->portLevel = 1;

  AddComponent(model, 1, "KRLA", 1, 1, 0, 0, 62);
  AddComponent(model, 2, "DSKB", 2, 2, 10, 20, 3);  // its record says level 2, level 1 lists it
  AddComponent(model, 3, "YTVC", 3, 3, 5, 6, 1);
  AddComponent(model, 4, "OTHER", 4, 1, 0, 0, 1);  // listed by no level
  // As soon as level 1 lists components, the lists alone decide the level field. DSKB comes out
  // under VIDEO although its record says level 2, and OTHER gets an empty level although its
  // record says level 1.
  ListComponents(model, 1, {1, 2});
  ListComponents(model, 3, {3});

  AddCategory(model, 1, "CAMS");
  AddCategory(model, 2, "VTRS");

  // The pairs are a zero-based level index and a number. {1, 12} therefore leaves the field of
  // level 1 empty and gives ",,12", while {16, 3} puts sixteen empty fields before the 3. Fields
  // after the last number used are not written, so NOINPUT ends after its id.
  AddSource(model, 5, "CAM1", {{1, 12}});
  AddSource(model, 6, "NOINPUT", {});
  AddSource(model, 7, "LASTLEV", {{16, 3}});
  AddSource(model, 8, "50%MIX", {{0, 1}});
  AddSource(model, 9, "EIGHTCHR", {{0, 2}, {2, 4}});
  AddDestination(model, 1, "MON1", {{0, 7}});
  AddDestination(model, 2, "REC", {{2, 9}});

  AddReentry(model, 1, "LOOP", 100, 200);
  AddTieline(model, 1, "TIE1", 1, 30, 2, 15);
  AddTieline(model, 2, "TIE2", 9, 31, 1, 16);  // output level 9 does not exist
  // The source id is looked up among the sources and the reentries: 5 gives CAM1, 100 gives LOOP,
  // and 77 leaves the name empty. An unknown name or level empties its field but does not drop the
  // record.
  AddTielineSource(model, 1, 5, 1, 2, 15);
  AddTielineSource(model, 2, 100, 2, 9, 16);  // a reentry's source; level 9 unknown
  AddTielineSource(model, 3, 77, 1, 2, 17);   // neither source nor reentry
  // Here the pairs are a zero-based level index and the number of a sync reference. {2, 1} becomes
  // two empty fields and then REF1, the name of reference 1.
  AddSyncRef(model, 1, {{0, 1}, {1, 2}});
  AddSyncRef(model, 200, {{2, 1}});  // the reentry's destination

  vktest::TempDir dir;
  const std::string text = Export(&model, dir / "out.txt");
  // The order of the record kinds is part of the expectation. Levels, sources and destinations
  // come before the records that refer to them by name, and the SRN lines stand just before the
  // SRD lines that use them.
  EXPECT_EQ(text, Lines({
                      "(SYS,CFGID,ABCDEFGHIJKLMNOPQRSTUVWXYZ012345)",
                      "(SYS,CHOPRATE,3)",
                      "(SYS,CASE,OFF)",
                      "(SYS,KRLDLY,60)",
                      "(LEV,VIDEO,1,64,32,C)",
                      "(LEV,AUDIO1,2,16,16,P)",
                      "(LEV,BOTHFLAG,3,8,8,C)",
                      "(CMP,KRLA,VIDEO,0,0,KRL,62)",
                      "(CMP,DSKB,VIDEO,10,20,DSK,3)",
                      "(CMP,YTVC,BOTHFLAG,5,6,YTV,1)",
                      "(CMP,OTHER,,0,0,KRL,1)",
                      "(CAT,CAMS)",
                      "(CAT,VTRS)",
                      "(SRC,CAM1,5,,12)",
                      "(SRC,NOINPUT,6)",
                      "(SRC,LASTLEV,7,,,,,,,,,,,,,,,,,3)",
                      "(SRC,50%MIX,8,1)",
                      "(SRC,EIGHTCHR,9,2,,4)",
                      "(DST,MON1,1,7)",
                      "(DST,REC,2,,,9)",
                      "(RTY,LOOP,100,200)",
                      "(TIE,TIE1,VIDEO,30,AUDIO1,15)",
                      "(TIE,TIE2,,31,VIDEO,16)",
                      "(STL,CAM1,VIDEO,AUDIO1,15)",
                      "(STL,LOOP,AUDIO1,,16)",
                      "(STL,,VIDEO,AUDIO1,17)",
                      "(SRN,REF1,1)",
                      "(SRN,REFTWO12,2)",
                      "(SRD,MON1,REF1,REFTWO12)",
                      "(SRD,LOOP,,,REF1)",
                  }));
  // An import ends at the first blank line, so a blank line inside an export would cut off the
  // records behind it.
  EXPECT_EQ(text.find("\r\n\r\n"), std::string::npos) << "no blank line";
}

TEST(CfgTextExport, AComponentsLevelComesFromItsRecordWhenTheFirstLevelListsNone) {
  CSystemCtrlConfig_V2 model;
  AddLevel(model, 1, "VIDEO", 8, 8);
  AddLevel(model, 2, "AUDIO", 8, 8);
  AddComponent(model, 1, "ONE", 1, 2, 0, 0, 1);
  // The missing level leaves the field empty, as it does for tielines; the component itself is
  // still written.
  AddComponent(model, 2, "TWO", 2, 7, 0, 0, 2);  // no level 7
  ListComponents(model, 2, {1, 2});              // ignored: the first level lists none
  vktest::TempDir dir;
  const std::string text = Export(&model, dir / "out.txt");
  EXPECT_NE(text.find("(CMP,ONE,AUDIO,0,0,KRL,1)\r\n(CMP,TWO,,0,0,DSK,2)\r\n"), std::string::npos) << text;
}

TEST(CfgTextExport, AnEmptyModelGivesTheSystemLinesAndANullModelAnEmptyFile) {
  vktest::TempDir dir;
  CSystemCtrlConfig_V2 model;
  model.GetSystemParamData()->chopRate = 1;
  model.GetSystemParamData()->krlDelay = 50;
  EXPECT_EQ(Export(&model, dir / "empty.txt"),
            Lines({"(SYS,CFGID,)", "(SYS,CHOPRATE,1)", "(SYS,CASE,OFF)", "(SYS,KRLDLY,50)"}));
  // The 2 in the SRN line is the fixed number of the reference, not a running count: it stays 2
  // although reference 1 is not valid.
  model.GetSystemParamData()->syncRef2Valid = 1;
  Set(model.GetSystemParamData()->syncRef2Name, "B");
  EXPECT_NE(Export(&model, dir / "srn.txt").find("(SYS,KRLDLY,50)\r\n(SRN,B,2)\r\n"), std::string::npos);
  EXPECT_EQ(Export(nullptr, dir / "null.txt"), "");
}

TEST(CfgTextExport, ANameTheFormatCannotCarryOrAMissingFolderFailsAndKeepsTheOldFile) {
  vktest::TempDir dir;
  const auto path = dir / "keep.txt";
  // The old content has to survive each failed write below, so a name must be refused before the
  // target file is replaced.
  vktest::WriteAll(path, "old content");
  struct Case {
    const char* name;
    const char* error;
  } cases[] = {
      {"CAM,1",
       "The configuration cannot be written as text: SRC 4 \"CAM,1\" holds a character the text format "
       "cannot carry."},
      {"A(B",
       "The configuration cannot be written as text: SRC 4 \"A(B\" holds a character the text format cannot "
       "carry."},
      {"A\nB",
       "The configuration cannot be written as text: SRC 4 \"A\nB\" holds a character the text format "
       "cannot carry."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CSystemCtrlConfig_V2 model;
    // The error names the record by kind, id and name, hence the 4 in the expected texts.
    AddSource(model, 4, c.name, {});
    CSCCfgTextWriter writer(&model);
    EXPECT_FALSE(writer.WriteFile(path.string()));
    EXPECT_EQ(writer.GetError(), c.error);
    EXPECT_EQ(vktest::ReadAll(path), "old content");
  }
  // One entry means keep.txt alone, after three failed writes into this folder.
  size_t files = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.Path())) ++files;
  EXPECT_EQ(files, 1u) << "no temporary is left";

  CSystemCtrlConfig_V2 model;
  // An empty model has no name that could be refused, so this failure can come from the missing
  // folder alone.
  CSCCfgTextWriter writer(&model);
  EXPECT_FALSE(writer.WriteFile((dir / "missing" / "x.txt").string()));
  EXPECT_EQ(writer.GetError(), "Failed to open the configuration file.");
}
