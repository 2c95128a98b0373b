// The readers of input and output card records: variant choice, type names,
// image types, rails, port signals and reclock states, the SFP modules of
// fiber cards, and how a card keeps or replaces its parser.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "FrameControllerTestSupport.h"
#include "vkshared/SfpVendorCrc.h"
#include "vorlign/devices/VkFrameControllerInputParser.h"
#include "vorlign/devices/VkFrameControllerOutputParser.h"

using namespace fctest;

namespace {

// Picks the factory and the card kind, so that one table can hold input and output cases.
enum Side { In, Out };

// A record of the side's card: model code and words {offset, value}.
p2_present_board_data CardSideRecord(Side side, uint16_t model, std::vector<std::pair<size_t, uint16_t>> words) {
  Card c;
  // Kind 1 marks an input card and kind 2 an output card in the record.
  c.kind = side == In ? 1 : 2;
  c.model = model;
  c.words = std::move(words);
  return AsRecord(CardRecord(c));
}

// Both factories return the same interface, which lets the table tests treat the sides alike.
std::shared_ptr<IVkFrameControllerIOParser> Parser(Side side, const p2_present_board_data& record) {
  if (side == In) return CreateInputParser(&record);
  return CreateOutputParser(&record);
}

}  // namespace

// The model code is looked at first: input 140 and 280, and output 156 and 316, are fiber cards
// whatever the 3G bit says. For the other models here, bit 15 of the info word chooses between
// kinds 1 and 2. That word is at offset 40 for inputs and 54 for outputs, so the last case, with
// its bit at 40 on an output card, stays kind 1.
TEST(FrameCardParsers, VariantByModelCodeAnd3GBit) {
  struct {
    Side side;
    uint16_t model;
    size_t word3G;
    uint16_t value;
    int kind;
    const char* bdx;
  } cases[] = {
      {In, 30, 40, 0x0000, 1, "Framecontroller_Input_1.0.1"},
      {In, 30, 40, 0x8000, 2, "Framecontroller_Input_1.0.1"},
      {In, 140, 40, 0x8000, 3, "Framecontroller_FiberInput_1.0.1"},
      {In, 280, 40, 0x0000, 4, "Framecontroller_FiberInput_1.0.1"},
      {In, 156, 40, 0x0000, 1, "Framecontroller_Input_1.0.1"},
      {Out, 44, 54, 0x0000, 1, "Framecontroller_Output_1.0.1"},
      {Out, 44, 54, 0x8000, 2, "Framecontroller_Output_1.0.1"},
      {Out, 156, 54, 0x0000, 3, "Framecontroller_FiberOutput_1.0.1"},
      {Out, 316, 54, 0x8000, 4, "Framecontroller_FiberOutput_1.0.1"},
      {Out, 140, 40, 0x8000, 1, "Framecontroller_Output_1.0.1"},
  };
  for (const auto& k : cases) {
    auto parser = Parser(k.side, CardSideRecord(k.side, k.model, {{k.word3G, k.value}}));
    ASSERT_NE(parser, nullptr);
    EXPECT_EQ(parser->GetParserKind(), k.kind) << k.model << " " << k.value;
    EXPECT_EQ(parser->GetBDXType(), k.bdx) << k.model;
  }
  // Without a record there is no model to choose by, so the factories return null and a caller has
  // to check for it.
  EXPECT_EQ(CreateInputParser(nullptr), nullptr);
  EXPECT_EQ(CreateOutputParser(nullptr), nullptr);
}

// The type is a small number whose meaning depends on the variant: 8 is "A/D input" on a normal
// input and "3G+ Demux" on a 3G one. A known name can still have image 0, as "HD->SD" does, so
// name and image are checked apart.
TEST(FrameCardParsers, TypeNamesAndImageTypes) {
  struct {
    Side side;
    uint16_t model;
    uint16_t info3G;  // at 40 (input) or 54 (output)
    uint16_t type;
    const char* name;
    int image;
  } cases[] = {
      {In, 30, 0, 2, "Fiber", 17},
      {In, 30, 0, 6, "MultiRate", 16},
      {In, 30, 0, 7, "Fiber Exp", 18},
      {In, 30, 0, 8, "A/D input", 0},
      {In, 30, 0, 12, "Unknown", 0},
      {In, 30, 0x8000, 0, "3G BNC", 29},
      {In, 30, 0x8000, 4, "Bri144NE", 29},
      {In, 30, 0x8000, 8, "3G+ Demux", 74},
      {In, 30, 0x8000, 9, "3G+ 96KX", 76},
      {In, 30, 0x8000, 10, "Unknown", 0},
      {In, 140, 0, 3, "3GEx Fiber", 29},
      {In, 140, 0, 7, "3G+ Fiber", 74},
      {In, 140, 0, 6, "3G+ BNC", 0},
      {In, 280, 0, 4, "3G Fiber 96KX", 31},
      {In, 280, 0, 9, "3G+ Fiber 96KX", 76},
      {In, 280, 0, 0, "Unknown", 0},
      {Out, 44, 0, 0, "HD output", 19},
      {Out, 44, 0, 7, "MR basic", 19},
      {Out, 44, 0, 6, "MR W/rck", 20},
      {Out, 44, 0, 12, "MR SD", 21},
      {Out, 44, 0, 13, "HD->SD", 0},
      {Out, 44, 0, 14, "Unknown", 0},
      {Out, 44, 0x8000, 3, "3GEx*Fiber", 30},
      {Out, 44, 0x8000, 8, "3G+ Mux", 75},
      {Out, 44, 0x8000, 9, "3G+ 96KX", 77},
      {Out, 156, 0, 5, "3G Mux", 30},
      {Out, 156, 0, 7, "3G+ Fiber", 75},
      {Out, 316, 0, 4, "3G Fiber 96KX", 32},
      {Out, 316, 0, 9, "3G+ Fiber 96KX", 77},
      {Out, 316, 0, 5, "Unknown", 0},
  };
  // The info word decides the variant, and the word at offset 36 then supplies the type within it.
  for (const auto& k : cases) {
    auto parser =
        Parser(k.side, CardSideRecord(k.side, k.model, {{size_t(k.side == In ? 40 : 54), k.info3G}, {36, k.type}}));
    EXPECT_EQ(parser->GetBoardType(), k.type);
    EXPECT_EQ(parser->GetBoardTypeName(), k.name) << k.model << " type " << k.type;
    EXPECT_EQ(parser->GetImageType(), k.image) << k.model << " type " << k.type;
  }
}

// The low four bits of the status word are the card type; bits 4 to 7 belong to V1 to V4. In
// 0x00D0 the type is 0 and bit 5 is clear, so V2 reads "Alarm" while the other three bits are set.
TEST(FrameCardParsers, RailTextsAndTests) {
  struct {
    Side side;
    uint16_t model;
    uint16_t info3G;
    uint16_t status;
    // Text and test are listed separately because they need not agree. "N/A" goes with true or
    // false depending on type and variant, and some rails pass their test while the text says
    // "Alarm".
    const char* texts[4];
    bool normal[4];
  } cases[] = {
      // Normal input, type 3: V1 absent and failing, V3 by its bit.
      {In, 30, 0, 0x00F3, {"N/A", "N/A", "+28.0V", "N/A"}, {false, false, true, false}},
      {In, 30, 0, 0x0003, {"N/A", "N/A", "Alarm", "N/A"}, {false, false, false, false}},
      {In, 30, 0, 0x00F0, {"+3.3V", "+5.0V", "+28.0V", "+4.5V"}, {true, true, true, true}},
      {In, 30, 0, 0x0004, {"Alarm", "Alarm", "Alarm", "N/A"}, {false, false, false, true}},
      {In, 30, 0, 0x0006, {"Alarm", "N/A", "Alarm", "N/A"}, {false, true, false, true}},
      // 3G input, type 0 with V2's bit clear: "Alarm" although its test holds.
      {In, 30, 0x8000, 0x00D0, {"+2.5V", "Alarm", "+28.0V", "N/A"}, {true, true, true, true}},
      {In, 30, 0x8000, 0x00F6, {"+3.3V", "+2.5V", "N/A", "+28.0V"}, {true, true, true, true}},
      {In, 30, 0x8000, 0x0079, {"+3.3VFA", "+3.3VFB", "+2.5V", "Alarm"}, {true, true, true, true}},
      {In, 30, 0x8000, 0x0000, {"Alarm", "Alarm", "Alarm", "N/A"}, {false, true, false, true}},
      {In, 140, 0, 0x00F9, {"+3.3VFA", "+3.3VFB", "+2.5V", "+28.0V"}, {true, true, true, true}},
      {In, 140, 0, 0x0000, {"Alarm", "N/A", "Alarm", "N/A"}, {false, true, false, true}},
      {In, 140, 0, 0x0017, {"+3.3V", "Alarm", "Alarm", "Alarm"}, {true, true, false, true}},
      {In, 280, 0, 0x0009, {"Alarm", "Alarm", "Alarm", "+28V"}, {false, false, false, true}},
      {In, 280, 0, 0x00F4, {"+2.5V", "+3.3V", "+28.0V", "N/A"}, {true, true, true, true}},
      // Normal output.
      {Out, 44, 0, 0x00FD, {"+3.3V", "+5.0V", "+28.0V", "+4.5V"}, {true, true, true, true}},
      {Out, 44, 0, 0x0004, {"Alarm", "Alarm", "Alarm", "Alarm"}, {false, false, false, false}},
      {Out, 44, 0, 0x0009, {"Alarm", "N/A", "Alarm", "N/A"}, {false, true, false, true}},
      {Out, 44, 0, 0x00FE, {"N/A", "N/A", "+28.0V", "N/A"}, {false, false, true, false}},
      {Out, 44, 0, 0x00FC, {"+3.3V", "+1.2V", "+28.0V", "N/A"}, {true, true, true, true}},
      // 3G and fiber outputs share their rules; 36-fiber type 9 shows "+28V".
      {Out, 44, 0x8000, 0x00F0, {"+1.2V", "+2.5V", "+3.3V", "+28.0V"}, {true, true, true, true}},
      {Out, 156, 0, 0x00F6, {"+3.3V", "+2.5V", "N/A", "+28.0V"}, {true, true, true, true}},
      {Out, 156, 0, 0x0009, {"Alarm", "Alarm", "Alarm", "Alarm"}, {false, false, false, false}},
      {Out, 316, 0, 0x0089, {"Alarm", "Alarm", "Alarm", "+28V"}, {false, false, false, true}},
      {Out, 316, 0, 0x00F0, {"+1.2V", "+2.5V", "+3.3V", "+28.0V"}, {true, true, true, true}},
  };
  for (const auto& k : cases) {
    auto p =
        Parser(k.side, CardSideRecord(k.side, k.model, {{size_t(k.side == In ? 40 : 54), k.info3G}, {36, k.status}}));
    const std::string texts[] = {p->GetRail1Text(), p->GetRail2Text(), p->GetRail3Text(), p->GetRail4Text()};
    const bool normal[] = {p->IsRail1Normal(), p->IsRail2Normal(), p->IsRail3Normal(), p->IsRail4Normal()};
    for (int r = 0; r < 4; ++r) {
      EXPECT_EQ(texts[r], k.texts[r]) << k.model << " status " << std::hex << k.status << " V" << r + 1;
      EXPECT_EQ(normal[r], k.normal[r]) << k.model << " status " << std::hex << k.status << " V" << r + 1;
    }
    // The summary is the four tests joined by and. It follows the tests and not the texts, so a
    // card can show "Alarm" on one rail and still count as normal.
    EXPECT_EQ(p->AreRailsNormal(), k.normal[0] && k.normal[1] && k.normal[2] && k.normal[3]);
  }
}

// Parsers made directly, without the factory, hold no record. Reads must then give defaults and
// writes must report failure.
TEST(FrameCardParsers, WithoutARecord) {
  std::shared_ptr<IVkFrameControllerIOParser> parsers[] = {std::make_shared<CVkFrameControllerInputNamorlParser>(),
                                                           std::make_shared<CVkFrameControllerInput3GParser>(),
                                                           std::make_shared<CVkFrameControllerInputFiberParser>(),
                                                           std::make_shared<CVkFrameControllerInput36FiberParser>(),
                                                           std::make_shared<CVkFrameControllerOutputNamorlParser>(),
                                                           std::make_shared<CVkFrameControllerOutput3GParser>(),
                                                           std::make_shared<CVkFrameControllerOutputFiberParser>(),
                                                           std::make_shared<CVkFrameControllerOutput36FiberParser>()};
  // The type each class falls back to, in the order of the list above. These are numbers without a
  // name in the variant's table, so the name reads "Unknown" and the image is 0.
  const uint16_t types[] = {9, 10, 10, 10, 14, 10, 10, 10};
  // 3G and fiber inputs hold V2 and V4 whatever the record.
  const bool always[] = {false, true, true, false, false, false, false, false};
  for (size_t i = 0; i < std::size(parsers); ++i) {
    auto& p = *parsers[i];
    // A marker value: a failed read has to leave the caller's word alone.
    uint16_t word = 0x1234;
    EXPECT_FALSE(p.GetStatusWord(word));
    EXPECT_FALSE(p.SetStatusWord(1));
    EXPECT_EQ(word, 0x1234);
    EXPECT_EQ(p.GetBoardType(), types[i]);
    EXPECT_EQ(p.GetBoardTypeName(), "Unknown");
    EXPECT_EQ(p.GetImageType(), 0);
    EXPECT_EQ(p.GetErrorCount(), 0);
    EXPECT_EQ(p.GetRail1Text(), "N/A");
    EXPECT_EQ(p.GetRail4Text(), "N/A");
    EXPECT_FALSE(p.IsRail1Normal());
    // The rail texts say "N/A" for every parser here, yet the test of V2 still depends on the
    // variant.
    EXPECT_EQ(p.IsRail2Normal(), always[i]) << i;
    EXPECT_FALSE(p.IsPortA());
    EXPECT_EQ(p.GetRevision(), 0);
    EXPECT_FALSE(p.GetPortFlag(0));
  }
  CVkFrameControllerOutputFiberParser fiber;
  EXPECT_EQ(fiber.GetPortStatusText(0), "N/A");
  EXPECT_EQ(fiber.GetVendorCode(0), 0);
  EXPECT_FALSE(fiber.IsAspectChangeSupported());
}

// The first record is a temporary that is gone once the parser is made, so the reads below rely on
// the parser having its own copy.
TEST(FrameCardParsers, PortStatusBytesOfOutputs) {
  // Port p reads word 38 + 2 x (p / 2): the low byte for even ports.
  auto normal = CreateOutputParser(
      std::make_unique<p2_present_board_data>(CardSideRecord(Out, 44, {{42, 0x0B80}, {44, 0x2806}, {46, 0x0E10}}))
          .get());
  // Port 4 reads the word at 38 + 2 x 2 = 42, low byte 0x80: unlocked. Port 5 takes the high byte
  // 0x0B of the same word: 360. Ports 6 and 7 share offset 44, and 8 and 9 share 46. Ports -1 and
  // 16 are outside the card.
  struct {
    int port;
    const char* text;
  } cases[] = {{4, "Unlocked"}, {5, "360"}, {6, "3G"},   {7, "BYP"},  {8, "HD"},
               {9, "N/A"},      {0, "N/A"}, {16, "N/A"}, {15, "N/A"}, {-1, "N/A"}};
  for (const auto& k : cases) EXPECT_EQ(normal->GetPortStatusText(k.port), k.text) << k.port;
  // 0x88 rate 0 with bit 3 but bit 7 without bit 6: unlocked; 0xC8: locked at 143.
  EXPECT_EQ(IVkFrameControllerOutputParser::GetLockRateText(0x0088, false), "Unlocked");
  // The flag chooses the high byte. In a locked byte the low three bits give the rate: 0 is 143, 3
  // is 360, 4 is 540, and 5 has no text.
  EXPECT_EQ(IVkFrameControllerOutputParser::GetLockRateText(0xC800, true), "143");
  EXPECT_EQ(IVkFrameControllerOutputParser::GetLockRateText(0x000C, false), "540");
  EXPECT_EQ(IVkFrameControllerOutputParser::GetLockRateText(0x000D, false), "N/A");

  const auto record36 = CardSideRecord(Out, 316, {{58, 0x0A09}, {166, 0x0800}});
  auto fiber36 = CreateOutputParser(&record36);
  // Port 20 reads 38 + 2 x 10 = 58, where the low byte 0x09 gives 177 and the high byte 0x0A, for
  // port 21, gives 270.
  EXPECT_EQ(fiber36->GetPortStatusText(20), "177") << "word at offset 58";
  EXPECT_EQ(fiber36->GetPortStatusText(21), "270");
  // Port 129 reads 38 + 2 x 64 = 166 and takes its high byte 0x08. Port 130 would be the next word
  // and is refused.
  EXPECT_EQ(fiber36->GetPortStatusText(129), "143") << "p / 2 of 64 still read";
  EXPECT_EQ(fiber36->GetPortStatusText(130), "N/A");
}

// Bits 12 to 14 must equal 3. 0xB005 qualifies because bit 15 and the type in the low bits are
// left out of the comparison, while 0x7000 gives 7 and fails although both bits of the 3 are set.
TEST(FrameCardParsers, AspectChangeOnlyForThree) {
  struct {
    uint16_t status;
    bool supported;
  } cases[] = {{0x3000, true}, {0x7000, false}, {0x1000, false}, {0xB005, true}, {0x0000, false}};
  for (const auto& k : cases) {
    const auto record = CardSideRecord(Out, 44, {{36, k.status}});
    EXPECT_EQ(CreateOutputParser(&record)->IsAspectChangeSupported(), k.supported) << std::hex << k.status;
  }
}

TEST(FrameCardParsers, PortSignalsOfInputs) {
  // 0x8005 sets bits 0, 2 and 15, one bit for each port on a normal input card.
  const auto record = CardSideRecord(In, 30, {{38, 0x8005}});
  auto normal = CreateInputParser(&record);
  EXPECT_TRUE(normal->GetPortFlag(0));
  EXPECT_FALSE(normal->GetPortFlag(1));
  EXPECT_TRUE(normal->GetPortFlag(2));
  EXPECT_TRUE(normal->GetPortFlag(15));
  EXPECT_FALSE(normal->GetPortFlag(16));
  normal->SetPortSignal(7, 0x0002);  // the whole word, the port unused
  EXPECT_FALSE(normal->GetPortFlag(0));
  EXPECT_TRUE(normal->GetPortFlag(1));
  EXPECT_EQ(normal->GetRecord()->Copy().bytes[38], 0x00) << "stored big-endian";
  EXPECT_EQ(normal->GetRecord()->Copy().bytes[39], 0x02);

  // Fiber: channel 3 is module 1's second channel, status at word 2 + 7 + 6.
  const auto fiberRecord = CardSideRecord(In, 140, {{36 + 2 * 15, 0x0200}});
  // The factory returns the general interface; the cast also confirms that model 140 got the fiber
  // parser.
  auto fiber = std::dynamic_pointer_cast<CVkFrameControllerInputFiberParser>(CreateInputParser(&fiberRecord));
  ASSERT_NE(fiber, nullptr);
  // On fiber cards the sense is reversed: 0x0200 in the channel's status word means no signal.
  // Channel 2, whose status has that bit clear, therefore reads as true.
  EXPECT_FALSE(fiber->GetPortFlag(3));
  EXPECT_TRUE(fiber->GetPortFlag(2));
  EXPECT_FALSE(fiber->GetPortFlag(16)) << "beyond the card's 16 channels";
  // Replaces the status word of channel 3 alone, at 36 + 2 x 15 = 66. The new value has the
  // no-signal bit clear, so the flag turns true.
  fiber->SetPortSignal(3, 0x0001);
  EXPECT_TRUE(fiber->GetPortFlag(3));
  EXPECT_EQ(fiber->GetRecord()->Word(66), 0x0001);
}

TEST(FrameCardParsers, SFPValuesOfFiberCards) {
  // Input fiber module 1 from offset 54: vendor, temperature, voltage, then
  // power and status of channels 2 and 3.
  const auto record = CardSideRecord(In, 140,
                                     {{54, 0xD256},
                                      {56, 0xFF80},
                                      {58, 33000},
                                      {60, 0},
                                      {62, 0},
                                      {64, 1},
                                      {66, 0},
                                      {40, 0x1234},
                                      {42, 0x1A80},
                                      {46, 10000},
                                      {48, 0x0200},
                                      {50, 20},
                                      {52, 0x0200}});
  // Modules start at word 2 and take seven words each, counted from offset 36. Module 0 is at 36 +
  // 2 x 2 = 40 and module 1 at 36 + 2 x 9 = 54.
  auto p = std::dynamic_pointer_cast<CVkFrameControllerInputFiberParser>(CreateInputParser(&record));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->GetFirstWord(), 2);
  EXPECT_EQ(p->GetModuleCount(), 8);
  EXPECT_EQ(p->GetModuleWord(1), 9);
  EXPECT_EQ(p->GetVendorCode(1), 0xD256);
  EXPECT_EQ(p->GetVendorCrc(0), 0x1234);
  EXPECT_FALSE(IsValidSfpVendorCrc(p->GetSFPVenderKey(1)));
  EXPECT_FALSE(IsValidSfpVendorCrc(0xFFFF));
  EXPECT_TRUE(IsValidSfpVendorCrc(0x1234));
  EXPECT_EQ(p->GetSFPTemperature(1), 0) << "-0.5 degrees truncated toward zero";
  // Temperatures are signed, in steps of 1/256 degree: 0x1A80 is 6784, and 6784 / 256 = 26.5, cut
  // to 26.
  EXPECT_EQ(p->GetSFPTemperature(0), 26);
  // The raw value counts 0.0001 V, so 33000 is 3.3 V.
  EXPECT_DOUBLE_EQ(p->GetSFPVoltage(1), 3.3);
  // A raw power of 0 has no logarithm and gets a text of its own. For the others the raw value
  // counts 0.0001 mW: 1 gives 10 x log10(0.0001) = -40 dBm, and 10000 is 1 mW, which is 0 dBm.
  EXPECT_EQ(p->GetSFPPowerText(2), "<-40 dBm");
  EXPECT_EQ(p->GetSFPPowerText(3), "-40.00 dBm");
  EXPECT_EQ(p->GetSFPPowerText(0), "0.00 dBm");
  EXPECT_EQ(p->GetVendorCode(8), 0) << "beyond the modules";

  // Thresholds: temperature signed, the others unsigned.
  EXPECT_FALSE(p->IsTemperatureHigh(1, 0x0100));
  // As a signed value 0xFF80 is -128: not above 256 in the check before, but above -256 here. Read
  // as unsigned it would have passed the first threshold too.
  EXPECT_TRUE(p->IsTemperatureHigh(1, 0xFF00)) << "-0.5 above -1";
  EXPECT_TRUE(p->IsVoltageHigh(1, 32000));
  EXPECT_TRUE(p->IsVoltageLow(1, 34000));
  EXPECT_TRUE(p->IsPowerHigh(0, 9999));

  // A dark channel below -25 dBm is not low; with light it is.
  EXPECT_FALSE(p->IsPowerLow(1, 100)) << "raw 20 without signal";
  // Clearing the status word removes the no-signal bit. Raw 20 is about -27 dBm, under the -25 dBm
  // limit, so the signal decides whether it counts as low.
  p->SetPortSignal(1, 0x0000);
  EXPECT_TRUE(p->IsPowerLow(1, 100)) << "raw 20 with signal";
  // Channel 0 has its no-signal bit set as well, but its raw 10000 is far above the threshold.
  EXPECT_FALSE(p->IsPowerLow(0, 100));

  // Outputs: modules from word 10 (fiber) and 20 (36-fiber); their power
  // tests ignore the signal.
  const auto out = CardSideRecord(Out, 156, {{56, 0x4321}, {62, 20}});
  auto o = std::dynamic_pointer_cast<CVkFrameControllerOutputFiberParser>(CreateOutputParser(&out));
  ASSERT_NE(o, nullptr);
  // Word 10 counted from offset 36 is 36 + 2 x 10 = 56; the power of the first channel follows
  // three words later, at 62.
  EXPECT_EQ(o->GetVendorCode(0), 0x4321);
  EXPECT_TRUE(o->IsPowerLow(0, 100));
  // Modules start at 36 + 2 x 20 = 76 and are 14 bytes apart, so this sets the vendor word of
  // module 17, the last of 18. The word at 74 carries the revision in its high byte, 0x0A = 10,
  // and the temperature in its low byte, 0x23 = 35.
  const auto out36 = CardSideRecord(Out, 316, {{76 + 14 * 17, 0x5555}, {74, 0x0A23}});
  auto o36 = std::dynamic_pointer_cast<CVkFrameControllerOutputFiberParser>(CreateOutputParser(&out36));
  ASSERT_NE(o36, nullptr);
  EXPECT_EQ(o36->GetModuleCount(), 18);
  EXPECT_EQ(o36->GetVendorCode(17), 0x5555);
  EXPECT_EQ(o36->GetRevision(), 10);
  EXPECT_EQ(o36->GetTemperature(), 35);
}

TEST(FrameCardParsers, AlarmFlagsRaiseOnce) {
  // The flags live in the parser itself and need no record. They are kept by alarm kind and then
  // by channel.
  CVkFrameControllerInputFiberParser p;
  EXPECT_FALSE(p.GetSFPAlarmFlag(IVkFrameControllerIOParser::SFP_ALARM_POWER_LOW, 5));
  p.SetSFPAlarmFlag(IVkFrameControllerIOParser::SFP_ALARM_POWER_LOW, 5, true);
  EXPECT_TRUE(p.GetSFPAlarmFlag(IVkFrameControllerIOParser::SFP_ALARM_POWER_LOW, 5));
  EXPECT_FALSE(p.GetSFPAlarmFlag(IVkFrameControllerIOParser::SFP_ALARM_POWER_HIGH, 5)) << "maps are separate";
  // A kind without a map reads as false, and the write below must do nothing.
  EXPECT_FALSE(p.GetSFPAlarmFlag(9, 5));
  p.SetSFPAlarmFlag(9, 5, true);  // no such map: ignored
}

TEST(FrameCardParsers, CardsDecodeThroughTheirParser) {
  auto input = std::make_shared<CVkFrameControllerInput>();
  input->SetBoardNumber(3);
  // Word 6 counts the ports before the card and word 10 its own, so 32 and 16 give inputs 33 to
  // 48. In 0x8A23, bit 15 is the 3G bit, the rest of the high byte is revision 10 and the low byte
  // is 35 degrees. 0x00F1 is type 1 with all four rail bits set.
  input->SetBoardData(CardSideRecord(In, 30, {{6, 32}, {10, 16}, {36, 0x00F1}, {40, 0x8A23}, {20, 7}}));
  EXPECT_EQ(input->GetParserKind(), 2);
  EXPECT_EQ(input->GetParserVariant(), 2);
  EXPECT_EQ(input->GetBDXType(), "Framecontroller_Input_1.0.1");
  EXPECT_EQ(input->GetFirstInput(), 33);
  EXPECT_EQ(input->GetLastInput(), 48);
  EXPECT_EQ(input->GetBoardName(), "Input 3[3GEx*BNC][Inputs:33-48]");
  std::string version;
  EXPECT_TRUE(input->GetVersionInfo(version, 0));
  EXPECT_EQ(version, "10.0");
  EXPECT_EQ(input->GetTemperature(), 35);
  EXPECT_EQ(input->GetErrorCount(), 7);
  EXPECT_TRUE(input->IsPortA());
  EXPECT_EQ(input->GetImageType(), 29);
  // The new word differs in bit 15 alone. That bit clear means port A, so IsPortA turns false
  // while type and rails stay as they were.
  EXPECT_TRUE(input->SetBoardStatus(0x80F1));
  uint16_t word = 0;
  EXPECT_TRUE(input->GetBoardStatus(word));
  EXPECT_EQ(word, 0x80F1);
  EXPECT_FALSE(input->IsPortA());
  EXPECT_EQ(input->GetBoardData()->bytes[36], 0x80) << "the card's own record follows";

  // A normal card: bit 15 of the info word still leaves revision 10; an
  // unknown type names the card by number only.
  input->SetBoardData(CardSideRecord(In, 30, {{36, 0x000C}, {40, 0x0A23}}));
  EXPECT_EQ(input->GetParserKind(), 1);
  EXPECT_EQ(input->GetBoardName(), "Input 3");
  EXPECT_TRUE(input->GetVersionInfo(version, 0));
  EXPECT_EQ(version, "10.0");

  auto output = std::make_shared<CVkFrameControllerOutput>();
  output->SetBoardNumber(2);
  // 0x300D serves two checks: type 13 gives "HD->SD" and bits 12 to 14 hold the 3 of an aspect
  // change. Port 1 reads the high byte of the word at 38, 0x08, hence 143.
  output->SetBoardData(CardSideRecord(Out, 44, {{8, 16}, {12, 16}, {36, 0x300D}, {38, 0x0800}}));
  EXPECT_EQ(output->GetBoardName(), "Output 2[HD->SD][Outputs:17-32]");
  EXPECT_EQ(output->GetPortStatusText(1), "143");
  EXPECT_TRUE(output->IsAspectChangeSupported());
  output->SetBoardData(CardSideRecord(Out, 44, {{36, 0x000E}}));
  EXPECT_EQ(output->GetBoardName(), "Output 2");
}

TEST(FrameCardParsers, NewModelReplacesTheParserAndDropsThePane) {
  vktest::FakeDeviceServices services;
  // Puts the fake services in place for this scope, so that panes can be made without a user
  // interface and counted.
  vktest::ScopedDeviceServices scope(services);
  auto card = std::make_shared<CVkFrameControllerInput>();
  card->SetBoardData(CardSideRecord(In, 140, {}));
  auto fiber = card->GetParser();
  ASSERT_NE(fiber, nullptr);
  EXPECT_EQ(fiber->GetParserKind(), 3);
  // The pane is made on first request and then reused. Its type comes from the parser, so it has
  // to go when the parser's kind changes.
  auto pane = card->GetBDXPane();
  ASSERT_NE(pane, nullptr);
  EXPECT_EQ(vktest::FakeDeviceServices::Pane(*pane).type, "Framecontroller_FiberInput_1.0.1");

  card->SetBoardData(CardSideRecord(In, 140, {{36, 0x0007}}));
  EXPECT_EQ(card->GetParser(), fiber) << "same kind: the parser is kept";
  EXPECT_EQ(card->GetBDXPane(), pane);
  EXPECT_EQ(fiber->GetBoardType(), 7) << "and reads the new record";

  card->SetBoardData(CardSideRecord(In, 280, {{36, 0x0004}}));
  auto fiber36 = card->GetParser();
  EXPECT_EQ(fiber36->GetParserKind(), 4);
  EXPECT_NE(card->GetBDXPane(), pane) << "the pane was dropped";
  // Two so far: the first fiber pane and the 36-fiber one. Asking again after the record of the
  // same kind made none.
  EXPECT_EQ(services.created.load(), 2);
  EXPECT_EQ(fiber->GetParserKind(), 3) << "a reader's old parser lives on";

  card->SetBoardData(CardSideRecord(In, 140, {}));
  EXPECT_EQ(card->GetParserKind(), 3);
  EXPECT_NE(card->GetParser(), fiber) << "a new one, not the first";
  (void)card->GetBDXPane();
  // A new record drops the old pane but makes none itself; the third exists because the line above
  // asked for it.
  EXPECT_EQ(services.created.load(), 3);

  auto output = std::make_shared<CVkFrameControllerOutput>();
  output->SetBoardData(CardSideRecord(Out, 44, {}));
  // The model stays 44, but the 3G bit changes the kind, and that alone replaces the parser.
  output->SetBoardData(CardSideRecord(Out, 44, {{54, 0x8000}}));
  EXPECT_EQ(output->GetParserKind(), 2);
  EXPECT_EQ(output->GetBDXType(), "Framecontroller_Output_1.0.1");
}

// Records arrive on one thread while another reads through the parser.
TEST(FrameCardParsers, CardsReDecodedWhileRead) {
  // The card gets a record before the reader starts, so the first pass already finds a parser.
  auto card = std::make_shared<CVkFrameControllerInput>();
  card->SetBoardData(CardSideRecord(In, 140, {}));
  std::atomic<bool> stop{false};
  std::thread reader([&] {
    while (!stop.load()) {
      // The shared pointer keeps this parser alive through the pass even if the other thread
      // replaces it meanwhile. The cast is tested because a parser of a normal card may come back
      // here, which has no modules.
      auto parser = card->GetParser();
      if (auto sfp = std::dynamic_pointer_cast<CVkFrameControllerSubbaordSFP>(parser)) (void)sfp->GetSFPPowerText(1);
      (void)card->GetBoardName();
      (void)card->GetRail2Text();
      (void)card->GetPortFlag(3);
    }
  });
  // Three models in turn make each new record change the kind, so the parser is replaced on every
  // pass of the loop.
  const uint16_t models[] = {140, 280, 30};
  for (int i = 0; i < 600; ++i) {
    card->SetBoardData(CardSideRecord(In, models[i % 3], {{36, static_cast<uint16_t>(i & 0xFF)}, {46, 20}}));
    card->SetPortSignal(1, static_cast<uint16_t>(i));
  }
  // The flag has to be set before the join, or the reader would loop on and the join would never
  // return.
  stop = true;
  reader.join();
  // The last pass has i = 599, and 599 % 3 = 2 picks model 30 without a 3G bit, which is kind 1.
  EXPECT_EQ(card->GetParserKind(), 1);
}
