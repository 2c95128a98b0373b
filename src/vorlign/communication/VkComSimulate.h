#pragma once
// Stands in for a Wen device reached over TCP in demonstration mode: takes
// the command lines the Wen protocol writes, answers "get" and "set" from the
// process's parameter store (VkSimulatorStore.h) and hands the answer lines
// back to the protocol on an answer thread of its own, as a device would.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "vorlign/communication/VkCommunication.h"

namespace VkCommunication {

inline constexpr int32_t SIM_MAX_COMMANDS = 50;
// Records of a simulator: a batch, and before it the answers of earlier
// batches still owed (at most SIM_MAX_COMMANDS of them).
inline constexpr int32_t SIM_COMMAND_ROOM = 2 * SIM_MAX_COMMANDS;
inline constexpr size_t SIM_ANSWER_SIZE = 1028;
// Every answer is composed into this many bytes; a longer one is not kept.
inline constexpr size_t SIM_COMPOSE_SIZE = 255;

// Kinds of a parsed value.
inline constexpr int32_t SIM_VALUE_NONE = 0;
inline constexpr int32_t SIM_VALUE_INTEGER = 1;
inline constexpr int32_t SIM_VALUE_REAL = 2;
inline constexpr int32_t SIM_VALUE_TEXT = 3;

// Batch flags of wenpParseBatch.
inline constexpr uint32_t SIM_BATCH_MERGE_REPEATS = 1;  // a repeat of the previous address replaces it
inline constexpr uint32_t SIM_BATCH_SKIP_FAILED = 2;    // a line that fails to parse is not kept

// Error texts of the simulator (the last error after a Read).
inline constexpr int32_t SIM_ERROR_TIMEOUT = 10060;
inline constexpr int32_t SIM_ERROR_NO_BUFFER = 10055;

// One parsed command with its answer. The text fields are NUL-terminated.
struct SIM_COMMAND {
  char command[10];  // "get", "set", "notify" or another first word, at most 9 characters
  // name[0] the slot number text, name[1] the parameter name; 2 and 3 stay empty.
  char name[4][64];
  int32_t valueKind;  // SIM_VALUE_*
  union {
    double real;
    int32_t integer;
    char text[25];
  } value;
  char answer[SIM_ANSWER_SIZE];
  uint8_t answerTaken;  // set when Read handed the answer out
};

class CVkComSimulate : public CVkCommunication {
 public:
  CVkComSimulate();
  ~CVkComSimulate() override;

  // Starts the answer thread: 0, or E_FAIL after a reported exception.
  HRESULT CreateHandle() override;
  // Stops the answer thread. 0.
  HRESULT CloseHandle() override;
  bool IsOpen() override { return m_bOpen.load(); }
  bool IsSendPending() override { return false; }
  bool IsReceivePending() override { return false; }
  bool IsReady() override { return true; }
  bool IsClosed() override { return m_bClosed.load(); }
  // 0, or SIM_ERROR_TIMEOUT after a Read that found no answer.
  int32_t GetLastErrorCode() override { return m_nLastError.load(); }
  // Answers the command lines of the text (sets without an answer).
  HRESULT Write(const char* data, int length) override;
  // The same; with answerSets a "set" is answered too. The debug dump shows
  // logged in place of the data when given (a password's set).
  HRESULT Write(const char* data, int length, bool answerSets, const std::string* logged = nullptr);
  // Copies the next answer and its NUL into the buffer: its length, or -1
  // (last error SIM_ERROR_TIMEOUT) when no answer waits, or -1 (last error
  // SIM_ERROR_NO_BUFFER) when it does not fit; it then stays waiting.
  int Read(char* buffer, int length) override;

  // Number of commands stored, -1 after a reported exception.
  virtual int32_t wenpParseBatch(const char* text, SIM_COMMAND* commands, int32_t maximum, uint32_t flags);
  // One command from the text, or from the parse cursor when text is null:
  // 0; -2 "=" without a value; -3 no line end; -4 no blank after the word;
  // -5 end of the text; -1 after a reported exception.
  virtual int32_t wenpParse(const char* text, SIM_COMMAND* command);
  // Hands the current answer to the receive callback; its result.
  virtual int32_t DeliverAnswer();
  // The answer line of the command: 0, -1 without record or buffer, -6 when
  // it does not fit in size (a cut copy then goes into the buffer only).
  virtual int32_t wenpCompose(SIM_COMMAND* command, bool bracket, char* buffer, size_t size, const char* errorText);
  // Parses and answers one written text; 0, or E_FAIL after a reported exception.
  virtual HRESULT processWenPPackets(const char* text, bool answerSets);

  // Names the simulated device in the parameter store: its GUID text, set by
  // the creator.
  std::string m_strDeviceKey;

 protected:
  // Copies [begin, end) into a fixed field, cut to its width - 1, NUL-terminated.
  template <size_t N>
  static void CopyField(char (&field)[N], const char* begin, const char* end) {
    const size_t n = std::min(static_cast<size_t>(end - begin), N - 1);
    std::memcpy(field, begin, n);
    field[n] = '\0';
  }

  // The answer line with the given address text.
  int32_t ComposeAnswer(SIM_COMMAND* command, bool bracket, char* buffer, size_t size, const char* errorText,
                        const std::string& address);
  // Reads the value that starts at text and ends before end into the command.
  static void wenpGetValue(const char* text, const char* end, SIM_COMMAND* command);
  // The body of processWenPPackets; usbRules adds the rule of the USB boxes.
  HRESULT ProcessCommands(const char* text, bool answerSets, bool usbRules);
  // Moves the answers that were signalled but not handed out yet to the
  // first records, in their order: a device answers every command it took,
  // however soon the next one comes. Their number.
  int32_t KeepOwedAnswers();
  void LogTraffic(const char* format, const char* data, size_t length);

  std::atomic<bool> m_bOpen{false};
  const char* m_pCursor = nullptr;
  std::atomic<bool> m_bClosed{true};
  std::atomic<int32_t> m_nLastError{0};
  // Keeps a batch from being replaced while its answers are delivered. A
  // delivery that writes again (a device answering a notification) re-enters.
  std::recursive_mutex m_mutex;
  SIM_COMMAND m_commands[SIM_COMMAND_ROOM];
  int32_t m_nCommandCount = 0;
  int32_t m_nNextAnswer = 0;
  // Set while the answers of the records are signalled and not all delivered.
  bool m_bAnswersOwed = false;
  // Set while the answer thread hands out the record at the next answer.
  bool m_bDelivering = false;
  // Counts the batches, so that the answer thread sees one written during a
  // delivery.
  uint32_t m_nBatches = 0;

 private:
  // What the answer thread touches after a delivery: the simulator may have
  // been destroyed by then (its device let go in the delivery).
  struct ThreadControl;
  static void ReceiveThread(std::shared_ptr<ThreadControl> control, CVkComSimulate* self);
  void SignalAnswers();

  std::mutex m_threadLock;  // guards the thread object and its control
  std::thread m_thread;
  std::shared_ptr<ThreadControl> m_control;
};

}  // namespace VkCommunication
