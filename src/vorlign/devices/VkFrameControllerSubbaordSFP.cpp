/*
 * Turns the per-module words of a card into raw readings, limit tests and user units. Channels are
 * numbered across the modules, two to each, so channel / 2 picks the module and channel % 2 its
 * half. Readings pass through EntryWord, which checks the module and fetches the word with the
 * subclass's ReadCardWord. SetLayout has to run first: until then the module count is 0 and the
 * raw readings are 0.
 */
#include "vorlign/devices/VkFrameControllerSubbaordSFP.h"

#include <cmath>
#include <cstdio>

int CVkFrameControllerSubbaordSFP::GetModuleWord(int module) const { return firstWord_ + kEntryWords * module; }

// With firstWord_ 10, channel 5 is the second one of module 2: 10 + 7 * 2 + 5 = word 29. The
// channel is not range-checked here, unlike in GetPowerRaw.
int CVkFrameControllerSubbaordSFP::GetChannelPowerWord(int channel) const {
  return GetModuleWord(channel / 2) + (channel % 2 == 0 ? kFirstPowerWord : kSecondPowerWord);
}

int CVkFrameControllerSubbaordSFP::GetChannelStatusWord(int channel) const {
  return GetModuleWord(channel / 2) + (channel % 2 == 0 ? kFirstStatusWord : kSecondStatusWord);
}

uint16_t CVkFrameControllerSubbaordSFP::EntryWord(int module, int word) const {
  if (module < 0 || module >= moduleCount_) return 0;
  return ReadCardWord(GetModuleWord(module) + word);
}

uint16_t CVkFrameControllerSubbaordSFP::GetVendorCode(int module) const { return EntryWord(module, kVendorWord); }

uint16_t CVkFrameControllerSubbaordSFP::GetTemperatureRaw(int module) const {
  return EntryWord(module, kTemperatureWord);
}

uint16_t CVkFrameControllerSubbaordSFP::GetVoltageRaw(int module) const { return EntryWord(module, kVoltageWord); }

uint16_t CVkFrameControllerSubbaordSFP::GetPowerRaw(int channel) const {
  // Division truncates toward zero, so -1 / 2 is 0 and channel -1 would otherwise pass EntryWord's
  // check and read module 0.
  if (channel < 0) return 0;
  return EntryWord(channel / 2, channel % 2 == 0 ? kFirstPowerWord : kSecondPowerWord);
}

uint16_t CVkFrameControllerSubbaordSFP::GetChannelStatus(int channel) const {
  if (channel < 0) return 0;
  return EntryWord(channel / 2, channel % 2 == 0 ? kFirstStatusWord : kSecondStatusWord);
}

bool CVkFrameControllerSubbaordSFP::IsTemperatureHigh(int module, uint16_t threshold) const {
  // Both sides are compared as signed values: 0xFF00 is -1 degree and has to rank below 0x4600,
  // which is 70 degrees.
  return static_cast<int16_t>(GetTemperatureRaw(module)) > static_cast<int16_t>(threshold);
}

bool CVkFrameControllerSubbaordSFP::IsVoltageHigh(int module, uint16_t threshold) const {
  return GetVoltageRaw(module) > threshold;
}

bool CVkFrameControllerSubbaordSFP::IsVoltageLow(int module, uint16_t threshold) const {
  return GetVoltageRaw(module) < threshold;
}

bool CVkFrameControllerSubbaordSFP::IsPowerHigh(int channel, uint16_t threshold) const {
  return GetPowerRaw(channel) > threshold;
}

bool CVkFrameControllerSubbaordSFP::IsPowerLow(int channel, uint16_t threshold) const {
  return GetPowerRaw(channel) < threshold;
}

int CVkFrameControllerSubbaordSFP::GetSFPTemperature(int module) const {
  // Integer division truncates toward zero: -0.5 degrees shows as 0.
  return static_cast<int16_t>(GetTemperatureRaw(module)) / 256;
}

double CVkFrameControllerSubbaordSFP::GetSFPVoltage(int module) const { return GetVoltageRaw(module) / 10000.0; }

double CVkFrameControllerSubbaordSFP::GetSFPPower(int channel) const {
  // A raw 10000 gives 0 dBm and a raw 1 gives -40 dBm. A raw 0 gives minus infinity, which
  // GetSFPPowerText avoids by testing the raw word first.
  return 10.0 * std::log10(GetPowerRaw(channel) / 10000.0);
}

std::string CVkFrameControllerSubbaordSFP::GetSFPPowerText(int channel) const {
  if (GetPowerRaw(channel) == 0) return "<-40 dBm";
  char text[32];
  std::snprintf(text, sizeof(text), "%.2lf dBm", static_cast<double>(static_cast<float>(GetSFPPower(channel))));
  return text;
}
