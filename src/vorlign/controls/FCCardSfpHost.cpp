/*
 * Gathers a frame controller's SFP limits into one record: temperature and voltage are common to
 * both directions, and the input flag picks the receive or transmit power pair.
 */
#include "vorlign/controls/FCCardSfpHost.h"

namespace VkControl {

FcSfpThresholds FcSfpPageThresholds(const CVkFrameController& controller, bool input) {
  FcSfpThresholds t;
  t.temperatureHigh = controller.GetSFPTempHighThreshold();
  t.voltageHigh = controller.GetSFPVoltageHighThreshold();
  t.voltageLow = controller.GetSFPVoltageLowThreshold();
  t.powerHigh = input ? controller.GetSFPRxPowerHighThreshold() : controller.GetSFPTxPowerHighThreshold();
  t.powerLow = input ? controller.GetSFPRxPowerLowThreshold() : controller.GetSFPTxPowerLowThreshold();
  return t;
}

}  // namespace VkControl
