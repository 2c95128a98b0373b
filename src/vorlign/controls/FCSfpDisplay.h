#pragma once
// How the card pages show an SFP module and its two channels, read by the
// status pages' signal rows and the SFP pages alike: the module text of a
// channel ("3 L", "3 R"), its power text and colour from the vendor table,
// and the columns of an SFP page row with their alarms. Plain C++: the hosts
// turn the texts into the dialogs' own.
#include <cstdint>
#include <memory>
#include <string>

#include "vkshared/ColorRef.h"
#include "vorlign/devices/VkFrameControllerInputParser.h"
#include "vorlign/devices/VkFrameControllerOutputParser.h"

class CVkFrameControllerIOCard;
class CVkSFPVenderManager;

namespace VkControl {

// The vendor table the pages read: the one installed, else the workspace's.
const CVkSFPVenderManager* FcSfpVenders();
// Installs a table (not owned); null restores the workspace's.
void SetFcSfpVenders(const CVkSFPVenderManager* venders);

// The SFP face of an input or output card's parser; null without a fiber parser.
template <class Card>
std::shared_ptr<const CVkFrameControllerSubbaordSFP> FcCardSfp(const Card& card) {
  return std::dynamic_pointer_cast<const CVkFrameControllerSubbaordSFP>(card.GetParser());
}

// The SFP cells of one channel of a card's signal report.
struct FcSfpChannelCells {
  std::string sfp;    // "%d L" / "%d R" of the module, or "N/A"
  std::string power;  // the power text, "-", empty or the vendor's own text
  COLORREF colour = RGB(255, 255, 255);
};

// The channel's cells on a card that is powered on or off.
FcSfpChannelCells FcSfpChannel(const CVkFrameControllerSubbaordSFP& sfp, int port, bool poweredOn,
                               const CVkSFPVenderManager* venders);

// The thresholds the SFP pages test a module against, raw units.
struct FcSfpThresholds {
  uint16_t temperatureHigh = 0;
  uint16_t voltageHigh = 0;
  uint16_t voltageLow = 0;
  uint16_t powerHigh = 0;
  uint16_t powerLow = 0;
};

// One row of an SFP page.
struct FcSfpModuleRow {
  bool installed = false;
  std::string vendor, part;
  bool partFlag = false;
  bool temperatureFlag = false;
  std::string temperature;
  bool voltageFlag = false;
  std::string voltage;
  bool powerFlag[2] = {false, false};
  std::string power[2];
  COLORREF colour[2] = {RGB(255, 255, 255), RGB(255, 255, 255)};
  bool ignore[2] = {false, false};
  bool signal[2] = {false, false};
};

// How a row is asked for: on the first fill or on a refresh, of an input or
// an output card (the two differ where a module reads 0 degrees and where
// its vendor is unknown).
enum class FcSfpFill { kAdd, kRefresh };

FcSfpModuleRow FcSfpModule(const CVkFrameControllerIOCard& card, const CVkFrameControllerSubbaordSFP& sfp, int module,
                           const FcSfpThresholds& thresholds, const CVkSFPVenderManager* venders, bool input,
                           FcSfpFill fill);

}  // namespace VkControl
