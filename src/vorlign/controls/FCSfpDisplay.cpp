/*
 * Turns an SFP parser's readings and the vendor table into the texts, colours and alarm flags of
 * the card pages. Both the channel and the module function test the vendor CRC and the card's
 * power first, then look up the vendor, whose record can change the power text or its colour. Each
 * module has two channels, so module m owns ports 2m and 2m + 1.
 */
#include "vorlign/controls/FCSfpDisplay.h"

#include <atomic>
#include <cstdio>

#include "platform/Text.h"
#include "vkdialog/DialogLayout.h"
#include "vkshared/SfpVendorCrc.h"
#include "vorlign/core/VkSFPVenderManager.h"
#include "vorlign/devices/VkFrameControllerCard.h"
#include "vorlign/devices/VkFrameControllerSubbaordSFP.h"

namespace VkControl {

namespace {

// An installed table is not owned and must outlive its readers; the atomic covers the pointer, not
// the table.
std::atomic<const CVkSFPVenderManager*> g_fcSfpVenders{nullptr};

constexpr COLORREF kSfpCellWhite = RGB(255, 255, 255);

// The first n characters of a UTF-8 text (a sequence counts once).
std::string FirstCharacters(const std::string& text, size_t n) {
  size_t count = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // Bytes of the form 10xxxxxx continue a character, so only the others count and the cut never
    // splits a sequence.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      if (count == n) return text.substr(0, i);
      ++count;
    }
  }
  return text;
}

// The power text and colour of a channel whose module has vendor data.
void ApplyVendor(const CVkFrameControllerSubbaordSFP& sfp, int port, const SFPVenderRecord* vendor, std::string& power,
                 COLORREF& colour) {
  if (!vendor) return;
  // Fiber is a flag or free text: "true" colours the reading by its range, "false" blanks the
  // power text, and anything else replaces it, cut to 6 characters.
  if (platform::EqualsNoCase(vendor->Fiber, "true")) {
    colour = CVkSFPVenderManager::GetRangeColor(sfp.GetSFPPower(port), vendor);
  } else if (platform::EqualsNoCase(vendor->Fiber, "false")) {
    power.clear();
  } else {
    power = FirstCharacters(vendor->Fiber, 6);
  }
}

const SFPVenderRecord* FindVendor(const CVkSFPVenderManager* venders, uint16_t crc) {
  return venders ? venders->FindVender(crc) : nullptr;
}

std::string Format(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof(text), format, value);
  return text;
}

}  // namespace

const CVkSFPVenderManager* FcSfpVenders() {
  const CVkSFPVenderManager* set = g_fcSfpVenders.load();
  return set ? set : CVkSFPVenderManager::GetInstance();
}

void SetFcSfpVenders(const CVkSFPVenderManager* venders) { g_fcSfpVenders = venders; }

FcSfpChannelCells FcSfpChannel(const CVkFrameControllerSubbaordSFP& sfp, int port, bool poweredOn,
                               const CVkSFPVenderManager* venders) {
  FcSfpChannelCells cells;
  // Port 5 is module 2, right channel, and shows as "3 R".
  const int module = port / 2;
  const uint16_t crc = sfp.GetVendorCrc(module);
  if (!IsValidSfpVendorCrc(crc) || !poweredOn) {
    cells.sfp = "N/A";
    cells.power = "-";
    return cells;
  }
  cells.sfp = std::to_string(module + 1) + (port % 2 == 0 ? " L" : " R");
  cells.power = sfp.GetSFPPowerText(port);
  // Must come before the 0 degrees test, which has the last word on text and colour.
  ApplyVendor(sfp, port, FindVendor(venders, crc), cells.power, cells.colour);
  // A module that reads 0 degrees has no readings to show.
  if (sfp.GetTemperatureRaw(module) == 0) {
    cells.power = "-";
    cells.colour = kSfpCellWhite;
  }
  return cells;
}

FcSfpModuleRow FcSfpModule(const CVkFrameControllerIOCard& card, const CVkFrameControllerSubbaordSFP& sfp, int module,
                           const FcSfpThresholds& thresholds, const CVkSFPVenderManager* venders, bool input,
                           FcSfpFill fill) {
  FcSfpModuleRow row;
  const uint16_t crc = sfp.GetVendorCrc(module);
  // Returns the default row: not installed, no texts, no flags.
  if (!IsValidSfpVendorCrc(crc) || !card.IsPowerOn()) return row;
  const bool hasReading = sfp.GetTemperatureRaw(module) != 0;
  // At 0 degrees a module on an input card counts as installed on a refresh but not on the first
  // fill; on an output card it does not count in either case.
  row.installed = hasReading || (input && fill == FcSfpFill::kRefresh);
  const SFPVenderRecord* vendor = FindVendor(venders, crc);
  if (vendor) {
    row.vendor = vendor->name;
    row.part = vendor->partnumber;
    // The wrong kind of module: a transmitter on an input card, a receiver on
    // an output card.
    row.partFlag = input ? !vendor->rx : vendor->rx;
  } else {
    row.vendor = "N/A";
    char part[40];
    std::snprintf(part, sizeof(part), "No Match, CRC: 0x%04X", static_cast<unsigned>(crc));
    // An unknown CRC of 0x1A2B reads "No Match, CRC: 0x1A2B" on a refresh and "N/A" on the first
    // fill.
    row.part = fill == FcSfpFill::kRefresh ? std::string(part) : std::string("N/A");
  }
  for (int c = 0; c < 2; ++c) {
    const int port = 2 * module + c;
    row.ignore[c] = card.IsIgnorePower(static_cast<uint16_t>(port));
    if (input) row.signal[c] = card.GetPortFlag(port);
  }
  // Vendor texts, ignore marks and signals are already set; the readings and their alarms keep
  // their defaults.
  if (!hasReading) return row;
  row.temperature = std::to_string(sfp.GetSFPTemperature(module)) + " " + vkui::kDegreesCelsiusUtf8;
  row.voltage = Format("%.2lf V", sfp.GetSFPVoltage(module));
  row.temperatureFlag = sfp.IsTemperatureHigh(module, thresholds.temperatureHigh);
  row.voltageFlag =
      sfp.IsVoltageHigh(module, thresholds.voltageHigh) || sfp.IsVoltageLow(module, thresholds.voltageLow);
  for (int c = 0; c < 2; ++c) {
    const int port = 2 * module + c;
    row.power[c] = sfp.GetSFPPowerText(port);
    ApplyVendor(sfp, port, vendor, row.power[c], row.colour[c]);
    row.powerFlag[c] = sfp.IsPowerHigh(port, thresholds.powerHigh) || sfp.IsPowerLow(port, thresholds.powerLow);
  }
  return row;
}

}  // namespace VkControl
