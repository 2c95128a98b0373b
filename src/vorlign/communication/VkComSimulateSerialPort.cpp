/*
 * Parses commands framed by SOH and EOT out of a text and hands the answers to the owner as serial
 * records. A parse begins at the text passed in or, when that is null, at m_pCursor, where the
 * last one stopped, so repeated calls with null walk through several commands. Batch parsing,
 * processing and composing are passed on to the base class, with the address form chosen here.
 */
#include "vorlign/communication/VkComSimulateSerialPort.h"

#include <algorithm>
#include <cstring>

#include "vorlign/communication/VkSerialReceiveData.h"
#include "vorlign/core/VkException.h"

namespace VkCommunication {

namespace {

constexpr size_t kValueMax = 63;

}  // namespace

CVkComSimulateSerialPort::~CVkComSimulateSerialPort() { CloseHandle(); }

int32_t CVkComSimulateSerialPort::wenpParseBatch(const char* text, SIM_COMMAND* commands, int32_t maximum,
                                                 uint32_t flags) {
  VK_TRY
    return CVkComSimulate::wenpParseBatch(text, commands, maximum, flags);
  VK_CATCH_RETURN("CVkComSimulateSerialPort::wenpParseBatch()", -1)
}

int32_t CVkComSimulateSerialPort::wenpParse(const char* text, SIM_COMMAND* command) {
  VK_TRY
    if (command == nullptr) return -1;
    // Parts the command does not carry stay empty strings, which wenpCompose relies on when it
    // joins the name parts.
    std::memset(command, 0, sizeof(*command));
    if (text != nullptr) m_pCursor = text;
    const char* p = m_pCursor;
    // After the last frame the cursor stands on the terminating zero, so the next call with null
    // ends here with -5.
    if (p == nullptr || *p == '\0') return -5;
    const char* eot = std::strchr(p, SIM_EOT);
    if (eot == nullptr) {
      // An unterminated rest is given up: the next call with null returns -5 instead of finding
      // the same rest again.
      m_pCursor = nullptr;
      return -3;
    }
    // Moved on before the checks below, so a command refused with -4 or -2 is skipped by the next
    // call.
    m_pCursor = eot + 1;
    if (*p == SIM_SOH) ++p;
    const char* wordEnd = static_cast<const char*>(std::memchr(p, ' ', static_cast<size_t>(eot - p)));
    if (wordEnd == nullptr) return -4;
    CopyField(command->command, p, wordEnd);
    std::strcpy(command->name[0], "1");

    const char* q = wordEnd;
    while (q < eot && (*q == ' ' || *q == '\t')) ++q;
    const char* eq = static_cast<const char*>(std::memchr(q, '=', static_cast<size_t>(eot - q)));
    // SOH "S 3009=5" EOT gives the command "S", the name "3009" and the value text "5".
    CopyField(command->name[1], q, eq != nullptr ? eq : eot);
    const size_t n = std::strlen(command->name[1]);
    // Without '=' the name runs up to EOT and would keep a carriage return sent before it.
    if (n > 0 && command->name[1][n - 1] == '\r') command->name[1][n - 1] = '\0';
    if (eq == nullptr) return 0;

    const char* v = eq + 1;
    while (v < eot && (*v == ' ' || *v == '\t')) ++v;
    if (v == eot) return -2;
    wenpGetValue(v, std::min(eot, v + kValueMax), command);
    return 0;
  VK_CATCH_RETURN("CVkComSimulateSerialPort::wenpParse()", -1)
}

int32_t CVkComSimulateSerialPort::DeliverAnswer() {
  // The index is checked before it is used below; without a callback or a current answer nothing
  // is delivered.
  if (m_pfnReceiveCallback == nullptr || m_nNextAnswer < 0 || m_nNextAnswer >= SIM_COMMAND_ROOM) return 0;
  SERIAL_RECEIVE_DATA record;
  record.data = m_commands[m_nNextAnswer].answer;
  record.length = static_cast<int32_t>(SIM_ANSWER_SIZE);
  // The record lives on this stack frame, so the callback must not keep its address.
  record.transport = this;
  return m_pfnReceiveCallback(m_pOwner, &record);
}

int32_t CVkComSimulateSerialPort::wenpCompose(SIM_COMMAND* command, bool bracket, char* buffer, size_t size,
                                              const char* errorText) {
  if (command == nullptr) return -1;
  std::string address;
  // Part 0, the slot, is left out; wenpParse fills only part 1 of the rest.
  for (int part = 1; part < 4; ++part) address += command->name[part];
  return ComposeAnswer(command, bracket, buffer, size, errorText, address);
}

HRESULT CVkComSimulateSerialPort::processWenPPackets(const char* text, bool answerSets) {
  VK_TRY
    return ProcessCommands(text, answerSets, true);
  VK_CATCH_RETURN("CVkComSimulateSerialPort::processWenPPackets()", E_FAIL)
}

}  // namespace VkCommunication
