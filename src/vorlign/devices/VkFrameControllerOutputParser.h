#pragma once
// The readers of an output card's record: normal, 3G, fiber (8 SFP modules)
// and 36-fiber (18 modules). The model code picks the variant: 156 fiber,
// 316 36-fiber, else bit 15 of the word at offset 54 (3G). Output cards add
// the reclock state of each port and the aspect-ratio capability.
#include <memory>

#include "vorlign/devices/VkFrameControllerIOParser.h"
#include "vorlign/devices/VkFrameControllerSubbaordSFP.h"

class IVkFrameControllerOutputParser : public IVkFrameControllerIOParser {
 public:
  // Output parsers keep no per-port flag.
  bool GetPortFlag(int) const override { return false; }
  // "N/A" without a record or beyond the card's port words.
  virtual std::string GetPortStatusText(int port) const;

  // The lock-rate text of the port byte of a port status word: the high
  // byte for an odd port, the low byte for an even one.
  static std::string GetLockRateText(uint16_t word, bool odd);
  // Bits 12-14 of the status word equal to 3.
  bool IsAspectChangeSupported() const;

 protected:
  IVkFrameControllerOutputParser(const FCParserVariant& variant, int portWords)
      : IVkFrameControllerIOParser(variant), portWords_(portWords) {}

 private:
  int portWords_;  // port status words the text may read
};

class CVkFrameControllerOutputNamorlParser : public IVkFrameControllerOutputParser {
 public:
  CVkFrameControllerOutputNamorlParser();

 protected:
  explicit CVkFrameControllerOutputNamorlParser(const FCParserVariant& variant);
};

class CVkFrameControllerOutput3GParser : public CVkFrameControllerOutputNamorlParser {
 public:
  CVkFrameControllerOutput3GParser();
};

class CVkFrameControllerOutputFiberParser : public IVkFrameControllerOutputParser,
                                            public CVkFrameControllerSubbaordSFP {
 public:
  CVkFrameControllerOutputFiberParser();

 protected:
  CVkFrameControllerOutputFiberParser(const FCParserVariant& variant, uint16_t firstWord, uint16_t moduleCount);
  uint16_t ReadCardWord(int word) const override;
};

class CVkFrameControllerOutput36FiberParser : public CVkFrameControllerOutputFiberParser {
 public:
  CVkFrameControllerOutput36FiberParser();
};

// Creates the parsers; holds no state.
class CVkFrameControllerOutputParserFactory {
 public:
  static const CVkFrameControllerOutputParserFactory& Instance();
  // A parser of the record's variant over a copy of the record; null for null.
  std::shared_ptr<IVkFrameControllerOutputParser> CreateOutputParser(const p2_present_board_data* record) const;
};

std::shared_ptr<IVkFrameControllerOutputParser> CreateOutputParser(const p2_present_board_data* record);
