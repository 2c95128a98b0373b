// The small-scale controller family's configuration text: the reduced writer
// against a fixture written by hand from the line rules, the reduced reader
// reading that file back, and the lines only the reduced reader reads its
// own way.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "CfgTextTestSupport.h"
#include "TestSupport.h"
#include "corvane/model/SystemCtrlConfig_V1.h"
#include "vorlign/maintenance/SCCfgTextReader.h"
#include "vorlign/maintenance/SCCfgTextWriter.h"

using namespace textcfg;

namespace test_cfgtext_small_scale {

// Each line gets its own CR LF, the last one included, because the exported file is compared as a
// whole string and a missing final line end would fail the comparison.
std::string ReducedLines(std::initializer_list<const char*> lines) {
  std::string text;
  for (const char* line : lines) text += std::string(line) + "\r\n";
  return text;
}

// The model may be null; the write must still succeed and leave a file to read. A failed write is
// reported with EXPECT because ASSERT cannot be used in a function that returns a value.
std::string ExportSmall(CSCCommonCfg* model) {
  vktest::TempDir dir;
  CSmallScaleCfgTextWriter writer(model);
  EXPECT_TRUE(writer.WriteFile((dir / "out.txt").string())) << writer.GetError();
  return vktest::ReadAll(dir / "out.txt");
}

// The configuration has to be set before the file is read. The reader belongs to the caller, so
// that its error text and its list of skipped lines can still be examined after the import.
bool ImportSmall(CSCCommonCfg& model, const std::string& text, CSmallScaleCfgTextReader& reader) {
  vktest::TempDir dir;
  vktest::WriteAll(dir / "in.txt", text);
  reader.SetConfiguration(&model);
  return reader.ReadFile((dir / "in.txt").string());
}

// A small model holding every record kind, those the reduced writer leaves
// out included.
void FillSmall(CSCCommonCfg& m) {
  p2_com_system_parms_data* p = m.GetSystemParamData();
  Set(p->name, "STUDIO B");
  p->chopRate = 3;
  // This value has no line in kSmallText, so the comparison also shows that the delay is left out.
  p->krlDelay = 60;
  p->syncRef1Valid = 1;
  Set(p->syncRef1Name, "REF1");
  p->syncRef2Valid = 1;
  Set(p->syncRef2Name, "REF2");
  AddLevel(m, 1, "VIDEO", 32, 16);
  AddLevel(m, 2, "AUDIO", 16, 16);
  // The chop mode of level 1 becomes the closing C of its LEV line, and the port level of level 2
  // becomes the closing P of the other.
  m.Config_Get_Level(1)->chopMode = 1;
  m.Config_Get_Level(2)->portLevel = 1;
  // After the id and the name come the type, the level id and the two offsets. Component 2, for
  // example, has type 2, level 2 and offsets 4 and 4, which gives "(CMP,TWO,AUDIO,4,4,ORVIK,2)".
  AddComponent(m, 1, "ONE", 1, 1, 0, 0, 1);
  AddComponent(m, 2, "TWO", 2, 2, 4, 4, 2);
  AddComponent(m, 3, "THREE", 3, 1, 8, 8, 3);
  // Type 5 is written with the same keyword as type 1, P2C. The file therefore cannot tell the two
  // apart, and reading it back gives type 1.
  AddComponent(m, 4, "FIVE", 5, 2, 0, 0, 4);
  AddCategory(m, 1, "CAMS");
  AddSource(m, 1, "CAM1", {{0, 1}, {1, 2}});
  // The pairs are a zero-based index and an input. Only index 1 is filled here, so the line keeps
  // an empty column for index 0: "(SRC,CAM2,2,,5)".
  AddSource(m, 2, "CAM2", {{1, 5}});
  AddDestination(m, 1, "MON1", {{0, 1}});
  // Without outputs the line ends after the id, with no trailing commas.
  AddDestination(m, 2, "MON2", {});
  // The reentry, the tieline and the tieline source are in the model only to show that they
  // produce no line.
  AddReentry(m, 1, "LOOP", 9, 9);
  AddTieline(m, 1, "TIE1", 1, 30, 2, 15);
  AddTielineSource(m, 1, 1, 1, 2, 15);
  // The references are stored as the numbers 1 and 2, but the SRD line gives them by the names set
  // above, REF1 and REF2.
  AddSyncRef(m, 1, {{0, 1}, {1, 2}});
}

// The file the reduced writer makes of FillSmall's model, from the line rules.
const std::string kSmallText = ReducedLines({
    "(SYS,CFGID,STUDIO B)",
    "(SYS,CHOPRATE,3)",
    "(SYS,CASE,OFF)",
    "(LEV,VIDEO,1,32,16,C)",
    "(LEV,AUDIO,2,16,16,P)",
    "(CMP,ONE,VIDEO,0,0,P2C,1)",
    "(CMP,TWO,AUDIO,4,4,ORVIK,2)",
    "(CMP,THREE,VIDEO,8,8,WMH,3)",
    "(CMP,FIVE,AUDIO,0,0,P2C,4)",
    "(CAT,CAMS)",
    "(SRC,CAM1,1,1,2)",
    "(SRC,CAM2,2,,5)",
    "(DST,MON1,1,1)",
    "(DST,MON2,2)",
    "(SRN,REF1,1)",
    "(SRN,REF2,2)",
    "(SRD,MON1,REF1,REF2)",
});

}  // namespace test_cfgtext_small_scale

using namespace test_cfgtext_small_scale;

TEST(SmallScaleCfgText, TheWriterWritesItsSectionsByTheLineRules) {
  struct Case {
    const char* name;
    std::function<void(CSCCommonCfg&)> fill;
    bool model;
    std::string text;
  } cases[] = {
      {"a small model", FillSmall, true, kSmallText},
      {"an empty model: three SYS lines",
       [](CSCCommonCfg& m) {
         // Both values are set here so that the expected text does not depend on what the
         // constructor chooses. The delay of 50 must not appear in the output.
         m.GetSystemParamData()->chopRate = 1;
         m.GetSystemParamData()->krlDelay = 50;
       },
       true, ReducedLines({"(SYS,CFGID,)", "(SYS,CHOPRATE,1)", "(SYS,CASE,OFF)"})},
      {"no model: an empty file", [](CSCCommonCfg&) {}, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CSystemCtrlConfig_V1 model;
    c.fill(model);
    // In the last case a model is still built and filled, but the writer is given a null pointer
    // in its place.
    EXPECT_EQ(ExportSmall(c.model ? &model : nullptr), c.text);
  }
}

// Comparing the two texts proves only what the file can express. The checks after it look at
// fields the text does not show, such as the numbers and component counts that stay 0.
TEST(SmallScaleCfgText, TheReaderReadsTheWritersFileBack) {
  CSystemCtrlConfig_V1 model;
  // Taken before the import, since the reader must leave this value exactly as the constructor set
  // it.
  const uint16_t krlDelay = model.GetSystemParamData()->krlDelay;
  CSmallScaleCfgTextReader reader;
  ASSERT_TRUE(ImportSmall(model, kSmallText, reader)) << reader.GetError();
  EXPECT_TRUE(reader.GetSkippedLines().empty());
  EXPECT_EQ(ExportSmall(&model), kSmallText);

  const auto* p = model.GetSystemParamData();
  EXPECT_EQ(Get(p->name), "STUDIO B");
  EXPECT_EQ(V(p->chopRate), 3);
  EXPECT_EQ(V(p->krlDelay), krlDelay) << "no KRL delay in this family's file";
  // CMP lines carry no id, so the components are numbered 1 to 4 in file order. The fourth was
  // type 5 in FillSmall and comes back as 1, because its line says P2C.
  const uint16_t types[] = {1, 2, 3, 1};
  const uint16_t levels[] = {1, 2, 1, 2};
  for (uint16_t id = 1; id <= 4; ++id) {
    SCOPED_TRACE(id);
    const auto* comp = model.Config_Get_Component(id);
    ASSERT_NE(comp, nullptr);
    EXPECT_EQ(V(comp->compType), types[id - 1]);
    EXPECT_EQ(V(comp->levelId), levels[id - 1]);
  }
  // Numbers stay 0 and no level lists its components.
  for (uint16_t id : {1, 2}) {
    SCOPED_TRACE(id);
    ASSERT_NE(model.Config_Get_Level(id), nullptr);
    EXPECT_EQ(V(model.Config_Get_Level(id)->levelNumber), 0);
    EXPECT_EQ(V(model.Config_Get_Level(id)->compCount), 0);
    ASSERT_NE(model.Config_Get_Source(id), nullptr);
    EXPECT_EQ(V(model.Config_Get_Source(id)->number), 0);
    ASSERT_NE(model.Config_Get_Destination(id), nullptr);
    EXPECT_EQ(V(model.Config_Get_Destination(id)->number), 0);
  }
  // The empty column in "(SRC,CAM2,2,,5)" holds the place of index 0, so 5 must land at index 1
  // and not move forward.
  EXPECT_EQ(V(model.Config_Get_Source(2)->input[1]), 5);
  const auto* def = model.Config_Get_SyncRefDef(1);
  ASSERT_NE(def, nullptr);
  // The SRD line holds names; they become numbers again through the SRN lines, REF1 giving 1 and
  // REF2 giving 2.
  EXPECT_EQ(V(def->reference[0]), 1);
  EXPECT_EQ(V(def->reference[1]), 2);
}

// The closing bracket is missing, so the name runs up to the line end. Neither CR nor LF may
// become part of it, whichever of the three line ends the file uses.
TEST(SmallScaleCfgText, AnUnclosedLastRecordReadsWithoutItsLineEndAndWritesAgain) {
  for (const char* text : {"(CAT,NEWC\r\n", "(CAT,NEWC\n", "(CAT,NEWC\r"}) {
    SCOPED_TRACE(text);
    CSystemCtrlConfig_V1 model;
    CSmallScaleCfgTextReader reader;
    ASSERT_TRUE(ImportSmall(model, text, reader)) << reader.GetError();
    ASSERT_NE(model.Config_Get_Category(1), nullptr);
    EXPECT_EQ(Get(model.Config_Get_Category(1)->name), "NEWC");
    // The search text starts with the previous line's CR LF, so the record must stand on a line of
    // its own, now with its bracket closed.
    EXPECT_NE(ExportSmall(&model).find("\r\n(CAT,NEWC)\r\n"), std::string::npos);
  }
}

TEST(SmallScaleCfgText, TheReducedReadersOwnLines) {
  struct Case {
    const char* name;
    std::string text;
    // The second model gets the same starting values as the first but never goes through an
    // import. A field that equals it afterwards was left alone by the reader.
    std::function<void(CSystemCtrlConfig_V1&, CSystemCtrlConfig_V1& fresh)> check;
    // Line numbers count from 1 and are compared as a complete list, so an unexpected extra entry
    // fails the case too.
    std::vector<int> skipped;  // lines logged as skipped
  };
  const Case cases[] = {
      {"the chop rate is the only default",
       "(SYS,CASE,OFF)\n",
       [](CSystemCtrlConfig_V1& m, CSystemCtrlConfig_V1& fresh) {
         auto* want = fresh.GetSystemParamData();
         EXPECT_EQ(V(m.GetSystemParamData()->chopRate), 1);
         EXPECT_EQ(V(m.GetSystemParamData()->krlDelay), V(want->krlDelay));
         // The whole port record is compared, so a default written to any of its fields would
         // show, not only one in the protocol.
         EXPECT_EQ(std::memcmp(&m.GetSystemParamData()->serialPorts[2], &want->serialPorts[2],
                               sizeof(p2_com_serial_port_info)),
                   0);
       },
       {}},
      {"CFGID is written over the old name without clearing it",
       "(SYS,CFGID,ABCDEF)\n(SYS,CFGID,XY)\n",
       [](CSystemCtrlConfig_V1& m, CSystemCtrlConfig_V1&) { EXPECT_EQ(Get(m.GetSystemParamData()->name), "XYCDEF"); },
       {}},
      {"KRLDLY is not read, and counted",
       "(SYS,KRLDLY,90)\n(SYS,CHOPRATE,4)\n",
       [](CSystemCtrlConfig_V1& m, CSystemCtrlConfig_V1& fresh) {
         EXPECT_EQ(V(m.GetSystemParamData()->krlDelay), V(fresh.GetSystemParamData()->krlDelay));
         EXPECT_EQ(V(m.GetSystemParamData()->chopRate), 4);
       },
       {1}},
      {"LEV, SRC and DST set the id only",
       "(LEV,VID,3,8,8,C)\n(SRC,CAM1,5,,12)\n(DST,MON1,6,7)\n",
       [](CSystemCtrlConfig_V1& m, CSystemCtrlConfig_V1&) {
         ASSERT_NE(m.Config_Get_Level(3), nullptr);
         EXPECT_EQ(V(m.Config_Get_Level(3)->levelNumber), 0);
         EXPECT_EQ(V(m.Config_Get_Level(3)->chopMode), 1);
         ASSERT_NE(m.Config_Get_Source(5), nullptr);
         EXPECT_EQ(V(m.Config_Get_Source(5)->number), 0);
         // The second column after the id holds 12 and the first is empty, so the input belongs at
         // index 1.
         EXPECT_EQ(V(m.Config_Get_Source(5)->input[1]), 12);
         ASSERT_NE(m.Config_Get_Destination(6), nullptr);
         EXPECT_EQ(V(m.Config_Get_Destination(6)->number), 0);
         EXPECT_EQ(V(m.Config_Get_Destination(6)->output[0]), 7);
       },
       {}},
      {"the family's component types, none listed on its level",
       "(LEV,VID,1,8,8)\n(CMP,A,VID,1,2,P2C,1)\n(CMP,B,VID,0,0,ORVIK,1)\n(CMP,C,VID,0,0,WMH,1)\n"
       "(CMP,D,VID,0,0,KRL,1)\n",
       [](CSystemCtrlConfig_V1& m, CSystemCtrlConfig_V1&) {
         // KRL is not a type of this family: the component is still created on its level, but with
         // type 0, and its line is not logged as skipped.
         const int32_t types[] = {1, 2, 3, 0};
         for (uint16_t id = 1; id <= 4; ++id) {
           ASSERT_NE(m.Config_Get_Component(id), nullptr) << id;
           EXPECT_EQ(V(m.Config_Get_Component(id)->compType), types[id - 1]) << id;
           EXPECT_EQ(V(m.Config_Get_Component(id)->levelId), 1) << id;
         }
         EXPECT_EQ(V(m.Config_Get_Component(1)->inputOffset), 1);
         EXPECT_EQ(V(m.Config_Get_Component(1)->outputOffset), 2);
         EXPECT_EQ(V(m.Config_Get_Level(1)->compCount), 0);
       },
       {}},
      {"RTY, TIE, STL, PRT and SFT are skipped and counted, short or not",
       "(LEV,VID,1,8,8)\n(SRC,CAM1,1,1)\n(DST,MON1,1,1)\n(RTY,LOOP,9,9)\n(TIE,T1,VID,1,VID,2)\n"
       "(STL,CAM1,VID,VID,3)\n(LNK,P1E,L1,HEXA,CR)\n(PRT,,1,7,3,L1,9600,2)\n(SFT,20,3,SSRC,CAM1)\n(RTY)\n(PRT,,2)\n",
       [](CSystemCtrlConfig_V1& m, CSystemCtrlConfig_V1& fresh) {
         EXPECT_EQ(m.Config_Get_Reentry(1), nullptr);
         EXPECT_EQ(m.Config_Get_Tieline(1), nullptr);
         EXPECT_EQ(m.Config_Get_TielineSource(1), nullptr);
         EXPECT_EQ(m.Config_Get_SoftSource(1), nullptr);
         EXPECT_EQ(std::memcmp(&m.GetSystemParamData()->serialPorts[0], &fresh.GetSystemParamData()->serialPorts[0],
                               sizeof(p2_com_serial_port_info)),
                   0);
       },
       {4, 5, 6, 8, 9, 10, 11}},
      {"LST knows data-key and salvo-key lists only, each its own panel models",
       "(LEV,VID,1,8,8)\n(LST,LEV,LL1,VID)\n(LST,SRCI,SI1)\n"
       "(LST,DK,DRELM3232XY,DK1)\n(LST,DK,DRELM3232,DK2)\n(LST,DK,DRELM6404,DK3)\n(LST,DK,PANEL53,DK4)\n"
       "(LST,SK,DRELM6464TP,SK1)\n(LST,SK,PANELSERVER,SK2)\n(LST,SK,PANEL53,SK3)\n(LST,SK,DRELM1604,SK4)\n",
       [](CSystemCtrlConfig_V1& m, CSystemCtrlConfig_V1&) {
         EXPECT_EQ(m.Config_Get_LevelList(1), nullptr);
         EXPECT_EQ(m.Config_Get_SrcIncList(1), nullptr);
         // A keyword that is not accepted for a data-key list still creates the list, with panel
         // type 0. DRELM6404 is such a case here, although a PNL line with the same keyword gives
         // type 36.
         const int32_t dataKeyTypes[] = {29, 32, 0, 0};
         for (uint16_t id = 1; id <= 4; ++id) {
           ASSERT_NE(m.Config_Get_DataKeyList(id), nullptr) << id;
           EXPECT_EQ(V(m.Config_Get_DataKeyList(id)->panelType), dataKeyTypes[id - 1]) << id;
         }
         // The salvo-key lists accept a different set: PANEL53 gives 9 here but 0 for a data-key
         // list.
         const int32_t salvoKeyTypes[] = {34, 37, 9, 30};
         for (uint16_t id = 1; id <= 4; ++id) {
           ASSERT_NE(m.Config_Get_SalvoKeyList(id), nullptr) << id;
           EXPECT_EQ(V(m.Config_Get_SalvoKeyList(id)->panelType), salvoKeyTypes[id - 1]) << id;
         }
       },
       {2, 3}},
      {"a panel of the family's one layout; a short one is skipped and logged",
       "(LEV,VID,1,8,8)\n(DST,MON1,1,1)\n(LST,DK,DRELM1616,DK1)\n(LST,SK,DRELM1616,SK1)\n"
       "(PNL,DRELM1616,DESK,40,1,2,VID,DEF,DK1,SK1,MON1)\n(PNL,DRELM1604,SHORT,41,1,2,VID,DEF,DK1,SK1)\n",
       [](CSystemCtrlConfig_V1& m, CSystemCtrlConfig_V1&) {
         // Panels are looked up by the address in the line, 40, not by their order in the file.
         const auto* panel = m.Config_Get_Panel(40);
         ASSERT_NE(panel, nullptr);
         EXPECT_EQ(V(panel->panelType), 31);
         EXPECT_EQ(Get(panel->name), "DESK");
         EXPECT_EQ(V(panel->requesterCode), 1);
         EXPECT_EQ(V(panel->lockPriority), 2);
         EXPECT_EQ(V(panel->statusLevel), 1);
         EXPECT_EQ(V(panel->statusMethod), 1);
         // This layout has no column for a level list, so the id stays 0. VID is the status level
         // and DEF the status method.
         EXPECT_EQ(V(panel->levelListId), 0);
         EXPECT_EQ(V(panel->dataKeyListId), 1);
         EXPECT_EQ(V(panel->salvoKeyListId), 1);
         EXPECT_EQ(V(panel->defaultDest), 1);
         // The second PNL line stops after SK1 and lacks the default destination column. That
         // alone makes it too short, so no panel is created.
         EXPECT_EQ(m.Config_Get_Panel(41), nullptr);
       },
       {6}},
      {"a panel keyword of the main reader gives a zeroed panel, which is refused",
       "(PNL,PANEL47,BASIC,30,1,2,,,,,)\n",
       [](CSystemCtrlConfig_V1& m, CSystemCtrlConfig_V1&) { EXPECT_EQ(m.Config_Get_Panel(30), nullptr); },
       {1}},
      {"SRN, SRD, SVG, SVE, BLK and DSC as in the main reader",
       "(SRN,R1,1)\n(SRN,R2,2)\n(LEV,VID,1,8,8)\n(SRC,CAM1,1,1)\n(DST,MON1,1,1)\n(SRD,MON1,R2)\n"
       "(SVG,SV1,3)\n(SVE,SV1,,MON1,CAM1)\n(BLK,MON1,CAM1)\n(DSC,LEV,VID,Video)\n",
       [](CSystemCtrlConfig_V1& m, CSystemCtrlConfig_V1&) {
         EXPECT_EQ(Get(m.GetSystemParamData()->syncRef2Name), "R2");
         EXPECT_EQ(V(m.GetSystemParamData()->syncRef2Valid), 1);
         ASSERT_NE(m.Config_Get_SyncRefDef(1), nullptr);
         // The index is the position in the SRD line and the value is the number of the reference.
         // R2 is named first, so index 0 holds 2.
         EXPECT_EQ(V(m.Config_Get_SyncRefDef(1)->reference[0]), 2);
         ASSERT_NE(m.Config_Get_SalvoGrp(3), nullptr);
         ASSERT_NE(m.Config_Get_SalvoEntry(1), nullptr);
         EXPECT_EQ(V(m.Config_Get_SalvoEntry(1)->source[0]), 1);
         ASSERT_NE(m.Config_Get_Blocking(1), nullptr);
         EXPECT_EQ(Get(m.Config_Get_Level(1)->description), "Video");
       },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Values that no default of either reader leaves as they are.
    CSystemCtrlConfig_V1 fresh;
    CSystemCtrlConfig_V1 model;
    for (CSystemCtrlConfig_V1* m : {&fresh, &model}) {
      // Both models get the same odd values. After an import without a CHOPRATE line, 9 has become
      // 1, while the delay must still be 77.
      m->GetSystemParamData()->chopRate = 9;
      m->GetSystemParamData()->krlDelay = 77;
      m->GetSystemParamData()->serialPorts[2].protocol = 9;
      m->GetSystemParamData()->serialPorts[0].protocol = 9;
    }
    CSmallScaleCfgTextReader reader;
    // Skipped lines do not make the read fail: the import has to succeed even in the cases that
    // expect entries in the skipped list.
    ASSERT_TRUE(ImportSmall(model, c.text, reader)) << reader.GetError();
    EXPECT_EQ(reader.GetSkippedLines(), c.skipped);
    c.check(model, fresh);
  }
}

TEST(SmallScaleCfgText, EveryPanelModelKeywordGivesItsPanelType) {
  const struct {
    const char* keyword;
    int code;
    int32_t panelType;
  } cases[] = {
      {"DRELM3232XY", 79, 29}, {"DRELM1604", 80, 30},   {"DRELM1616", 81, 31}, {"DRELM3232", 82, 32},
      {"DRELM6464TP", 83, 34}, {"DRELM6464XY", 84, 35}, {"DRELM6404", 85, 36}, {"PANELSERVER", 86, 37},
  };
  // One model takes all eight panels from a single file, so each needs an address of its own, 50
  // to 57 in table order.
  CSystemCtrlConfig_V1 model;
  std::string text;
  uint16_t address = 50;
  for (const auto& c : cases) {
    const std::string a = std::to_string(address++);
    // The five empty columns stand for status level, status method, the two key lists and the
    // default destination. Without them the line would be too short and be skipped.
    text += "(PNL," + std::string(c.keyword) + ",P" + a + "," + a + ",1,0,,,,,)\n";
  }
  CSmallScaleCfgTextReader reader;
  ASSERT_TRUE(ImportSmall(model, text, reader)) << reader.GetError();
  // Starting again at 50 pairs each table row with the panel its line created.
  address = 50;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keyword);
    EXPECT_EQ(CSmallScaleCfgTextReader::PanelKeywordCode(c.keyword), c.code);
    EXPECT_EQ(CSCCfgTextReader::KeywordCode(c.keyword), 0) << "not a keyword of the main reader";
    const auto* panel = model.Config_Get_Panel(address++);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(V(panel->panelType), c.panelType);
  }
  // Keywords are case-sensitive: the lower-case form gives 0, as an unknown word does.
  EXPECT_EQ(CSmallScaleCfgTextReader::PanelKeywordCode("drelm1604"), 0);
}
