// The device simulator: parsing of the written commands, the answers from
// the shared parameter store, delivery on the answer thread, the USB
// variant's framing and rule, and the Wen protocol running over it.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>

#include "CommTestSupport.h"
#include "LogText.h"
#include "TestSupport.h"
#include "platform/Guid.h"
#include "test_wen_peer.h"
#include "vorlign/communication/VkComSimulate.h"
#include "vorlign/communication/VkComSimulateSerialPort.h"
#include "vorlign/communication/VkSerialReceiveData.h"
#include "vorlign/core/VkWorkSpace.h"

using namespace VkCommunication;
using namespace vktest;

namespace {

// Every test works on simulated devices of its own.
std::string NewKey() {
  // The count runs on for the whole process and starts at 1, so the first key is "{SIM-TEST-1}"
  // and no two calls return the same one. Values are shared between simulators with equal keys, so
  // a repeated key would let one test read what another has set.
  static std::atomic<int> n{0};
  return "{SIM-TEST-" + std::to_string(++n) + "}";
}

// Collects the answers a simulator delivers, as the protocol would.
class AnswerSink {
 public:
  // Owner, callback and key are in place before CreateHandle starts the answer thread, which uses
  // them. The type of the simulator picks the callback, because the two variants deliver
  // differently: the plain one passes no event and expects a Read, the serial one hands over a
  // filled record.
  explicit AnswerSink(CVkComSimulate& simulator) : sim_(simulator) {
    sim_.m_pOwner = this;
    sim_.m_pfnReceiveCallback = dynamic_cast<CVkComSimulateSerialPort*>(&simulator) ? &Usb : &Tcp;
    sim_.m_strDeviceKey = NewKey();
    EXPECT_EQ(sim_.CreateHandle(), S_OK);
  }
  // Runs before the sink's own members are destroyed, so a delivery still under way while the
  // simulator closes finds the mutex, the condition variable and the list in place.
  ~AnswerSink() { sim_.CloseHandle(); }

  // The number is the total since the sink was made, not the answers still to come; Ask therefore
  // adds what was there before. More answers than asked for also end the wait, so tests that must
  // exclude extra ones compare the whole list afterwards.
  bool WaitFor(size_t n) {
    std::unique_lock<std::mutex> g(m_);
    return WaitUntil(cv_, g, kNoTimeout, [&] { return answers_.size() >= n; });
  }
  // Returns a copy made under the lock, since the answer thread may append while the test looks at
  // the result.
  std::vector<std::string> Answers() {
    std::lock_guard<std::mutex> g(m_);
    return answers_;
  }
  // Writes and waits for the given number of answers.
  std::vector<std::string> Ask(const std::string& text, size_t n, bool answerSets = false) {
    // Taken before the write, because the first answer can arrive before Write returns. With 4
    // answers kept and n = 2 the wait is for 6, and the result starts at index 4. With n = 0
    // nothing is waited for, and an answer that comes later would count towards the next Ask.
    const size_t before = Answers().size();
    EXPECT_EQ(sim_.Write(text.c_str(), static_cast<int>(text.size()), answerSets), S_OK);
    EXPECT_TRUE(WaitFor(before + n)) << text;
    auto all = Answers();
    return std::vector<std::string>(all.begin() + static_cast<long>(before), all.end());
  }

  // Called on the answer thread with every answer, after it is kept.
  std::function<void(const std::string&)> onAnswer;

 private:
  void Add(std::string answer) {
    {
      // The lock covers the append alone. onAnswer runs after it is released, so a callback may
      // write to the simulator or ask this sink for its answers without blocking on m_.
      std::lock_guard<std::mutex> g(m_);
      answers_.push_back(answer);
    }
    cv_.notify_all();
    if (onAnswer) onAnswer(answer);
  }
  // Each call takes one answer out with Read. A result of zero or less adds nothing, so a wake-up
  // without an answer does not count in WaitFor.
  static int32_t Tcp(void* owner, void* event) {
    EXPECT_EQ(event, nullptr);
    auto* self = static_cast<AnswerSink*>(owner);
    char buffer[SIM_ANSWER_SIZE];
    const int n = self->sim_.Read(buffer, sizeof(buffer));
    if (n > 0) self->Add(std::string(buffer, static_cast<size_t>(n)));
    return 0;
  }
  // The record brings the answer with it, so there is no Read here. Its length is the full buffer
  // size whatever the text, so the text ends at its terminating zero; a record that starts with
  // that zero holds no answer and is left out.
  static int32_t Usb(void* owner, void* event) {
    auto* self = static_cast<AnswerSink*>(owner);
    auto* record = static_cast<SERIAL_RECEIVE_DATA*>(event);
    EXPECT_EQ(record->length, static_cast<int32_t>(SIM_ANSWER_SIZE));
    EXPECT_EQ(record->transport, &self->sim_);
    if (record->data[0] != '\0') self->Add(record->data);
    return 0;
  }

  // Only a reference: the simulator has to be declared before its sink, so that it still exists
  // when the sink's destructor closes it.
  CVkComSimulate& sim_;
  // Guards answers_, which the answer thread fills and the test's thread reads.
  std::mutex m_;
  std::condition_variable cv_;
  std::vector<std::string> answers_;
};

// The value's spelling decides its kind, and the answer is written from the stored value instead
// of the original text: 1.5 comes back with three decimals, 0x10 as 16, and 010 is read as octal
// and comes back as 8.
TEST(Simulator, GetAnswersWhatWasSet) {
  CVkComSimulate sim;
  AnswerSink sink(sim);
  EXPECT_EQ(sink.Ask("set 2.Level = 5\r\nget 2.Level\r\n", 1), (std::vector<std::string>{"[get 2.Level = 5]\n"}));
  // Sets get no answer here, so there is nothing to wait for. The gets below rely on the values
  // being stored by the time Write returns.
  sink.Ask("set 2.Name = \"abc\"\r\nset 2.Gain = 1.5\r\nset 2.Hex = 0x10\r\nset 2.Oct = 010\r\nset 2.Neg = -7\r\n", 0);
  EXPECT_EQ(sink.Ask("get 2.Name\r\nget 2.Gain\r\nget 2.Hex\r\nget 2.Oct\r\nget 2.Neg\r\n", 5),
            (std::vector<std::string>{"[get 2.Name = \"abc\"]\n", "[get 2.Gain = 1.500]\n", "[get 2.Hex = 16]\n",
                                      "[get 2.Oct = 8]\n", "[get 2.Neg = -7]\n"}));
}

TEST(Simulator, ParameterNeverSetReadsAsEmptyQuotedText) {
  CVkComSimulate sim;
  AnswerSink sink(sim);
  EXPECT_EQ(sink.Ask("get 3.Never\r\n", 1), (std::vector<std::string>{"[get 3.Never = \"\"]\n"}));
  // The part before the dot belongs to the parameter's identity: setting 3.Other leaves 4.Other
  // unset.
  EXPECT_EQ(sink.Ask("set 3.Other = 1\r\nget 4.Other\r\n", 1), (std::vector<std::string>{"[get 4.Other = \"\"]\n"}));
}

TEST(Simulator, SetIsAnsweredOnlyWhenAsked) {
  CVkComSimulate sim;
  AnswerSink sink(sim);
  sink.Ask("set 3.Gain = 12\r\n", 0);
  // The third argument asks for answers to sets. The answer keeps the word "set", which tells it
  // from a get's.
  EXPECT_EQ(sink.Ask("set 3.Gain = 13\r\n", 1, true), (std::vector<std::string>{"[set 3.Gain = 13]\n"}));
  EXPECT_EQ(sink.Answers().size(), 1u);  // the first set was not answered
  // The notify gets no answer of its own, so the single one expected is the get's, with the value
  // of the later set.
  EXPECT_EQ(sink.Ask("notify 3.Gain\r\nget 3.Gain\r\n", 1), (std::vector<std::string>{"[get 3.Gain = 13]\n"}));
}

TEST(Simulator, UnknownCommandIsAnsweredOnlyWithAGet) {
  CVkComSimulate sim;
  AnswerSink sink(sim);
  // Alone it wakes nobody; the next batch replaces it.
  EXPECT_EQ(sim.Write("bogus 1.X\r\n", 11), S_OK);
  EXPECT_EQ(sink.Ask("get 1.Y\r\n", 1), (std::vector<std::string>{"[get 1.Y = \"\"]\n"}));
  // In a batch that also holds a get, the unknown command is answered too, in its place in the
  // order. Its command word becomes "error" and the value is the quoted reason.
  EXPECT_EQ(sink.Ask("bogus 1.X\r\nget 1.Y\r\n", 2),
            (std::vector<std::string>{"[error 1.X = \"Not Supported\"]\n", "[get 1.Y = \"\"]\n"}));
}

// Holds the simulator's lock, as a writer does while the answer thread waits
// to hand out answers already signalled.
template <class Simulator>
class HeldSimulator : public Simulator {
 public:
  // The mutex is recursive, so the thread that holds it can still call Write, while the answer
  // thread has to wait until the returned lock is destroyed. The base depends on the template
  // parameter, hence the "this->".
  std::unique_lock<std::recursive_mutex> Hold() { return std::unique_lock<std::recursive_mutex>(this->m_mutex); }
};

// Answers signalled but not handed out yet go out before those of the next
// batch, however soon it comes, as a device answers every command it took.
TEST(Simulator, AnswersOwedGoOutBeforeTheNextBatch) {
  struct Case {
    bool usb;
    std::vector<std::string> batches;
    std::vector<std::string> answers;
  };
  // In the first case 1.A and 1.B are still owed when the notify and the last batch arrive.
  // Neither the notify nor the set is answered, so exactly three answers remain, in the order of
  // their gets. The serial case shows the same with frames: the first get is answered from the
  // time before GAIN was set.
  const Case cases[] = {
      {false,
       {"get 1.A\r\nget 1.B\r\n", "notify 1.A\r\n", "set 1.C = 3\r\nget 1.C\r\n"},
       {"[get 1.A = \"\"]\n", "[get 1.B = \"\"]\n", "[get 1.C = 3]\n"}},
      // A batch that is not answered on its own still replaces the one before.
      {false, {"bogus 1.X\r\n", "get 1.Y\r\n"}, {"[get 1.Y = \"\"]\n"}},
      {true, {"\x01get GAIN\x04", "\x01set GAIN=2\x04\x01get GAIN\x04"}, {"[get GAIN = \"\"]\n", "[get GAIN = 2]\n"}},
  };
  for (const Case& c : cases) {
    HeldSimulator<CVkComSimulate> tcp;
    HeldSimulator<CVkComSimulateSerialPort> usb;
    // Both operands must have the common base type for the result to be a reference to one of the
    // two objects; the cast on one side is enough, as the other converts to it.
    CVkComSimulate& sim = c.usb ? static_cast<CVkComSimulate&>(usb) : tcp;
    AnswerSink sink(sim);
    {
      // Held over all the writes, so the answer thread cannot hand anything out between two
      // batches and the outcome does not depend on timing. The block has to end before WaitFor, as
      // nothing is delivered while the lock is held.
      const auto held = c.usb ? usb.Hold() : tcp.Hold();
      for (const std::string& batch : c.batches)
        EXPECT_EQ(sim.Write(batch.c_str(), static_cast<int>(batch.size())), S_OK);
    }
    EXPECT_TRUE(sink.WaitFor(c.answers.size())) << c.batches.front();
    // Compares the whole list, so a missing, repeated or reordered answer fails even though
    // WaitFor accepts more than it asked for.
    EXPECT_EQ(sink.Answers(), c.answers) << c.batches.front();
  }
}

// More answers owed than a batch holds: the oldest are kept, the rest are
// dropped with a log line.
TEST(Simulator, AnswersOwedBeyondABatchAreDroppedAndLogged) {
  HeldSimulator<CVkComSimulate> sim;
  AnswerSink sink(sim);
  // Comes to 80 answers: 30 of the first batch, P0 to P19 of the second and all 30 of the third.
  // The limit applies to what is owed before a batch, and the new batch's own answers come on top.
  std::vector<std::string> expected;
  {
    const auto held = sim.Hold();
    for (int batch = 0; batch < 3; ++batch) {
      std::string text;
      for (int i = 0; i < 30; ++i) {
        const std::string name = std::to_string(batch) + ".P" + std::to_string(i);
        text += "get " + name + "\r\n";
        // 30 + 30 owed before the third batch: the last 10 of the second go.
        if (batch != 1 || i < 20) expected.push_back("[get " + name + " = \"\"]\n");
      }
      EXPECT_EQ(sim.Write(text.c_str(), static_cast<int>(text.size())), S_OK);
    }
  }
  EXPECT_TRUE(sink.WaitFor(expected.size()));
  EXPECT_EQ(sink.Answers(), expected);
  // Looked for only after the answers have arrived. The count in the line is the 60 owed less the
  // 50 kept.
  EXPECT_NE(LogText().find("CVkComSimulate: 10 answers not delivered were dropped"), std::string::npos);
}

// A device that writes again from its answer callback (on the answer thread)
// gets the rest of the batch and the new batch's answers too.
TEST(Simulator, BatchWrittenDuringADeliveryIsAnsweredAfterTheRest) {
  CVkComSimulate sim;
  AnswerSink sink(sim);
  // Set before the first write, so the answer thread does not run while it is assigned. Only the
  // answer to 1.A contains "1.A", so the extra batch is written once and its own answer does not
  // start another.
  sink.onAnswer = [&sim](const std::string& answer) {
    if (answer.find("1.A") != std::string::npos) {
      EXPECT_EQ(sim.Write("get 1.D\r\n", 9), S_OK);
    }
  };
  // Waits for four although the text holds three gets; the fourth answer comes from the batch
  // written in the callback. It has to be last, behind 1.B and 1.C, which were still to be
  // delivered when it was written.
  EXPECT_EQ(sink.Ask("get 1.A\r\nget 1.B\r\nget 1.C\r\n", 4),
            (std::vector<std::string>{"[get 1.A = \"\"]\n", "[get 1.B = \"\"]\n", "[get 1.C = \"\"]\n",
                                      "[get 1.D = \"\"]\n"}));
}

TEST(Simulator, SimulatorsOfOneDeviceShareTheirValues) {
  CVkComSimulate main;
  AnswerSink first(main);
  CVkComSimulate view;
  AnswerSink second(view);
  // Has to follow the sink, whose constructor gives every simulator a new key. The third simulator
  // keeps its own and so serves as the counter-check.
  view.m_strDeviceKey = main.m_strDeviceKey;
  CVkComSimulate other;
  AnswerSink third(other);
  first.Ask("set 1.Shared = 42\r\n", 0);
  EXPECT_EQ(second.Ask("get 1.Shared\r\n", 1), (std::vector<std::string>{"[get 1.Shared = 42]\n"}));
  EXPECT_EQ(third.Ask("get 1.Shared\r\n", 1), (std::vector<std::string>{"[get 1.Shared = \"\"]\n"}));
}

TEST(Simulator, StoreTakesWritesOfSeveralSimulatorsAtOnce) {
  CVkComSimulate a;
  AnswerSink sinkA(a);
  CVkComSimulate b;
  AnswerSink sinkB(b);
  b.m_strDeviceKey = a.m_strDeviceKey;
  // The name is made from the base and the index: with base 1 and i = 299 it is 6.P299, as 299 % 7
  // is 5. Base 1 covers the prefixes 1 to 7 and base 20 covers 20 to 26, so the two threads never
  // write the same parameter but do write to the same store.
  auto hammer = [](CVkComSimulate& sim, int base) {
    for (int i = 0; i < 300; ++i) {
      const std::string text =
          "set " + std::to_string(base + i % 7) + ".P" + std::to_string(i) + " = " + std::to_string(i) + "\r\n";
      sim.Write(text.c_str(), static_cast<int>(text.size()));
    }
  };
  std::thread ta(hammer, std::ref(a), 1);
  std::thread tb(hammer, std::ref(b), 20);
  ta.join();
  tb.join();
  // Asked through the first simulator after both threads have ended. 20.P7 was written by the
  // second one; the value compared is that of the last write of the first, i = 299.
  EXPECT_EQ(sinkA.Ask("get 1.P0\r\nget 20.P7\r\nget 6.P299\r\n", 3).back(), "[get 6.P299 = 299]\n");
}

TEST(Simulator, ReadHandsOutEachAnswerOnce) {
  CVkComSimulate sim;
  sim.m_strDeviceKey = NewKey();
  char buffer[SIM_ANSWER_SIZE];
  // With nothing written yet, Read does not block: it returns -1 at once and leaves the reason in
  // the last error code.
  EXPECT_EQ(sim.Read(buffer, sizeof(buffer)), -1);
  EXPECT_EQ(sim.GetLastErrorCode(), SIM_ERROR_TIMEOUT);
  // Not opened: the answers wait to be read.
  EXPECT_EQ(sim.Write("get 1.A\r\nget 1.B\r\n", 18), S_OK);
  // Too small for the 15 characters of the first answer, so the read is refused instead of cut
  // short. The next read, with a large enough buffer, gets that same answer from its start.
  char small[4];
  EXPECT_EQ(sim.Read(small, sizeof(small)), -1);  // does not fit: it stays waiting
  EXPECT_EQ(sim.GetLastErrorCode(), SIM_ERROR_NO_BUFFER);
  EXPECT_EQ(sim.Read(buffer, sizeof(buffer)), 15);
  EXPECT_STREQ(buffer, "[get 1.A = \"\"]\n");
  // A read that succeeds also clears the error the one before it left.
  EXPECT_EQ(sim.GetLastErrorCode(), 0);
  EXPECT_EQ(sim.Read(buffer, sizeof(buffer)), -1);
  EXPECT_EQ(sim.GetLastErrorCode(), SIM_ERROR_TIMEOUT);
}

// Opening an open simulator and closing a closed one both succeed without effect, so callers need
// not keep track of the state. The simulator goes out of scope while open, which puts its
// destruction in that state to use as well.
TEST(Simulator, OpensAndClosesItsAnswerThread) {
  CVkComSimulate sim;
  EXPECT_TRUE(sim.IsClosed());
  EXPECT_FALSE(sim.IsOpen());
  EXPECT_EQ(sim.CreateHandle(), S_OK);
  EXPECT_EQ(sim.CreateHandle(), S_OK);
  EXPECT_TRUE(sim.IsOpen());
  EXPECT_FALSE(sim.IsClosed());
  EXPECT_TRUE(sim.IsReady());
  EXPECT_FALSE(sim.IsSendPending());
  EXPECT_EQ(sim.CloseHandle(), S_OK);
  EXPECT_TRUE(sim.IsClosed());
  EXPECT_FALSE(sim.IsOpen());
  EXPECT_EQ(sim.CloseHandle(), S_OK);
  EXPECT_EQ(sim.CreateHandle(), S_OK);  // opens again
  EXPECT_TRUE(sim.IsOpen());
}

// One line of text and what parsing must make of it. The name is split at its first dot, so
// "3.a.b" gives "3" and "a.b".
struct ParseCase {
  const char* text;
  int32_t result;
  const char* command;
  const char* part0;
  const char* part1;
  int32_t kind;
};

// The results tell the failures apart: -2 is a set without a value, -3 a missing line end, -4 a
// command without a name, -5 an empty text. After -2 the command and name are filled in all the
// same; after the other three they are empty. A command word is cut to nine characters, and a
// quote that is not closed still parses but leaves no value.
TEST(Simulator, CommandLinesAreParsed) {
  const ParseCase cases[] = {
      {"set 2.Level = 5\r\n", 0, "set", "2", "Level", SIM_VALUE_INTEGER},
      {"get 2.Level\r\n", 0, "get", "2", "Level", SIM_VALUE_NONE},
      {"  get   3.a.b\n", 0, "get", "3", "a.b", SIM_VALUE_NONE},
      {"set 1.X=\"text\"\n", 0, "set", "1", "X", SIM_VALUE_TEXT},
      {"set 1.X = \"open\n", 0, "set", "1", "X", SIM_VALUE_NONE},
      {"set 1.X = 1e3\n", 0, "set", "1", "X", SIM_VALUE_REAL},
      {"set 1.X = \r\n", 0, "set", "1", "X", SIM_VALUE_INTEGER},
      {"set 1.X =   \n", -2, "set", "1", "X", SIM_VALUE_NONE},
      {"verylongcommand 1.X\n", 0, "verylongc", "1", "X", SIM_VALUE_NONE},
      {"get\r\n", -4, "", "", "", SIM_VALUE_NONE},
      {"get 1.X", -3, "", "", "", SIM_VALUE_NONE},
      {"", -5, "", "", "", SIM_VALUE_NONE},
  };
  CVkComSimulate sim;
  for (const ParseCase& c : cases) {
    SIM_COMMAND command;
    EXPECT_EQ(sim.wenpParse(c.text, &command), c.result) << c.text;
    EXPECT_STREQ(command.command, c.command) << c.text;
    EXPECT_STREQ(command.name[0], c.part0) << c.text;
    EXPECT_STREQ(command.name[1], c.part1) << c.text;
    EXPECT_EQ(command.valueKind, c.kind) << c.text;
  }
  SIM_COMMAND command;
  // An exponent alone makes the value a real number, so 1e3 is stored as 1000.0 and not as the
  // integer 1.
  sim.wenpParse("set 1.X = 1e3\n", &command);
  EXPECT_DOUBLE_EQ(command.value.real, 1000.0);
}

TEST(Simulator, BatchesSkipBadLinesAndMayMergeRepeats) {
  CVkComSimulate sim;
  std::vector<SIM_COMMAND> commands(SIM_MAX_COMMANDS);
  // Four lines, of which the second has no name. Skipping failed lines leaves 3 and without that
  // flag the failed one keeps its entry, which makes 4. Merging joins the two lines for 1.A,
  // although one is a get and the other a set, and leaves 2.
  const char* text = "get 1.A\nget\nset 1.A = 2\nset 1.B = 3\n";
  EXPECT_EQ(sim.wenpParseBatch(text, commands.data(), SIM_MAX_COMMANDS, SIM_BATCH_SKIP_FAILED), 3);
  EXPECT_EQ(sim.wenpParseBatch(text, commands.data(), SIM_MAX_COMMANDS, 0), 4);
  EXPECT_EQ(
      sim.wenpParseBatch(text, commands.data(), SIM_MAX_COMMANDS, SIM_BATCH_SKIP_FAILED | SIM_BATCH_MERGE_REPEATS), 2);
  // The later command wins a merge: the first entry is now the set of 1.A, not the get.
  EXPECT_STREQ(commands[0].command, "set");
  // At most the maximum of lines is looked at.
  std::string many;
  // Sixty good lines with different names, so neither skipping nor merging could lower the count;
  // only the maximum passed in does.
  for (int i = 0; i < 60; ++i) many += "get 1.P" + std::to_string(i) + "\n";
  EXPECT_EQ(sim.wenpParseBatch(many.c_str(), commands.data(), SIM_MAX_COMMANDS, SIM_BATCH_SKIP_FAILED),
            SIM_MAX_COMMANDS);
}

TEST(Simulator, ComposeRefusesWhatDoesNotFit) {
  CVkComSimulate sim;
  SIM_COMMAND command;
  // A value after a get is parsed as well, which gives the composer a command with a value to
  // write without going through the store.
  ASSERT_EQ(sim.wenpParse("get 12.Gain = 7\n", &command), 0);
  char buffer[64];
  // The flag chooses the brackets. Without an error text the command word and the value are used
  // as parsed, and the result is also kept in the command's answer field.
  EXPECT_EQ(sim.wenpCompose(&command, true, buffer, sizeof(buffer), nullptr), 0);
  EXPECT_STREQ(buffer, "[get 12.Gain = 7]\n");
  EXPECT_STREQ(command.answer, "[get 12.Gain = 7]\n");
  // With an error text the word becomes "error" and the quoted text takes the value's place; the
  // name stays. Without the flag the line has no brackets.
  EXPECT_EQ(sim.wenpCompose(&command, false, buffer, sizeof(buffer), "Not Supported"), 0);
  EXPECT_STREQ(buffer, "error 12.Gain = \"Not Supported\"\n");
  // The composing above has filled this field. It is emptied so that the check below can show that
  // a failed call leaves it alone.
  std::memset(command.answer, 0, sizeof(command.answer));
  // Ten bytes hold nine characters and the terminating zero, so the buffer ends after "[get 12.G".
  // The caller has to go by the result, as the buffer holds a cut but well-terminated text.
  EXPECT_EQ(sim.wenpCompose(&command, true, buffer, 10, nullptr), -6);
  EXPECT_STREQ(buffer, "[get 12.G");
  EXPECT_STREQ(command.answer, "");
  EXPECT_EQ(sim.wenpCompose(nullptr, true, buffer, sizeof(buffer), nullptr), -1);
  EXPECT_EQ(sim.wenpCompose(&command, true, nullptr, 10, nullptr), -1);
}

// Setting 3009 also sets 3111 by comparison with 3004: with 3004 at 10, a 4 gives 1 and a 12 gives
// 0. When sets are answered, both lines come in one answer, so the sink counts one. In the last
// such write the get follows in the same batch and already sees the new 3111.
TEST(SimulatorSerialPort, FramedCommandsAndTheLimitRule) {
  CVkComSimulateSerialPort sim;
  AnswerSink sink(sim);
  sink.Ask("\x01set 3004=10\x04", 0);
  EXPECT_EQ(sink.Ask("\x01set 3009=4\x04", 1, true), (std::vector<std::string>{"[set 3009 = 4]\n[set 3111 = 1]\n"}));
  EXPECT_EQ(sink.Ask("\x01get 3111\x04", 1), (std::vector<std::string>{"[get 3111 = 1]\n"}));
  EXPECT_EQ(sink.Ask("\x01set 3009=12\x04\x01get 3111\x04", 1), (std::vector<std::string>{"[get 3111 = 0]\n"}));
  EXPECT_EQ(sink.Ask("\x01get NEVER\x04", 1), (std::vector<std::string>{"[get NEVER = \"\"]\n"}));
}

// A frame names no device part, so the parser fills in "1" as the first part and the whole name
// becomes the second. The failure results are those of the line format, with the closing \x04 in
// the role of the line end.
TEST(SimulatorSerialPort, FramesAreParsed) {
  CVkComSimulateSerialPort sim;
  SIM_COMMAND command;
  EXPECT_EQ(sim.wenpParse("\x01get GAIN\x04", &command), 0);
  EXPECT_STREQ(command.command, "get");
  EXPECT_STREQ(command.name[0], "1");
  EXPECT_STREQ(command.name[1], "GAIN");
  EXPECT_EQ(sim.wenpParse("\x01set MODE=\"on\"\x04", &command), 0);
  EXPECT_STREQ(command.value.text, "on");
  EXPECT_EQ(sim.wenpParse("\x01set MODE=\x04", &command), -2);
  EXPECT_EQ(sim.wenpParse("\x01Ping\x04", &command), -4);
  EXPECT_EQ(sim.wenpParse("\x01get GAIN", &command), -3);
  EXPECT_EQ(sim.wenpParse("", &command), -5);
}

// The Wen protocol over the simulator, as in demonstration mode.
struct SimulatedWen {
  // Declared before the protocol, so members being destroyed in reverse order, the protocol's
  // reference here goes first and the device is still there for it.
  std::shared_ptr<FakeWenDevice> device = std::make_shared<FakeWenDevice>();
  std::shared_ptr<TestableWen> protocol = std::make_shared<TestableWen>();
  CVkComSimulate* simulator = nullptr;

  SimulatedWen() {
    auto transport = std::make_unique<CVkComSimulate>();
    // The key has to be set while the transport is still held here; AttachCommunication takes over
    // its ownership.
    transport->m_strDeviceKey = NewKey();
    simulator = transport.get();
    protocol->AttachCommunication(std::move(transport));
    protocol->SetUser(device);
    // The callback and the user are set before the connection is made, so no answer can come
    // before there is a receiver for it.
    protocol->m_pfnMsgCallback = &FakeWenDevice::ParaReceiveCallback;
    EXPECT_EQ(ConnectWen(*protocol), S_OK);
  }
};

TEST(SimulatedWen, GetsAndSetsGoThroughTheSimulator) {
  SimulatedWen w;
  // Starts with a text that is no possible answer, so the empty value below must have been written
  // by GetValue.
  std::string value = "unset";
  EXPECT_EQ(w.protocol->GetValue("2", "Gain", value), S_OK);
  EXPECT_EQ(value, "");  // never set: an empty quoted text
  EXPECT_EQ(w.protocol->SetValue("2", "Gain", "12", 0), S_OK);
  EXPECT_EQ(w.protocol->GetValue("2", "Gain", value), S_OK);
  EXPECT_EQ(value, "12");
  EXPECT_EQ(w.protocol->SetValue("2", VkProtocol::WenValueMap{{"A", "\"x y\""}, {"B", "2.25"}}, 0), S_OK);
  // Both names start with the error marker; a name whose answer did not arrive would keep it. The
  // quotes round "x y" belong to the command text and are gone in the value read, and 2.25 returns
  // with the simulator's three decimals.
  VkProtocol::WenValueMap values{{"A", VkProtocol::WEN_ERROR_VALUE}, {"B", VkProtocol::WEN_ERROR_VALUE}};
  EXPECT_EQ(w.protocol->GetValue("2", values), S_OK);
  EXPECT_EQ(values, (VkProtocol::WenValueMap{{"A", "x y"}, {"B", "2.250"}}));
  // Values that were asked for go to the caller, and sets with a last argument of 0 ask for no
  // answer, so the device's callback has nothing to report.
  EXPECT_TRUE(w.device->Replies().empty());
}

// A get of more names than one write holds goes out in several batches: the
// answers of each reach it, whoever runs first.
TEST(SimulatedWen, GetWrittenInSeveralBatchesIsAnsweredWhole) {
  SimulatedWen w;
  VkProtocol::WenValueMap values;
  // About 1,500 bytes of lines: two writes.
  for (int i = 0; i < 40; ++i) values["Parameter.With.A.Long.Name." + std::to_string(i)] = VkProtocol::WEN_ERROR_VALUE;
  // Repeated because the order in which the writer and the answer thread run differs from round to
  // round.
  for (int round = 0; round < 5; ++round) {
    // A fresh copy each round, as GetValue overwrites the markers that the count below relies on.
    VkProtocol::WenValueMap asked = values;
    EXPECT_EQ(w.protocol->GetValue("7", asked), S_OK);
    const auto unanswered = std::count_if(asked.begin(), asked.end(),
                                          [](const auto& e) { return e.second == VkProtocol::WEN_ERROR_VALUE; });
    EXPECT_EQ(unanswered, 0) << "round " << round;
  }
}

TEST(SimulatedWen, AnsweredSetReachesTheDeviceInDemonstrationMode) {
  // Made before the protocol and so destroyed after it: the work mode holds from the connection
  // until the protocol is gone.
  ScopedWorkMode demo(1);
  SimulatedWen w;
  // The last field asks for an answer to the set; with 0, as in the sets of the test above, no
  // reply would reach the device.
  VkProtocol::WEN_SET_PARAM set{"4", "Mode", "3", 1};
  EXPECT_EQ(w.protocol->DevIoctrl(VkProtocol::WEN_IOCTRL_SET_VALUE, &set), S_OK);
  // Stops the test on failure, since the next line takes the first reply without looking whether
  // there is one.
  ASSERT_TRUE(w.device->WaitForReplies(1));
  const auto reply = w.device->Replies()[0];
  EXPECT_EQ(reply.prefix, "4");
  EXPECT_EQ(reply.name, "Mode");
  EXPECT_EQ(reply.value, "3");
}

TEST(SimulatedWen, ProtocolReleasedInItsOwnCallbackIsDestroyedSafely) {
  ScopedWorkMode demo(1);
  auto device = std::make_shared<FakeWenDevice>();
  auto protocol = std::make_shared<TestableWen>();
  auto transport = std::make_unique<CVkComSimulate>();
  transport->m_strDeviceKey = NewKey();
  protocol->AttachCommunication(std::move(transport));
  protocol->SetUser(device);
  protocol->m_pfnMsgCallback = &FakeWenDevice::ParaReceiveCallback;
  ASSERT_EQ(ConnectWen(*protocol), S_OK);
  // Watches the object without keeping it alive. It has to be taken before the move below, which
  // leaves protocol empty.
  const std::weak_ptr<TestableWen> watch = protocol;
  TestableWen* raw = protocol.get();
  // The device holds the only reference and lets go of it in its callback,
  // on the answer thread.
  std::shared_ptr<TestableWen> held = std::move(protocol);
  std::atomic<bool> released{false};  // orders the reset before held's destruction here
  // Runs on the answer thread, which belongs to the very object that loses its last outside
  // reference here. The flag is set after the reset, so once the test sees it the callback is done
  // with held.
  device->onReply = [&held, &released](const VkProtocol::WEN_PARA_REPLY&) {
    held.reset();
    released = true;
  };
  // The last argument of 1 requests the answer that triggers the release. From here on the object
  // may go at any moment, so raw is not used again.
  EXPECT_EQ(raw->SetValue("1", "A", "1", 1), S_OK);
  ASSERT_TRUE(device->WaitForReplies(1));
  // Destroyed after the delivery, on the answer thread.
  Eventually([&] { return released.load() && watch.expired(); });
  EXPECT_TRUE(released.load());
  EXPECT_TRUE(watch.expired());
}

}  // namespace
