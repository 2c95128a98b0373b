/*
 * Plays the device side of the Wen line protocol in memory: written text is parsed into command
 * records, run against the parameter store and answered from a separate thread. Write does all of
 * this up to the composed answer lines under m_mutex, then sets an event; the thread wakes, takes
 * the same mutex and calls the receive callback record by record, while Read gives out the text of
 * the current record. Answers still owed when a new batch comes move to the front of the records.
 * The callback runs only once CreateHandle has started the thread.
 */
#include "vorlign/communication/VkComSimulate.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/Sync.h"
#include "platform/Text.h"
#include "vorlign/communication/VkIOCP.h"
#include "vorlign/communication/VkSimulatorStore.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/VkException.h"

namespace VkCommunication {

namespace {

constexpr size_t kScratchSize = 512;
constexpr size_t kStoredTextMax = 22;  // a set text is kept with at most this many characters
constexpr size_t kReadTextMax = 24;    // a stored text is read back with at most this many

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// strtol with base 0 and a 32-bit long ("0x" and leading-zero octal forms
// are read): out-of-range values saturate.
int32_t ReadAnyBaseInteger(const char* text, const char** end) {
  char* stop = nullptr;
  const long long v = std::strtoll(text, &stop, 0);
  if (end != nullptr) *end = stop;
  // strtoll stops at the 64-bit limits and the clamp narrows that to 32 bits: "4294967296" gives
  // 2147483647, "0x1F" gives 31 and "010" gives 8.
  return static_cast<int32_t>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

std::string FormatReal(double v, int precision) {
  // The largest double has 309 digits before the point; with sign, point and six decimals that
  // makes 317 characters, so finite values fit at the precisions used here.
  char buffer[400];
  auto r = std::to_chars(buffer, buffer + sizeof(buffer), v, std::chars_format::fixed, precision);
  return r.ec == std::errc() ? std::string(buffer, r.ptr) : std::string("0");
}

}  // namespace

// Each started thread gets a control of its own, so reopening does not clear the closed flag that
// an earlier, detached thread still has to see.
struct CVkComSimulate::ThreadControl {
  platform::Event answers{true, false};
  std::atomic<bool> closed{false};
};

CVkComSimulate::CVkComSimulate() { std::memset(m_commands, 0, sizeof(m_commands)); }

// Destroying a joinable std::thread ends the process, so the thread is joined or detached first.
CVkComSimulate::~CVkComSimulate() { CloseHandle(); }

void CVkComSimulate::LogTraffic(const char* format, const char* data, size_t length) {
  CLogFile* log = CLogFile::GetInstance();
  if (log->GetMinimumType() > LOG_TYPE_DEBUG) return;  // the dump is not made for nothing
  log->WriteLog(LOG_TYPE_DEBUG, format,
                CLogFile::FormatHexDump(reinterpret_cast<const uint8_t*>(data), static_cast<int>(length)).c_str());
}

HRESULT CVkComSimulate::CreateHandle() {
  VK_TRY
    std::lock_guard<std::mutex> g(m_threadLock);
    if (m_thread.joinable()) return S_OK;
    auto control = std::make_shared<ThreadControl>();
    m_bClosed = false;
    m_thread = platform::StartThread("CVkComSimulate", [control, this] { ReceiveThread(control, this); });
    m_control = control;
    m_bOpen = true;
    return S_OK;
  VK_CATCH_RETURN("CVkComSimulate::CreateHandle()", E_FAIL)
}

HRESULT CVkComSimulate::CloseHandle() {
  VK_TRY
    m_bClosed = true;
    std::thread thread;
    std::shared_ptr<ThreadControl> control;
    {
      std::lock_guard<std::mutex> g(m_threadLock);
      // Moved out under the lock but joined outside it: a delivery in progress may write, and
      // SignalAnswers then needs m_threadLock, so a join under the lock could wait forever.
      thread = std::move(m_thread);
      control = m_control;
    }
    if (control) {
      control->closed = true;
      control->answers.Set();
    }
    if (thread.joinable()) {
      // Closed from one of its own deliveries: the thread ends by itself once
      // the delivery is over, touching nothing of this object.
      if (thread.get_id() == std::this_thread::get_id()) {
        thread.detach();
      } else {
        thread.join();
      }
    }
    m_bOpen = false;
    return S_OK;
  VK_CATCH_RETURN("CVkComSimulate::CloseHandle()", E_FAIL)
}

// Sleeps until answers are signalled, then walks the records from m_nNextAnswer to the end under
// m_mutex. Records without an answer, such as a notify, get a callback too.
void CVkComSimulate::ReceiveThread(std::shared_ptr<ThreadControl> control, CVkComSimulate* self) {
  CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "CVkComSimulate start receive thread id: 0x%04x",
                                    platform::CurrentThreadId());
  for (;;) {
    control->answers.Wait();
    if (control->closed.load()) {
      control->answers.Reset();
      return;
    }
    // Objects let go by a delivery (a device removed in its callback) are
    // released when the scope ends, after the lock is given back.
    CVkIOCP::CompletionScope scope;
    std::lock_guard<std::recursive_mutex> g(self->m_mutex);
    control->answers.Reset();
    while (self->m_nNextAnswer < self->m_nCommandCount) {
      // Shows whether the delivery wrote a batch. Example: delivering record 2 of 5 writes one
      // command; owed records 3 and 4 move to 0 and 1, the new command becomes record 2 and
      // m_nNextAnswer is 0, so an increment would skip the first owed answer.
      const uint32_t batch = self->m_nBatches;
      self->m_bDelivering = true;
      self->DeliverAnswer();
      self->m_bDelivering = false;
      // A batch written during the delivery starts with what is still owed.
      if (self->m_nBatches == batch) ++self->m_nNextAnswer;
    }
    self->m_nCommandCount = 0;
    self->m_nNextAnswer = 0;
    self->m_bAnswersOwed = false;
  }
}

void CVkComSimulate::SignalAnswers() {
  std::shared_ptr<ThreadControl> control;
  {
    std::lock_guard<std::mutex> g(m_threadLock);
    control = m_control;
  }
  // Before the first CreateHandle there is no control to signal; the answers stay owed in the
  // records, and a Write after the open signals them with its own.
  if (control) control->answers.Set();
}

HRESULT CVkComSimulate::Write(const char* data, int length) {
  VK_TRY
    if (data == nullptr || length < 0) return E_FAIL;
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    LogTraffic("Send(CVkComSimulate::Write): \n%s", data, static_cast<size_t>(length));
    // Parsed from a terminated copy of exactly the bytes given.
    const std::string text(data, static_cast<size_t>(length));
    // The parser reads a C string, so a NUL inside the data ends the batch there.
    return processWenPPackets(text.c_str(), false);
  VK_CATCH_RETURN("CVkComSimulate::Write()", E_FAIL)
}

HRESULT CVkComSimulate::Write(const char* data, int length, bool answerSets, const std::string* logged) {
  VK_TRY
    if (data == nullptr || length < 0) return E_FAIL;
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    if (logged)
      LogTraffic("Send(CVkComSimulate::Write):\n%s", logged->data(), logged->size());
    else
      LogTraffic("Send(CVkComSimulate::Write):\n%s", data, static_cast<size_t>(length));
    const std::string text(data, static_cast<size_t>(length));
    return processWenPPackets(text.c_str(), answerSets);
  VK_CATCH_RETURN("CVkComSimulate::Write()", E_FAIL)
}

int CVkComSimulate::Read(char* buffer, int length) {
  // Serves the record at m_nNextAnswer without moving on, which the answer thread does after the
  // delivery; a second Read before that returns -1 unless a new batch was written. A record
  // without an answer yields an empty text and length 0. No lock is taken here: during a delivery
  // the answer thread already holds m_mutex.
  if (m_nNextAnswer < m_nCommandCount && m_nNextAnswer >= 0 && m_commands[m_nNextAnswer].answerTaken == 0) {
    SIM_COMMAND& command = m_commands[m_nNextAnswer];
    const size_t n = strnlen(command.answer, sizeof(command.answer) - 1);
    if (buffer == nullptr || length < 0 || static_cast<size_t>(length) < n + 1) {
      m_nLastError = SIM_ERROR_NO_BUFFER;
      return -1;
    }
    std::memcpy(buffer, command.answer, n);
    buffer[n] = '\0';
    command.answerTaken = 1;
    m_nLastError = 0;
    LogTraffic("CVkComSimulate::Read:\n%s", buffer, n);
    return static_cast<int>(n);
  }
  m_nLastError = SIM_ERROR_TIMEOUT;
  return -1;
}

int32_t CVkComSimulate::DeliverAnswer() {
  // Without a callback the thread still moves on, so the answer is dropped. The callback's second
  // argument is null; the text is to be had through Read.
  if (m_pfnReceiveCallback == nullptr) return 0;
  return m_pfnReceiveCallback(m_pOwner, nullptr);
}

void CVkComSimulate::wenpGetValue(const char* text, const char* end, SIM_COMMAND* command) {
  while (text < end && IsBlank(*text)) ++text;
  if (text < end && *text == '"') {
    const char* close = static_cast<const char*>(std::memchr(text + 1, '"', static_cast<size_t>(end - text - 1)));
    if (close == nullptr) return;  // unterminated: no value
    // The text ends at the next quote, as there is no escape, and is cut to 24 characters.
    CopyField(command->value.text, text + 1, close);
    command->valueKind = SIM_VALUE_TEXT;
    return;
  }
  // Read from a copy that ends with the line, so neither reading runs on
  // into the next line.
  char number[64];
  CopyField(number, text, end);
  const char* integerEnd = number;
  size_t realLength = 0;
  const double real = platform::ReadReal(number, &realLength);
  const char* realEnd = number + realLength;
  const int32_t integer = ReadAnyBaseInteger(number, &integerEnd);
  // The reading that gets further decides: "12" ends both at 2 and is an integer, while "1.5"
  // stops the integer at 1 and the real at 3. If neither gets anywhere the value is the integer 0;
  // what follows a number is ignored.
  if (realEnd > integerEnd) {
    command->valueKind = SIM_VALUE_REAL;
    command->value.real = real;
  } else {
    command->valueKind = SIM_VALUE_INTEGER;
    command->value.integer = integer;
  }
}

int32_t CVkComSimulate::wenpParse(const char* text, SIM_COMMAND* command) {
  VK_TRY
    if (command == nullptr) return -1;
    std::memset(command, 0, sizeof(*command));
    // The cursor points into the caller's text, which must live until the last call with a null
    // text. Example: the line "set 1.3009 = 5" gives "set", "1", "3009" and the integer 5.
    if (text != nullptr) m_pCursor = text;
    const char* p = m_pCursor;
    if (p == nullptr || *p == '\0') return -5;
    const char* lf = std::strchr(p, '\n');
    if (lf == nullptr) {
      m_pCursor = nullptr;
      return -3;
    }
    while (p < lf && IsBlank(*p)) ++p;
    const char* wordEnd = p;
    while (wordEnd < lf && !IsBlank(*wordEnd)) ++wordEnd;
    if (wordEnd >= lf) {
      // An empty line or a lone word ends here; the cursor still moves on so that the next line
      // can be read.
      m_pCursor = lf + 1;
      return -4;
    }
    CopyField(command->command, p, wordEnd);

    p = wordEnd;
    while (p < lf && IsBlank(*p)) ++p;
    const char* nameEnd = p;
    while (nameEnd < lf && !IsBlank(*nameEnd) && *nameEnd != '=') ++nameEnd;
    // The first dot splits slot and name, so "1.a.b" gives "1" and "a.b". Without a dot the whole
    // address goes into name[0] and the name stays empty.
    const char* dot = static_cast<const char*>(std::memchr(p, '.', static_cast<size_t>(nameEnd - p)));
    char* last;
    if (dot != nullptr) {
      CopyField(command->name[0], p, dot);
      CopyField(command->name[1], dot + 1, nameEnd);
      last = command->name[1];
    } else {
      CopyField(command->name[0], p, nameEnd);
      last = command->name[0];
    }
    const size_t lastLength = std::strlen(last);
    // With a CR LF line end and no value, the CR sticks to the name, and the store would be asked
    // for the wrong parameter.
    if (lastLength > 0 && last[lastLength - 1] == '\r') last[lastLength - 1] = '\0';

    p = nameEnd;
    while (p < lf && IsBlank(*p)) ++p;
    m_pCursor = lf + 1;
    if (p == lf) return 0;
    if (*p == '=') {
      ++p;
      while (p < lf && IsBlank(*p)) ++p;
      if (p == lf) return -2;
    }
    wenpGetValue(p, lf, command);
    return 0;
  VK_CATCH_RETURN("CVkComSimulate::wenpParse()", -1)
}

int32_t CVkComSimulate::wenpParseBatch(const char* text, SIM_COMMAND* commands, int32_t maximum, uint32_t flags) {
  VK_TRY
    if (commands == nullptr || maximum <= 0) return 0;
    int32_t count = 0;
    // Counts lines, not records: with a maximum of 50, two skipped lines leave at most 48 records
    // and later lines stay unread. count never passes line, which keeps record inside the array.
    for (int32_t line = 0; line < maximum; ++line) {
      SIM_COMMAND* record = &commands[count];
      const int32_t r = wenpParse(line == 0 ? text : nullptr, record);
      if (r == -5) break;
      if (r < 0) {
        if (flags & SIM_BATCH_SKIP_FAILED) {
          std::memset(record, 0, sizeof(*record));
        } else {
          ++count;
        }
        continue;
      }
      // Compares the address, not the command word, so a get replaces a set of the same address.
      // memcmp over the whole fields works because wenpParse zeroes the bytes behind each name.
      if ((flags & SIM_BATCH_MERGE_REPEATS) && count > 0 &&
          std::memcmp(commands[count - 1].name, record->name, sizeof(record->name)) == 0) {
        commands[count - 1] = *record;
        std::memset(record, 0, sizeof(*record));
        continue;
      }
      ++count;
    }
    return count;
  VK_CATCH_RETURN("CVkComSimulate::wenpParseBatch()", -1)
}

// Builds lines such as [get 1.3004 = 7] or, with an error text, [error 1.3004 = "Not Supported"];
// a command without a value ends after the address.
int32_t CVkComSimulate::ComposeAnswer(SIM_COMMAND* command, bool bracket, char* buffer, size_t size,
                                      const char* errorText, const std::string& address) {
  if (command == nullptr || buffer == nullptr || size == 0) return -1;
  std::string text;
  text.reserve(kScratchSize);
  if (bracket) text += '[';
  text += errorText != nullptr ? "error" : command->command;
  text += ' ';
  text += address;
  auto quoted = [&](const char* value) {
    text += " = \"";
    text += value;
    text += '"';
  };
  if (errorText != nullptr) {
    quoted(errorText);
  } else {
    switch (command->valueKind) {
      case SIM_VALUE_INTEGER:
        text += " = " + std::to_string(command->value.integer);
        break;
      case SIM_VALUE_REAL:
        // Answers show three decimals while the store keeps six: 1.23456 is stored as 1.234560 and
        // answered as 1.235.
        text += " = " + FormatReal(command->value.real, 3);
        break;
      case SIM_VALUE_TEXT:
        quoted(command->value.text);
        break;
      default:
        break;
    }
  }
  if (bracket) text += ']';
  text += '\n';
  if (text.size() >= kScratchSize) text.resize(kScratchSize - 1);

  // The 255-byte buffer of ProcessCommands takes lines of up to 254 characters. A real like 1e300
  // prints over 300 digits, so it gives -6 and the record keeps the empty answer left by parsing.
  if (text.size() < size) {
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    const size_t kept = std::min(text.size(), sizeof(command->answer) - 1);
    std::memcpy(command->answer, text.data(), kept);
    command->answer[kept] = '\0';
    command->answerTaken = 0;
    return 0;
  }
  std::memcpy(buffer, text.data(), size - 1);
  buffer[size - 1] = '\0';
  return -6;
}

int32_t CVkComSimulate::wenpCompose(SIM_COMMAND* command, bool bracket, char* buffer, size_t size,
                                    const char* errorText) {
  if (command == nullptr) return -1;
  std::string address;
  for (const char* part : command->name) {
    if (*part == '\0') continue;
    if (!address.empty()) address += '.';
    address += part;
  }
  return ComposeAnswer(command, bracket, buffer, size, errorText, address);
}

HRESULT CVkComSimulate::processWenPPackets(const char* text, bool answerSets) {
  VK_TRY
    return ProcessCommands(text, answerSets, false);
  VK_CATCH_RETURN("CVkComSimulate::processWenPPackets()", E_FAIL)
}

int32_t CVkComSimulate::KeepOwedAnswers() {
  if (!m_bAnswersOwed) return 0;
  // The answer being handed out now is not owed any more.
  const int32_t first = std::max(m_nNextAnswer + (m_bDelivering ? 1 : 0), 0);
  int32_t kept = 0;
  int32_t lost = 0;
  for (int32_t i = first; i < m_nCommandCount && i < SIM_COMMAND_ROOM; ++i) {
    const SIM_COMMAND& command = m_commands[i];
    if (command.answer[0] == '\0' || command.answerTaken != 0) continue;
    // Stopping at 50 leaves room for a full batch of 50 behind the kept answers in the 100
    // records; the earliest answers are the ones kept.
    if (kept == SIM_MAX_COMMANDS) {
      ++lost;
      continue;
    }
    // kept never exceeds i, so the copy overwrites only records already looked at.
    if (kept != i) m_commands[kept] = command;
    ++kept;
  }
  if (lost > 0)
    CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "CVkComSimulate: %d answers not delivered were dropped",
                                      static_cast<int>(lost));
  return kept;
}

HRESULT CVkComSimulate::ProcessCommands(const char* text, bool answerSets, bool usbRules) {
  SimulatorStore& store = SimulatorStore::GetInstance();
  const int32_t owed = KeepOwedAnswers();
  // The owed answers must have been moved before this, as parsing clears records from index owed
  // on.
  const int32_t count = wenpParseBatch(text, m_commands + owed, SIM_MAX_COMMANDS, SIM_BATCH_SKIP_FAILED);
  m_nCommandCount = owed + std::max(count, 0);
  m_nNextAnswer = 0;
  ++m_nBatches;
  bool answered = owed > 0;
  char scratch[SIM_COMPOSE_SIZE];

  for (int32_t i = owed; i < m_nCommandCount; ++i) {
    SIM_COMMAND& command = m_commands[i];
    // Text without a leading number gives slot 0, and the cast keeps the low eight bits, so "257"
    // becomes slot 1.
    const uint8_t slot = static_cast<uint8_t>(std::atoi(command.name[0]));
    const std::string name = command.name[1];

    if (std::strcmp(command.command, "notify") == 0) continue;

    if (std::strcmp(command.command, "set") == 0) {
      SimulatorParam param;
      if (command.valueKind == SIM_VALUE_TEXT) {
        param.kind = SIM_STORE_TEXT;
        param.value.assign(command.value.text, strnlen(command.value.text, kStoredTextMax));
      } else if (command.valueKind == SIM_VALUE_REAL) {
        param.kind = SIM_STORE_REAL;
        param.value = FormatReal(command.value.real, 6);
      } else {
        param.kind = SIM_STORE_INTEGER;
        param.value = std::to_string(command.valueKind == SIM_VALUE_INTEGER ? command.value.integer : 0);
      }
      store.SetParam(m_strDeviceKey, slot, name, param);
      if (answerSets) {
        // Composed from the parsed value, not the stored one: a text of 24 characters is answered
        // in full although the store keeps 22.
        wenpCompose(&command, true, scratch, sizeof(scratch), nullptr);
        answered = true;
      }
      if (usbRules && name == "3009") {
        // The box flags whether the value set stays below the one of "3004".
        SimulatorParam limit;
        // A limit never set counts as 0. With "3004" at 10, setting "3009" to 5 stores "3111" as
        // 1, and setting it to 10 stores 0.
        const int32_t l = store.GetParam(m_strDeviceKey, slot, "3004", limit) ? platform::ReadInt(limit.value) : 0;
        double set = 0;
        if (command.valueKind == SIM_VALUE_INTEGER) set = command.value.integer;
        if (command.valueKind == SIM_VALUE_REAL) set = command.value.real;
        if (command.valueKind == SIM_VALUE_TEXT) set = platform::ReadReal(command.value.text);
        const char* below = set < l ? "1" : "0";
        store.SetParam(m_strDeviceKey, slot, "3111", SimulatorParam{SIM_STORE_INTEGER, below});
        if (answerSets) {
          // Both lines share one record and go out in a single Read: "[set 1.3009 = 5]", then
          // "[set 3111 = 1]", which carries no slot.
          std::string answer = command.answer;
          answer += "[set 3111 = ";
          answer += below;
          answer += "]\n";
          const size_t kept = std::min(answer.size(), sizeof(command.answer) - 1);
          std::memcpy(command.answer, answer.data(), kept);
          command.answer[kept] = '\0';
        }
      }
      continue;
    }

    if (std::strcmp(command.command, "get") == 0) {
      SimulatorParam param;
      if (store.GetParam(m_strDeviceKey, slot, name, param)) {
        if (param.kind == SIM_STORE_TEXT) {
          command.valueKind = SIM_VALUE_TEXT;
          std::memset(command.value.text, 0, sizeof(command.value.text));
          std::memcpy(command.value.text, param.value.data(), std::min(param.value.size(), kReadTextMax));
        } else if (param.kind == SIM_STORE_REAL) {
          command.valueKind = SIM_VALUE_REAL;
          command.value.real = platform::ReadReal(param.value);
        } else {
          command.valueKind = SIM_VALUE_INTEGER;
          command.value.integer = platform::ReadInt(param.value);
        }
      } else {
        // Never set: an empty text, or the text the get itself carried.
        if (command.valueKind != SIM_VALUE_TEXT) std::memset(command.value.text, 0, sizeof(command.value.text));
        command.valueKind = SIM_VALUE_TEXT;
      }
      wenpCompose(&command, true, scratch, sizeof(scratch), nullptr);
      answered = true;
      continue;
    }

    // Not answered on its own: it goes out with the answers of its batch.
    wenpCompose(&command, true, scratch, sizeof(scratch), "Not Supported");
  }
  // Unanswered sets and unsupported commands alone, with nothing owed from before, raise no
  // signal.
  if (answered) {
    m_bAnswersOwed = true;
    SignalAnswers();
  }
  return S_OK;
}

}  // namespace VkCommunication
