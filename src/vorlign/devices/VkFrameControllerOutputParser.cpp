/*
 * Turns the raw record of an output card into rail rules, image numbers and port lock-rate texts.
 * Four constant variants hold what differs between card kinds, and each parser class hands its
 * variant and port-word limit up to the shared base, where the reading is done. CreateOutputParser
 * picks the class from the model code and then attaches a copy of the record, which has to happen
 * before any text is asked for. The fiber parsers also feed the SFP base, which pulls its words
 * through ReadCardWord.
 */
#include "vorlign/devices/VkFrameControllerOutputParser.h"

#include "vorlign/core/DeviceVocabulary.h"
#include "vorlign/devices/VkFrameControllerCard.h"
#include "vorlign/devices/VkFrameControllerInputParser.h"

namespace framecontrolleroutputparser {

constexpr size_t kPortStatus = 38;

// A type that is not listed gives 0, here and in the three functions below.
int NormalImage(int t) { return (t == 0 || t == 7) ? 19 : t == 6 ? 20 : t == 12 ? 21 : 0; }
int Image3G(int t) { return t <= 5 ? 30 : (t == 6 || t == 8) ? 75 : t == 9 ? 77 : 0; }
int FiberImage(int t) { return t <= 5 ? 30 : t == 7 ? 75 : 0; }
int Fiber36Image(int t) { return t == 4 ? 32 : t == 9 ? 77 : 0; }

// Rails 1 to 3 are matched by number and every other number falls to the default branch. Type 4,
// for example, gives +5.0V, -5.0V, +28.0V and +12.0V, while type 3 has a name only on rail 3.
FCRailRule NormalRail(int rail, int t) {
  using T = FCRailTest;
  switch (rail) {
    case 1:
      if (t <= 2 || (t >= 6 && t <= 13)) return FCRailRule::Named("+3.3V");
      if (t == 4 || t == 5) return FCRailRule::Named("+5.0V");
      return FCRailRule::Absent(T::False);
    case 2:
      if (t <= 2 || t == 13) return FCRailRule::Named("+5.0V");
      if (t == 4 || t == 5) return FCRailRule::Named("-5.0V");
      if (t == 6 || t == 7 || t == 12) return FCRailRule::Named("+1.2V");
      if (t >= 8 && t <= 11) return FCRailRule::Absent(T::True);
      return FCRailRule::Absent(T::False);
    case 3:
      return FCRailRule::Named("+28.0V");
    default:
      if (t <= 2 || t == 13) return FCRailRule::Named("+4.5V");
      if (t == 4) return FCRailRule::Named("+12.0V");
      if (t >= 5 && t <= 12) return FCRailRule::Absent(T::True);
      return FCRailRule::Absent(T::False);
  }
}

// 3G and fiber output cards follow the same rules.
FCRailRule Rail3G(int rail, int t) {
  switch (rail) {
    case 1:
      return FCRailRule::Named(t >= 6 && t <= 8 ? "+3.3V" : t == 9 ? "+3.3VFA" : "+1.2V");
    case 2:
      return FCRailRule::Named(t == 9 ? "+3.3VFB" : "+2.5V");
    case 3:
      // Type 6 is the one type without a name on this rail, so it must be sorted out before the
      // names are chosen.
      if (t == 6) return FCRailRule::Absent(FCRailTest::Bit);
      return FCRailRule::Named(t == 7 ? "+3.3VF" : t == 8 ? "+1.5V" : t == 9 ? "+2.5V" : "+3.3V");
    default:
      return FCRailRule::Named("+28.0V");
  }
}

FCRailRule Fiber36Rail(int rail, int t) {
  const bool t9 = t == 9;
  switch (rail) {
    case 1:
      return FCRailRule::Named(t9 ? "+3.3VFA" : "+1.2V");
    case 2:
      return FCRailRule::Named(t9 ? "+3.3VFB" : "+2.5V");
    case 3:
      return FCRailRule::Named(t9 ? "+2.5V" : "+3.3V");
    default:
      return FCRailRule::Named(t9 ? "+28V" : "+28.0V");
  }
}

const FCParserVariant kNormal{1,  "Framecontroller_Output_1.0.1", 36,          54,
                              14, OutputBoardTypeNames,           NormalImage, NormalRail};
const FCParserVariant k3G{2, "Framecontroller_Output_1.0.1", 36, 54, 10, Output3GBoardTypeNames, Image3G, Rail3G};
// Shares type names and rail rules with the 3G variant; only the title and the image numbers
// differ, so a change to Rail3G reaches both.
const FCParserVariant kFiber{3,     "Framecontroller_FiberOutput_1.0.1", 36, 54, 10, Output3GBoardTypeNames, FiberImage,
                             Rail3G};
const FCParserVariant kFiber36{4,  "Framecontroller_FiberOutput_1.0.1", 36,           74,
                               10, Output36FiberBoardTypeNames,         Fiber36Image, Fiber36Rail};

// Eight words from offset 38 end just before the word at 54, which limits the text to ports 0 to
// 15.
constexpr int kNormalPortWords = 8;
constexpr int kFiberPortWords = 65;

}  // namespace framecontrolleroutputparser

// The order of the tests is the priority: 0x90 is "Unlocked" although its HD bit is set. Below
// that, bit 3 chooses the rate table, so 0x0A gives "270", 0x06 gives "3G" and 0x0E, with rate 6
// beyond the table, gives "N/A".
std::string IVkFrameControllerOutputParser::GetLockRateText(uint16_t word, bool odd) {
  const uint8_t port = odd ? static_cast<uint8_t>(word >> 8) : static_cast<uint8_t>(word & 0xFF);
  if ((port & 0xC0) == 0x80) return "Unlocked";
  if (port & 0x20) return "BYP";
  if (port & 0x10) return "HD";
  const int rate = port & 0x07;
  if (port & 0x08) {
    static constexpr const char* kRates[] = {"143", "177", "270", "360", "540"};
    return rate < 5 ? kRates[rate] : FC_TEXT_NA;
  }
  return rate == 6 ? "3G" : FC_TEXT_NA;
}

std::string IVkFrameControllerOutputParser::GetPortStatusText(int port) const {
  uint16_t word = 0;
  // Two ports share a word: port 5 reads word 2 at offset 42 and takes its high byte. Negative
  // ports need their own test, because -1 / 2 is 0 and would pass the upper limit.
  if (port < 0 || port / 2 >= portWords_ ||
      !ReadWord(framecontrolleroutputparser::kPortStatus + 2 * static_cast<size_t>(port / 2), word))
    return FC_TEXT_NA;
  return GetLockRateText(word, port % 2 != 0);
}

bool IVkFrameControllerOutputParser::IsAspectChangeSupported() const {
  uint16_t status = 0;
  // The mask drops bit 15, so 0x3000 and 0xB000 both qualify; an unreadable status word counts as
  // unsupported.
  return GetStatusWord(status) && ((status >> 12) & 0x07) == 3;
}

CVkFrameControllerOutputNamorlParser::CVkFrameControllerOutputNamorlParser()
    : IVkFrameControllerOutputParser(framecontrolleroutputparser::kNormal,
                                     framecontrolleroutputparser::kNormalPortWords) {}

CVkFrameControllerOutputNamorlParser::CVkFrameControllerOutputNamorlParser(const FCParserVariant& variant)
    : IVkFrameControllerOutputParser(variant, framecontrolleroutputparser::kNormalPortWords) {}

CVkFrameControllerOutput3GParser::CVkFrameControllerOutput3GParser()
    : CVkFrameControllerOutputNamorlParser(framecontrolleroutputparser::k3G) {}

CVkFrameControllerOutputFiberParser::CVkFrameControllerOutputFiberParser()
    : CVkFrameControllerOutputFiberParser(framecontrolleroutputparser::kFiber, 10, 8) {}

CVkFrameControllerOutputFiberParser::CVkFrameControllerOutputFiberParser(const FCParserVariant& variant,
                                                                         uint16_t firstWord, uint16_t moduleCount)
    : IVkFrameControllerOutputParser(variant, framecontrolleroutputparser::kFiberPortWords) {
  // The SFP base is built without arguments and learns its layout only here. First word 10 lies at
  // record offset 56, and first word 20 of the 36-fiber card at 76.
  SetLayout(firstWord, moduleCount);
}

uint16_t CVkFrameControllerOutputFiberParser::ReadCardWord(int word) const {
  return WordOrZero(FCCardWordOffset(word));
}

CVkFrameControllerOutput36FiberParser::CVkFrameControllerOutput36FiberParser()
    : CVkFrameControllerOutputFiberParser(framecontrolleroutputparser::kFiber36, 20, 18) {}

const CVkFrameControllerOutputParserFactory& CVkFrameControllerOutputParserFactory::Instance() {
  static const CVkFrameControllerOutputParserFactory factory;
  return factory;
}

std::shared_ptr<IVkFrameControllerOutputParser> CVkFrameControllerOutputParserFactory::CreateOutputParser(
    const p2_present_board_data* record) const {
  if (record == nullptr) return nullptr;
  std::shared_ptr<IVkFrameControllerOutputParser> parser;
  // The two fiber models are tested before the 3G bit, so a fiber card stays a fiber card whatever
  // that bit says.
  const uint16_t model = FCRecordWord(*record, FCBoardRecord::kModelCode);
  if (model == 156)
    parser = std::make_shared<CVkFrameControllerOutputFiberParser>();
  else if (model == 316)
    parser = std::make_shared<CVkFrameControllerOutput36FiberParser>();
  else if (IsOutput3GCard(record))
    parser = std::make_shared<CVkFrameControllerOutput3GParser>();
  else
    parser = std::make_shared<CVkFrameControllerOutputNamorlParser>();
  parser->SetRecord(std::make_shared<CVkBoardRecordBuffer>(*record));
  return parser;
}

std::shared_ptr<IVkFrameControllerOutputParser> CreateOutputParser(const p2_present_board_data* record) {
  return CVkFrameControllerOutputParserFactory::Instance().CreateOutputParser(record);
}
