// The Wen wire forms: command lines, the text check, reply lines and the
// receive ring that cuts the byte stream into lines.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "vorlign/communication/VkWenLine.h"

using namespace VkProtocol;

namespace {

// An empty prefix takes the dot with it, so the bare name stands where 3.Gain stood. WenAddress
// joins prefix and name the same way, which keeps a subscription and its clear on one address.
TEST(WenLine, CommandLinesHaveTheirWireForm) {
  EXPECT_EQ(WenSetLine("3", "Gain", "12"), "set 3.Gain = 12\r\n");
  EXPECT_EQ(WenSetLine("", "Mode", "1"), "set Mode = 1\r\n");
  EXPECT_EQ(WenGetLine("3", "Gain"), "get 3.Gain\r\n");
  EXPECT_EQ(WenGetLine("", "Mode"), "get Mode\r\n");
  EXPECT_EQ(WenNotifyLine(WenAddress("3", "Gain")), "notify 3.Gain\r\n");
  EXPECT_EQ(WenNotifyLine(WenAddress("", "Mode")), "notify Mode\r\n");
  EXPECT_EQ(WenClearLine(WenAddress("3", "Gain")), "notify 3.Gain=clear\r\n");
  EXPECT_EQ(WenClearLine(WenAddress("", "Mode")), "notify Mode=clear\r\n");
  EXPECT_STREQ(WEN_CLEAR_ALL_LINE, "notify clear\r\n");
  // Twelve characters and CR LF. The protocol tests read exactly 14 bytes to recognise this line
  // on the wire, so a change here breaks those reads too.
  EXPECT_EQ(std::strlen(WEN_CLEAR_ALL_LINE), 14u);
}

// A line break inside a value would end the command early and turn the rest into a command of its
// own: the first refused text, placed in a set, would go out as two lines. Quotes, semicolons and
// equals signs cannot do that, and an empty text passes.
TEST(WenLine, LineBreaksAndNulAreUnsafeQuotesAreNot) {
  EXPECT_TRUE(IsWenSafeText("\"quoted text\""));
  EXPECT_TRUE(IsWenSafeText("a = b; c"));
  EXPECT_TRUE(IsWenSafeText(""));
  EXPECT_FALSE(IsWenSafeText("1\r\nset 1.X = 2"));
  EXPECT_FALSE(IsWenSafeText("1\nget 1.Y"));
  EXPECT_FALSE(IsWenSafeText("1\r"));
  // The length is given because a string built from the bare literal would stop at the NUL and
  // hold only "a", which passes the check.
  EXPECT_FALSE(IsWenSafeText(std::string("a\0b", 3)));
}

// What one line must give; a field that its kind leaves unfilled is expected as an empty text.
struct ReplyCase {
  const char* line;
  WenReplyKind kind;
  bool bracket;
  const char* prefix;
  const char* name;
  const char* value;
};

// The table also pins what is kept of imperfect lines. A missing closing bracket still yields
// prefix, name and value, while a missing equals sign yields the prefix alone. In an error line
// the name runs up to the equals sign, so without one the bracket stays in it ("Mode]"), and a dot
// behind the equals sign, as in 1.5, makes no prefix.
TEST(WenLine, ReplyLinesAreRead) {
  const ReplyCase cases[] = {
      {"[get 3.Gain = 12]", WenReplyKind::Value, true, "3", "Gain", "12"},
      {"[set 1.Mode=2]", WenReplyKind::Value, true, "1", "Mode", "2"},
      {"[get 12.Name = \"abc def\" ]", WenReplyKind::Value, true, "12", "Name", "abc def"},
      {"[get Mode = 1]", WenReplyKind::Value, true, "", "Mode", "1"},
      {"[get 3.Gain = 12]\r", WenReplyKind::Value, true, "3", "Gain", "12"},
      {"[get 3.Gain = 12]\n", WenReplyKind::Value, true, "3", "Gain", "12"},
      {"[get 2.Ver = 1.5]", WenReplyKind::Value, true, "2", "Ver", "1.5"},
      // Up to three characters before the dot are a slot; more make one name.
      {"[get Sys.Version = 2]", WenReplyKind::Value, true, "Sys", "Version", "2"},
      {"[get System.Version = 2]", WenReplyKind::Value, true, "", "System.Version", "2"},
      {"[get 3.Gain = ]", WenReplyKind::Value, true, "3", "Gain", ""},
      {"[get 1.Gain 5]", WenReplyKind::NoEquals, true, "1", "", ""},
      {"[get 1.Gain = 5", WenReplyKind::NoTrailingBracket, true, "1", "Gain", "5"},
      {"get 1.Gain = 5]", WenReplyKind::None, false, "", "", ""},
      {"[error 1.Gain = out of range]", WenReplyKind::Error, true, "1", "Gain", ""},
      {"[error  12 . Level = x]", WenReplyKind::Error, true, "12", "Level", ""},
      {"[error Mode]", WenReplyKind::Error, true, "", "Mode]", ""},
      {"[error Gain = 1.5]", WenReplyKind::Error, true, "", "Gain", ""},
      {"[error 1234.Gain = x]", WenReplyKind::Error, true, "", "1234.Gain", ""},
      {"[Ping Response]", WenReplyKind::PingResponse, true, "", "", ""},
      {"[end frame]", WenReplyKind::EndFrame, true, "", "", ""},
      {"[notify 1.Gain]", WenReplyKind::None, true, "", "", ""},
      {"", WenReplyKind::None, false, "", "", ""},
  };
  for (const ReplyCase& c : cases) {
    SCOPED_TRACE(c.line);
    // A new reply for each line, so that no field of the previous case can satisfy this one.
    WenReply reply;
    ParseWenReply(c.line, reply);
    EXPECT_EQ(reply.kind, c.kind);
    EXPECT_EQ(reply.leadingBracket, c.bracket);
    EXPECT_EQ(reply.prefix, c.prefix);
    EXPECT_EQ(reply.name, c.name);
    EXPECT_EQ(reply.value, c.value);
  }
}

// A transport stand-in: puts text into the ring as a receive would.
int32_t Receive(CVkWenLineRing& ring, const std::string& text) {
  // Only the unbroken free stretch is filled, so text that does not fit is cut off and the return
  // value tells how much went in. Filling a wrapped ring takes two calls.
  const int32_t n = std::min<int32_t>(static_cast<int32_t>(text.size()), ring.FreeLength());
  std::memcpy(ring.FreeStart(), text.data(), static_cast<size_t>(n));
  ring.Commit(n);
  return n;
}

std::string Next(CVkWenLineRing& ring) {
  auto line = ring.ReadLine();
  return line ? std::string(line.get()) : std::string("<none>");
}

TEST(WenLineRing, LineSplitOverTwoReceivesComesOutOnceWhole) {
  CVkWenLineRing ring;
  EXPECT_EQ(ring.FreeLength(), CVkWenLineRing::kCapacity);
  Receive(ring, "[get 3.Ga");
  EXPECT_EQ(ring.ReadLine(), nullptr);
  Receive(ring, "in = 12]\r\n[get 1");
  EXPECT_EQ(Next(ring), "[get 3.Gain = 12]\r");  // CR is an ordinary byte
  EXPECT_EQ(ring.ReadLine(), nullptr);
  Receive(ring, ".A = 1]\n\n");
  EXPECT_EQ(Next(ring), "[get 1.A = 1]");
  EXPECT_EQ(Next(ring), "");  // an empty line
  EXPECT_EQ(ring.ReadLine(), nullptr);
  // With every line taken, the start of the next line has caught up with the write position.
  EXPECT_EQ(ring.LineStart(), ring.WriteIndex());
}

TEST(WenLineRing, LineWrappingPastTheEndComesOutInOnePiece) {
  CVkWenLineRing ring;
  // Filler and LF take capacity - 9 bytes, so exactly 9 stay free before the end. "[get 7.Lo" is 9
  // characters long, fills them and sends the write index back to 0.
  const std::string filler(CVkWenLineRing::kCapacity - 10, 'x');
  Receive(ring, filler + "\n");
  EXPECT_EQ(Next(ring).size(), filler.size());
  EXPECT_EQ(ring.FreeLength(), 9);  // a receive never runs past the end
  Receive(ring, "[get 7.Lo");
  EXPECT_EQ(ring.WriteIndex(), 0);
  // Free up to the line start now.
  EXPECT_EQ(ring.FreeLength(), CVkWenLineRing::kCapacity - 9);
  Receive(ring, "ng = 99]\n");
  EXPECT_EQ(Next(ring), "[get 7.Long = 99]");
}

TEST(WenLineRing, TwoLinesOfOneReceiveAreBothTaken) {
  CVkWenLineRing ring;
  Receive(ring, "[get 1.A = 1]\n[get 1.B = 2]\n");
  EXPECT_EQ(Next(ring), "[get 1.A = 1]");
  EXPECT_EQ(Next(ring), "[get 1.B = 2]");
  EXPECT_EQ(ring.ReadLine(), nullptr);
}

TEST(WenLineRing, LineLongerThanTheRingIsDroppedToItsEnd) {
  CVkWenLineRing ring;
  // These 14 bytes move the line start away from 0, so the long line has to wrap: the first fill
  // takes capacity - 14 bytes, the second the 14 in front of the line start.
  Receive(ring, "[get 1.A = 1]\n");
  EXPECT_EQ(Next(ring), "[get 1.A = 1]");
  // Fill the whole ring without a line end: up to its end, then up to the
  // line start.
  int32_t total = Receive(ring, std::string(static_cast<size_t>(ring.FreeLength()), 'y'));
  EXPECT_EQ(ring.ReadLine(), nullptr);
  // Not an overflow yet, since 14 bytes are still free at the front.
  EXPECT_FALSE(ring.TakeOverflow());
  EXPECT_EQ(ring.FreeLength(), ring.LineStart() - ring.WriteIndex());
  total += Receive(ring, std::string(static_cast<size_t>(ring.FreeLength()), 'y'));
  EXPECT_EQ(total, CVkWenLineRing::kCapacity);
  EXPECT_EQ(ring.ReadLine(), nullptr);
  EXPECT_TRUE(ring.TakeOverflow());
  // Taking the overflow clears it, so one dropped line is reported once.
  EXPECT_FALSE(ring.TakeOverflow());
  EXPECT_GT(ring.FreeLength(), 0);
  // The rest of the long line goes too; the next line is whole.
  Receive(ring, "yyyy tail]\n[get 1.B = 2]\n");
  EXPECT_EQ(Next(ring), "[get 1.B = 2]");
  EXPECT_EQ(ring.ReadLine(), nullptr);
}

TEST(WenLineRing, LineOfExactlyTheRingWithItsEndIsKept) {
  CVkWenLineRing ring;
  // With its LF the line is exactly kCapacity bytes. A full ring is an overflow only when it holds
  // no line end.
  const std::string line(CVkWenLineRing::kCapacity - 1, 'z');
  Receive(ring, line + "\n");
  EXPECT_EQ(Next(ring), line);
  EXPECT_FALSE(ring.TakeOverflow());
}

}  // namespace
