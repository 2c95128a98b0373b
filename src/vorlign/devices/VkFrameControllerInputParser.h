#pragma once
// The readers of an input card's record: normal, 3G, fiber (8 SFP modules)
// and 36-fiber (18 modules). The model code picks the variant: 140 fiber,
// 280 36-fiber, else bit 15 of the word at offset 40 (3G).
#include <memory>

#include "vorlign/devices/VkFrameControllerIOParser.h"
#include "vorlign/devices/VkFrameControllerSubbaordSFP.h"

class IVkFrameControllerInputParser : public IVkFrameControllerIOParser {
 public:
  // Normal and 3G: the value replaces the port signal word; fiber: the
  // status word of the channel. Given in host order, stored big-endian.
  virtual void SetPortSignal(int port, uint16_t value) = 0;

 protected:
  using IVkFrameControllerIOParser::IVkFrameControllerIOParser;
};

class CVkFrameControllerInputNamorlParser : public IVkFrameControllerInputParser {
 public:
  CVkFrameControllerInputNamorlParser();
  bool GetPortFlag(int port) const override;
  void SetPortSignal(int port, uint16_t value) override;

 protected:
  explicit CVkFrameControllerInputNamorlParser(const FCParserVariant& variant);
};

class CVkFrameControllerInput3GParser : public CVkFrameControllerInputNamorlParser {
 public:
  CVkFrameControllerInput3GParser();
};

class CVkFrameControllerInputFiberParser : public IVkFrameControllerInputParser, public CVkFrameControllerSubbaordSFP {
 public:
  CVkFrameControllerInputFiberParser();
  // Bit 9 of the channel's status word clear.
  bool GetPortFlag(int port) const override;
  void SetPortSignal(int port, uint16_t value) override;
  // A dark channel below -25 dBm is not in alarm.
  bool IsPowerLow(int channel, uint16_t threshold) const override;

 protected:
  CVkFrameControllerInputFiberParser(const FCParserVariant& variant, uint16_t firstWord, uint16_t moduleCount);
  uint16_t ReadCardWord(int word) const override;
};

class CVkFrameControllerInput36FiberParser : public CVkFrameControllerInputFiberParser {
 public:
  CVkFrameControllerInput36FiberParser();
};

// Creates the parsers; holds no state.
class CVkFrameControllerInputParserFactory {
 public:
  static const CVkFrameControllerInputParserFactory& Instance();
  // A parser of the record's variant over a copy of the record; null for null.
  std::shared_ptr<IVkFrameControllerInputParser> CreateInputParser(const p2_present_board_data* record) const;
};

std::shared_ptr<IVkFrameControllerInputParser> CreateInputParser(const p2_present_board_data* record);

// Word index counted from record offset 36 to its offset.
inline constexpr size_t FCCardWordOffset(int word) { return 36 + 2 * static_cast<size_t>(word); }
