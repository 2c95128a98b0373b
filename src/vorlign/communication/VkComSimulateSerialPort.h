#pragma once
// Stands in for a Bremt box reached over USB in demonstration mode: commands
// arrive framed between SOH and EOT, carry no slot (slot 1 is used) and are
// answered without one; answers reach the owner as USB chunks.
#include "vorlign/communication/VkComSimulate.h"

namespace VkCommunication {

inline constexpr char SIM_SOH = 0x01;
inline constexpr char SIM_EOT = 0x04;

class CVkComSimulateSerialPort : public CVkComSimulate {
 public:
  CVkComSimulateSerialPort() = default;
  // Stops the answer thread before this class's operations go.
  ~CVkComSimulateSerialPort() override;

  int32_t wenpParseBatch(const char* text, SIM_COMMAND* commands, int32_t maximum, uint32_t flags) override;
  // One framed command: up to the next EOT.
  int32_t wenpParse(const char* text, SIM_COMMAND* command) override;
  // Calls the receive callback with a SERIAL_RECEIVE_DATA record over the
  // current answer (length SIM_ANSWER_SIZE).
  int32_t DeliverAnswer() override;
  // The address is the parameter name alone.
  int32_t wenpCompose(SIM_COMMAND* command, bool bracket, char* buffer, size_t size, const char* errorText) override;
  // As over TCP; a set of "3009" also stores "3111": "1" when the value set
  // is below the one of "3004", else "0".
  HRESULT processWenPPackets(const char* text, bool answerSets) override;
};

}  // namespace VkCommunication
