/*
 * Describes the input card layouts as four FCParserVariant rows and chooses the parser for a board
 * record. The factory goes by the record's model code, builds the parser around its row and
 * attaches a new record buffer; later queries in the base class call back into the image and rail
 * functions here. Normal and 3G parsers read port signals as bits of one word, while the fiber
 * parsers use a status word for each channel. A null record yields a null parser, so callers must
 * check the result.
 */
#include "vorlign/devices/VkFrameControllerInputParser.h"

#include <cmath>

#include "vorlign/core/DeviceVocabulary.h"
#include "vorlign/devices/VkFrameControllerCard.h"

namespace {

constexpr size_t kPortSignal = 38;
// This bit counts the other way round from the normal cards' signal bits: a fiber port flag is
// true while it is clear.
constexpr uint16_t kNoSignal = 0x0200;

int NormalImage(int t) { return t == 2 ? 17 : t == 6 ? 16 : t == 7 ? 18 : 0; }
int Image3G(int t) { return t <= 5 ? 29 : (t == 6 || t == 8) ? 74 : t == 9 ? 76 : 0; }
// The fiber row shares its type names with the 3G row but not its images: type 7 gives 74 here and
// 0 in Image3G, while type 6 gives 0 here and 74 there.
int FiberImage(int t) { return t <= 5 ? 29 : t == 7 ? 74 : 0; }
int Fiber36Image(int t) { return t == 4 ? 31 : t == 9 ? 76 : 0; }

// Both kinds of absent rail show "N/A", but the test decides whether AreRailsNormal can pass. Type
// 2 lacks rails 2 and 4 with a True test, so only rails 1 and 3 matter; type 3 has a False test on
// rail 1 and so can never pass.
FCRailRule NormalRail(int rail, int t) {
  using T = FCRailTest;
  switch (rail) {
    case 1:
      if (t <= 2 || t == 6 || t == 7) return FCRailRule::Named("+3.3V");
      if (t == 4 || t == 5 || t == 8) return FCRailRule::Named("+5.0V");
      return FCRailRule::Absent(T::False);
    case 2:
      if (t <= 1) return FCRailRule::Named("+5.0V");
      if (t == 4 || t == 5 || t == 8) return FCRailRule::Named("-5.0V");
      if (t == 2 || t == 6 || t == 7) return FCRailRule::Absent(T::True);
      return FCRailRule::Absent(T::False);
    case 3:
      return FCRailRule::Named("+28.0V");
    default:
      if (t <= 1) return FCRailRule::Named("+4.5V");
      if (t == 2 || (t >= 4 && t <= 8)) return FCRailRule::Absent(T::True);
      return FCRailRule::Absent(T::False);
  }
}

// The 3G and fiber cards share V3 and V4.
FCRailRule Rail3GV3(int t) {
  // Absent fixes only the text here; the rail is still judged by its status bit, 0x40.
  if (t == 6) return FCRailRule::Absent(FCRailTest::Bit);
  return FCRailRule::Named(t == 7 ? "+3.3VF" : t == 8 ? "+1.5V" : t == 9 ? "+2.5V" : "+28.0V");
}

FCRailRule Rail3GV4(int t) {
  return t >= 6 && t <= 9 ? FCRailRule::Named("+28.0V", FCRailTest::Always) : FCRailRule::Absent(FCRailTest::Always);
}

// On 3G and fiber cards rails 2 and 4 are tested as Always, so their bits affect the text but not
// AreRailsNormal, which rests on rails 1 and 3.
FCRailRule Rail3G(int rail, int t) {
  switch (rail) {
    case 1:
      return FCRailRule::Named(t >= 6 && t <= 8 ? "+3.3V" : t == 9 ? "+3.3VFA" : "+2.5V");
    case 2:
      return {t == 6 || t == 8 ? "+2.5V" : t == 9 ? "+3.3VFB" : FC_TEXT_NA, FC_TEXT_ALARM, FCRailTest::Always};
    case 3:
      return Rail3GV3(t);
    default:
      return Rail3GV4(t);
  }
}

FCRailRule FiberRail(int rail, int t) {
  switch (rail) {
    case 1:
      return FCRailRule::Named(t == 9 ? "+3.3VFA" : "+3.3V");
    case 2:
      if (t >= 6 && t <= 8) return FCRailRule::Named("+2.5V", FCRailTest::Always);
      if (t == 9) return FCRailRule::Named("+3.3VFB", FCRailTest::Always);
      return FCRailRule::Absent(FCRailTest::Always);
    case 3:
      return Rail3GV3(t);
    default:
      return Rail3GV4(t);
  }
}

// Rail 2 is tested by its bit here, unlike in FiberRail, so it can make AreRailsNormal fail.
FCRailRule Fiber36Rail(int rail, int t) {
  switch (rail) {
    case 1:
      return FCRailRule::Named(t == 9 ? "+3.3VFA" : "+2.5V");
    case 2:
      return FCRailRule::Named(t == 9 ? "+3.3VFB" : "+3.3V");
    case 3:
      return FCRailRule::Named(t == 9 ? "+2.5V" : "+28.0V");
    default:
      return t == 9 ? FCRailRule{"+28V", "+28V", FCRailTest::Always} : FCRailRule::Absent(FCRailTest::Always);
  }
}

const FCParserVariant kNormal{1, "Framecontroller_Input_1.0.1", 36,          40,
                              9, InputBoardTypeNames,           NormalImage, NormalRail};
// Type 9 has rail rules of its own on these cards, so the type used without a record is 10.
const FCParserVariant k3G{2, "Framecontroller_Input_1.0.1", 36, 40, 10, Input3GBoardTypeNames, Image3G, Rail3G};
// The info word sits at 38 on fiber cards, the offset that holds the port signal word on normal
// and 3G cards.
const FCParserVariant kFiber{
    3, "Framecontroller_FiberInput_1.0.1", 36, 38, 10, Input3GBoardTypeNames, FiberImage, FiberRail};
const FCParserVariant kFiber36{4,  "Framecontroller_FiberInput_1.0.1", 36,           38,
                               10, InputFiber144BoardTypeNames,        Fiber36Image, Fiber36Rail};

}  // namespace

// --- normal and 3G ---------------------------------------------------------------------------------

CVkFrameControllerInputNamorlParser::CVkFrameControllerInputNamorlParser() : IVkFrameControllerInputParser(kNormal) {}

// Lets the 3G parser keep the port signal handling while supplying its own row.
CVkFrameControllerInputNamorlParser::CVkFrameControllerInputNamorlParser(const FCParserVariant& variant)
    : IVkFrameControllerInputParser(variant) {}

bool CVkFrameControllerInputNamorlParser::GetPortFlag(int port) const {
  uint16_t signal = 0;
  // Ports count from 0, one bit each: a signal word of 0x0005 means ports 0 and 2. The range check
  // also keeps the shift within the 16-bit word.
  if (port < 0 || port > 15 || !ReadWord(kPortSignal, signal)) return false;
  return (signal & (1u << port)) != 0;
}

// The port is ignored and the whole word replaced, so value must hold the bits of all 16 ports.
void CVkFrameControllerInputNamorlParser::SetPortSignal(int, uint16_t value) { WriteWord(kPortSignal, value); }

CVkFrameControllerInput3GParser::CVkFrameControllerInput3GParser() : CVkFrameControllerInputNamorlParser(k3G) {}

// --- fiber -----------------------------------------------------------------------------------------

CVkFrameControllerInputFiberParser::CVkFrameControllerInputFiberParser()
    : CVkFrameControllerInputFiberParser(kFiber, 2, 8) {}

// Each module accounts for two ports, so 8 modules accept ports 0 to 15 and the 18 of the 36-fiber
// card accept 0 to 35.
CVkFrameControllerInputFiberParser::CVkFrameControllerInputFiberParser(const FCParserVariant& variant,
                                                                       uint16_t firstWord, uint16_t moduleCount)
    : IVkFrameControllerInputParser(variant) {
  SetLayout(firstWord, moduleCount);
}

uint16_t CVkFrameControllerInputFiberParser::ReadCardWord(int word) const { return WordOrZero(FCCardWordOffset(word)); }

bool CVkFrameControllerInputFiberParser::GetPortFlag(int port) const {
  // The record check matters because a card word reads as 0 without a record, and a status of 0
  // has kNoSignal clear, which would pass for a signal.
  if (port < 0 || port >= 2 * GetModuleCount() || !HasRecord()) return false;
  return (GetChannelStatus(port) & kNoSignal) == 0;
}

void CVkFrameControllerInputFiberParser::SetPortSignal(int port, uint16_t value) {
  if (port < 0 || port >= 2 * GetModuleCount()) return;
  // Overwrites the channel's entire status word, not just the signal bit.
  WriteWord(FCCardWordOffset(GetChannelStatusWord(port)), value);
}

bool CVkFrameControllerInputFiberParser::IsPowerLow(int channel, uint16_t threshold) const {
  const uint16_t raw = GetPowerRaw(channel);
  // A channel with no signal and almost no power is not reported as low. The limit falls between
  // raw 31 (about -25.1) and 32 (about -24.9); raw 0 gives minus infinity and is covered too. With
  // a signal present, only the threshold counts.
  if (!GetPortFlag(channel) && 10.0 * std::log10(raw / 10000.0) < -25.0) return false;
  return raw < threshold;
}

CVkFrameControllerInput36FiberParser::CVkFrameControllerInput36FiberParser()
    : CVkFrameControllerInputFiberParser(kFiber36, 2, 18) {}

// --- creation --------------------------------------------------------------------------------------

const CVkFrameControllerInputParserFactory& CVkFrameControllerInputParserFactory::Instance() {
  static const CVkFrameControllerInputParserFactory factory;
  return factory;
}

std::shared_ptr<IVkFrameControllerInputParser> CVkFrameControllerInputParserFactory::CreateInputParser(
    const p2_present_board_data* record) const {
  if (record == nullptr) return nullptr;
  std::shared_ptr<IVkFrameControllerInputParser> parser;
  const uint16_t model = FCRecordWord(*record, FCBoardRecord::kModelCode);
  // The two fiber model codes are tested first, so IsInput3GCard is asked only about other models,
  // and whatever it declines gets the normal parser.
  if (model == 140)
    parser = std::make_shared<CVkFrameControllerInputFiberParser>();
  else if (model == 280)
    parser = std::make_shared<CVkFrameControllerInput36FiberParser>();
  else if (IsInput3GCard(record))
    parser = std::make_shared<CVkFrameControllerInput3GParser>();
  else
    parser = std::make_shared<CVkFrameControllerInputNamorlParser>();
  // Attached before the parser is handed out, so callers never see it giving its no-record
  // fallbacks.
  parser->SetRecord(std::make_shared<CVkBoardRecordBuffer>(*record));
  return parser;
}

std::shared_ptr<IVkFrameControllerInputParser> CreateInputParser(const p2_present_board_data* record) {
  return CVkFrameControllerInputParserFactory::Instance().CreateInputParser(record);
}
