// Import of configuration text: the line splitter, each record kind, the
// limits of the format, bad files and the round trip through both directions.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CfgTextTestSupport.h"
#include "TestSupport.h"
#include "corvane/model/Archive.h"
#include "corvane/model/SystemCtrlConfig_Melko.h"
#include "corvane/model/SystemCtrlConfig_Tarvo.h"
#include "corvane/model/SystemCtrlConfig_V1.h"
#include "corvane/model/SystemCtrlConfig_V2.h"
#include "corvane/model/SystemCtrlConfig_V3.h"
#include "vorlign/maintenance/SCCfgTextLexer.h"
#include "vorlign/maintenance/SCCfgTextReader.h"
#include "vorlign/maintenance/SCCfgTextWriter.h"

using namespace textcfg;

namespace {

// A new lexer for each line keeps one case from influencing the next. The fields come back through
// the vector, which stays empty for a line that does not start with an opening parenthesis.
std::vector<std::string> Split(const std::string& line) {
  CSCCfgTextLexer lexer;
  std::vector<std::string> fields;
  lexer.SplitLine(line, fields);
  return fields;
}

// Imports the text into the model; the reader's result.
bool Import(CSCCommonCfg& model, const std::string& text, CSCCfgTextReader* out = nullptr) {
  // The text goes through a real file because the reader takes a path. WriteAll gets the text as
  // it stands, so the cases decide between CR, LF, both or no line end at all.
  vktest::TempDir dir;
  const auto path = dir / "in.txt";
  vktest::WriteAll(path, text);
  CSCCfgTextReader local;
  // Callers that need the error, the skipped lines or the stop line afterwards pass their own
  // reader; otherwise a local one serves and is gone on return.
  CSCCfgTextReader& reader = out ? *out : local;
  reader.SetConfiguration(&model);
  return reader.ReadFile(path.string());
}

// The serialized bytes serve as a fingerprint of the whole model, which also shows differences in
// fields that no check names. The inner block ends the archive before the vector is handed back.
std::vector<uint8_t> Saved(CSCCommonCfg& model) {
  std::vector<uint8_t> bytes;
  {
    corvane::Archive ar(bytes);
    model.Serialize(ar);
  }
  return bytes;
}

std::string Export(CSCCommonCfg& model) {
  vktest::TempDir dir;
  CSCCfgTextWriter writer(&model);
  EXPECT_TRUE(writer.WriteFile((dir / "x.txt").string())) << writer.GetError();
  return vktest::ReadAll(dir / "x.txt");
}

}  // namespace

TEST(CfgTextSplitter, FieldsFollowTheStateTable) {
  // One character more than the 2063 a token can hold, so the first of the two long cases below is
  // cut and the second, with exactly 2063, is not.
  const std::string longToken(2064, 'x');
  // Some pairs differ in one detail only. "(A,)" has an empty last field, but the unclosed "(A,"
  // with its line end has none. A CR in the middle of a line stays in its field, while a NUL ends
  // the line; that case gives the length 7 explicitly because the string would otherwise stop at
  // the NUL.
  struct Case {
    std::string line;
    std::vector<std::string> fields;
  } cases[] = {
      {"(A,B)", {"A", "B"}},
      {"(A,,B)", {"A", "", "B"}},
      {"(A,)", {"A", ""}},
      {"(,A)", {"", "A"}},
      {"()", {}},
      {"(A,B) trailing (C)", {"A", "B"}},
      {" (A,B)", {}},
      {"", {}},
      {"\n", {}},
      {"; comment", {}},
      // The line end is cut before the line is split: never part of a field.
      {"(A,B\n", {"A", "B"}},
      {"(A,B\r\n", {"A", "B"}},
      {"(A,B\r", {"A", "B"}},
      {"(A,\r\n", {"A"}},
      {"(A\r\n", {"A"}},
      {"(A B, C )", {"A B", " C "}},
      {"(A)(B)", {"A"}},
      {"(A\rB,C)", {"A\rB", "C"}},
      {std::string("(A\0B,C)", 7), {"A"}},
      // Cut at 2063 characters: the last one starts the next token, a word
      // after a word, which ends the line.
      {"(" + longToken + ",B)", {std::string(2063, 'x')}},
      {"(" + std::string(2063, 'y') + ",B)", {std::string(2063, 'y'), "B"}},
  };
  for (const Case& c : cases) {
    // The trace is shortened because two of the lines are more than 2000 characters long.
    SCOPED_TRACE(c.line.substr(0, 40));
    EXPECT_EQ(Split(c.line), c.fields);
  }
}

TEST(CfgTextImport, EdgeCasesOfTheRecordKinds) {
  // Each check gets the model after its text was imported; the name only labels a failure.
  struct Case {
    const char* name;
    std::string text;
    std::function<void(CSystemCtrlConfig_V2&)> check;
  };
  const Case cases[] = {
      {"a blank first line imports nothing and sets no default", "\r\n(SYS,CHOPRATE,7)\r\n",
       [](CSystemCtrlConfig_V2& m) {
         // The defaults are set when the first record is read. The blank line ends the import
         // before that, so the parameters must equal those of an untouched model byte for byte,
         // and the 7 of the second line must not show up.
         CSystemCtrlConfig_V2 fresh;
         EXPECT_EQ(std::memcmp(m.GetSystemParamData(), fresh.GetSystemParamData(), sizeof(p2_com_system_parms_data)),
                   0);
       }},
      {"defaults before the first record", "(SYS,CASE,OFF)\r\n",
       [](CSystemCtrlConfig_V2& m) {
         // The one record in the text sets none of these values, so they all come from the
         // defaults: chop rate 1, delay 50 and a complete setting for serial port 3, which is
         // index 2 of the array.
         const auto* p = m.GetSystemParamData();
         EXPECT_EQ(V(p->chopRate), 1);
         EXPECT_EQ(V(p->krlDelay), 50);
         const auto& port3 = p->serialPorts[2];
         EXPECT_EQ(V(port3.protocol), 4);
         EXPECT_EQ(V(port3.checksum), 1);
         EXPECT_EQ(V(port3.portType), 2);
         EXPECT_EQ(V(port3.baudRate), 2);
         EXPECT_EQ(V(port3.stopBits), 1);
         EXPECT_EQ(V(port3.flowControl), 1);
       }},
      {"a blank line between records ends the import", "(SYS,CHOPRATE,7)\r\n\r\n(SYS,KRLDLY,90)\r\n",
       [](CSystemCtrlConfig_V2& m) {
         EXPECT_EQ(V(m.GetSystemParamData()->chopRate), 7);
         // 50 is the default, which shows that the delay of 90 behind the blank line was not read.
         EXPECT_EQ(V(m.GetSystemParamData()->krlDelay), 50);
       }},
      {"KRL delay below 50 stores 50", "(SYS,KRLDLY,10)\n",
       [](CSystemCtrlConfig_V2& m) { EXPECT_EQ(V(m.GetSystemParamData()->krlDelay), 50); }},
      {"the configuration name is cleared first", "(SYS,CFGID,ABCDEF)\n(SYS,CFGID,XY)\n",
       [](CSystemCtrlConfig_V2& m) { EXPECT_EQ(Get(m.GetSystemParamData()->name), "XY"); }},
      {"LEV with five fields and C sets chop mode; a sixth field sets neither",
       "(LEV,VID,1,8,8,C)\n(LEV,AUD,2,8,8,C,X)\n(LEV,KEY,3,8,8,P)\n",
       [](CSystemCtrlConfig_V2& m) {
         ASSERT_NE(m.Config_Get_Level(1), nullptr);
         // The letter counts only when it is the last of exactly five fields after the key. AUD
         // has an X behind its C, so the level is stored but both of its flags stay 0.
         EXPECT_EQ(V(m.Config_Get_Level(1)->chopMode), 1);
         ASSERT_NE(m.Config_Get_Level(2), nullptr);
         EXPECT_EQ(V(m.Config_Get_Level(2)->chopMode), 0);
         EXPECT_EQ(V(m.Config_Get_Level(2)->portLevel), 0);
         EXPECT_EQ(V(m.Config_Get_Level(3)->portLevel), 1);
       }},
      {"a component on an unknown level has level 0 and changes no level", "(LEV,VID,1,8,8)\n(CMP,C1,NOPE,1,2,DSK,3)\n",
       [](CSystemCtrlConfig_V2& m) {
         // The record is stored in spite of the unknown level name: its type is 2 for DSK, its
         // level is 0, and the list of level 1 stays empty.
         p2_com_component_data c{};
         ASSERT_EQ(V(m.Get_First_Comp_Data(&c)), 1);
         EXPECT_EQ(V(c.levelId), 0);
         EXPECT_EQ(V(c.compType), 2);
         EXPECT_EQ(V(m.Config_Get_Level(1)->compCount), 0);
       }},
      {"a component is added to its level's list", "(LEV,VID,1,8,8)\n(CMP,C1,VID,1,2,YTV,3)\n(CMP,C2,VID,0,0,P2C,1)\n",
       [](CSystemCtrlConfig_V2& m) {
         const auto* l = m.Config_Get_Level(1);
         ASSERT_EQ(V(l->compCount), 2);
         // Ids are given in file order, C1 getting 1 and C2 getting 2, and the level's list takes
         // them in the same order. P2C is stored as type 0.
         EXPECT_EQ(V(l->compIds[0]), 1);
         EXPECT_EQ(V(l->compIds[1]), 2);
         EXPECT_EQ(V(m.Config_Get_Component(2)->compType), 0);
       }},
      {"only the first ~ of a category becomes a space", "(CAT,A~B~C)\n",
       [](CSystemCtrlConfig_V2& m) { EXPECT_EQ(Get(m.Config_Get_Category(1)->name), "A B~C"); }},
      {"(SRC,CAM1,5,,12)", "(SRC,CAM1,5,,12)\n",
       [](CSystemCtrlConfig_V2& m) {
         const auto* s = m.Config_Get_Source(5);
         ASSERT_NE(s, nullptr);
         // The empty field still takes up its level: input[0] stays 0 and the 12 lands in
         // input[1], the second level.
         EXPECT_EQ(V(s->input[0]), 0);
         EXPECT_EQ(V(s->input[1]), 12);
         EXPECT_EQ(V(s->number), 5);
         EXPECT_EQ(Get(s->engName), "CAM1");
       }},
      {"numbers: blanks around the digits are taken; a sign, more than 16 bits or letters refuse the record",
       "(SRC,A,1, 7 ,12)\n(SRC,B,2, 70000)\n(SRC,C,3,-1)\n(SRC,D,4,12abc)\n",
       [](CSystemCtrlConfig_V2& m) {
         const auto* s = m.Config_Get_Source(1);
         ASSERT_NE(s, nullptr);
         EXPECT_EQ(V(s->input[0]), 7);
         EXPECT_EQ(V(s->input[1]), 12);
         // Only source 1 is left. 70000 is above 65535, -1 has a sign and 12abc has letters after
         // its digits, and each of these drops its whole record, not just the field.
         EXPECT_EQ(m.GetSourcesInfo().size(), 1u);
       }},
      {"the first LNK of a name stays; an unknown link is P1E KOVA CL; port 3 is kept",
       "(LNK,YSM,L1,HEXA,LF,X)\n(LNK,P1E,L1,NONE,CR)\n(PRT,,1,7,3,L1,9600,2)\n(PRT,,2,1,1,NOLINK,38400,1)\n"
       "(PRT,,3,5,5,L1,9600,2)\n(PRT,,4,2,2,L1,1200,3)\n",
       [](CSystemCtrlConfig_V2& m) {
         // A PRT record gives the port number, requestor code, lock priority, link name, speed and
         // stop bits; the protocol, checksum and terminator come from the LNK record of that name.
         // Ports are numbered from 1, the array from 0.
         const auto* ports = m.GetSystemParamData()->serialPorts;
         // Protocol 3 stands for YSM, the first L1. Had the second LNK record replaced it, this
         // would be 1 for P1E.
         EXPECT_EQ(V(ports[0].protocol), 3);
         EXPECT_EQ(V(ports[0].checksum), 3);
         EXPECT_EQ(V(ports[0].terminator), 2);
         EXPECT_EQ(V(ports[0].requestorCode), 7);
         EXPECT_EQ(V(ports[0].lockPriority), 3);
         EXPECT_EQ(V(ports[0].baudRate), 1);
         EXPECT_EQ(V(ports[0].stopBits), 2);
         // Port type and flow control do not come from the link: port 4 uses the same L1 and ends
         // with 2 and 1 instead of 1 and 2.
         EXPECT_EQ(V(ports[0].portType), 1);
         EXPECT_EQ(V(ports[0].flowControl), 2);
         // NOLINK was not defined, so port 2 gets the substitute link P1E, KOVA, CL, stored as 1,
         // 2 and 3. Its speed of 38400 is still taken from its own record.
         EXPECT_EQ(V(ports[1].protocol), 1);
         EXPECT_EQ(V(ports[1].checksum), 2);
         EXPECT_EQ(V(ports[1].terminator), 3);
         EXPECT_EQ(V(ports[1].baudRate), 2);
         EXPECT_EQ(V(ports[2].requestorCode), 0) << "port 3 keeps the defaults";
         EXPECT_EQ(V(ports[2].protocol), 4);
         EXPECT_EQ(V(ports[3].portType), 2);
         EXPECT_EQ(V(ports[3].flowControl), 1);
         // Of the speeds used here 9600 is stored as 1 and 38400 as 2. 1200 has no code and 3 is
         // no accepted stop-bit value, so both fields keep the 0 they had.
         EXPECT_EQ(V(ports[3].baudRate), 0) << "1200 leaves the speed";
         EXPECT_EQ(V(ports[3].stopBits), 0);
       }},
      {"salvo keys: UNDO is 0xFFFF, undo in lower case is a group name",
       "(SVG,undo,4)\n(LST,SK,PANEL50,KEYS,UNDO,undo,,NONE)\n",
       [](CSystemCtrlConfig_V2& m) {
         const auto* l = m.Config_Get_SalvoKeyList(1);
         ASSERT_NE(l, nullptr);
         EXPECT_EQ(V(l->panelType), 7);
         // Keys keep their position. UNDO gives the marker 0xFFFF, "undo" is found as group 4, and
         // both the empty field and NONE, which names no group, leave 0 in their places.
         EXPECT_EQ(V(l->salvoGroupId[0]), 0xFFFF);
         EXPECT_EQ(V(l->salvoGroupId[1]), 4);
         EXPECT_EQ(V(l->salvoGroupId[2]), 0);
         EXPECT_EQ(V(l->salvoGroupId[3]), 0);
       }},
      {"a salvo include list of UNDO alone sets the bit and no group", "(SVG,G1,1)\n(LST,SLVI,INC,UNDO)\n",
       [](CSystemCtrlConfig_V2& m) {
         const auto* l = m.Config_Get_SvIncList(1);
         ASSERT_NE(l, nullptr);
         // UNDO is bit 15 of value16 and has no entry among the group flags; G1 exists but is not
         // named in the list, so its flag stays 0.
         EXPECT_EQ(V(l->value16), 0x8000);
         EXPECT_EQ(V(l->flags[0]), 0);
       }},
      {"status panels: one display is type 25, two are 26",
       "(LEV,VID,1,8,8)\n(DST,MON,1,1)\n(PNL,PANEL59,ST1,11,1,2,LEV,L,VID)\n"
       "(PNL,PANEL59,ST2,12,1,2,CST,C,HELLO,STS,R,MON,VID)\n(PNL,PANEL59,ST3,13,1,2)\n",
       [](CSystemCtrlConfig_V2& m) {
         const auto* one = m.Config_Get_Panel(11);
         ASSERT_NE(one, nullptr);
         // The type follows from the number of displays in the record, not from the keyword
         // PANEL59, which is the same for all three lines.
         EXPECT_EQ(V(one->panelType), 25);
         EXPECT_EQ(V(one->displayType1), 2);
         EXPECT_EQ(V(one->justification1), 1);
         EXPECT_EQ(V(one->level1), 1);
         const auto* two = m.Config_Get_Panel(12);
         ASSERT_NE(two, nullptr);
         EXPECT_EQ(V(two->panelType), 26);
         // What follows the justification letter depends on the display kind: LEV takes a level,
         // CST a message, and STS a destination and a level. The letters L, R and C are stored as
         // 1, 2 and 3.
         EXPECT_EQ(Get(two->customMsg1), "HELLO");
         EXPECT_EQ(V(two->justification1), 3);
         EXPECT_EQ(V(two->displayType2), 4);
         EXPECT_EQ(V(two->justification2), 2);
         EXPECT_EQ(V(two->dest2), 1);
         EXPECT_EQ(V(two->level2), 1);
         // A status panel without a display may be left out or stored with type 0; the test
         // accepts both.
         const auto* none = m.Config_Get_Panel(13);
         if (none) {
           EXPECT_EQ(V(none->panelType), 0);
         }
       }},
      {"RCT and unknown keys are passed over", "(RCT,1,2)\n(XYZ,1)\n(SYS,CHOPRATE,4)\n",
       [](CSystemCtrlConfig_V2& m) { EXPECT_EQ(V(m.GetSystemParamData()->chopRate), 4); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new model and reader for each case, since defaults, links and numbering would otherwise
    // carry over. A failed import is reported, and the check runs all the same.
    CSystemCtrlConfig_V2 model;
    CSCCfgTextReader reader;
    EXPECT_TRUE(Import(model, c.text, &reader)) << reader.GetError();
    c.check(model);
  }
}

TEST(CfgTextImport, AnUnclosedLastRecordReadsWithoutItsLineEndAndWritesAgain) {
  // The missing parenthesis is tried with each line end, and once after another record, because a
  // CR or LF left in the name would make the next export refuse it.
  for (const char* text : {"(CAT,NEWC\r\n", "(CAT,NEWC\n", "(CAT,NEWC\r", "(SYS,CHOPRATE,7)\r\n(CAT,NEWC\r\n"}) {
    SCOPED_TRACE(text);
    CSystemCtrlConfig_V2 model;
    CSCCfgTextReader reader;
    ASSERT_TRUE(Import(model, text, &reader)) << reader.GetError();
    ASSERT_NE(model.Config_Get_Category(1), nullptr);
    EXPECT_EQ(Get(model.Config_Get_Category(1)->name), "NEWC");
    // The search text starts with the line end of the record before, so the category must stand on
    // a line of its own, now closed.
    EXPECT_NE(Export(model).find("\r\n(CAT,NEWC)\r\n"), std::string::npos);
  }
}

TEST(CfgTextImport, EveryOtherRecordKindReadsBack) {
  // Later records find earlier ones by name, so the order of the text matters: levels, sources and
  // destinations first, then the groups, lists and links, then the panels that use them.
  CSystemCtrlConfig_V3 model;
  const std::string text =
      "(LEV,VID,1,16,16)\n(LEV,AUD,2,16,16)\n(CMP,C1,VID,0,0,KRL,1)\n(CAT,CAMS)\n(CAT,VTRS)\n"
      "(SRC,CAM1,1,1,2)\n(SRC,CAM2,2,3)\n(DST,MON1,1,1,1)\n(DST,MON2,2,2)\n(RTY,LOOP,9,9)\n"
      "(SVG,SV1,3)\n(SVE,SV1,,MON1,CAM1,CAM2)\n"
      "(BLK,MON1,CAM1,,CAM2)\n"
      "(DSC,LEV,VID,The video level)\n(DSC,CMP,C1,First frame)\n"
      "(SFT,20,3,SSRC,CAM1,CAM2)\n(SFT,20,4,SDST,MON2)\n(SFT,20,5,SXXX,MON2)\n"
      "(LNK,P1E,LA,HEXA,CR)\n(LNK,YSM,LB,NONE,LF,FIFTH)\n(LNK,TRK,LC)\n(LNK,ZZZ,LD)\n"
      "(PRT,,1,1,2,LA,9600,1)\n(PRT,,2,3,4,LB,38400,2)\n(PRT,,4,5,6,LC,9600,2)\n"
      "(LST,LEV,LL1,VID,NOPE,AUD)\n(LST,SRCI,SI1,CAM2)\n(LST,DSTI,DI1,MON1,MON2)\n(LST,SLVI,VI1,SV1,UNDO)\n"
      "(LST,DK,PANEL53,DK1,LEV,AUD,CAT,CAMS,VTRS,SRC,CAM2,DST,MON1,SSRC,SDST,,JUNK,SRC,LOOP)\n"
      "(LST,SK,PANEL53,SK1,SV1,UNDO)\n(LST,XX,NOTHING)\n"
      "(PNL,PANEL47,BASIC,30,1,2,VID,DEF,LL1,DK1,MON1)\n"
      "(PNL,PANEL53,FULL,31,3,4,AUD,GRP,ALL,DK1,SK1,SI1,DI1,VI1,MON2)\n"
      "(PNL,PANEL77,COMPACT,32,1,0,VID,XXX,LL1,DK1,ALL,DI1,MON1)\n"
      "(PNL,PANEL70,EXPAND,33,1,0,DK1)\n"
      "(PNL,PANEL51,XPOINT,34,1,0,VID,DEF,LL1,SI1,DI1,MON2)\n"
      "(PNL,PANEL52,MULTI,35,1,0,VID,DEF,LL1,DK1,SI1,DI1,VI1)\n"
      "(PNL,PANEL58,PREVIEW,36,1,0,AUD,GRP,LL1,DK1,SI1)\n"
      "(DSC,PNL,30,Studio desk)\n";
  CSCCfgTextReader reader;
  ASSERT_TRUE(Import(model, text, &reader)) << reader.GetError();
  // The empty block source the model refuses, an unknown soft-key kind, link
  // protocol and list kind.
  EXPECT_EQ(reader.GetSkippedLines(), (std::vector<int>{13, 18, 22, 32}));

  // The group keeps the id 3 from its record. The salvo entry has no id in the text and is
  // numbered from 1, finding its group by the name SV1.
  const auto* group = model.Config_Get_SalvoGrp(3);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(Get(group->engName), "SV1");
  const auto* entry = model.Config_Get_SalvoEntry(1);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(V(entry->salvoGroupId), 3);
  EXPECT_EQ(V(entry->destId), 1);
  // The source fields stand for the levels in order: CAM1 for the first level and CAM2 for the
  // second.
  EXPECT_EQ(V(entry->source[0]), 1);
  EXPECT_EQ(V(entry->source[1]), 2);

  // One block per source field; the model refuses the empty one.
  ASSERT_NE(model.Config_Get_Blocking(2), nullptr);
  EXPECT_EQ(V(model.Config_Get_Blocking(1)->srcId), 1);
  // The refused empty field uses up no id: CAM1 gets block 1 and CAM2 block 2, although CAM2 is
  // the third source in the record.
  EXPECT_EQ(V(model.Config_Get_Blocking(2)->srcId), 2);
  EXPECT_EQ(V(model.Config_Get_Blocking(2)->destId), 1);
  EXPECT_EQ(model.Config_Get_Blocking(3), nullptr);

  EXPECT_EQ(Get(model.Config_Get_Level(1)->description), "The video level");
  EXPECT_EQ(Get(model.Config_Get_Component(1)->description), "First frame");

  const auto* softSrc = model.Config_Get_SoftSource(1);
  ASSERT_NE(softSrc, nullptr);
  EXPECT_EQ(V(softSrc->panelId), 20);
  EXPECT_EQ(V(softSrc->key), 3);
  EXPECT_EQ(V(softSrc->source[0]), 1);
  EXPECT_EQ(V(softSrc->source[1]), 2);
  // Soft sources and soft destinations are numbered separately, so the first of each has id 1. The
  // SXXX record must not turn up as a second destination.
  const auto* softDst = model.Config_Get_SoftDest(1);
  ASSERT_NE(softDst, nullptr);
  EXPECT_EQ(V(softDst->destId), 2);
  EXPECT_EQ(V(model.Config_Get_SoftDest(2)), nullptr);

  const auto* ports = model.GetSystemParamData()->serialPorts;
  EXPECT_EQ(V(ports[0].protocol), 1);
  EXPECT_EQ(V(ports[0].checksum), 3);
  EXPECT_EQ(V(ports[0].terminator), 1);
  EXPECT_EQ(V(ports[1].protocol), 3);
  // NONE is stored as 1, not 0, so a link without a checksum can be told from a field that was not
  // set.
  EXPECT_EQ(V(ports[1].checksum), 1);
  EXPECT_EQ(V(ports[1].terminator), 2);
  EXPECT_EQ(V(ports[1].baudRate), 2);
  EXPECT_EQ(V(ports[3].requestorCode), 5);
  EXPECT_EQ(V(ports[3].protocol), 0) << "TRK keeps the protocol";

  const auto* levelList = model.Config_Get_LevelList(1);
  ASSERT_NE(levelList, nullptr);
  // The flags are indexed by id minus 1. The unknown name NOPE sets nothing and does not shift the
  // names behind it: VID sets flag 0 and AUD flag 1.
  EXPECT_EQ(V(levelList->flags[0]), 1);
  EXPECT_EQ(V(levelList->flags[1]), 1);
  EXPECT_EQ(V(model.Config_Get_SrcIncList(1)->flags[1]), 1);
  EXPECT_EQ(V(model.Config_Get_SrcIncList(1)->flags[0]), 0);
  EXPECT_EQ(V(model.Config_Get_DestIncList(1)->flags[0]), 1);
  EXPECT_EQ(V(model.Config_Get_DestIncList(1)->flags[1]), 1);
  // Group SV1 has id 3, hence flag 2. UNDO sets bit 15 next to it, so a list can hold both.
  EXPECT_EQ(V(model.Config_Get_SvIncList(1)->flags[2]), 1);
  EXPECT_EQ(V(model.Config_Get_SvIncList(1)->value16), 0x8000);

  const auto* dk = model.Config_Get_DataKeyList(1);
  ASSERT_NE(dk, nullptr);
  EXPECT_EQ(V(dk->panelType), 9);
  // One entry per key, in the order of the record. LEV AUD gives type 8 with value 2, and CAT
  // takes two names, CAMS in value1 and VTRS in value2. SSRC and SDST take no name. The empty
  // field and JUNK each use up a key with type 0, and the last SRC finds the reentry LOOP through
  // its source number 9.
  const uint32_t types[] = {8, 3, 1, 2, 5, 6, 0, 0, 1};
  const uint16_t values1[] = {2, 1, 2, 1, 0, 0, 0, 0, 9};
  for (size_t k = 0; k < std::size(types); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(V(dk->keyType[k]), types[k]);
    EXPECT_EQ(V(dk->value1[k]), values1[k]);
  }
  // VTRS, the second category of the CAT key, has id 2.
  EXPECT_EQ(V(dk->value2[1]), 2);
  const auto* sk = model.Config_Get_SalvoKeyList(1);
  ASSERT_NE(sk, nullptr);
  EXPECT_EQ(V(sk->panelType), 9);
  EXPECT_EQ(V(sk->salvoGroupId[0]), 3);
  EXPECT_EQ(V(sk->salvoGroupId[1]), 0xFFFF);

  // Panels are looked up by the number in their record. The fields after the lock priority differ
  // by panel keyword, so each of the following panels checks another layout as well as another
  // type number.
  const auto* basic = model.Config_Get_Panel(30);
  ASSERT_NE(basic, nullptr);
  EXPECT_EQ(Get(basic->name), "BASIC");
  EXPECT_EQ(V(basic->panelType), 3);
  EXPECT_EQ(V(basic->requesterCode), 1);
  EXPECT_EQ(V(basic->lockPriority), 2);
  EXPECT_EQ(V(basic->statusLevel), 1);
  // DEF is stored as 1, GRP as 2, and an unknown word such as XXX as 0 without the line being
  // counted as skipped.
  EXPECT_EQ(V(basic->statusMethod), 1);
  EXPECT_EQ(V(basic->levelListId), 1);
  EXPECT_EQ(V(basic->dataKeyListId), 1);
  EXPECT_EQ(V(basic->defaultDest), 1);
  // A panel is described by its number, while levels and components are described by name. The DSC
  // line has to follow the PNL line it refers to.
  EXPECT_EQ(Get(basic->description), "Studio desk");
  const auto* full = model.Config_Get_Panel(31);
  ASSERT_NE(full, nullptr);
  EXPECT_EQ(V(full->panelType), 9);
  EXPECT_EQ(V(full->statusMethod), 2);
  // ALL in place of a list name gives 0xFFFF, which cannot be mistaken for the id of one of the
  // lists here or for 0.
  EXPECT_EQ(V(full->levelListId), 0xFFFF);
  EXPECT_EQ(V(full->salvoKeyListId), 1);
  EXPECT_EQ(V(full->srcIncListId), 1);
  EXPECT_EQ(V(full->destIncListId), 1);
  EXPECT_EQ(V(full->salvoIncListId), 1);
  EXPECT_EQ(V(full->defaultDest), 2);
  const auto* compact = model.Config_Get_Panel(32);
  ASSERT_NE(compact, nullptr);
  EXPECT_EQ(V(compact->panelType), 8);
  EXPECT_EQ(V(compact->statusMethod), 0);
  // Here ALL stands in the field of the source list, so the word works there as it does for the
  // level list.
  EXPECT_EQ(V(compact->srcIncListId), 0xFFFF);
  EXPECT_EQ(V(compact->defaultDest), 1);
  const auto* expansion = model.Config_Get_Panel(33);
  ASSERT_NE(expansion, nullptr);
  EXPECT_EQ(V(expansion->panelType), 22);
  // The expansion panel has no level, status or level list field: its data-key list follows the
  // lock priority directly.
  EXPECT_EQ(V(expansion->dataKeyListId), 1);
  const auto* crosspoint = model.Config_Get_Panel(34);
  ASSERT_NE(crosspoint, nullptr);
  EXPECT_EQ(V(crosspoint->panelType), 20);
  // This layout has no data-key field; the source list follows the level list at once. Reading it
  // with the layout of BASIC would take SI1 for a data-key list.
  EXPECT_EQ(V(crosspoint->destIncListId), 1);
  EXPECT_EQ(V(crosspoint->defaultDest), 2);
  const auto* multibus = model.Config_Get_Panel(35);
  ASSERT_NE(multibus, nullptr);
  EXPECT_EQ(V(multibus->panelType), 5);
  EXPECT_EQ(V(multibus->salvoIncListId), 1);
  const auto* preview = model.Config_Get_Panel(36);
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(V(preview->panelType), 6);
  EXPECT_EQ(V(preview->srcIncListId), 1);
}

TEST(CfgTextImport, ShortRecordsAndRunsBeyondTheModelAreSkippedOrCutAndLogged) {
  CSystemCtrlConfig_V2 model;
  std::string levels;
  std::string srcFields;
  // Twenty numbers, 1 to 20, so that each input holds its zero-based level index plus 1 and a
  // shift would show.
  for (int i = 0; i < 20; ++i) srcFields += "," + std::to_string(i + 1);
  std::string text = "(LEV,VID,1,8)\n(LEV,AUD,2,8,8)\n(SRC,WIDE,1" + srcFields + ")\n";
  // One component more than a level can list. They are on AUD because VID, whose line is one field
  // short, is not stored.
  for (int i = 1; i <= 9; ++i) text += "(CMP,C" + std::to_string(i) + ",AUD,0,0,KRL,1)\n";
  text += "(SYS,CHOPRATE,9)\n";
  CSCCfgTextReader reader;
  ASSERT_TRUE(Import(model, text, &reader)) << reader.GetError();
  EXPECT_EQ(reader.GetSkippedLines(), (std::vector<int>{1, 3, 12}));
  EXPECT_EQ(V(model.Config_Get_Level(1)), nullptr) << "the short LEV line is skipped";
  const auto* wide = model.Config_Get_Source(1);
  ASSERT_NE(wide, nullptr);
  // The source is cut, not refused: index 16 is the last input a source has, and the 18, 19 and 20
  // behind it are dropped.
  EXPECT_EQ(V(wide->input[16]), 17);
  EXPECT_EQ(V(model.Config_Get_Level(2)->compCount), 8);
  EXPECT_NE(model.Config_Get_Component(9), nullptr) << "the ninth component is kept, not listed";
  EXPECT_EQ(V(model.GetSystemParamData()->chopRate), 9) << "the rest is imported";
}

namespace {

// One line of each kind the import leaves out, then a blank line with a
// record after it.
std::string LeftOutFixture() {
  // Twenty inputs exceed the seventeen a source can hold. The numbers beside the lines below are
  // what the tests expect as skipped and stop lines, so a line added in between shifts them.
  std::string wide = "(SRC,WIDE,1";
  for (int i = 1; i <= 20; ++i) wide += "," + std::to_string(i);
  return "(LEV,VIDEO,1,8,8)\r\n"           // 1
         "(CMP,VCMP,VIDEO,0,0,KRL,0)\r\n"  // 2 strobe 0: refused by the model
         "(CMP,GOOD,VIDEO,0,0,KRL,1)\r\n"  // 3
         "(ZZZ,1,2)\r\n"                   // 4 unknown key
         "(RCT,1,2)\r\n"                   // 5 a key not read
         "(LEV,SHORT,2)\r\n"               // 6 short
         + wide + ")\r\n" +                // 7 more inputs than levels
         "(CAT,CAMS)\r\n"                  // 8
         "\r\n"                            // 9 ends the records
         "(CAT,LOST)\r\n";                 // 10 not read
}

}  // namespace

TEST(CfgTextImport, EveryRecordLeftOutIsCountedAndAStopBeforeTheEndIsNoted) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<int> skipped;
    // The line at which reading ended although more text followed, counted from 1; 0 means that
    // nothing was lost. Blank lines with nothing behind them therefore give 0, and a byte-order
    // mark gives 1, because the line then does not begin with a parenthesis.
    int stop;
  } cases[] = {
      {"each kind of line", LeftOutFixture(), {2, 4, 5, 6, 7}, 9},
      {"a byte-order mark ends the records at once", "\xEF\xBB\xBF(SYS,CFGID,BOM)\r\n(CAT,CAMS)\r\n", {}, 1},
      {"blank lines at the end lose nothing", "(CAT,CAMS)\r\n\r\n \t\r\n", {}, 0},
      {"an exported file is read to its end", "(SYS,CFGID,A)\r\n(SYS,CASE,OFF)\r\n(CAT,CAMS)\r\n", {}, 0},
  };
  for (const Case& c : cases) {
    // Each text runs through both readers with the same expected numbers, so a change to how one
    // of them counts must be made in the other too.
    for (bool small : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (small ? ", reduced reader" : ", main reader"));
      // The reduced reader's family does not number its levels.
      std::unique_ptr<CSCCommonCfg> model;
      if (small)
        model = std::make_unique<CSystemCtrlConfig_V1>();
      else
        model = std::make_unique<CSystemCtrlConfig_V2>();
      CSmallScaleCfgTextReader smallReader;
      CSCCfgTextReader mainReader;
      // The reduced reader is used through a reference to the main reader's class, which lets the
      // same calls below serve both.
      CSCCfgTextReader& reader = small ? smallReader : mainReader;
      ASSERT_TRUE(Import(*model, c.text, &reader)) << reader.GetError();
      EXPECT_EQ(reader.GetSkippedLines(), c.skipped) << "both readers count alike";
      EXPECT_EQ(reader.GetStopLine(), c.stop);
    }
  }

  // The refused component changes nothing: the level lists only the one stored.
  CSystemCtrlConfig_V2 model;
  ASSERT_TRUE(Import(model, LeftOutFixture()));
  const auto* level = model.Config_Get_Level(1);
  ASSERT_NE(level, nullptr);
  ASSERT_EQ(V(level->compCount), 1);
  // The component is looked up by the id in the level's list, which ties the list to the stored
  // record without assuming which id GOOD received after the refused VCMP.
  const auto* good = model.Config_Get_Component(level->compIds[0]);
  ASSERT_NE(good, nullptr);
  EXPECT_EQ(Get(good->name), "GOOD");
  p2_com_component_data c{};
  int components = 0;
  // Counting all stored components shows that VCMP was not kept outside the list either.
  for (int more = model.Get_First_Comp_Data(&c); more; more = model.Get_Next_Comp_Data(&c)) ++components;
  EXPECT_EQ(components, 1);
  EXPECT_EQ(model.Config_Get_Level(2), nullptr);
  EXPECT_NE(model.Config_Get_Source(1), nullptr) << "the cut record keeps what fits";
  ASSERT_NE(model.Config_Get_Category(1), nullptr);
  EXPECT_EQ(model.Config_Get_Category(2), nullptr) << "nothing after the blank line";
}

// A source or destination whose numbers are not numbers, or lie outside
// their level, is refused as the editors refuse the cell: counted and not
// imported; a level that does not exist is not checked, as in the editors.
TEST(CfgTextImport, NumbersThatAreNoneOrOutsideTheirLevelAreRefused) {
  struct Case {
    const char* line;
    bool imported;
  };
  // Level 1 has 64 inputs and 32 outputs, so 33 is accepted for a source and refused for a
  // destination. The input count is not the only bound: 4097 and 16001 are taken, 16033 is not.
  // CAM5 has its 7 on level 2, which does not exist, so that number is not checked. MON6 fails on
  // its own number, not on an output.
  const Case cases[] = {
      {"(DST,MON1,1,99)", false},    {"(DST,MON2,2,abc)", false},  {"(DST,MON3,3,32)", true},
      {"(DST,MON4,4,33)", false},    {"(DST,MON5,5,12a)", false},  {"(DST,MON6,x,1)", false},
      {"(SRC,CAM1,1,abc)", false},   {"(SRC,CAM2,2,33)", true},    {"(SRC,CAM3,3,65)", false},
      {"(SRC,CAM4,4,4097)", true},   {"(SRC,CAM5,5,,7)", true},    {"(SRC,CAM6,6,-1)", false},
      {"(SRC,CAM7,7,70000)", false}, {"(SRC,CAM8,8,16001)", true}, {"(SRC,CAM9,9,16033)", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    CSystemCtrlConfig_V2 model;
    CSCCfgTextReader reader;
    ASSERT_TRUE(Import(model, std::string("(LEV,VID,1,64,32)\n") + c.line + "\n", &reader)) << reader.GetError();
    EXPECT_EQ(reader.GetSkippedLines(), c.imported ? std::vector<int>{} : std::vector<int>{2});
    // Adding both counts lets one check serve SRC and DST lines, since each case holds a single
    // record of one kind.
    const bool stored = model.GetSourcesInfo().size() + model.GetDestinationsInfo().size() == 1;
    EXPECT_EQ(stored, c.imported);
  }
}

TEST(CfgTextImport, AFileThatCannotBeReadOrHasAnOverlongLineChangesNothing) {
  vktest::TempDir dir;
  const auto folder = dir / "folder.txt";
  std::filesystem::create_directory(folder);
  const auto longLine = dir / "long.txt";
  // The first line is a valid record. Its chop rate must not reach the model when the second line
  // turns out too long, so the failure may not leave a half-imported model behind.
  vktest::WriteAll(longLine, "(SYS,CHOPRATE,9)\r\n(CAT," + std::string(9000, 'x') + ")\r\n");
  struct Case {
    std::filesystem::path path;
    std::string error;
  } cases[] = {
      {dir / "missing.txt", "Failed to read [" + (dir / "missing.txt").string() + "]: No such file or directory"},
      {folder, "Failed to read [" + folder.string() + "]: Is a directory"},
      {longLine, "Line 2 of [" + longLine.string() + "] is longer than 8191 characters."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.string());
    CSystemCtrlConfig_V2 model;
    // Cleared first, so that the check at the end can tell whether the failed import set it.
    model.SetModified(0);
    const auto before = Saved(model);
    CSCCfgTextReader reader;
    reader.SetConfiguration(&model);
    EXPECT_FALSE(reader.ReadFile(c.path.string()));
    EXPECT_EQ(reader.GetError(), c.error);
    // Comparing the serialized model shows that not even the defaults were set, which a successful
    // import stores before its first record.
    EXPECT_EQ(Saved(model), before);
    EXPECT_EQ(V(model.IsModified()), 0);
  }

  // 8191 characters and the line end are read whole: the next line counts.
  CSystemCtrlConfig_V2 model;
  const std::string name = "(CAT,N)";
  // The record has 13 characters and 8178 blanks fill it up to the limit of 8191. Text after the
  // closing parenthesis is ignored, so the padding does not change the record.
  const std::string exact = "(SYS,CFGID,A)" + std::string(8191 - 13, ' ');
  ASSERT_EQ(V(exact.size()), 8191u);
  CSCCfgTextReader reader;
  EXPECT_TRUE(Import(model, exact + "\r\n" + name + "\r\n", &reader)) << reader.GetError();
  // If the line end were left over after the long line, it would be read as a blank line and end
  // the import before the category.
  EXPECT_NE(model.Config_Get_Category(1), nullptr);
}

namespace {

// A model holding every record kind the export writes, in the form the text keeps.
void Fill(CSCCommonCfg& m) {
  p2_com_system_parms_data* p = m.GetSystemParamData();
  Set(p->name, "ROUNDTRIP");
  p->chopRate = 2;
  // At least 50, since the import raises smaller delays to 50 and the models would then differ.
  p->krlDelay = 75;
  // Serial port 3 as the import leaves it.
  p2_com_serial_port_info& port3 = p->serialPorts[2];
  port3.protocol = 4;
  port3.checksum = 1;
  port3.terminator = 0;
  port3.requestorCode = 0;
  port3.lockPriority = 0;
  port3.portType = 2;
  port3.baudRate = 2;
  port3.stopBits = 1;
  port3.flowControl = 1;
  p->syncRef1Valid = 1;
  Set(p->syncRef1Name, "BB");
  p->syncRef2Valid = 1;
  Set(p->syncRef2Name, "TRI");
  AddLevel(m, 1, "VID", 32, 32);
  AddLevel(m, 2, "AUD", 32, 32);
  // One flag for each level: the text keeps a single letter, so a level with both would come back
  // with chop mode only.
  m.Config_Get_Level(1)->chopMode = 1;
  m.Config_Get_Level(2)->portLevel = 1;
}

}  // namespace

TEST(CfgTextImport, ARoundTripKeepsEveryVariantsModel) {
  struct Variant {
    // The function is called twice for each variant, once for the original and once for the empty
    // model that takes the import.
    const char* name;
    std::function<std::unique_ptr<CSCCommonCfg>()> make;
  } variants[] = {
      {"first", [] { return std::make_unique<CSystemCtrlConfig_V1>(); }},
      {"second", [] { return std::make_unique<CSystemCtrlConfig_V2>(); }},
      {"third", [] { return std::make_unique<CSystemCtrlConfig_V3>(); }},
      {"Tarvo", [] { return std::make_unique<CSystemCtrlConfig_Tarvo>(); }},
      {"Melko", [] { return std::make_unique<CSystemCtrlConfig_Melko>(); }},
  };
  for (const Variant& v : variants) {
    SCOPED_TRACE(v.name);
    auto original = v.make();
    Fill(*original);
    // The export's own names: one name up to 8 characters.
    AddComponent(*original, 1, "KRL1", 1, 1, 0, 0, 60);
    AddComponent(*original, 2, "DSK1", 2, 2, 4, 4, 1);
    AddComponent(*original, 3, "YTV1", 3, 1, 8, 8, 2);
    // The lists agree with the levels in the records and run in id order, because the import
    // builds them by appending each component to the level named in its line.
    ListComponents(*original, 1, {1, 3});
    ListComponents(*original, 2, {2});
    AddCategory(*original, 1, "CAMS");
    AddCategory(*original, 2, "VT RS");
    AddSource(*original, 1, "CAM1", {{0, 1}, {1, 2}});
    AddSource(*original, 2, "CAM2", {{1, 3}});
    AddDestination(*original, 1, "MON1", {{0, 1}});
    AddDestination(*original, 2, "MON2", {{0, 2}, {1, 2}});
    // Variants differ in the record kinds they have room for; a maximum of 0 means the kind is
    // left out of that variant's round trip.
    if (original->GetMaxReentryCount() > 0) AddReentry(*original, 1, "LOOP", 9, 9);
    if (original->GetMaxTielineCount() > 0) AddTieline(*original, 1, "TL1", 1, 30, 2, 30);
    // CAM3 has an input on level 1 only, as the tieline source below needs a source that does not
    // reach level 2 directly.
    AddSource(*original, 3, "CAM3", {{0, 5}});
    // Reaches level 2 through the tieline from level 1.
    if (original->GetMaxTielineSrcCount() > 0) AddTielineSource(*original, 1, 3, 2, 1, 30);
    AddSyncRef(*original, 1, {{0, 1}, {1, 2}});
    // Stored again through the setters, as the import stores them: the third
    // variant keeps a key picture for each.
    for (uint16_t id : {1, 2, 3}) original->Config_Set_SrcData(original->Config_Get_Source(id));
    for (uint16_t id : {1, 2}) original->Config_Set_DestData(original->Config_Get_Destination(id));
    if (original->Config_Get_Reentry(1)) original->Config_Set_ReentryData(original->Config_Get_Reentry(1));
    original->SetModified(0);
    const std::string text = Export(*original);

    auto copy = v.make();
    CSCCfgTextReader reader;
    ASSERT_TRUE(Import(*copy, text, &reader)) << reader.GetError();
    EXPECT_TRUE(reader.GetSkippedLines().empty());
    // Cleared on both sides, so that the modified flag cannot account for a difference in the
    // comparison.
    copy->SetModified(0);
    // Equal text alone would not show a field the export leaves out; the serialized bytes below
    // cover those as well.
    EXPECT_EQ(Export(*copy), text);
    EXPECT_EQ(Saved(*copy), Saved(*original));
  }
}

TEST(CfgTextImport, WhatTheFormatDoesNotCarry) {
  struct Case {
    const char* name;
    // Runs on the model that is exported; the check then gets a second model that has seen nothing
    // but the text.
    std::function<void(CSCCommonCfg&)> build;
    std::function<void(CSCCommonCfg&)> check;  // on the imported model
  } cases[] = {
      {"a 32-character name comes back as its 8-character engineering name",
       [](CSCCommonCfg& m) {
         AddSource(m, 1, "CAM1", {});
         // Only the long name is replaced. The export writes the engineering name CAM1, and the
         // import fills both names from it.
         Set(m.Config_Get_Source(1)->name, std::string(32, 'N'));
       },
       [](CSCCommonCfg& m) { EXPECT_EQ(Get(m.Config_Get_Source(1)->name), "CAM1"); }},
      {"a type-5 component comes back as type 1",
       [](CSCCommonCfg& m) {
         AddLevel(m, 1, "VID", 8, 8);
         // Type 5 has no keyword and is written as KRL, which reads back as type 1.
         AddComponent(m, 1, "NET", 5, 1, 0, 0, 1);
       },
       [](CSCCommonCfg& m) { EXPECT_EQ(V(m.Config_Get_Component(1)->compType), 1); }},
      {"KRL delay 10 comes back as 50", [](CSCCommonCfg& m) { m.GetSystemParamData()->krlDelay = 10; },
       [](CSCCommonCfg& m) { EXPECT_EQ(V(m.GetSystemParamData()->krlDelay), 50); }},
      {"category ids are numbered anew", [](CSCCommonCfg& m) { AddCategory(m, 5, "CAMS"); },
       [](CSCCommonCfg& m) {
         // The CAT line holds no id, so the import counts from 1 and the category stored as 5
         // comes back as 1.
         EXPECT_EQ(V(m.Config_Get_Category(5)), nullptr);
         ASSERT_NE(m.Config_Get_Category(1), nullptr);
       }},
      {"a ~ in a category name comes back as a space", [](CSCCommonCfg& m) { AddCategory(m, 1, "A~B"); },
       [](CSCCommonCfg& m) { EXPECT_EQ(Get(m.Config_Get_Category(1)->name), "A B"); }},
      {"a tieline source on a reentry comes back without its source",
       [](CSCCommonCfg& m) {
         AddLevel(m, 1, "VID", 8, 8);
         AddReentry(m, 1, "LOOP", 9, 9);
         // Source 9 is the source of the reentry, so the export writes the name LOOP.
         AddTielineSource(m, 1, 9, 1, 1, 3);
       },
       [](CSCCommonCfg& m) {
         const auto* t = m.Config_Get_TielineSource(1);
         // The record may be missing or be there with source 0; either way the link to the reentry
         // is gone.
         if (t) {
           EXPECT_EQ(V(t->srcId), 0);
         }
       }},
      {"a salvo group is not written",
       [](CSCCommonCfg& m) {
         p2_salvo_group_data g{};
         g.id = 1;
         Set(g.name, "SV");
         // Stored directly in the model's group records, since the export has no line for groups
         // and the test needs nothing but their presence.
         corvane::cfgrecords::StoreRecord(m.GetSvgInfo(), g);
       },
       [](CSCCommonCfg& m) { EXPECT_EQ(V(m.Config_Get_SalvoGrp(1)), nullptr); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CSystemCtrlConfig_V2 original;
    c.build(original);
    const std::string text = Export(original);
    CSystemCtrlConfig_V2 copy;
    // ASSERT_TRUE ends the whole test at the first failed import, because several checks use
    // records without testing for null.
    ASSERT_TRUE(Import(copy, text));
    c.check(copy);
  }
}
