/*
 * Turns raw threshold words into display texts, each with its own fixed scale.
 */
#include "vorlign/controls/FCFrameTexts.h"

#include <cmath>
#include <cstdio>

#include "vkdialog/DialogLayout.h"
#include "vorlign/devices/VkFrameController.h"

namespace VkControl {

std::string FrameTypeText(const CVkFrameController& controller) { return std::to_string(controller.GetFrameType()); }

std::optional<int> FrameControllerTemperature(const CVkFrameController&) { return std::nullopt; }

std::string TemperatureThresholdText(uint16_t raw) {
  // The cast restores the sign: 0xFF00 gives -1, while 0x1980 (6528) gives 25.
  return std::to_string(static_cast<int16_t>(raw) / 256) + " " + vkui::kDegreesCelsiusUtf8;
}

std::string VoltageThresholdText(uint16_t raw) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2lf V", raw / 10000.0);
  return text;
}

std::string PowerThresholdText(uint16_t raw) {
  // Zero has no logarithm, so it is caught first; raw 1 gives -40.00 dBm and 10000 gives 0.00 dBm.
  if (raw == 0) return "<-40 dBm";
  char text[32];
  std::snprintf(text, sizeof text, "%.2lf dBm", 10.0 * std::log10(raw / 10000.0));
  return text;
}

}  // namespace VkControl
