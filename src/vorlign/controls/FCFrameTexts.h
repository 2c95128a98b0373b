#pragma once
// Texts of the frame-level pages built from a frame controller's values
// (plain C++, without the dialogs).
#include <cstdint>
#include <optional>
#include <string>

class CVkFrameController;

namespace VkControl {

// The frame type as the information page shows it: the controller reports
// a type code, shown as "%d".
std::string FrameTypeText(const CVkFrameController& controller);
// The controller's temperature in degrees for the status gauge. The
// controller's record carries no temperature, so there is no reading: the
// gauge stays empty rather than showing a 0 nobody measured.
std::optional<int> FrameControllerTemperature(const CVkFrameController& controller);

// "%d ˚C" of the signed 16-bit raw value / 256, cut toward zero.
std::string TemperatureThresholdText(uint16_t raw);
// "%.2lf V" of raw / 10000.
std::string VoltageThresholdText(uint16_t raw);
// "<-40 dBm" for 0, else "%.2lf dBm" of 10 x log10(raw / 10000).
std::string PowerThresholdText(uint16_t raw);

}  // namespace VkControl
